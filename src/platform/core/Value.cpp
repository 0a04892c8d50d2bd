/*
 * Names, prints and converts the single argument passed to an operation called by name. KindOf
 * maps the variant's index to an ArgKind, and ConvertValue uses that to decide whether a value
 * fits what the operation wants. The text functions feed error messages.
 */
#include "platform/core/Value.h"

#include <cmath>


namespace kc {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a text";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Color: return "a colour";
  }
  return "?";
}

ArgKind KindOf(const Value& v) {
  // These numbers are positions in the Value variant, so reordering its types means changing this
  // switch and the one in ValueToText.
  switch (v.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::String;
    case 4: return ArgKind::Bool;
    case 5: return ArgKind::Color;
    default: return ArgKind::None;
  }
}

std::string ValueToText(const Value& v) {
  switch (v.index()) {
    case 1: return std::to_string(std::get<int>(v));
    case 2: return std::to_string(std::get<float>(v));
    case 3: return "\"" + std::get<std::string>(v) + "\"";
    case 4: return std::get<bool>(v) ? "true" : "false";
    case 5: {
      const Color& c = std::get<Color>(v);
      return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
             std::to_string(c.a) + "]";
    }
    default: return "nothing";
  }
}

// Writes out only on success. Text and colours are never converted to or from another kind; only a
// missing argument can become one.
bool ConvertValue(const Value& in, ArgKind want, Value& out) {
  const ArgKind have = KindOf(in);
  if (have == want) {
    out = in;
    return true;
  }
  if (want == ArgKind::Float && have == ArgKind::Int) {
    out = static_cast<float>(std::get<int>(in));
    return true;
  }
  if (want == ArgKind::Int && have == ArgKind::Float) {
    float f = std::get<float>(in);
    // 3.0 passes as 3 and 3.5 is refused. NaN fails the first test, infinity the second, and the
    // limit keeps the cast within int range.
    if (std::floor(f) != f || std::fabs(f) > 2.0e9f) return false;
    out = static_cast<int>(f);
    return true;
  }
  if (want == ArgKind::Bool && have == ArgKind::Int) {
    out = std::get<int>(in) != 0;
    return true;
  }
  // A button bound with no argument to an operation that takes one gets the type's zero,
  // as the usual engine's inspector does.
  if (have == ArgKind::None) {
    switch (want) {
      case ArgKind::Int: out = 0; return true;
      case ArgKind::Float: out = 0.0f; return true;
      case ArgKind::String: out = std::string(); return true;
      case ArgKind::Bool: out = false; return true;
      // The default colour is opaque black, since its alpha starts at 1.
      case ArgKind::Color: out = Color(); return true;
      default: break;
    }
  }
  return false;
}

}  // namespace kc
