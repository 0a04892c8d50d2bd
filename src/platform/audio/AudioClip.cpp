/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. FromWav walks the RIFF chunks up
 * to the data chunk, checks the format found on the way, then converts PCM itself or passes the
 * blocks to DecodeIma. Input it refuses ends in an exception from Bad. The asset loader reads a
 * whole file into memory and hands it to FromWav, and a silent clip is registered beside it as the
 * fallback.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/World.h"

namespace kc {

namespace {

// Little-endian: bytes 44 AC 00 00 give 0xAC44, which is 44100. The top byte is made unsigned
// before the shift, since 0x80 or more shifted by 24 would not fit a signed int.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("not a usable WAV file: " + what); }

// IMA ADPCM (WAVE format 0x11): blocks of `blockAlign` bytes, each starting with a 4-byte
// header per channel (the first sample and the step index), then 4-bit codes, in groups
// of 4 bytes (8 samples) per channel. Four bits a sample: a quarter of 16-bit PCM's size,
// which is how the game's long music files are kept small.
constexpr int kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Decoder state of one channel: the last sample produced and the position in kImaSteps. Each code
// builds on the one before it, so a channel's codes must be decoded in order.
struct ImaChannel {
  int predictor = 0;
  int index = 0;
  // The low three bits select parts of the step to add up and bit 3 is the sign. From predictor 0
  // and index 0 the step is 7, so code 7 gives 0 + 1 + 3 + 7 = 11 and moves the index to 8; code
  // 15 gives -11.
  int16_t Next(int code) {
    int step = kImaSteps[index];
    int diff = step >> 3;
    if (code & 1) diff += step >> 2;
    if (code & 2) diff += step >> 1;
    if (code & 4) diff += step;
    predictor += (code & 8) ? -diff : diff;
    // Saturates instead of wrapping, so the cast to 16 bits below keeps the value.
    predictor = predictor < -32768 ? -32768 : predictor > 32767 ? 32767 : predictor;
    index += kImaIndexShift[code & 7];
    // Keeps the next lookup inside the 89 entries of kImaSteps.
    index = index < 0 ? 0 : index > 88 ? 88 : index;
    return static_cast<int16_t>(predictor);
  }
};

// Decodes whole and partial blocks; `frames` (from the fact chunk) trims the padding of
// the last block when it is known.
std::vector<int16_t> DecodeIma(const uint8_t* data, size_t size, int channels, size_t blockAlign,
                               size_t framesPerBlock, size_t frames) {
  // This check also keeps the unsigned subtraction below from wrapping and ensures that the block
  // loop moves forward.
  if (blockAlign < static_cast<size_t>(4 * channels) + 4) Bad("IMA ADPCM blocks too short");
  // Two codes per byte after the headers, plus the one sample in the header. A mono block of 256
  // bytes gives 252 * 8 / 4 + 1 = 505 frames.
  const size_t expected = (blockAlign - 4 * channels) * 8 / (4 * channels) + 1;
  if (framesPerBlock == 0) framesPerBlock = expected;  // no extra format bytes: implied by the block
  if (framesPerBlock != expected) Bad("IMA ADPCM samples per block do not match the block size");
  std::vector<int16_t> out;
  out.reserve((size / blockAlign + 1) * framesPerBlock * channels);
  // A tail too short for the channel headers is ignored.
  for (size_t at = 0; at + 4 * channels <= size; at += blockAlign) {
    const uint8_t* b = data + at;
    size_t len = std::min(blockAlign, size - at);
    // Room for two channels; FromWav has already refused other counts.
    ImaChannel ch[2];
    size_t start = out.size();
    for (int c = 0; c < channels; ++c) {
      ch[c].predictor = static_cast<int16_t>(U16(b + 4 * c));
      // The header byte can hold up to 255, so it is capped to the last table entry.
      ch[c].index = std::min<int>(b[4 * c + 2], 88);
      out.push_back(static_cast<int16_t>(ch[c].predictor));
    }
    // Groups of 4 bytes per channel, each 8 samples, low nibble first.
    size_t groups = (len - 4 * channels) / (4 * channels);
    // A cut-off last block yields fewer groups, and bytes that do not fill a group for each
    // channel are dropped. The header samples pushed above stay in front.
    out.resize(start + channels * (1 + groups * 8));
    for (size_t g = 0; g < groups; ++g)
      for (int c = 0; c < channels; ++c) {
        // Groups alternate between channels. In stereo, group 1 of channel 1 starts at byte 8 + (1
        // * 2 + 1) * 4 = 20 of the block.
        const uint8_t* p = b + 4 * channels + (g * channels + c) * 4;
        for (int k = 0; k < 8; ++k) {
          // For k = 3 this takes the high four bits of byte 1.
          int code = (p[k / 2] >> ((k & 1) * 4)) & 15;
          out[start + channels * (1 + g * 8 + k) + c] = ch[c].Next(code);
        }
      }
  }
  // Zero means no frame count is known. A count larger than what was decoded does not lengthen the
  // output.
  if (frames > 0 && out.size() > frames * channels) out.resize(frames * channels);
  return out;
}

}  // namespace

std::string AudioClip::Describe() const {
  if (!path().empty()) return "@" + path();
  char buf[48];
  std::snprintf(buf, sizeof buf, "runtime %.2fs", static_cast<double>(length()));
  return buf;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes) {
  const uint8_t* d = bytes.data();
  size_t n = bytes.size();
  if (n < 12 || std::string(reinterpret_cast<const char*>(d), 4) != "RIFF" ||
      std::string(reinterpret_cast<const char*>(d + 8), 4) != "WAVE")
    Bad("no RIFF/WAVE header");

  bool haveFormat = false;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t blockAlign = 0, framesPerBlock = 0, factFrames = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // A chunk header takes 8 bytes, so the subtraction for avail below cannot wrap.
  while (pos + 8 <= n) {
    std::string id(reinterpret_cast<const char*>(d + pos), 4);
    size_t size = U32(d + pos + 4);
    size_t body = pos + 8;
    size_t avail = n - body;
    if (id == "fmt ") {
      // size is only what the file claims and avail is what is really there, so both are checked
      // before the fields are read.
      if (size < 16 || avail < 16) Bad("the format chunk is too short");
      format = U16(d + body);
      channels = U16(d + body + 2);
      rate = U32(d + body + 4);
      blockAlign = U16(d + body + 12);
      bits = U16(d + body + 14);
      // If the extra format bytes are absent this stays 0, and DecodeIma works it out from the
      // block size.
      if (size >= 20 && avail >= 20 && U16(d + body + 16) >= 2) framesPerBlock = U16(d + body + 18);
      // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format.
      if (format == 0xFFFE) {
        if (size < 26 || avail < 26) Bad("the extensible format chunk is too short");
        format = U16(d + body + 24);
      }
      haveFormat = true;
    } else if (id == "fact" && size >= 4 && avail >= 4) {
      factFrames = U32(d + body);
    } else if (id == "data") {
      data = d + body;
      // A cut-off file, or a streaming writer's unknown size (0xFFFFFFFF): take what is there.
      dataSize = size > avail ? avail : size;
      // Chunks after the data are not looked at, so the format and fact chunks count only when
      // they come first.
      break;
    }
    if (size > avail) break;
    // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte, so the walk
    // moves on by 6.
    pos = body + size + (size & 1);
  }
  if (!haveFormat) Bad("no format chunk");
  if (format != 1 && format != 0x11)
    Bad("compressed (format " + std::to_string(format) + "); only PCM and IMA ADPCM are read");
  if (channels != 1 && channels != 2) Bad(std::to_string(channels) + " channels; mono or stereo only");
  if (format == 1 && bits != 16 && bits != 8) Bad(std::to_string(bits) + "-bit samples; 8 or 16 bit only");
  if (format == 0x11 && bits != 4) Bad(std::to_string(bits) + "-bit IMA ADPCM; 4 bit only");
  if (rate < 1000 || rate > 384000) Bad("sample rate " + std::to_string(rate));
  if (!data) Bad("no data chunk");

  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->sampleRate = static_cast<int>(rate);
  if (format == 0x11) {
    clip->samples = DecodeIma(data, dataSize, channels, blockAlign, framesPerBlock, factFrames);
    return clip;
  }
  size_t bytesPerFrame = static_cast<size_t>(channels) * (bits / 8);
  // Whole frames only: 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes are dropped.
  size_t frames = dataSize / bytesPerFrame;
  clip->samples.resize(frames * channels);
  // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
  // becomes 32512.
  for (size_t i = 0; i < frames * channels; ++i) {
    if (bits == 16)
      clip->samples[i] = static_cast<int16_t>(U16(data + 2 * i));
    else
      clip->samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(float seconds, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->channels = 1;
  clip->sampleRate = sampleRate;
  // NaN, infinite and negative lengths become 0 before the cast to an unsigned count. 1.5 seconds
  // at 22050 gives 33075 samples.
  float s = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  clip->samples.assign(static_cast<size_t>(s * sampleRate), 0);
  return clip;
}

namespace {
std::shared_ptr<AudioClip> LoadWavFile(World&, const std::string&, const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot be read");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return AudioClip::FromWav(bytes);
}
// A second of silence: whoever waits for the sound's end still sees one.
std::shared_ptr<AudioClip> SilentClip(World&) { return AudioClip::Silent(1.0f); }
}  // namespace
KC_ASSET_LOADER(AudioClip, LoadWavFile, SilentClip);

}  // namespace kc
