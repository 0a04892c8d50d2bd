// Number and date formatting in the patterns the game's texts use (the .NET custom
// numeric and date format strings), in one place.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace kc {

// .NET-style custom numeric format: '0' digit placeholders (zero padded), '#' optional
// digits, '.' decimal point, ',' grouping, any other character copied literally (so
// "000 000.0" gives 001 234.5). Rounds half away from zero like .NET. A value with more
// integer digits than placeholders keeps all its digits.
std::string FormatNumber(double value, std::string_view pattern);

// Composite formatting: "{0:00}:{1:00}" with arguments. Supports {index} and
// {index:pattern} (numeric pattern as above), and "{{" / "}}" escapes.
std::string FormatComposite(std::string_view pattern, std::initializer_list<double> args);

// The default text form of a float: shortest round-trip digits, like a modern .NET
// float.ToString() ("1", "0.5", "1E-05", "123456.8" ...). And of a 3-vector:
// "(x.xx, y.yy, z.zz)" with two decimals, as the engine prints vectors.
std::string FloatToString(float v);
std::string Vec3ToString(const Vec3& v);
// The same for a double (round-trip digits of the double, as double.ToString()).
std::string DoubleToString(double v);
// A vector with another number of decimals (older engine versions printed one).
std::string Vec3ToString(const Vec3& v, int decimals);

// Date and time, .NET custom date patterns: yyyy, yy, MM, M, MMM, MMMM, dd, d, ddd, dddd,
// HH, H, hh, h, mm, m, ss, s, tt, and literals (quotes and backslash escapes honoured).
// Names are English (the device's language on this platform).
std::string FormatDateTime(const std::tm& t, std::string_view pattern);
// The standard short and full forms used by clocks: "d" (M/d/yyyy), "t" (h:mm tt),
// "D" (dddd, MMMM d, yyyy), "T" (h:mm:ss tt), "f", "F", "g", "G".
std::string FormatDateTimeStandard(const std::tm& t, char form);

}  // namespace kc
