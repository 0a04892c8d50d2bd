/*
 * Pins the exact text produced for numbers, floats, vectors and dates. Most tests are tables of
 * input, pattern and expected text, run through a single loop that prints the pattern or value on
 * failure, because the rows have no names. Number cases go from a single value to composite
 * strings with several arguments, then to shortest round-trip text for float and double. Date
 * cases build their input with a small helper and check custom patterns, one-letter standard
 * forms, the twelve-hour clock and clamping. Comparisons are on whole strings, so a changed space,
 * sign or digit fails a row.
 */
#include "platform/core/Format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kc {
namespace {

// One row shared by the custom and standard pattern tests. The value is a double, so whole-number
// literals such as 42 in the tables are converted before the call.
struct NumberCase {
  double value;
  const char* pattern;
  const char* expected;
};

// Placeholders are filled from the decimal point outwards, and surplus digits go in front of the
// first one. With "000 000.0", 1234567.8 puts 567 after the space and 1234 before it, giving "1234
// 567.8". Rounding comes before the choice of sign and section, which is why -0.4 with "0" has no
// minus and -0.001 lands in the zero section.
TEST(FormatNumber, CustomPatterns) {
  const NumberCase cases[] = {
      // Odometer and service interval displays.
      {1800.0, "000 000.0", "001 800.0"},
      {1234.5, "000 000.0", "001 234.5"},
      {0.0, "000 000.0", "000 000.0"},
      {1234567.8, "000 000.0", "1234 567.8"},  // extra digits are kept, not cut
      {2500.04, "00 000.0", "02 500.0"},
      {99999.96, "00 000.0", "100 000.0"},  // the carry adds a digit
      // Whole numbers, rounding half away from zero.
      {2.5, "0", "3"},
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {0.4, "0", "0"},
      {-0.4, "0", "0"},  // rounds to zero: no minus sign
      {12.0, "0", "12"},
      {7, "00", "07"},
      {123, "00", "123"},
      {0.25, "0.0", "0.3"},  // exact tie in binary still goes away from zero
      {1.0, "0.0", "1.0"},
      {-1.25, "0.0", "-1.3"},
      {2.675, "0.00", "2.68"},  // 15 significant digits first, as .NET does
      // Optional digits.
      {1.5, "#.##", "1.5"},
      {0.5, "#.##", ".5"},
      {0.05, "#.##", ".05"},
      {1.234, "#.##", "1.23"},
      {1.0, "#.##", "1"},
      {0.0, "#.##", ""},
      {1.0, "0.0#", "1.0"},
      {1.255, "0.0#", "1.26"},
      // Grouping and scaling commas, percent.
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234567, "#,#", "1,234,567"},
      {999, "#,##0", "999"},
      {1234567, "0,,", "1"},
      {1234567, "0,.0", "1234.6"},
      {0.256, "0%", "26%"},
      {0.5, "0.0 %", "50.0 %"},
      // Literals, quotes, escapes; the sign goes first.
      {42, "'#'0", "#42"},
      {42, "\\#0", "#42"},
      {42, "0 km", "42 km"},
      {-5, "$0", "-$5"},
      // Sections: positive;negative;zero.
      {5, "0;(0);zero", "5"},
      {-5, "0;(0);zero", "(5)"},
      {0, "0;(0);zero", "zero"},
      {-0.001, "0.0;(0.0);zero", "zero"},  // rounds to zero, then takes the zero section
      {-5, "0;;zero", "-5"},               // empty negative section falls back to the first
      // Exponents.
      {1234.5, "0.00E+00", "1.23E+03"},
      {0.00012, "0.0e0", "1.2e-4"},
      {0.0, "0.0E+0", "0.0E+0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
        << "value " << c.value << " pattern \"" << c.pattern << "\"";
  }
}

// A pattern of one letter and an optional precision selects a fixed layout. P scales by 100, so
// 0.5 with P0 is "50%". D pads the digits without counting the sign, so -42 with D3 is "-042". G3
// turns to exponent form once the whole part needs more than three digits: 1234 becomes
// "1.23E+03", with two exponent digits where E2 writes three.
TEST(FormatNumber, StandardPatterns) {
  const NumberCase cases[] = {
      {1234.5678, "F2", "1234.57"}, {0.125, "F2", "0.13"},     {3.0, "F0", "3"},
      {-0.001, "F2", "0.00"},       {2.0, "F", "2.00"},        {1234.5678, "N2", "1,234.57"},
      {-1234567, "N0", "-1,234,567"}, {0.5, "P0", "50%"},      {0.12345, "P1", "12.3%"},
      {42, "D5", "00042"},          {-42, "D3", "-042"},       {1234.5678, "E2", "1.23E+003"},
      {0.0, "E1", "0.0E+000"},      {1.0 / 3, "G3", "0.333"},  {1234, "G3", "1.23E+03"},
      {0.5, "G", "0.5"},            {0.1, "R", "0.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
        << "value " << c.value << " pattern \"" << c.pattern << "\"";
  }
}

// NaN and the infinities bypass the pattern, whether it is custom or standard, so no placeholder
// or padding shows up in the result.
TEST(FormatNumber, NonFiniteAndEmptyPattern) {
  EXPECT_EQ(FormatNumber(std::nan(""), "000 000.0"), "NaN");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "0"), "Infinity");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "F2"), "-Infinity");
  // An empty number pattern means the general form, unlike an empty date pattern, which gives
  // empty text.
  EXPECT_EQ(FormatNumber(0.5, ""), "0.5");
  // The double nearest 1e300 is not exactly a power of ten. The 300 zeros appear only if the value
  // is first rounded to its significant digits and then padded, not expanded exactly.
  EXPECT_EQ(FormatNumber(1e300, "0"), "1" + std::string(300, '0'));
}

// An item is an index, then an optional width after a comma and an optional number pattern after a
// colon. A positive width pads on the left and a negative one on the right, so 42 gives "   42"
// for 5 and "42   " for -5. The pattern is applied before the padding: 1.25 becomes "1.3", then
// fills six columns. Doubled braces stand for a literal brace.
TEST(FormatComposite, Items) {
  struct Case {
    const char* pattern;
    // The array behind each braced list lives as long as the local table it initialises, so the
    // loop can still read the arguments.
    std::initializer_list<double> args;
    const char* expected;
  };
  const Case cases[] = {
      {"{0:00}:{1:00}", {3, 30}, "03:30"},
      {"{0:00}:{1:00}", {0, 59}, "00:59"},
      {"{0:00}:{1:00}", {125, 5}, "125:05"},
      {"{1:00}-{0:00}", {1, 2}, "02-01"},
      {"{0}", {0.5}, "0.5"},
      {"{0} $", {50000}, "50000 $"},
      {"{{{0}}}", {1}, "{1}"},
      {"{0,5}|{0,-5}|", {42}, "   42|42   |"},
      {"{0,6:0.0}", {1.25}, "   1.3"},
      {"{2}", {1}, "{2}"},      // missing argument: left as written
      {"{x}", {1}, "{x}"},
      {"a{0", {1}, "a{0"},      // unclosed item
      {"no items", {}, "no items"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatComposite(c.pattern, c.args), c.expected) << c.pattern;
  }
}

// Expects the fewest digits that identify the float, with zeros filling the remaining whole
// places. The float nearest 123456789 is 123456792, whose shortest digits are 12345679, hence
// "123456790". The rows also bracket the change to exponent form: 0.0001 stays plain while 1e-5
// does not, and nine whole digits stay plain while 1e10 does not.
TEST(FloatToString, ShortestRoundTrip) {
  struct Case {
    float v;
    const char* expected;
  };
  const Case cases[] = {
      {1.0f, "1"},
      {0.5f, "0.5"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {0.1f + 0.2f, "0.3"},  // float arithmetic, not double
      {1.2345678f, "1.2345678"},
      {123456.8f, "123456.8"},
      {100.0f, "100"},
      {16777216.0f, "16777216"},
      {1e7f, "10000000"},
      {123456789.0f, "123456790"},
      {1e10f, "1E+10"},
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {3.4028235e38f, "3.4028235E+38"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToString(c.v), c.expected);
  // Every text reads back as the same float.
  for (float v : {0.3f, 1.0f / 3.0f, 2.0f / 3.0f, 1234.5677f, 7.006492e-45f, 9.999999e-4f}) {
    // Exact equality is intended, since a tolerance would hide a missing digit. The value
    // 7.006492e-45f is subnormal, where very few digits are enough to tell neighbours apart.
    EXPECT_EQ(std::strtof(FloatToString(v).c_str(), nullptr), v) << FloatToString(v);
  }
}

// Doubles may need 17 digits, as 0.1 + 0.2 shows. Fifteen whole digits are still written plainly,
// and 1e15, with sixteen, takes the exponent form.
TEST(DoubleToString, ShortestRoundTrip) {
  EXPECT_EQ(DoubleToString(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(DoubleToString(123456789012345.0), "123456789012345");
  EXPECT_EQ(DoubleToString(1e15), "1E+15");
  EXPECT_EQ(DoubleToString(-0.00012), "-0.00012");
  EXPECT_EQ(DoubleToString(1.5e-7), "1.5E-07");
}

// Components get two decimals unless the second argument gives another count. The float nearest
// 1.005 is about 1.00499999523, so rounding its exact value would give 1.00; the expected "-1.01"
// requires starting from its short decimal text. A component that rounds to zero loses its minus
// sign.
TEST(Vec3ToString, EngineText) {
  EXPECT_EQ(Vec3ToString(Vec3(1, 2, 3)), "(1.00, 2.00, 3.00)");
  EXPECT_EQ(Vec3ToString(Vec3(-1.005f, 0.125f, 1234.5f)), "(-1.01, 0.13, 1234.50)");
  EXPECT_EQ(Vec3ToString(Vec3(-0.001f, 0, 1e-9f)), "(0.00, 0.00, 0.00)");
  EXPECT_EQ(Vec3ToString(Vec3(1, 2, 3), 1), "(1.0, 2.0, 3.0)");
  EXPECT_EQ(Vec3ToString(Vec3(12.25f, -3.96f, 0.05f), 1), "(12.3, -4.0, 0.1)");
  EXPECT_EQ(Vec3ToString(Vec3(std::numeric_limits<float>::infinity(), 0, 0)),
            "(Infinity, 0.00, 0.00)");
}

// Takes calendar values and converts them to the tm convention, where years count from 1900 and
// months from 0. Nothing is range-checked here, and the fields not set below stay zero.
std::tm MakeTm(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_wday = 0;  // deliberately wrong: the weekday comes from the date
  return t;
}

// Letter runs choose the field and its width: at 21:07, "h" gives 9 and "hh" gives 09. The percent
// sign makes a lone letter a custom field, since "d" by itself would select the short date form. A
// tm has no fraction of a second, so "fff" prints zeros while "FFF" drops them together with the
// dot.
TEST(FormatDateTime, CustomPatterns) {
  const std::tm xmas = MakeTm(2024, 12, 24, 7, 5, 9);  // a Tuesday
  const std::tm aug = MakeTm(2024, 8, 5, 21, 7, 3);    // a Monday
  struct Case {
    // Points at one of the two local dates above, which outlive the table.
    const std::tm* t;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {&xmas, "HH:mm dd-MM-yyyy", "07:05 24-12-2024"},
      {&xmas, "dddd  HH:mm  ", "Tuesday  07:05  "},
      {&xmas, "ddd, MMM d yy", "Tue, Dec 24 24"},
      {&aug, "MMMM d, yyyy", "August 5, 2024"},
      {&aug, "H:m:s", "21:7:3"},
      {&aug, "h:mm tt", "9:07 PM"},
      {&aug, "hh t", "09 P"},
      {&aug, "%d", "5"},
      {&aug, "%M", "8"},
      {&aug, "'Day' d", "Day 5"},
      {&aug, "\\d\\a\\y d", "day 5"},
      {&aug, "yyyy'T'HH", "2024T21"},
      {&aug, "ss.fff", "03.000"},
      {&aug, "ss.FFF", "03"},
      {&aug, "yyyyy y", "02024 24"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(*c.t, c.pattern), c.expected) << c.pattern;
}

// Each form is checked through both entry points, so the one-letter shortcut cannot drift from the
// direct call. The "u" form appends Z but leaves the hour at 07; no time zone conversion takes
// place.
TEST(FormatDateTime, StandardForms) {
  const std::tm xmas = MakeTm(2024, 12, 24, 7, 5, 9);
  struct Case {
    char form;
    const char* expected;
  };
  const Case cases[] = {
      {'d', "12/24/2024"},
      {'t', "7:05 AM"},
      {'D', "Tuesday, December 24, 2024"},
      {'T', "7:05:09 AM"},
      {'f', "Tuesday, December 24, 2024 7:05 AM"},
      {'F', "Tuesday, December 24, 2024 7:05:09 AM"},
      {'g', "12/24/2024 7:05 AM"},
      {'G', "12/24/2024 7:05:09 AM"},
      {'M', "December 24"},
      {'y', "December 2024"},
      {'s', "2024-12-24T07:05:09"},
      {'u', "2024-12-24 07:05:09Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTimeStandard(xmas, c.form), c.expected) << c.form;
    // A one-letter pattern is the standard form, as in .NET.
    EXPECT_EQ(FormatDateTime(xmas, std::string(1, c.form)), c.expected) << c.form;
  }
}

// Hour 0 reads as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM. The dates cover the leap-year
// rules: 2000 and 2024 have a 29 February, while 2100 has none, and counting one would move 1
// March 2100 from Monday to Tuesday.
TEST(FormatDateTime, TwelveHourClockAndWeekdays) {
  EXPECT_EQ(FormatDateTimeStandard(MakeTm(2024, 1, 1, 0, 30, 0), 't'), "12:30 AM");
  EXPECT_EQ(FormatDateTimeStandard(MakeTm(2024, 1, 1, 12, 0, 0), 't'), "12:00 PM");
  EXPECT_EQ(FormatDateTimeStandard(MakeTm(2024, 1, 1, 13, 45, 0), 't'), "1:45 PM");
  EXPECT_EQ(FormatDateTime(MakeTm(2024, 2, 29, 0, 0, 0), "dddd"), "Thursday");
  EXPECT_EQ(FormatDateTime(MakeTm(2000, 1, 1, 0, 0, 0), "dddd"), "Saturday");
  EXPECT_EQ(FormatDateTime(MakeTm(1999, 12, 31, 0, 0, 0), "dddd"), "Friday");
  EXPECT_EQ(FormatDateTime(MakeTm(2100, 3, 1, 0, 0, 0), "dddd"), "Monday");
}

// Fields outside their range go to the nearest valid value and do not carry into the next field:
// month index 40 becomes December, day -3 becomes 1 and hour 99 becomes 23. The same tm is changed
// step by step, so later checks still hold the earlier bad day and hour.
TEST(FormatDateTime, OutOfRangeFieldsAreClamped) {
  std::tm t = MakeTm(2024, 1, 1, 0, 0, 0);
  t.tm_mon = 40;
  t.tm_mday = -3;
  t.tm_hour = 99;
  EXPECT_EQ(FormatDateTime(t, "dd MMMM HH"), "01 December 23");
  t.tm_mon = -7;
  EXPECT_EQ(FormatDateTime(t, "MMM"), "Jan");
  EXPECT_EQ(FormatDateTime(t, "'unclosed"), "unclosed");
  // The C++ literal is a single backslash, so its length of one sends it down the standard-form
  // path instead of treating it as an escape.
  EXPECT_EQ(FormatDateTime(t, "\\"), FormatDateTimeStandard(t, '\\'));  // unknown form: general
  EXPECT_EQ(FormatDateTime(t, ""), "");
}

}  // namespace
}  // namespace kc
