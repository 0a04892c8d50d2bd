/*
 * Checks how WAV bytes become 16-bit samples and how mixer JSON becomes group gains. Helpers write
 * small WAV files in memory, byte by byte, so a test can vary one header field and know the exact
 * samples to expect. Input that cannot be used must throw std::runtime_error with a telling phrase
 * in its message, which the rejection tests look for. The last test reads the sound and mixer
 * files from the source tree and so depends on KC_SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/JsonCodec.h"

namespace kc {
namespace {

// RIFF numbers are little-endian. Writing the low byte first by hand gives the same file on any
// host: 0x0102 becomes 02 01.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xff);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}
// Reads exactly four characters, so id needs three letters and its terminator at the least. The
// odd-sized chunk in MakeWav uses this to get its zero pad byte.
void PutId(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// The defaults describe a plain mono PCM file of 16 bits at 22050 Hz; a test changes only the
// field it is about.
struct WavSpec {
  int format = 1;
  int channels = 1;
  int rate = 22050;
  int bits = 16;
  bool extensible = false;
  bool extraChunk = false;  // an odd-sized chunk before "data" (tests the pad byte)
  bool withData = true;
};

// Samples are interleaved by channel and given as 16-bit values. Apart from 8 bits, the bit depth
// changes the header only: the 24 and 32 bit files still hold 16-bit data, which is enough for
// tests that expect a refusal.
std::vector<uint8_t> MakeWav(const WavSpec& s, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  PutId(b, "RIFF");
  Put32(b, 0);  // patched below
  PutId(b, "WAVE");
  PutId(b, "fmt ");
  // The extensible form adds 24 bytes to the basic 16: a 2-byte length and the 22 bytes it
  // announces. Format 0xFFFE tells the reader to take the real code from the sub-format.
  Put32(b, s.extensible ? 40 : 16);
  Put16(b, s.extensible ? 0xFFFE : s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  Put32(b, s.rate * s.channels * s.bits / 8);
  Put16(b, s.channels * s.bits / 8);
  Put16(b, s.bits);
  if (s.extensible) {
    // The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the sub-format GUID
    // (2 for the code and 14 left at zero).
    Put16(b, 22);
    Put16(b, s.bits);
    Put32(b, 0);
    Put16(b, s.format);  // sub-format GUID begins with the format code
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  if (s.extraChunk) {
    PutId(b, "LIST");
    // The size counts the three content bytes and not the pad. Chunks start at even offsets, so a
    // reader that skips 3 bytes instead of 4 would miss the "data" chunk.
    Put32(b, 3);
    PutId(b, "abc");  // three bytes and the pad byte
  }
  if (s.withData) {
    PutId(b, "data");
    if (s.bits == 8) {
      Put32(b, samples.size());
      // 8-bit WAV samples are unsigned with silence at 128: 16384 becomes 64 + 128 = 192, and
      // -16384 becomes 64.
      for (int16_t v : samples) b.push_back(static_cast<uint8_t>((v >> 8) + 128));
    } else {
      Put32(b, samples.size() * 2);
      for (int16_t v : samples) Put16(b, static_cast<uint16_t>(v));
    }
  }
  // The RIFF size leaves out its own id and size field, 8 bytes in all. It is known only now, so
  // it replaces the zero written at offset 4.
  uint32_t riff = b.size() - 8;
  for (int i = 0; i < 4; ++i) b[4 + i] = (riff >> (8 * i)) & 0xff;
  return b;
}

TEST(AudioClip, DecodesPcmWav) {
  auto mono = AudioClip::FromWav(MakeWav({}, {0, 16384, -32768, 32767}));
  EXPECT_EQ(mono->channels, 1);
  EXPECT_EQ(mono->sampleRate, 22050);
  ASSERT_EQ(mono->frames(), 4);
  // Samples are scaled by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
  EXPECT_FLOAT_EQ(mono->Sample(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(mono->Sample(2, 0), -1.0f);
  EXPECT_NEAR(mono->length(), 4.0f / 22050, 1e-9);

  WavSpec st;
  st.channels = 2;
  st.rate = 44100;
  st.extraChunk = true;
  auto stereo = AudioClip::FromWav(MakeWav(st, {100, -100, 200, -200, 300, -300}));
  EXPECT_EQ(stereo->channels, 2);
  ASSERT_EQ(stereo->frames(), 3);
  // Index 4 is the left channel of frame 2 (2 * 2 + 0) and index 5 its right channel.
  EXPECT_EQ(stereo->samples[4], 300);
  EXPECT_EQ(stereo->samples[5], -300);

  WavSpec ext;
  ext.extensible = true;
  EXPECT_EQ(AudioClip::FromWav(MakeWav(ext, {7, 8}))->samples, (std::vector<int16_t>{7, 8}));

  WavSpec eight;
  eight.bits = 8;
  auto e = AudioClip::FromWav(MakeWav(eight, {0, 16384, -16384}));
  // These values are multiples of 256, so they survive the trip through 8 bits unchanged; others
  // would lose their low byte.
  EXPECT_EQ(e->samples, (std::vector<int16_t>{0, 16384, -16384}));

  // A cut-off data chunk keeps the whole frames that are there.
  auto cut = MakeWav({}, {1, 2, 3, 4});
  // Leaves 5 of the 8 data bytes while the header still says 8. That is two whole samples and one
  // stray byte, which must be dropped.
  cut.resize(cut.size() - 3);
  EXPECT_EQ(AudioClip::FromWav(cut)->samples, (std::vector<int16_t>{1, 2}));
}

// An IMA ADPCM file (format 0x11, 4 bits a sample) of mono blocks of `blockAlign` bytes.
std::vector<uint8_t> MakeImaWav(uint16_t blockAlign, uint16_t samplesPerBlock,
                                const std::vector<uint8_t>& blocks, uint32_t factFrames) {
  std::vector<uint8_t> b;
  PutId(b, "RIFF");
  Put32(b, 0);
  PutId(b, "WAVE");
  PutId(b, "fmt ");
  // The basic 16 bytes, a 2-byte extension length and the 2-byte samples per block.
  Put32(b, 20);
  Put16(b, 0x11);
  Put16(b, 1);
  Put32(b, 22050);
  Put32(b, 11100);
  Put16(b, blockAlign);
  Put16(b, 4);
  Put16(b, 2);
  Put16(b, samplesPerBlock);
  PutId(b, "fact");
  Put32(b, 4);
  Put32(b, factFrames);
  PutId(b, "data");
  Put32(b, blocks.size());
  b.insert(b.end(), blocks.begin(), blocks.end());
  uint32_t riff = b.size() - 8;
  for (int i = 0; i < 4; ++i) b[4 + i] = (riff >> (8 * i)) & 0xff;
  return b;
}

TEST(AudioClip, DecodesImaAdpcm) {
  // Block 1: first sample 1000 at step index 10 (step 19), then the codes 4, 12, 0, 7
  // (low nibble first) and zeros. Block 2 starts again from its own header: -500.
  std::vector<uint8_t> blocks = {0xE8, 0x03, 10, 0, 0xC4, 0x70, 0, 0, 0, 0, 0, 0,
                                 0x0C, 0xFE, 0,  0, 0x08, 0,    0, 0, 0, 0, 0, 0};
  // A 12-byte block has a 4-byte header, which carries the first sample, and 8 bytes with two
  // codes each: 1 + 16 = 17 samples. Two blocks decode to 34, and the fact chunk cuts that to 19.
  auto clip = AudioClip::FromWav(MakeImaWav(12, 17, blocks, 19));
  EXPECT_EQ(clip->channels, 1);
  ASSERT_EQ(clip->frames(), 19) << "the fact chunk's length: the second block's padding goes";
  // +21 (step 19: 19/8 + 19), -25 (step 23), +3 (step 28), +46 (step 25: 3 + 25 + 12 + 6).
  EXPECT_EQ(std::vector<int16_t>(clip->samples.begin(), clip->samples.begin() + 5),
            (std::vector<int16_t>{1000, 1021, 996, 999, 1045}));
  // The second block starts at index 17. Its header bytes 0C FE are -500, so nothing of the first
  // block's level may carry over.
  EXPECT_EQ(clip->samples[17], -500);
  EXPECT_EQ(clip->samples[18], -500) << "code 8 at the smallest step: a change of nothing";

  // Blocks whose sample count does not match their size are refused.
  try {
    // Claims 20 samples for blocks that can hold 17.
    AudioClip::FromWav(MakeImaWav(12, 20, blocks, 19));
    ADD_FAILURE() << "accepted a wrong samples-per-block";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("samples per block"), std::string::npos) << e.what();
  }
}

TEST(AudioClip, RejectsWhatItCannotPlay) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  WavSpec floatFormat;
  floatFormat.format = 3;
  floatFormat.bits = 32;
  WavSpec bits24;
  bits24.bits = 24;
  WavSpec six;
  six.channels = 6;
  WavSpec noData;
  noData.withData = false;
  WavSpec rate0;
  rate0.rate = 0;
  // Only the 12-byte RIFF header: the size 4 covers "WAVE", and no chunk follows.
  std::vector<uint8_t> noFmt = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const Case cases[] = {
      {{}, "no RIFF/WAVE header"},
      {{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0}, "no RIFF/WAVE header"},
      {noFmt, "no format chunk"},
      {MakeWav(floatFormat, {0}), "compressed (format 3)"},
      {MakeWav(bits24, {0}), "24-bit"},
      {MakeWav(six, {0}), "6 channels"},
      {MakeWav(noData, {}), "no data chunk"},
      {MakeWav(rate0, {0}), "sample rate 0"},
  };
  for (const Case& k : cases) {
    // Only std::runtime_error is caught, so any other exception type fails the test. The message
    // is searched for a phrase, which leaves the rest of its wording free.
    try {
      AudioClip::FromWav(k.bytes);
      ADD_FAILURE() << "accepted a file that should fail with: " << k.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClip, SilentStandIn) {
  auto s = AudioClip::Silent(0.5f, 8000);
  EXPECT_EQ(s->frames(), 4000);
  EXPECT_FLOAT_EQ(s->length(), 0.5f);
  for (int16_t v : s->samples) ASSERT_EQ(v, 0);
  // A negative length must give an empty clip, not a negative count turned into a huge size.
  EXPECT_EQ(AudioClip::Silent(-1)->frames(), 0);
}

TEST(AudioMixer, ExposedParametersSetGroupVolumesInDecibels) {
  auto m = AudioMixer::FromJson(Json::parse(R"({
    "groups": [{"name": "Master"}, {"name": "SFX", "volume": -6.0206}, {"name": "Car", "parent": "SFX"}],
    "exposed": [{"name": "volumeSFX", "group": "SFX"}, {"name": "volume", "group": "Car"}]})"),
                                "t");
  ASSERT_EQ(m->groups.size(), 3u);
  // SFX names no parent and so hangs under the first group, the master.
  EXPECT_EQ(m->groups[1].parent, 0);
  EXPECT_EQ(m->groups[2].parent, 1);
  // Gain is 10^(dB / 20), so -6.0206 dB gives 0.5. Car has no volume of its own and gets that
  // factor from SFX.
  EXPECT_NEAR(m->GroupGain(1), 0.5f, 1e-4f);
  EXPECT_NEAR(m->GroupGain(2), 0.5f, 1e-4f);  // inherits its parent's level

  float db = 1;
  EXPECT_TRUE(m->GetFloat("volumeSFX", db));
  EXPECT_NEAR(db, -6.0206f, 1e-4f);
  EXPECT_TRUE(m->SetFloat("volume", -80));
  // -80 dB counts as silence: the gain is exactly 0, where the formula would give 0.0001.
  EXPECT_EQ(m->GroupGain(2), 0.0f);
  EXPECT_TRUE(m->SetFloat("volumeSFX", 0));
  EXPECT_NEAR(m->GroupGain(1), 1.0f, 1e-6f);
  EXPECT_TRUE(m->SetFloat("volume", 500));  // clamped to +20 dB
  EXPECT_TRUE(m->GetFloat("volume", db));
  EXPECT_FLOAT_EQ(db, 20);
  // Clearing returns to the volume in the file, -6.0206 here, and not to 0 dB.
  EXPECT_TRUE(m->ClearFloat("volumeSFX"));
  EXPECT_TRUE(m->GetFloat("volumeSFX", db));
  EXPECT_NEAR(db, -6.0206f, 1e-4f);
  EXPECT_FALSE(m->SetFloat("nope", 0));
  EXPECT_FALSE(m->GetFloat("nope", db));

  EXPECT_EQ(AudioMixer::DbToGain(-80), 0.0f);
  EXPECT_FLOAT_EQ(AudioMixer::DbToGain(0), 1.0f);
  EXPECT_NEAR(AudioMixer::DbToGain(20), 10.0f, 1e-4f);
  // A mixer file without groups still gets one, so there is a master to route to.
  EXPECT_EQ(AudioMixer::FromJson(Json::object(), "empty")->groups.size(), 1u);
}

TEST(AudioMixer, RejectsBadFiles) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "listed twice"},
      {R"({"groups": [{"name": "A", "parent": "B"}]})", "the master"},
      {R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "unknown parent \"C\""},
      {R"({"groups": [{"name": "A", "volume": "loud"}]})", "decibels"},
      {R"({"exposed": [{"name": "v", "group": "SFX"}]})", "unknown group \"SFX\""},
      {R"({"exposed": [{"name": "v"}]})", "an exposed parameter"},
  };
  for (const Case& k : cases) {
    try {
      // Parsing the JSON text succeeds in each case; the refusal must come from the mixer's own
      // checks, and its phrase tells which check it was.
      AudioMixer::FromJson(Json::parse(k.json), "bad");
      ADD_FAILURE() << "accepted: " << k.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << k.json << " -> " << e.what();
    }
  }
}

// The sounds tools/gen_sounds.py and tools/gen_music.py made, and the game's mixers, all
// read back.
TEST(AudioAssets, ShippedSoundsAndMixersLoad) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(KC_SOURCE_DIR) / "assets" / "sounds";
  int wavs = 0, songs = 0;
  for (const auto& f : fs::recursive_directory_iterator(dir)) {
    if (f.path().extension() != ".wav") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be decoded throws here and ends the test as a failure.
    auto clip = AudioClip::FromWav(bytes);
    EXPECT_EQ(clip->channels, 1) << f.path();
    EXPECT_GT(clip->length(), 0.02f) << f.path();
    ++wavs;
    // A song is recognised by its folder, so a WAV directly inside "music" must last at least a
    // minute, while other sounds only have to exceed 0.02 s.
    if (f.path().parent_path().filename() == "music") {
      EXPECT_GE(clip->length(), 60.0f) << f.path();
      ++songs;
    }
  }
  // Without these lower bounds a folder with no WAV files would pass, since the loop would check
  // nothing.
  EXPECT_GE(wavs, 20);
  EXPECT_GE(songs, 6);
  struct Mixer {
    const char* file;
    const char* param;
  };
  for (Mixer m : {Mixer{"sfx.mixer.json", "volumeSFX"}, Mixer{"sfx.mixer.json", "volumeMusic"},
                  Mixer{"car.mixer.json", "volume"}}) {
    std::ifstream in(dir / "mixers" / m.file);
    auto mixer = AudioMixer::FromJson(Json::parse(in), m.file);
    float db = 1;
    // Checks that the parameter is exposed under this name; its value may be whatever the mixer
    // file sets.
    EXPECT_TRUE(mixer->GetFloat(m.param, db)) << m.file;
  }
}

}  // namespace
}  // namespace kc
