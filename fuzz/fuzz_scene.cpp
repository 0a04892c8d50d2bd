// A scene file from outside: written where the game reads its scenes, loaded as the game
// loads one (read, checked, built, activated) and run for two frames.
#include <cstddef>
#include <cstdint>

#include "platform/core/SceneManager.h"
#include "support/FuzzWorld.h"

namespace {
kc::fuzz::FuzzWorld* g = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  g = new kc::fuzz::FuzzWorld({"Fuzz"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g->Write("scenes/Fuzz.json", data, size);
  if (g->world().scenes().LoadNow("Fuzz")) g->Frames(2);
  g->world().log().Clear();
  return 0;
}
