#include "platform/core/JsonLimits.h"

#include "platform/core/Json.h"

namespace kc {

size_t JsonTooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return i;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return std::string_view::npos;
}

Json ParseJsonText(std::string_view text) {
  if (const size_t at = JsonTooDeepAt(text); at != std::string_view::npos)
    throw JsonLimitError("nests deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
                         std::to_string(at) + ")");
  return Json::parse(text);
}

}  // namespace kc
