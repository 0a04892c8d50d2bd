#include "platform/core/JsonLimits.h"

#include "platform/core/Json.h"

namespace kc {

namespace {

// Bytes that matter to the nesting, outside strings and inside them.
struct ByteClasses {
  bool outside[256] = {};
  bool inside[256] = {};
  constexpr ByteClasses() {
    for (unsigned char c : {'"', '[', ']', '{', '}'}) outside[c] = true;
    for (unsigned char c : {'"', '\\'}) inside[c] = true;
  }
};
constexpr ByteClasses kBytes;

}  // namespace

size_t JsonTooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  const size_t n = text.size();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < n) {
    // Numbers, names and spaces go by a byte a step without a decision.
    while (i < n && !kBytes.outside[p[i]]) ++i;
    if (i >= n) break;
    switch (p[i++]) {
      case '"':
        for (;;) {
          while (i < n && !kBytes.inside[p[i]]) ++i;
          if (i >= n) return std::string_view::npos;  // an open string: the parser says so
          if (p[i++] == '"') break;
          ++i;  // the escaped byte
        }
        break;
      case '[':
      case '{':
        if (++depth > limit) return i - 1;
        break;
      default:  // ']' or '}'
        --depth;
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
