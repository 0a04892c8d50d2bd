// A set of layers (bit i = layer i) as cameras, lights and projectors use it. Scenes write
// it as an int (-1: everything) or as a list of layer names: ["Default", "Car"].
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Schema.h"

namespace kc {

struct CullingMask {
  int value = -1;
  bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(value) >> layer) & 1u);
  }
  // Unknown names are skipped; unknown tells which.
  static CullingMask FromNames(const World& world, const std::vector<std::string>& names,
                               std::vector<std::string>* unknown = nullptr);
  bool operator==(const CullingMask&) const = default;
};

// An int, or a list of layer names.
KC_DECLARE_LEAF_CODEC(CullingMask);

}  // namespace kc
