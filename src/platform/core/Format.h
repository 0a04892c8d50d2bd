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
// Also: '%', scaling commas ("0,"), quotes and '\' escapes, "pos;neg;zero" sections,
// "0.0E+00" exponents, and the standard forms F, N, P, D, E, G, R with an optional
// precision ("F2"). Works from the value's 15 significant digits, as .NET does for a
// double (so 2.675 gives 2.68). A value that rounds to zero shows no minus sign. An empty
// pattern gives DoubleToString; NaN and infinities give "NaN", "Infinity", "-Infinity".
std::string FormatNumber(double value, std::string_view pattern);

// Composite formatting: "{0:00}:{1:00}" with arguments. Supports {index} and
// {index:pattern} (numeric pattern as above), {index,width} padding (negative width pads
// on the right), and "{{" / "}}" escapes. An item naming a missing argument is left as
// written. {index} alone prints DoubleToString of the argument.
std::string FormatComposite(std::string_view pattern, std::initializer_list<double> args);

// The default text form of a float: shortest round-trip digits, like a modern .NET
// float.ToString() ("1", "0.5", "1E-05", "123456.8" ...): up to 9 significant digits,
// exponent form below 1E-04 or beyond the digits shown, "-0" for negative zero. And of a
// 3-vector: "(x.xx, y.yy, z.zz)" with two decimals, as the engine prints vectors; each
// component is rounded half away from zero from its shortest digits (-1.005 gives -1.01).
std::string FloatToString(float v);
std::string Vec3ToString(const Vec3& v);
// The same for a double (round-trip digits of the double, as double.ToString()).
std::string DoubleToString(double v);
// A vector with another number of decimals (older engine versions printed one).
std::string Vec3ToString(const Vec3& v, int decimals);

// Date and time, .NET custom date patterns: yyyy, yy, MM, M, MMM, MMMM, dd, d, ddd, dddd,
// HH, H, hh, h, mm, m, ss, s, tt, and literals (quotes and backslash escapes honoured).
// Names are English (the device's language on this platform). Also f/F (no fraction is
// kept: zeros, or nothing), g, z/zz/zzz and K offsets, and "%x" for a lone specifier; a
// one-letter pattern is a standard form, as in .NET. The weekday is worked out from the
// date (tm_wday is not read); fields out of range are clamped.
std::string FormatDateTime(const std::tm& t, std::string_view pattern);
// The standard short and full forms used by clocks: "d" (M/d/yyyy), "t" (h:mm tt),
// "D" (dddd, MMMM d, yyyy), "T" (h:mm:ss tt), "f", "F", "g", "G" (English, United States),
// and "M", "Y", "s", "u", "R". Any other letter gives the "G" form.
std::string FormatDateTimeStandard(const std::tm& t, char form);

}  // namespace kc
