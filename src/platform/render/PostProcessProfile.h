// A post-processing preset: the settings a camera's PostProcessing effect applies. File
// form (.post, JSON), every entry optional:
//   {"bloom": {"enabled": true, "intensity": 0.8, "threshold": 0.75}, "colorTint": [1, 0.9, 0.8],
//    "vignette": 0.3, "brightness": 0, "contrast": 1.1, "saturation": 1.2,
//    "glitch": {"enabled": false, "intensity": 1}}
// The photo filters' longer forms, each also optional:
//   "bloom": {..., "tint": [1, 0.9, 0.8], "passes": 3, "textureSize": 180},
//   "colorTint": {"enabled": true, "color": [1, 0.9, 0.8]},
//   "vignette": {"enabled": true, "intensity": 0.6, "begin": 0.4, "expand": 0.8, "color": [0, 0, 0]},
//   "brightnessContrast": {"enabled": true, "brightness": 0.05, "contrast": 1.2}
// Vignette radii count from the centre, 1 at the middle of an edge; a switched-off part
// leaves the picture as without it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/JsonFwd.h"
#include "platform/render/PostProcessSettings.h"

namespace kc {

class World;

class PostProcessProfile : public Asset {
 public:
  PostProcessSettings settings;
  std::string name;
};

// Throws std::runtime_error naming the bad entry.
PostProcessSettings PostProcessSettingsFromJson(const Json& doc);
std::shared_ptr<Asset> LoadPostProcessProfileAsset(World& world, const std::string& path, const std::string& fullPath);

}  // namespace kc
