// The limits every door of outside data applies to JSON before anything walks it: scene
// files, prefabs, materials, meshes, animations and console values. Copying, printing and
// comparing a JSON value recurse once per level of nesting, so a document that nests
// deeper than kMaxJsonDepth is refused while it is still text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/JsonFwd.h"

namespace kc {

// Levels of arrays and objects inside one another. The deepest file the game ships nests
// about 25 levels; an entity tree costs two levels per generation.
inline constexpr int kMaxJsonDepth = 256;

struct JsonLimitError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The offset of the bracket that opens level limit + 1 of the JSON text, or npos when the
// text nests no deeper than limit. Brackets inside strings do not count; one pass, no
// recursion, whatever the text holds.
size_t JsonTooDeepAt(std::string_view text, int limit = kMaxJsonDepth);

// Parses JSON text (throws Json::parse_error for bad JSON, JsonLimitError, saying where,
// for text nested deeper than kMaxJsonDepth).
Json ParseJsonText(std::string_view text);

}  // namespace kc
