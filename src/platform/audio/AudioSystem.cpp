/*
 * Connects a voice mixer to an SDL output and, on request, captures the mix to a WAV file. With a
 * device, SDL's thread pulls sound through Callback; without one, OnEndFrame mixes or silently
 * advances the voices on the game thread. Both recording routes go through Keep, which fills
 * recorded_ under recordMutex_, and FinishRecording turns that buffer into a file and a result for
 * TakeFinishedRecording. The console commands at the end describe a source and drive a recording
 * by running frames until it completes.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/RefList.h"

namespace kc {

AudioSystem::AudioSystem(World& world) : world_(world) {
  if (!world_.options().headless) OpenDevice();
}

// The device has to close before the members go, because its callback still uses mixer_ and the
// recording buffer until then.
AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::Callback(void* self, uint8_t* stream, int bytes) {
  auto* sys = static_cast<AudioSystem*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  // A frame is two floats, 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
  int frames = bytes / static_cast<int>(2 * sizeof(float));
  sys->mixer_.Mix(out, frames);
  if (sys->recording_.load()) sys->Keep(out, frames);
}

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  if (!sdlAudio_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      world_.log().Warning(std::string("sound is off: SDL audio does not start (") + SDL_GetError() + ")");
      return false;
    }
    // Stays set even if no device opens below, so a retry skips the init and CloseDevice still
    // gives the subsystem back.
    sdlAudio_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void* self, Uint8* stream, int bytes) { Callback(self, stream, bytes); };
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // A machine with no sound card: the default driver starts but cannot open a device.
    std::string why = SDL_GetError();
    const char* driver = SDL_GetCurrentAudioDriver();
    world_.log().Warning("no sound device on the \"" + std::string(driver ? driver : "?") + "\" driver (" +
                         why + "); using the dummy driver");
    // The running driver has to shut down before another can start. Its error text was copied into
    // `why` first, since later SDL calls may overwrite it.
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (!device_) {
    world_.log().Warning(std::string("sound is off: no audio device opens (") + SDL_GetError() + ")");
    return false;
  }
  // SDL opens devices paused; the callback does not run until this call.
  SDL_PauseAudioDevice(device_, 0);
  world_.log().Info(std::string("sound through the \"") + SDL_GetCurrentAudioDriver() + "\" driver");
  return true;
}

void AudioSystem::CloseDevice() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
}

void AudioSystem::SetVolume(float v) {
  // Clamping alone would let NaN through, so a value that is not finite becomes silence; 1.5
  // becomes 1.
  volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  mixer_.SetMasterGain(volume_);
}

void AudioSystem::Add(AudioSource* s) { AddOnce(sources_, s); }
void AudioSystem::Remove(AudioSource* s) { RemoveFrom(sources_, s); }
void AudioSystem::Add(AudioListener* l) { AddOnce(listeners_, l); }
void AudioSystem::Remove(AudioListener* l) { RemoveFrom(listeners_, l); }

// The first active and enabled listener in list order wins; null when there is none.
AudioListener* AudioSystem::listener() const {
  for (const Ref<AudioListener>& r : listeners_)
    if (AudioListener* l = r.get(); l && l->IsActiveAndEnabled()) return l;
  return nullptr;
}

// The order matters: sources push their settings first, so this frame's mix uses them; then ended
// voices are dropped, and last a full recording is written.
void AudioSystem::OnEndFrame() {
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r.get(); });
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r.get(); });
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get()) s->Refresh(*this);
  if (!device_ && recording_.load()) {
    // The frame's share of sound, mixed as a device would have mixed it.
    mixCarry_ += std::max(0.0, static_cast<double>(world_.time().unscaledDeltaTime)) * kOutputRate;
    // Mixes whole frames and carries the fraction, so rounding does not shorten the recording. At
    // 1/1024 s a frame is worth 46.875 output frames: the first mixes 46 and carries 0.875, the
    // second mixes 47 and carries 0.75.
    int frames = static_cast<int>(mixCarry_);
    mixCarry_ -= frames;
    mixBuffer_.resize(2 * static_cast<size_t>(frames));
    mixer_.Mix(mixBuffer_.data(), frames);
    Keep(mixBuffer_.data(), frames);
  } else if (!device_) {
    mixer_.Advance(world_.time().unscaledDeltaTime);
  }
  mixer_.Reap();
  if (recording_.load()) {
    // This lock must end with the block, because FinishRecording takes the same non-recursive
    // mutex.
    std::lock_guard lock(recordMutex_);
    if (recorded_.size() < recordWanted_) return;
  }
  if (recording_.load()) FinishRecording();
}

// ---- recording the mix ----

bool AudioSystem::StartRecording(std::string path, float seconds, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (recording_.load()) return fail("a recording is running already (to " + recordPath_ + ")");
  // Written as !(seconds > 0) so that NaN is refused too.
  if (!(seconds > 0) || !std::isfinite(seconds))
    return fail("the length must be a positive number of seconds");
  std::lock_guard lock(recordMutex_);
  recordPath_ = std::move(path);
  // Also drops a buffer that a callback added late, after the previous recording had been swapped
  // out.
  recorded_.clear();
  // Counts samples, not frames: 0.5 s is 24000 frames, so 48000 samples.
  recordWanted_ = 2 * static_cast<size_t>(std::llround(static_cast<double>(seconds) * kOutputRate));
  // Keep never goes past recordWanted_, so reserving it all here spares the device's thread from
  // reallocating during the recording.
  recorded_.reserve(recordWanted_);
  mixCarry_ = 0;
  finished_.reset();
  // Set last, once the buffer and its target size are ready for Keep.
  recording_.store(true);
  return true;
}

void AudioSystem::Keep(const float* frames, int count) {
  std::lock_guard lock(recordMutex_);
  // Sizes are unsigned, so the comparison guards the subtraction. Samples beyond the wanted length
  // are cut off, which makes a full recording exactly as long as asked.
  size_t room = recordWanted_ > recorded_.size() ? recordWanted_ - recorded_.size() : 0;
  size_t n = std::min(room, 2 * static_cast<size_t>(std::max(count, 0)));
  recorded_.insert(recorded_.end(), frames, frames + n);
}

void AudioSystem::StopRecording() {
  if (recording_.load()) FinishRecording();
}

std::optional<AudioSystem::Recording> AudioSystem::TakeFinishedRecording() {
  // Leaves finished_ empty, so a second call returns nothing until another recording ends.
  return std::exchange(finished_, {});
}

namespace {
// Shifts the bytes out lowest first, which gives WAV's little-endian order on any host: 48000
// (0xBB80) is written as 80 BB 00 00.
void PutU32(std::ofstream& f, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  f.write(b, 4);
}
void PutU16(std::ofstream& f, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
}  // namespace

void AudioSystem::FinishRecording() {
  std::vector<float> samples;
  {
    // Holds the lock just for the swap, so the device's callback does not wait while the file is
    // written.
    std::lock_guard lock(recordMutex_);
    recording_.store(false);
    samples.swap(recorded_);
  }
  Recording r;
  r.path = recordPath_;
  // Two samples make a frame: 48000 samples are 24000 frames, 0.5 s.
  r.seconds = static_cast<double>(samples.size() / 2) / kOutputRate;
  double sum = 0;
  for (float v : samples) {
    r.peak = std::max(r.peak, std::abs(v));
    sum += static_cast<double>(v) * v;
  }
  r.rms = samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  // 16-bit stereo PCM WAV.
  std::ofstream f(r.path, std::ios::binary);
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  if (f) {
    f.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the samples.
    PutU32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, 2);
    PutU32(f, kOutputRate);
    // Bytes per second: each stereo frame takes 4 bytes, two channels of 16 bits.
    PutU32(f, kOutputRate * 4);
    PutU16(f, 4);
    PutU16(f, 16);
    f.write("data", 4);
    PutU32(f, dataBytes);
    std::vector<char> pcm(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      // Scaling by 32767 keeps both ends within int16: 1 gives 32767, -1 gives -32767, and 0.5
      // rounds to 16384.
      auto v = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
      pcm[2 * i] = static_cast<char>(v & 0xff);
      pcm[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    f.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
  }
  // A failed open leaves the stream in a failed state too, so this one test covers that as well as
  // write errors.
  if (!f) r.error = "cannot write " + r.path;
  if (r.error.empty())
    world_.log().Info("sound record: " + r.path + " holds " + std::to_string(r.seconds) + " s of the mix");
  else
    world_.log().Warning("sound record: " + r.error);
  // Replaces an earlier result that nobody took.
  finished_ = std::move(r);
}

static std::optional<Json> SoundCommand(Console& console, const ConsoleArgs& a) {
  auto& s = static_cast<AudioSource&>(console.ComponentAt(a[1], "AudioSource"));
  return Json{{"value",
               {{"clip", s.clip ? Json(s.clip->Describe()) : Json(nullptr)},
                {"playing", s.isPlaying()},
                {"volume", FloatJson(s.volume)},
                {"loop", s.loop}}}};
}
KC_CONSOLE_COMMAND(sound, "sound", "sound PATH", SoundCommand);

// sound record FILE SECONDS: runs frames (of the console's frame length) until SECONDS of
// the mix are in FILE. With a sound device the device's callback fills the recording at
// the pace of the speakers, so the frames are paced to real time as well.
static std::optional<Json> SoundRecordCommand(Console& console, const ConsoleArgs& a) {
  if (a.size() < 2 || a[1] != "record") return std::nullopt;
  a.Count(4, 4);
  float seconds = a.Float(3, 0.001f, 3600.0f);
  AudioSystem& audio = console.world().System<AudioSystem>();
  std::string why;
  if (!audio.StartRecording(a[2], seconds, &why)) throw ConsoleError(why);
  using Clock = std::chrono::steady_clock;
  const auto begun = Clock::now();
  // The floor keeps the division below finite when the frame length is zero.
  const double frameLength = std::max(1e-4, static_cast<double>(console.frameLength()));
  // Twice the frames needed plus ten, so the loop ends even if the World's clock moves slower than
  // expected: 1 s at 1/64 s a frame allows 138.
  const long long mostFrames = static_cast<long long>(std::ceil(seconds / frameLength)) * 2 + 10;
  for (long long n = 1; audio.recording(); ++n) {
    if (console.world().quitRequested() || (!audio.hasDevice() && n > mostFrames)) {
      // Still writes what was captured, so the command reports a shorter file rather than an
      // error.
      audio.StopRecording();
      break;
    }
    console.RunFrames(1);
    if (!audio.hasDevice()) continue;
    // Sleeps to a deadline counted from the start, not for a fixed span, so the time spent running
    // frames does not add up to drift.
    std::this_thread::sleep_until(begun + std::chrono::duration<double>(n * frameLength));
    // A device that stopped calling back (paused, lost) ends the recording with what it has.
    if (Clock::now() - begun > std::chrono::duration<double>(2.0 * seconds + 2.0)) audio.StopRecording();
  }
  std::optional<AudioSystem::Recording> r = audio.TakeFinishedRecording();
  if (!r) throw ConsoleError("the recording did not finish");
  if (!r->error.empty()) throw ConsoleError(r->error);
  return Json{{"value",
               {{"file", r->path},
                {"seconds", r->seconds},
                {"peak", FloatJson(r->peak)},
                {"rms", FloatJson(r->rms)}}}};
}
KC_CONSOLE_COMMAND(soundRecord, "sound", "sound record FILE SECONDS", SoundRecordCommand);

}  // namespace kc
