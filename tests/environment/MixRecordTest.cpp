// Listening to what a player hears: the music player plays a real song through the
// mixer's music group while the rain ambience plays, `sound record` writes the mix, and
// the recording is loud and holds the song; the music volume's mixer parameter takes the
// song out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "environment/MusicPlayer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/ConsoleWorld.h"

namespace kc::test {
namespace {

std::shared_ptr<AudioClip> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AudioClip::FromWav(bytes);
}

// The best normalised correlation of the recording's left channel with the song from
// `from` seconds on (resampled as the mixer resamples), over offsets of up to 10 ms.
float SongIn(const AudioClip& recording, const AudioClip& song, double from) {
  const int64_t n = recording.frames();
  const double step = static_cast<double>(song.sampleRate) / recording.sampleRate;
  std::vector<float> ref(static_cast<size_t>(n + 2 * 480));
  for (size_t i = 0; i < ref.size(); ++i) {
    double at = from * song.sampleRate + (static_cast<double>(i) - 480) * step;
    auto i0 = static_cast<int64_t>(std::floor(at));
    if (i0 < 0 || i0 + 1 >= song.frames()) continue;
    float frac = static_cast<float>(at - static_cast<double>(i0));
    ref[i] = song.Sample(i0, 0) + (song.Sample(i0 + 1, 0) - song.Sample(i0, 0)) * frac;
  }
  double best = 0;
  for (int lag = 0; lag <= 960; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (int64_t i = 0; i < n; i += 2) {
      const double x = recording.Sample(i, 0), y = ref[static_cast<size_t>(i + lag)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return static_cast<float>(best);
}

Json Record(ConsoleWorld& c, const std::string& file, const char* seconds) {
  std::string line = "sound record ";
  line += file;
  line += ' ';
  line += seconds;
  return c.Value(line);
}

TEST(MixRecording, TheRecordedMixHoldsTheSongThroughTheMusicGroup) {
  ConsoleWorld c;
  World::Options o = c.assets.Options();
  o.assetRoot = KC_SOURCE_DIR "/assets";
  c.Start(o);
  World& w = c.world();
  auto song = w.assets().Load<AudioClip>("sounds/music/race_1.wav");
  auto rainLoop = w.assets().Load<AudioClip>("sounds/rain_loop.wav");
  auto mixer = w.assets().Load<AudioMixer>("sounds/mixers/sfx.mixer.json");
  ASSERT_GT(song->length(), 60);

  Entity* e = w.CreateEntity("MusicPlayer");
  e->SetActive(false);
  auto* source = e->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->mixer = mixer;
  source->mixerGroup = "Music";
  auto* player = e->AddComponent<MusicPlayer>();
  player->RaceMusic = {song};
  player->SectionName = "Race";
  e->SetActive(true);
  auto* rain = w.CreateEntity("Rain")->AddComponent<AudioSource>();
  rain->clip = rainLoop;
  rain->loop = true;
  rain->volume = 0.2f;
  rain->mixer = mixer;
  rain->mixerGroup = "Ambience";
  rain->Play();
  c.Ok("wait 20");  // into the song

  TempDir dir;
  const double from = source->time();
  Json v = Record(c, dir / "mix.wav", "2");
  EXPECT_DOUBLE_EQ(v["seconds"].get<double>(), 2.0);
  EXPECT_GT(v["rms"].get<double>(), 0.05) << "not silent";
  auto mix = ReadWav(dir / "mix.wav");
  const float withSong = SongIn(*mix, *song, from);
  EXPECT_GT(withSong, 0.8f) << "the song is what the mix is made of";
  RecordProperty("song_correlation", std::to_string(withSong));

  // The music's volume parameter (dB) takes it out; the rain stays.
  ASSERT_TRUE(mixer->SetFloat("volumeMusic", -80));
  const double later = source->time();
  Json quiet = Record(c, dir / "rain.wav", "2");
  EXPECT_GT(quiet["rms"].get<double>(), 0.005) << "the rain";
  EXPECT_LT(SongIn(*ReadWav(dir / "rain.wav"), *song, later), 0.2f);
  EXPECT_TRUE(source->isPlaying()) << "the song plays on, unheard";
  mixer->ClearFloat("volumeMusic");
}

}  // namespace
}  // namespace kc::test
