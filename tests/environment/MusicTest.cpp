// The ambience's cross-fades and rain layer, and the music: playlists that wrap and move
// on by exactly one song per song end (fading after the first change), the player that
// survives scene changes, the section and volume components, and stored positions and
// volumes that are no use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EnvFixture.h"
#include "environment/MusicPlayer.h"
#include "environment/MusicPlayerChangeSection.h"
#include "environment/MusicPlayerChangeVolume.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

// ---- ambience -----------------------------------------------------------------------------

struct Ambience {
  // Must stay the first member: the initialisers below run in declaration order and create their
  // entities in it.
  World w;
  AmbientAudioManager* m = w.CreateEntity("Ambience")->AddComponent<AmbientAudioManager>();
  AudioSource* day = Source(w, "Day", Loop());
  AudioSource* night = Source(w, "Night", Loop());
  AudioSource* rain = Source(w, "Rain", Loop());
  Ambience() {
    m->dayAmbient = day;
    m->nightAmbient = night;
    m->rainAmbient = rain;
    // One frame passes after the sources are set, so each test starts with a component that has
    // already been through its first frame.
    w.Frame(kFrame);
  }
};

TEST(AmbientAudio, BaseLoopsCrossFadeAndTheTypeIsReadInAnyCase) {
  Ambience a;
  a.m->PlayBaseAmbient("DaY");
  EXPECT_TRUE(a.day->isPlaying());
  // The fade lasts 2 s, or 100 frames, so one step is a hundredth of the full 0.3, or 0.003. It is
  // expected before any frame has run, so the call itself must take it.
  EXPECT_NEAR(a.day->volume, 0.3f * 0.01f, 1e-6f) << "the first step at once";
  // 101 frames, one more than the fade's 100 steps, so rounding cannot leave it just short of the
  // end.
  RunFor(a.w, 2.02f);
  EXPECT_FLOAT_EQ(a.day->volume, 0.3f);
  // A new fade would show here without a frame, because the first step is taken inside the call.
  a.m->PlayBaseAmbient("day");  // already the current loop: no new fade
  EXPECT_FLOAT_EQ(a.day->volume, 0.3f);

  a.m->PlayBaseAmbient("NIGHT");
  RunFor(a.w, 1.0f);
  // Half way through, both loops stand at half of 0.3. The tolerance of 0.01 allows for about
  // three steps of 0.003.
  EXPECT_NEAR(a.day->volume, 0.15f, 0.01f);
  EXPECT_NEAR(a.night->volume, 0.15f, 0.01f);
  RunFor(a.w, 1.02f);
  EXPECT_FLOAT_EQ(a.night->volume, 0.3f);
  // The loop faded out must end at exactly 0 and be stopped, not left playing unheard.
  EXPECT_EQ(a.day->volume, 0);
  EXPECT_FALSE(a.day->isPlaying());
  EXPECT_EQ(a.m->currentBaseAmbient.get(), a.night);

  a.m->PlayBaseAmbient("Dusk");
  EXPECT_TRUE(a.w.log().Contains("Unknown base ambient: Dusk"));
  EXPECT_EQ(a.m->currentBaseAmbient.get(), a.night);
  // A second of frames would bring out a fade wrongly begun by the unknown name.
  RunFor(a.w, 1);
  EXPECT_FLOAT_EQ(a.night->volume, 0.3f);
}

TEST(AmbientAudio, TheRainLayerTurnsBackFromTheVolumeReachedAndStopsWhenOut) {
  Ambience a;
  a.m->EnableRain(true);
  EXPECT_TRUE(a.rain->isPlaying());
  RunFor(a.w, 1.0f);
  const float reached = a.rain->volume;
  EXPECT_NEAR(reached, 0.1f, 0.005f);
  a.m->EnableRain(false);
  // The fade-out starts from the volume reached, about 0.1, and takes its first step in the call.
  // Starting from the full rain volume instead would jump upwards and fail the first check;
  // dropping straight to 0 would fail the second.
  EXPECT_LT(a.rain->volume, reached);
  EXPECT_GT(a.rain->volume, reached * 0.95f) << "no jump";
  RunFor(a.w, 2.02f);
  EXPECT_EQ(a.rain->volume, 0);
  EXPECT_FALSE(a.rain->isPlaying());

  // Unset sources are skipped.
  a.m->rainAmbient = nullptr;
  a.m->nightAmbient = nullptr;
  a.m->EnableRain(true);
  a.m->PlayBaseAmbient("night");
  // There is nothing to compare here: the test passes if 3 s, longer than a whole fade, run
  // through with the sources unset.
  RunFor(a.w, 3);
}

// ---- music ----------------------------------------------------------------------------------

std::shared_ptr<AudioClip> Song(float seconds) {
  // Song length is samples over rate, so 1.5 s is 12000 samples. Each call returns a separate
  // clip, which lets song() tell apart two songs of equal length by pointer.
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 8000;
  c->samples.assign(static_cast<size_t>(seconds * 8000), 2000);
  return c;
}

struct Music {
  World w;
  std::vector<std::shared_ptr<AudioClip>> tuning{Song(1), Song(1.5f), Song(2)};
  std::vector<std::shared_ptr<AudioClip>> race{Song(1), Song(1)};
  MusicPlayer* player = nullptr;
  AudioSource* source = nullptr;

  // Made as a scene makes it: fields first, then the object wakes.
  MusicPlayer* Make(const char* section = "Tuning", bool fade = true) {
    Entity* e = w.CreateEntity("MusicPlayer");
    e->SetActive(false);
    auto* s = e->AddComponent<AudioSource>();
    s->playOnAwake = false;
    auto* p = e->AddComponent<MusicPlayer>();
    p->TuningMusic = tuning;
    p->RaceMusic = race;
    p->SectionName = section;
    p->UseFade = fade;
    e->SetActive(true);
    // Only the first player made is remembered, so song() keeps reading that one's source if a
    // test makes another.
    if (!player) {
      player = p;
      source = s;
    }
    return p;
  }
  // Tells which song is loaded as one number: 0 to 2 for the tuning list, 10 and 11 for the race
  // list, and 99 for a clip in neither, so a change to the wrong playlist cannot pass as the right
  // index.
  size_t song() const {
    for (size_t i = 0; i < tuning.size(); ++i)
      if (source->clip == tuning[i]) return i;
    for (size_t i = 0; i < race.size(); ++i)
      if (source->clip == race[i]) return 10 + i;
    return 99;
  }
};

TEST(MusicPlayer, StartsAtTheStoredPositionAndWrapsTheEndOfItsPlaylist) {
  Music m;
  // The stored values have to be in place before Make, because the player picks its song and
  // volume as it wakes; the checks below follow without a frame.
  Prefs(m.w).SetInt("TuningIndex", 2);
  Prefs(m.w).SetFloat("MusicVolume", 0.6f);
  m.Make("Tuning", false);
  EXPECT_EQ(m.song(), 2u);
  EXPECT_TRUE(m.source->isPlaying());
  EXPECT_FLOAT_EQ(m.source->volume, 0.6f);
  EXPECT_EQ(m.player->instance.get(), m.player);
  // From the last index, 2, the next is 3, which wraps to 0 in a list of three. With fading off
  // the change is complete when the call returns, and the new index is already stored.
  m.player->NextSong();
  EXPECT_EQ(m.song(), 0u);
  EXPECT_EQ(Prefs(m.w).GetInt("TuningIndex", -1), 0);
  EXPECT_TRUE(m.player->Started);
}

TEST(MusicPlayer, EachSongEndMovesOnByExactlyOneWithAndWithoutFading) {
  for (bool fade : {false, true}) {
    SCOPED_TRACE(fade ? "fading" : "not fading");
    Music m;
    m.Make("Tuning", fade);
    // Only changes are recorded, so the list shows the order of songs and not how long each one
    // played.
    std::vector<size_t> heard{m.song()};
    for (int i = 0; i < 600; ++i) {  // 12 s: songs of 1, 1.5 and 2 s go round
      m.w.Frame(kFrame);
      if (m.song() != heard.back()) heard.push_back(m.song());
    }
    // One round lasts 1 + 1.5 + 2 = 4.5 s, so 12 s hold more than two rounds, with room for the
    // time spent fading.
    ASSERT_GE(heard.size(), 6u);
    // With nothing stored the list starts at 0 and must read 0, 1, 2, 0, 1, 2. A song end counted
    // twice would skip an index and break the pattern.
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], i % 3) << i;
    EXPECT_EQ(Prefs(m.w).GetInt("TuningIndex", -1), static_cast<int>(heard.back()));
  }
}

TEST(MusicPlayer, ARequestedChangeFadesOutAtItsRateAndASecondRequestAddsNothing) {
  Music m;
  m.Make();
  m.w.Frame(kFrame);
  m.player->NextSong();  // the first change is immediate
  EXPECT_EQ(m.song(), 1u);
  EXPECT_FLOAT_EQ(m.source->volume, 1);
  m.player->NextSong();  // later ones fade: 3 volume units a second
  m.player->NextSong();
  EXPECT_TRUE(m.player->fading());
  // The first step is taken in the call: 1 - 0.06 = 0.94. The second request must not take
  // another, which would leave 0.88.
  EXPECT_NEAR(m.source->volume, 1 - 3 * kFrame, 1e-5f);
  EXPECT_EQ(m.song(), 1u);
  // 15 more frames make 16 steps, 0.96 in all, so about 0.04 of the volume is left and the old
  // song is still on.
  RunFor(m.w, 0.3f);
  EXPECT_EQ(m.song(), 1u);
  // The next step takes the volume past 0, where the song changes; three frames leave a little
  // slack.
  RunFor(m.w, 0.06f);
  EXPECT_EQ(m.song(), 2u) << "one song on, for two requests";
  EXPECT_FLOAT_EQ(m.source->volume, 1);
  EXPECT_FALSE(m.player->fading());
}

TEST(MusicPlayer, SurvivesSceneChangesAndEverySceneStartMovesTheMusicOn) {
  AssetDir assets;
  // Three short songs a playlist, as 8 kHz WAV files.
  auto wav = [](float seconds) {
    const uint32_t n = static_cast<uint32_t>(seconds * 8000), bytes = 2 * n;
    std::vector<uint8_t> f = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                              't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x40, 0x1f, 0,   0,
                              0x80, 0x3e, 0,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
    // WAV sizes are stored low byte first. This appends the length of the sample data, right after
    // the "data" tag that ends the header so far.
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(bytes >> (8 * i)));
    // The RIFF size at offset 4 leaves out the first 8 bytes of the file: 44 header bytes plus the
    // data, less 8, is 36 + bytes.
    for (int i = 0; i < 4; ++i) f[4 + i] = static_cast<uint8_t>((36 + bytes) >> (8 * i));
    f.resize(f.size() + bytes, 0x10);
    return f;
  };
  // At 30 s no song ends during the test, so every change of clip comes from a scene's section
  // component.
  for (const char* name : {"t0", "t1", "t2", "r0", "r1", "r2"})
    assets.Write(std::string("sounds/") + name + ".wav", wav(30));
  // Both scenes carry this same player, so loading the second one creates a duplicate while the
  // first is still alive.
  const std::string player = R"({"name": "MusicPlayer", "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "MusicPlayer", "fields": {"SectionName": "Tuning",
        "TuningMusic": ["@sounds/t0.wav", "@sounds/t1.wav", "@sounds/t2.wav"],
        "RaceMusic": ["@sounds/r0.wav", "@sounds/r1.wav", "@sounds/r2.wav"]}}]})";
  auto section = [](const char* s) {
    return std::string(
               R"({"name": "Section", "components": [{"type": "MusicPlayerChangeSection", "fields": {"Section": ")") +
           s + R"("}}]})";
  };
  assets.Write("scenes/build.json", R"({"scenes": ["Garage", "Road"]})");
  assets.Write("scenes/Garage.json", "{\"entities\": [" + player + ", " + section("Tuning") + "]}");
  assets.Write("scenes/Road.json", "{\"entities\": [" + player + ", " + section("Race") + "]}");

  World w(assets.Options());
  // Looks the player up anew on each call and gives "none" when the player, its source or the clip
  // is missing, so a failure prints a name instead of crashing.
  auto clipName = [&]() -> std::string {
    MusicPlayer* p = MusicPlayer::Find(w);
    AudioSource* s = p ? p->Source.get() : nullptr;
    return s && s->clip ? s->clip->path() : "none";
  };
  ASSERT_TRUE(w.scenes().LoadNow("Garage"));
  w.Frame(kFrame);
  MusicPlayer* first = MusicPlayer::Find(w);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(clipName(), "sounds/t1.wav") << "created on t0, the section moved it on at once";
  ASSERT_TRUE(w.scenes().LoadNow("Road"));
  w.Frame(kFrame);
  // Fading from full volume takes about a third of a second at 3 units a second, so 0.5 s is
  // enough for the new clip to be in.
  RunFor(w, 0.5f);  // the fade-out to the race playlist
  EXPECT_EQ(MusicPlayer::Find(w), first) << "the first player lives on; the copy removed itself";
  EXPECT_EQ(w.FindObjectsOfType<MusicPlayer>(true).size(), 1u);
  EXPECT_EQ(clipName(), "sounds/r1.wav");
  EXPECT_TRUE(first->Source->isPlaying());
  ASSERT_TRUE(w.scenes().LoadNow("Road"));  // the same section again still moves on
  w.Frame(kFrame);
  RunFor(w, 0.5f);
  EXPECT_EQ(clipName(), "sounds/r2.wav");
  EXPECT_EQ(Prefs(w).GetInt("RaceIndex", -1), 2);
  ASSERT_TRUE(w.scenes().LoadNow("Garage"));
  w.Frame(kFrame);
  RunFor(w, 0.5f);
  // Each playlist keeps its own position: tuning was left at 1 and goes on to 2, whatever the race
  // list did in between.
  EXPECT_EQ(clipName(), "sounds/t2.wav");
}

TEST(MusicPlayer, StoredPositionsAndVolumesThatAreNoUseNeitherStopTheMusicNorCrash) {
  struct Case {
    int tuningIndex;
    float volume;
    size_t song;
    float played;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Three songs make 0 to 2 the valid indices, so 3, 7 and -2 all fall back to song 0. A volume
  // that is not finite plays as 1; a finite one is clamped, -0.5 to 0 and 4 to 1.
  const Case cases[] = {{3, 1, 0, 1},
                        {7, 0.5f, 0, 0.5f},
                        {-2, 1, 0, 1},
                        {1, nan, 1, 1},
                        {1, -0.5f, 1, 0},
                        {1, 4, 1, 1},
                        {1, std::numeric_limits<float>::infinity(), 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tuningIndex) + ", " + std::to_string(c.volume));
    Music m;
    Prefs(m.w).SetInt("TuningIndex", c.tuningIndex);
    Prefs(m.w).SetFloat("MusicVolume", c.volume);
    m.Make();
    EXPECT_EQ(m.song(), c.song);
    EXPECT_TRUE(m.source->isPlaying());
    EXPECT_EQ(m.source->volume, c.played);
    RunFor(m.w, 6);  // songs keep changing; between two a fade may be running
    // The 6 s may end in the gap between two songs, so up to 25 frames, half a second, are allowed
    // for the source to be playing again.
    for (int i = 0; i < 25 && !m.source->isPlaying(); ++i) m.w.Frame(kFrame);
    EXPECT_TRUE(m.source->isPlaying());
    EXPECT_TRUE(std::isfinite(m.source->volume));
    EXPECT_GE(m.source->volume, 0);
    EXPECT_LE(m.source->volume, 1);
    EXPECT_LT(m.song(), 3u);
  }
  // An empty playlist, or a section nobody knows, plays nothing and keeps quiet about it.
  Music m;
  // The list has to be emptied before Make, which copies it into the player.
  m.tuning.clear();
  m.Make();
  RunFor(m.w, 1);
  // Fifty frames have passed, so a count of one shows that the message is not repeated every
  // frame.
  EXPECT_EQ(m.w.log().Count("music: the \"Tuning\" playlist is empty"), 1u);
  m.player->SectionName = "Lobby";
  RunFor(m.w, 1);
}

TEST(MusicPlayerChangeVolume, ShowsTheStoredVolumeAndStoresANewOne) {
  Music m;
  Prefs(m.w).SetFloat("MusicVolume", 0.4f);
  m.Make();
  Entity* e = m.w.CreateEntity("Options");
  auto* slider = e->AddComponent<Slider>();
  auto* volume = e->AddComponent<MusicPlayerChangeVolume>();
  volume->VolumeSlider = slider;
  m.w.Frame(kFrame);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  EXPECT_FLOAT_EQ(m.source->volume, 0.4f);
  // The call sets the playing source and the stored value together, with no frame needed in
  // between.
  volume->ChangeVolume(0.8f);
  EXPECT_FLOAT_EQ(m.source->volume, 0.8f);
  EXPECT_FLOAT_EQ(Prefs(m.w).GetFloat("MusicVolume", 0), 0.8f);
  volume->ChangeVolume(std::numeric_limits<float>::quiet_NaN());
  // A volume that is not a number is taken as 1, as it is when read from the stored value.
  EXPECT_FLOAT_EQ(m.source->volume, 1);
  m.player->NextSong();
  EXPECT_FLOAT_EQ(m.source->volume, 1) << "every song change plays at the stored volume";

  // No music player: nothing to do.
  World bare;
  // Neither component may count on finding a player: the frame runs them both without one, and the
  // call after it must simply return.
  auto* lone = bare.CreateEntity("Options")->AddComponent<MusicPlayerChangeVolume>();
  bare.CreateEntity("Section")->AddComponent<MusicPlayerChangeSection>()->Section = "Race";
  bare.Frame(kFrame);
  lone->ChangeVolume(0.3f);
}

}  // namespace
}  // namespace kc::test
