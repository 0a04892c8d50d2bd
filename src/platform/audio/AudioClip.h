// A sound: 16-bit PCM samples, mono or stereo, at the file's own rate (assets/sounds/*.wav).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace kc {

class AudioClip : public Asset {
 public:
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // interleaved: frames * channels

  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
  // One sample as -1..1 (frame and channel in range).
  float Sample(int64_t frame, int channel) const {
    return samples[static_cast<size_t>(frame * channels + channel)] * (1.0f / 32768.0f);
  }
  std::string Describe() const override;

  // Decodes a RIFF/WAVE file: PCM 8 or 16 bit or IMA ADPCM (4 bit, the music), 1 or 2
  // channels. Throws std::runtime_error saying what is wrong.
  static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes);
  // Silence of the given length: the stand-in for a missing or broken file.
  static std::shared_ptr<AudioClip> Silent(float seconds, int sampleRate = 22050);
};

}  // namespace kc
