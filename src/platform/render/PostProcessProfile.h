// A post-processing preset: the settings a camera's PostProcessing effect applies. File
// form (.post, JSON), every entry optional:
//   {"bloom": {"enabled": true, "intensity": 0.8, "threshold": 0.75}, "colorTint": [1, 0.9, 0.8],
//    "vignette": 0.3, "brightness": 0, "contrast": 1.1, "saturation": 1.2,
//    "glitch": {"enabled": false, "intensity": 1}}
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
