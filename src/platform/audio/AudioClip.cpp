#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/World.h"

namespace kc {

namespace {

uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("not a usable WAV file: " + what); }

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
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    std::string id(reinterpret_cast<const char*>(d + pos), 4);
    size_t size = U32(d + pos + 4);
    size_t body = pos + 8;
    size_t avail = n - body;
    if (id == "fmt ") {
      if (size < 16 || avail < 16) Bad("the format chunk is too short");
      format = U16(d + body);
      channels = U16(d + body + 2);
      rate = U32(d + body + 4);
      bits = U16(d + body + 14);
      // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format.
      if (format == 0xFFFE) {
        if (size < 26 || avail < 26) Bad("the extensible format chunk is too short");
        format = U16(d + body + 24);
      }
      haveFormat = true;
    } else if (id == "data") {
      data = d + body;
      // A cut-off file, or a streaming writer's unknown size (0xFFFFFFFF): take what is there.
      dataSize = size > avail ? avail : size;
      break;
    }
    if (size > avail) break;
    pos = body + size + (size & 1);
  }
  if (!haveFormat) Bad("no format chunk");
  if (format != 1) Bad("compressed (format " + std::to_string(format) + "); only PCM is read");
  if (channels != 1 && channels != 2) Bad(std::to_string(channels) + " channels; mono or stereo only");
  if (bits != 16 && bits != 8) Bad(std::to_string(bits) + "-bit samples; 8 or 16 bit only");
  if (rate < 1000 || rate > 384000) Bad("sample rate " + std::to_string(rate));
  if (!data) Bad("no data chunk");

  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->sampleRate = static_cast<int>(rate);
  size_t bytesPerFrame = static_cast<size_t>(channels) * (bits / 8);
  size_t frames = dataSize / bytesPerFrame;
  clip->samples.resize(frames * channels);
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
