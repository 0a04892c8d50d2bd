// The JSON library used for scenes, prefabs, assets and the console. Include it only in
// the files that read or write JSON; headers use JsonFwd.h.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/JsonFwd.h"
