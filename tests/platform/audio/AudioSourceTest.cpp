#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "support/TempDir.h"

namespace kc {
namespace {

// A mono clip holding one value at the output rate, `seconds` long.
std::shared_ptr<AudioClip> Tone(float value, float seconds, int rate = AudioSystem::kOutputRate) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(static_cast<size_t>(seconds * rate), static_cast<int16_t>(value * 32768));
  return c;
}

// The left channel of the next frame the mixer would send to the device.
float NextSample(World& w) {
  float out[2];
  w.System<AudioSystem>().mixer().Mix(out, 1);
  return out[0];
}

struct Fixture {
  World w;
  Entity* e = w.CreateEntity("Radio");
  AudioSource* src;
  Fixture() {
    src = e->AddComponent<AudioSource>();
    src->playOnAwake = false;
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) w.Frame(dt);
  }
};

TEST(AudioSource, ANonLoopingClipStopsPlayingAtItsEndHeadless) {
  Fixture f;
  f.src->clip = Tone(0.5f, 0.5f);
  f.src->Play();
  EXPECT_TRUE(f.src->isPlaying());
  f.Frames(4);
  EXPECT_TRUE(f.src->isPlaying());
  EXPECT_NEAR(f.src->time(), 0.4f, 1e-4);
  f.Frames(1);
  EXPECT_FALSE(f.src->isPlaying());
  EXPECT_FALSE(f.w.System<AudioSystem>().hasDevice());

  // The clock is real frame time: pausing the game does not hold sound back.
  f.w.time().timeScale = 0;
  f.src->loop = true;
  f.src->Play();
  f.Frames(7);
  EXPECT_TRUE(f.src->isPlaying());
  EXPECT_NEAR(f.src->time(), 0.2f, 1e-4);  // 0.7 s into a 0.5 s loop

  f.src->Play();  // from the start again
  EXPECT_NEAR(f.src->time(), 0.0f, 1e-6);
  f.src->Stop();
  EXPECT_FALSE(f.src->isPlaying());
}

TEST(AudioSource, PauseAndThePauseOfAllSound) {
  Fixture f;
  Entity* menu = f.w.CreateEntity("Menu");
  auto* click = menu->AddComponent<AudioSource>();
  click->playOnAwake = false;
  click->ignoreListenerPause = true;
  click->clip = Tone(0.25f, 10);
  f.src->clip = Tone(0.5f, 10);
  f.src->Play();
  click->Play();
  f.Frames(2);

  f.src->Pause();
  EXPECT_FALSE(f.src->isPlaying());
  f.Frames(3);
  EXPECT_NEAR(f.src->time(), 0.2f, 1e-4);
  f.src->UnPause();
  EXPECT_TRUE(f.src->isPlaying());
  f.src->Pause();
  f.src->Play();  // Play on a paused source goes on from where it was
  EXPECT_NEAR(f.src->time(), 0.2f, 1e-4);

  AudioListener::SetPause(f.w, true);
  EXPECT_TRUE(AudioListener::IsPaused(f.w));
  f.Frames(3);
  EXPECT_TRUE(f.src->isPlaying());  // paused with everything, not stopped
  EXPECT_NEAR(f.src->time(), 0.2f, 1e-4);
  EXPECT_NEAR(click->time(), 0.8f, 1e-4);  // ignores the pause
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.25f);
  AudioListener::SetPause(f.w, false);
  f.Frames(1);
  EXPECT_NEAR(f.src->time(), 0.3f, 1e-4);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.75f);
}

TEST(AudioSource, LevelsReachTheMixerOutput) {
  Fixture f;
  f.src->clip = Tone(0.5f, 10);
  f.src->volume = 0.5f;
  f.src->Play();
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.25f);

  // Changes made by game code reach the voice by the end of the frame.
  f.src->volume = 1;
  f.w.Frame(0.1f);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.5f);
  f.src->mute = true;
  f.w.Frame(0.1f);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.0f);
  f.src->mute = false;

  // Through a mixer group whose level is an exposed parameter in decibels.
  auto mixer = AudioMixer::FromJson(Json::parse(R"({"groups": [{"name": "Master"}, {"name": "SFX"}],
      "exposed": [{"name": "volumeSFX", "group": "SFX"}]})"),
                                    "m");
  f.src->mixer = mixer;
  f.src->mixerGroup = "SFX";
  mixer->SetFloat("volumeSFX", -6.0206f);
  f.w.Frame(0.1f);
  EXPECT_NEAR(NextSample(f.w), 0.25f, 1e-4);
  mixer->SetFloat("volumeSFX", -80);
  f.w.Frame(0.1f);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.0f);
  f.src->mixerGroup = "Nope";
  f.w.Frame(0.1f);
  f.w.Frame(0.1f);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.5f);  // the master, with one log line
  EXPECT_EQ(f.w.log().Count("AudioSource on /Radio: mixer runtime has no group \"Nope\"; using its master"),
            1u);
  f.src->mixer.reset();

  // The game's overall volume.
  AudioListener::SetVolume(f.w, 0.5f);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.25f);
  AudioListener::SetVolume(f.w, 1);

  // Distance to the listener, for a spatial source: 1/distance beyond minDistance.
  Entity* ears = f.w.CreateEntity("Ears");
  ears->AddComponent<AudioListener>();
  ears->transform().SetPosition({0, 0, 10});
  f.src->spatialBlend = 1;
  f.w.Frame(0.1f);
  EXPECT_NEAR(NextSample(f.w), 0.05f, 1e-4);
  f.src->spatialBlend = 0.5f;
  f.w.Frame(0.1f);
  EXPECT_NEAR(NextSample(f.w), 0.5f * (0.5f + 0.5f * 0.1f), 1e-4);
}

TEST(AudioSource, OneShotsPlayOverTheClip) {
  Fixture f;
  f.src->clip = Tone(0.25f, 10);
  f.src->volume = 0.5f;
  f.src->Play();
  f.src->PlayOneShot(Tone(0.5f, 0.2f), 2.0f);
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.125f + 0.5f);  // volume × scale
  f.src->Stop();
  EXPECT_FALSE(f.src->isPlaying());  // stops the one-shots too
  EXPECT_FLOAT_EQ(NextSample(f.w), 0.0f);

  f.src->PlayOneShot(Tone(0.5f, 0.2f));
  EXPECT_TRUE(f.src->isPlaying());  // a one-shot alone counts as playing
  f.Frames(2);
  EXPECT_FALSE(f.src->isPlaying());
}

TEST(AudioSource, PlayOnAwakeActivationAndClipChanges) {
  World w;
  Entity* fan = w.CreateEntity("CoolingFanSound");
  fan->SetActive(false);
  auto* src = fan->AddComponent<AudioSource>();
  src->clip = Tone(0.5f, 10);
  src->loop = true;
  w.Frame(0.1f);
  EXPECT_FALSE(src->isPlaying());
  src->Play();  // an inactive source cannot play
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(w.log().Count("AudioSource on /CoolingFanSound: cannot play a disabled audio source"), 1u);

  fan->SetActive(true);  // shown: plays by itself
  EXPECT_TRUE(src->isPlaying());
  w.Frame(0.1f);
  fan->SetActive(false);  // hidden: silent
  EXPECT_FALSE(src->isPlaying());
  fan->SetActive(true);
  EXPECT_NEAR(src->time(), 0.0f, 1e-6);

  // A screen's one source: a new clip cuts the old one, and Play starts the new one.
  src->clip = Tone(0.25f, 10);
  w.Frame(0.1f);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_FLOAT_EQ(NextSample(w), 0.25f);

  src->SetTime(3.0f);
  EXPECT_NEAR(src->time(), 3.0f, 1e-4);
  w.DestroyImmediate(fan);
  EXPECT_EQ(w.System<AudioSystem>().mixer().voiceCount(), 1u);
  w.Frame(0.1f);
  EXPECT_EQ(w.System<AudioSystem>().mixer().voiceCount(), 0u);
}

TEST(AudioSource, ConsoleAnswersSoundAndFields) {
  Fixture f;
  Console console(f.w);
  Json none = Json::parse(console.Execute("sound /Radio"));
  ASSERT_TRUE(none["ok"].get<bool>()) << none.dump();
  EXPECT_EQ(none["value"], Json::parse(R"({"clip": null, "playing": false, "volume": 1, "loop": false})"));

  f.src->clip = Tone(0.5f, 1);
  f.src->clip->SetPath("sounds/horn.wav");
  EXPECT_TRUE(Json::parse(console.Execute("set /Radio AudioSource.volume 0.3"))["ok"].get<bool>());
  EXPECT_TRUE(Json::parse(console.Execute("call /Radio AudioSource.Play"))["ok"].get<bool>());
  Json on = Json::parse(console.Execute("sound /Radio"));
  EXPECT_EQ(on["value"],
            Json::parse(R"({"clip": "@sounds/horn.wav", "playing": true, "volume": 0.3, "loop": false})"));
  EXPECT_EQ(Json::parse(console.Execute("get /Radio AudioSource.volume"))["value"], 0.3);
  EXPECT_FALSE(Json::parse(console.Execute("sound /Nowhere"))["ok"].get<bool>());
}

TEST(AudioSource, LoadsWavFilesAndStandsInForBrokenOnes) {
  const test::AssetDir assets("audio-assets");
  const std::filesystem::path root = assets.root();
  std::filesystem::create_directories(root / "sounds");
  std::filesystem::create_directories(root / "audio");
  {
    // 0.25 s of a 16-bit mono square wave at 8 kHz.
    std::ofstream out(root / "sounds/beep.wav", std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t n = 2000;
    out.write("RIFF", 4);
    put32(36 + 2 * n);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(2 * n);
    for (uint32_t i = 0; i < n; ++i) put16(static_cast<uint16_t>((i / 8) % 2 ? 8192 : -8192));
  }
  std::ofstream(root / "sounds/broken.wav") << "this is not a sound";
  std::filesystem::create_directories(root / "prefabs");
  std::ofstream(root / "prefabs/radio.json") << R"({"root": {"name": "Radio", "components": [
      {"type": "AudioSource", "fields": {"clip": "@sounds/beep.wav", "loop": true, "volume": 0.5,
                                         "mixer": "@audio/main.mixer.json", "mixerGroup": "SFX"}}]}})";
  std::ofstream(root / "audio/main.mixer.json") << R"({"groups": [{"name": "Master"}, {"name": "SFX"}],
      "exposed": [{"name": "volumeSFX", "group": "SFX"}]})";

  World::Options o;
  o.assetRoot = root.string();
  World w(o);
  auto beep = w.assets().Load<AudioClip>("sounds/beep.wav");
  ASSERT_TRUE(beep);
  EXPECT_FALSE(beep->isPlaceholder());
  EXPECT_FLOAT_EQ(beep->length(), 0.25f);
  EXPECT_EQ(beep->Describe(), "@sounds/beep.wav");

  auto broken = w.assets().Load<AudioClip>("sounds/broken.wav");
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->isPlaceholder());
  EXPECT_FLOAT_EQ(broken->length(), 1.0f);
  EXPECT_TRUE(
      w.log().Contains("asset \"sounds/broken.wav\" (AudioClip) is broken: not a usable WAV file: "
                       "no RIFF/WAVE header; using a placeholder"));
  auto missing = w.assets().Load<AudioClip>("sounds/nothing.wav");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->isPlaceholder());

  auto mixer = w.assets().Load<AudioMixer>("audio/main.mixer.json");
  ASSERT_TRUE(mixer);
  float db = 1;
  EXPECT_TRUE(mixer->GetFloat("volumeSFX", db));
  EXPECT_EQ(db, 0);

  // A source from a prefab plays on awake, through its mixer group.
  Entity* radio = w.Instantiate("prefabs/radio.json", {0, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(radio);
  auto* fromFile = radio->GetComponent<AudioSource>();
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->clip, beep);
  EXPECT_EQ(fromFile->mixer, mixer);
  EXPECT_TRUE(fromFile->isPlaying());
  mixer->SetFloat("volumeSFX", -80);
  w.Frame(0.1f);
  EXPECT_EQ(NextSample(w), 0.0f);
  mixer->SetFloat("volumeSFX", 0);
  w.Frame(0.1f);
  EXPECT_NEAR(std::abs(NextSample(w)), 0.125f, 1e-4);  // a quarter-scale square wave at volume 0.5
  w.DestroyImmediate(radio);

  // A source with the silent stand-in still plays for its second, then stops.
  Entity* e = w.CreateEntity("Horn");
  auto* src = e->AddComponent<AudioSource>();
  src->clip = broken;
  src->Play();
  for (int i = 0; i < 9; ++i) w.Frame(0.1f);
  EXPECT_TRUE(src->isPlaying());
  w.Frame(0.15f);
  EXPECT_FALSE(src->isPlaying());
}

// With a window the sound goes to a device; here that is SDL's dummy driver, which runs
// the mixer's callback at real-time pace from its own thread.
TEST(AudioSystem, MixesOnTheDeviceThreadWhenNotHeadless) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  World::Options o;
  o.headless = false;
  World w(o);
  AudioSystem& sys = w.System<AudioSystem>();
  ASSERT_TRUE(sys.hasDevice()) << (w.log().Lines().empty() ? "" : w.log().Lines().back().text);
  Entity* e = w.CreateEntity("Engine");
  auto* src = e->AddComponent<AudioSource>();
  src->clip = Tone(0.5f, 5);
  src->Play();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (src->time() <= 0.05f && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(src->time(), 0.05f);  // moved on with no frame run
  sys.CloseDevice();
  float t = src->time();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(src->time(), t);
}

}  // namespace
}  // namespace kc

namespace kc {
namespace {

std::shared_ptr<AudioClip> ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AudioClip::FromWav(bytes);
}

// `sound record`: headless, the frames' own time of the mix, sample for sample what the
// mixer makes; a bad request says what is wrong and records nothing.
TEST(SoundRecord, WritesTheMixOfTheFramesItRuns) {
  test::TempDir dir;
  World w;
  Console c(w);
  Entity* e = w.CreateEntity("Radio");
  auto* src = e->AddComponent<AudioSource>();
  src->clip = Tone(0.5f, 0.5f);  // a quarter of a second of sound after the first, then silence
  src->volume = 0.5f;
  src->Play();
  c.RunFrames(1);
  const std::string file = dir / "mix.wav";
  Json a = Json::parse(c.Execute("sound record " + file + " 1"));
  ASSERT_TRUE(a.value("ok", false)) << a.dump();
  EXPECT_DOUBLE_EQ(a["value"]["seconds"].get<double>(), 1.0);
  EXPECT_NEAR(a["value"]["peak"].get<double>(), 0.25, 1e-3);
  auto clip = ReadBack(file);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, AudioSystem::kOutputRate);
  ASSERT_EQ(clip->frames(), AudioSystem::kOutputRate);
  // The tone for what was left of it when the recording began, then nothing.
  const int64_t left = static_cast<int64_t>((0.5f - 1.0f / 60) * AudioSystem::kOutputRate);
  EXPECT_NEAR(clip->Sample(10, 0), 0.25f, 1e-3f);
  EXPECT_NEAR(clip->Sample(left - 10, 1), 0.25f, 1e-3f);
  EXPECT_EQ(clip->Sample(left + 10, 0), 0.0f);
  EXPECT_FALSE(src->isPlaying()) << "the sound moved on with the recording's frames";

  for (const char* bad : {"sound record x.wav 0", "sound record x.wav nope", "sound record x.wav"}) {
    Json r = Json::parse(c.Execute(bad));
    EXPECT_FALSE(r.value("ok", true)) << bad;
  }
  Json unwritable = Json::parse(c.Execute("sound record " + dir / "no/such/folder/x.wav" + " 0.1"));
  EXPECT_FALSE(unwritable.value("ok", true));
  EXPECT_NE(unwritable.value("error", "").find("cannot write"), std::string::npos) << unwritable.dump();
}

// With the dummy device the recording is what its callback hands the speakers, at their
// pace: the frames are paced to real time meanwhile.
TEST(SoundRecord, RecordsTheDevicesOutputWithTheDummyDriver) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TempDir dir;
  World::Options o;
  o.headless = false;
  World w(o);
  Console c(w);
  ASSERT_TRUE(w.System<AudioSystem>().hasDevice());
  auto* src = w.CreateEntity("Radio")->AddComponent<AudioSource>();
  src->clip = Tone(0.5f, 5);
  src->loop = true;
  src->Play();
  c.RunFrames(1);
  const auto begun = std::chrono::steady_clock::now();
  Json a = Json::parse(c.Execute("sound record " + dir / "device.wav" + " 0.3"));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  ASSERT_TRUE(a.value("ok", false)) << a.dump();
  EXPECT_GE(took, 0.25);
  auto clip = ReadBack(dir / "device.wav");
  EXPECT_EQ(clip->frames(), static_cast<int64_t>(0.3 * AudioSystem::kOutputRate));
  EXPECT_NEAR(a["value"]["rms"].get<double>(), 0.5, 0.05) << "the tone, as the speakers got it";
}

}  // namespace
}  // namespace kc
