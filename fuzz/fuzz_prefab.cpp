// A prefab file from outside: instantiated as the game instantiates a car template, run
// for two frames and destroyed again.
#include <cstddef>
#include <cstdint>

#include "platform/core/Asset.h"
#include "support/FuzzWorld.h"

namespace {
kc::fuzz::FuzzWorld* g = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  g = new kc::fuzz::FuzzWorld({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kc::World& w = g->world();
  g->Write("fuzzprefabs/input.json", data, size);
  w.assets().Clear();  // the cache would keep the previous input
  if (kc::Entity* e = w.Instantiate("fuzzprefabs/input.json", kc::Vec3(0), kc::Quat(1, 0, 0, 0))) {
    g->Frames(2);
    w.Destroy(e);
  }
  g->Frames(1);
  w.log().Clear();
  return 0;
}
