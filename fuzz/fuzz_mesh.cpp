// A mesh file from outside (JSON or OBJ), read as the asset loader reads one.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/render/Mesh.h"

namespace kc {
void RegisterLinkedModules();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kc::RegisterLinkedModules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto mesh = kc::ParseMesh(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    // A mesh that passed its checks has every index inside its vertices.
    for (uint32_t i : mesh->triangles)
      if (i >= mesh->vertices.size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
