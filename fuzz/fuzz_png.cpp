// A picture file from outside (a texture, a custom livery) decoded as the game decodes one.
#include <cstddef>
#include <cstdint>

#include "platform/render/Texture.h"

namespace kc {
void RegisterLinkedModules();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kc::Texture t(1, 1);
  std::string error;
  if (t.LoadImage({data, size}, &error)) {
    // Every pixel is there to be read.
    (void)t.GetPixel(t.width() - 1, t.height() - 1);
  }
  return 0;
}
