// A single argument of an operation called by name: from a button, an animation event,
// a delayed call, the console or the network.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Types.h"

namespace kc {

using Value = std::variant<std::monostate, int, float, std::string, bool, Color>;

enum class ArgKind { None, Int, Float, String, Bool, Color };

const char* ArgKindName(ArgKind k);
ArgKind KindOf(const Value& v);
std::string ValueToText(const Value& v);  // for log lines and errors

// Conversions an argument may take on its way to an operation: an int where a float is
// wanted, a whole float where an int is wanted. Returns false when it cannot.
bool ConvertValue(const Value& in, ArgKind want, Value& out);

}  // namespace kc
