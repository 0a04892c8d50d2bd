// A sound file from outside, decoded as the game decodes its clips.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace kc {
void RegisterLinkedModules();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto clip = kc::AudioClip::FromWav({data, size});
    if (clip->frames() > 0) (void)clip->Sample(clip->frames() - 1, clip->channels - 1);
  } catch (const std::runtime_error&) {
    // a clear "what is wrong": the loader's answer to a bad file
  }
  return 0;
}
