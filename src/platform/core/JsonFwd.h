// The JSON library's type, declared only: headers that pass JSON by reference include
// this; the files that really read or write JSON include Json.h.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace kc {
using Json = nlohmann::json;
}
