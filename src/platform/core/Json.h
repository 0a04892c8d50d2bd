// The JSON library used for scenes, prefabs, assets and the console.
#pragma once

#include <nlohmann/json.hpp>

namespace kc {
using Json = nlohmann::json;
}
