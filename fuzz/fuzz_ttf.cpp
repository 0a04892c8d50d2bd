// A font file from outside, baked and used to lay out text as the interface does.
#include <cstddef>
#include <cstdint>

#include "platform/render/FontAtlas.h"

namespace kc {
void RegisterLinkedModules();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  if (auto atlas = kc::FontAtlas::FromTrueType({data, size}, 24, &error)) {
    std::vector<kc::FontAtlas::Quad> quads;
    atlas->Layout("Kitcar 50000 $ \xC5\xBDilina \xE2\x82\xAC", 24, {0, 0}, &quads);
  }
  return 0;
}
