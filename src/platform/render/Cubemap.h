// An environment for reflections: sky, horizon and ground colours with an intensity (the
// game's reflection "cube maps" are these gradients). File form (.cubemap, JSON):
//   {"sky": [0.4, 0.6, 0.9], "horizon": [0.8, 0.85, 0.9], "ground": [0.3, 0.3, 0.3], "intensity": 1}
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Types.h"

namespace kc {

class World;

class Cubemap : public Asset {
 public:
  Color sky{0.45f, 0.6f, 0.85f, 1};
  Color horizon{0.75f, 0.8f, 0.85f, 1};
  Color ground{0.3f, 0.28f, 0.26f, 1};
  float intensity = 1;
};

std::shared_ptr<Asset> LoadCubemapAsset(World& world, const std::string& path, const std::string& fullPath);

}  // namespace kc
