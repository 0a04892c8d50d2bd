/*
 * Turns numbers, vectors and calendar times into text by .NET format rules. Number paths first
 * reduce the value to Digits, then round and lay out that digit string, so no binary arithmetic
 * disturbs the decimals afterwards. FormatNumber chooses between the letter forms and custom
 * patterns; for the latter, SplitSections, ScanSection and EmitSection run in that order, the
 * scan's CustomLayout steering the output. Dates pass through Normalise, which bounds the fields,
 * before FormatDateCustom walks the pattern, and the standard date forms are stored patterns for
 * that same walk. FormatComposite cuts items out of a text and hands the values they name to
 * FormatNumber.
 */
#include "platform/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kc {

namespace {

// A finite number as decimal digits: value = 0.d1 d2 d3 ... x 10^scale. Zero has no
// digits. Digits carry no trailing zeros.
struct Digits {
  std::string d;
  // Place of the decimal point counted from the left of d: 12.5 is "125" with scale 2, and 0.05 is
  // "5" with scale -1.
  int scale = 0;
  // Kept even when there are no digits, so negative zero survives until a layout decides whether
  // to show it.
  bool negative = false;
};

// The scale stays put because digits are counted from the left: 0.1200 and 0.12 share it. When
// nothing is left it is reset, so zero has a single form.
void TrimTrailingZeros(Digits& n) {
  while (!n.d.empty() && n.d.back() == '0') n.d.pop_back();
  if (n.d.empty()) n.scale = 0;
}

// Reads "d.ddde[+-]xx" as printed by printf or to_chars.
Digits ParseScientific(const char* s, bool negative) {
  Digits n;
  n.negative = negative;
  const char* p = s;
  int exp = 0;
  for (; *p && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '0' && *p <= '9') n.d.push_back(*p);
  }
  // atoi reads the sign as well, so "+02" gives 2 and "-05" gives -5. Without an exponent part exp
  // stays 0.
  if (*p) exp = std::atoi(p + 1);
  size_t lead = 0;
  while (lead < n.d.size() && n.d[lead] == '0') ++lead;
  if (lead == n.d.size()) return Digits{{}, 0, negative};
  n.d.erase(0, lead);
  // The printed form has one digit before the point, while Digits has none, hence the 1. "1.5e+02"
  // gives "15" with scale 3, which is 0.15 x 10^3.
  n.scale = exp + 1 - static_cast<int>(lead);
  TrimTrailingZeros(n);
  return n;
}

// The digits .NET works from for custom and fixed formats of a double: 15 significant.
Digits SignificantDigits(double v, int count) {
  char buf[64];
  // One digit stands before the point, so count - 1 go after it. Printing 15 digits also absorbs
  // binary noise: 1.005 is stored slightly low but prints as 1.00500000000000, so a later rounding
  // to two decimals gives 1.01. The sign is taken from signbit, which also catches -0.
  std::snprintf(buf, sizeof buf, "%.*e", count - 1, std::fabs(v));
  return ParseScientific(buf, std::signbit(v));
}

// F must stay the caller's own type. The shortest digits of the float 0.1 are "1", but the same
// value widened to double needs many more digits to be told from its neighbours.
template <class F>
Digits ShortestDigits(F v) {
  char buf[64];
  // to_chars writes no terminator, so one byte of the buffer is held back for the one
  // ParseScientific needs.
  const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific);
  *res.ptr = '\0';
  return ParseScientific(buf, std::signbit(v));
}

// Keeps the first pos digits, rounding half away from zero on the digits held (as .NET).
void RoundDigits(Digits& n, int pos) {
  // The first digit lies at least one place beyond the last one kept, so the value is under a
  // tenth of that place and rounds to zero. With pos 0 it can still round up: 0.05 to one decimal
  // becomes 0.1.
  if (pos < 0) {
    n.d.clear();
    n.scale = 0;
    return;
  }
  // Nothing would be cut off. This also covers zero, whose digit string is empty.
  if (static_cast<size_t>(pos) >= n.d.size()) return;
  const bool up = n.d[static_cast<size_t>(pos)] >= '5';
  n.d.resize(static_cast<size_t>(pos));
  if (up) {
    // The carry runs left over nines. "12996" cut to four digits stops at the 2 and becomes "13",
    // the passed nines having turned into trailing zeros that are not stored.
    int i = pos - 1;
    while (i >= 0 && n.d[static_cast<size_t>(i)] == '9') --i;
    if (i < 0) {
      // All kept digits were nines, or none were kept, so the carry makes a new leading digit and
      // the point moves: 9.99 to one decimal goes from "999" scale 1 to "1" scale 2, which is 10.
      n.d = "1";
      ++n.scale;
    } else {
      n.d.resize(static_cast<size_t>(i) + 1);
      ++n.d[static_cast<size_t>(i)];
    }
  }
  TrimTrailingZeros(n);
}

// Callers must rule out finite values first, since the last line tells infinities apart by sign
// alone and would call a finite number infinite.
const char* NonFiniteText(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

// 'E' part of a number: sign always or only when negative, at least minDigits digits.
void AppendExponent(std::string& out, char e, int exp, int minDigits, bool plusSign) {
  out.push_back(e);
  if (exp < 0) {
    out.push_back('-');
  } else if (plusSign) {
    out.push_back('+');
  }
  // minDigits only pads: 5 with two digits gives "05", while 123 stays whole.
  std::string digits = std::to_string(std::abs(exp));
  if (static_cast<int>(digits.size()) < minDigits) {
    out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
  }
  out += digits;
}

// .NET "G" layout: plain digits unless the exponent is large or very negative.
std::string GeneralText(const Digits& n, int maxDigits) {
  if (n.d.empty()) return n.negative ? "-0" : "0";
  std::string out;
  if (n.negative) out.push_back('-');
  const int count = static_cast<int>(n.d.size());
  // Scale is one more than the printed exponent. 0.0001 has scale -3 and stays plain, while
  // 0.00001 has scale -4 and becomes 1E-05.
  if (n.scale > maxDigits || n.scale < -3) {
    out.push_back(n.d[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(n.d, 1);
    }
    AppendExponent(out, 'E', n.scale - 1, 2, true);
    return out;
  }
  // Three places for the point: before all digits (0.005 needs two filler zeros), after all of
  // them (1200 is "12" plus two zeros), or inside the string, which is then cut in two at scale.
  if (n.scale <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n.scale), '0');
    out += n.d;
  } else if (n.scale >= count) {
    out += n.d;
    out.append(static_cast<size_t>(n.scale - count), '0');
  } else {
    out.append(n.d, 0, static_cast<size_t>(n.scale));
    out.push_back('.');
    out.append(n.d, static_cast<size_t>(n.scale));
  }
  return out;
}

// Fixed-point text of already rounded digits: integer part, optional groups, decimals.
std::string FixedText(const Digits& n, int decimals, bool groups) {
  std::string intPart;
  if (n.scale > 0) {
    for (int i = 0; i < n.scale; ++i) {
      // Places beyond the stored digits are the trimmed zeros, so "12" with scale 4 reads 1200.
      intPart.push_back(static_cast<size_t>(i) < n.d.size() ? n.d[static_cast<size_t>(i)] : '0');
    }
  } else {
    intPart = "0";
  }
  std::string out;
  // A value whose digits were all rounded away gets no minus sign, so -0.001 with two decimals is
  // 0.00.
  if (n.negative && !n.d.empty()) out.push_back('-');
  if (groups) {
    for (size_t i = 0; i < intPart.size(); ++i) {
      // A comma goes in when the number of digits still to come is a multiple of three, so 1234567
      // breaks after the 1 and after the 4.
      if (i > 0 && (intPart.size() - i) % 3 == 0) out.push_back(',');
      out.push_back(intPart[i]);
    }
  } else {
    out += intPart;
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) {
      // For a value below 0.1 idx starts negative and those places are zeros: 0.05 has scale -1,
      // so its decimals are a filler 0, then the 5.
      const int idx = n.scale + i;
      out.push_back(idx >= 0 && static_cast<size_t>(idx) < n.d.size() ? n.d[static_cast<size_t>(idx)]
                                                                       : '0');
    }
  }
  return out;
}

// Takes the digits by value because rounding changes them. The count to keep is the integer digits
// plus the decimals, since scale is the number of digits before the point.
std::string FixedFromDigits(Digits n, int decimals, bool groups) {
  RoundDigits(n, n.scale + decimals);
  return FixedText(n, decimals, groups);
}

// Standard numeric formats: a letter and an optional precision ("F2", "N0", "P1", "E3").
bool IsStandardNumeric(std::string_view p) {
  // At most two precision digits, so 99 is the limit; "F100" is read as a custom pattern. A lone
  // letter always counts as standard, even one with no form of its own, which then falls to
  // DoubleToString.
  if (p.empty() || p.size() > 3) return false;
  const char c = p[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  for (size_t i = 1; i < p.size(); ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
  }
  return true;
}

std::string FormatStandardNumeric(double value, std::string_view p) {
  const char kind = static_cast<char>(p[0] & ~0x20);  // upper case
  const bool hasPrecision = p.size() > 1;
  // -1 stands for no precision given, so each form can put in its own default.
  const int precision = hasPrecision ? std::atoi(std::string(p.substr(1)).c_str()) : -1;
  switch (kind) {
    case 'F':
    case 'N':
      return FixedFromDigits(SignificantDigits(value, 15), hasPrecision ? precision : 2,
                             kind == 'N');
    case 'P': {
      Digits n = SignificantDigits(value, 15);
      // Multiplies by a hundred by moving the point: 0.256 is "256" with scale 0, then scale 2,
      // giving 25.60%. Zero is left alone to keep its scale at 0.
      if (!n.d.empty()) n.scale += 2;
      return FixedFromDigits(n, hasPrecision ? precision : 2, true) + "%";
    }
    case 'D': {
      Digits n = SignificantDigits(value, 15);
      RoundDigits(n, n.scale);
      std::string s = FixedText(n, 0, false);
      // The sign is lifted off before padding, so that it takes up no width: -42 with D5 gives
      // -00042.
      const bool neg = !s.empty() && s[0] == '-';
      if (neg) s.erase(0, 1);
      if (hasPrecision && static_cast<int>(s.size()) < precision) {
        s.insert(0, static_cast<size_t>(precision) - s.size(), '0');
      }
      return neg ? "-" + s : s;
    }
    case 'E': {
      const int decimals = hasPrecision ? precision : 6;
      Digits n = SignificantDigits(value, 15);
      // One digit before the point plus the decimals. A carry such as 9.99 to 10 raises the scale,
      // so the exponent must be read after this call.
      RoundDigits(n, decimals + 1);
      std::string out;
      if (n.negative && !n.d.empty()) out.push_back('-');
      out.push_back(n.d.empty() ? '0' : n.d[0]);
      if (decimals > 0) {
        out.push_back('.');
        for (int i = 1; i <= decimals; ++i) {
          out.push_back(static_cast<size_t>(i) < n.d.size() ? n.d[static_cast<size_t>(i)] : '0');
        }
      }
      AppendExponent(out, p[0] == 'e' ? 'e' : 'E', n.d.empty() ? 0 : n.scale - 1, 3, true);
      return out;
    }
    case 'G':
      // The precision is both the digits kept and the limit for plain layout: 1234.5 with G3 keeps
      // "123" at scale 4, above 3, so it shows 1.23E+03. G0 and plain G take the shortest digits
      // instead.
      if (hasPrecision && precision > 0) {
        Digits n = SignificantDigits(value, std::min(precision, 17));
        return GeneralText(n, precision);
      }
      return DoubleToString(value);
    case 'R':
      return DoubleToString(value);
    default:
      return DoubleToString(value);
  }
}

// Splits a custom pattern into its ';' sections, honouring quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view p) {
  // The result has at least one entry, possibly empty, so sections[0] always exists. The views
  // point into the pattern, which must outlive them.
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      ++i;
      while (i < p.size() && p[i] != c) ++i;
    } else if (c == ';') {
      out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(p.substr(start));
  return out;
}

// Parsed layout of one custom section.
struct CustomLayout {
  // Positions here count digit placeholders, not characters. "#,##0.00" has digitCount 6,
  // decimalPos 4, firstDigit 3 (the first '0') and lastDigit 6 (one past the last '0').
  int digitCount = 0;
  int decimalPos = -1;
  int firstDigit = 0x7fffffff;
  int lastDigit = 0;
  // Powers of ten to apply to the value before rounding: +2 for each percent sign, -3 for each
  // scaling comma.
  int scaleAdjust = 0;
  bool groups = false;
  bool scientific = false;
};

CustomLayout ScanSection(std::string_view f) {
  CustomLayout L;
  int thousandPos = -1, thousandCount = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    switch (c) {
      case '#': ++L.digitCount; break;
      case '0':
        if (L.firstDigit == 0x7fffffff) L.firstDigit = L.digitCount;
        ++L.digitCount;
        L.lastDigit = L.digitCount;
        break;
      case '.':
        if (L.decimalPos < 0) L.decimalPos = L.digitCount;
        break;
      case ',':
        // Commas before any placeholder or after the point have no effect. A run of commas at one
        // place is counted together, because only the end of the scan shows whether it stands at
        // the decimal point.
        if (L.digitCount > 0 && L.decimalPos < 0) {
          if (thousandPos >= 0) {
            if (thousandPos == L.digitCount) {
              ++thousandCount;
              break;
            }
            // Commas at a second place prove the earlier ones were between digits, so they mean
            // grouping; the new place may still turn out to scale.
            L.groups = true;
          }
          thousandPos = L.digitCount;
          thousandCount = 1;
        }
        break;
      case '%': L.scaleAdjust += 2; break;
      case '\'':
      case '"':
        ++i;
        while (i < f.size() && f[i] != c) ++i;
        break;
      case '\\': ++i; break;
      case 'E':
      case 'e':
        // An E starts an exponent only when a zero follows it, directly or after one sign;
        // otherwise it is plain text. The zeros are skipped here so they do not count as digit
        // placeholders.
        if (i + 1 < f.size() &&
            (f[i + 1] == '0' ||
             (i + 2 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-') && f[i + 2] == '0'))) {
          ++i;
          while (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
          while (i + 1 < f.size() && f[i + 1] == '0') ++i;
          L.scientific = true;
        }
        break;
      default: break;
    }
  }
  if (L.decimalPos < 0) L.decimalPos = L.digitCount;
  if (thousandPos >= 0) {
    // Commas right before the decimal point divide by a thousand each; others group.
    if (thousandPos == L.decimalPos) {
      // "0," scales by -3, so 5000 shows 5, and "0,," scales by -6.
      L.scaleAdjust -= thousandCount * 3;
    } else {
      L.groups = true;
    }
  }
  return L;
}

// Lays the digits out over one section, the way .NET's custom formatter walks it.
std::string EmitSection(std::string_view f, const CustomLayout& L, const Digits& n, bool sign) {
  std::string out;
  if (sign) out.push_back('-');
  // From here on positions count down to the point: 1 is the units place, 0 the first decimal.
  // firstDigit is the highest place that must show a zero and lastDigit is the limit below which
  // absent decimals stay blank.
  const int firstDigit = L.firstDigit < L.decimalPos ? L.decimalPos - L.firstDigit : 0;
  const int lastDigit = L.lastDigit > L.decimalPos ? L.decimalPos - L.lastDigit : 0;
  int digPos, adjust;
  if (L.scientific) {
    digPos = L.decimalPos;
    adjust = 0;
  } else {
    // digPos is the place about to be written. A negative adjust counts placeholders with no digit
    // of their own: 1234.5 in "000 000.0" starts at place 6 with adjust -2, so two zeros lead.
    digPos = std::max(n.scale, L.decimalPos);
    adjust = n.scale - L.decimalPos;
  }
  size_t cur = 0;
  auto next = [&]() -> char { return cur < n.d.size() ? n.d[cur] : '\0'; };
  auto groupAfter = [&]() {
    // Runs before digPos is lowered, so digPos - 1 is the number of integer digits still to come.
    if (L.groups && digPos > 1 && (digPos - 1) % 3 == 0) out.push_back(',');
  };
  bool decimalWritten = false;
  bool scientific = L.scientific;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      // More integer digits than placeholders: they all go out at the first one.
      while (adjust > 0) {
        out.push_back(next() ? n.d[cur++] : '0');
        groupAfter();
        --digPos;
        --adjust;
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char ch;
        if (adjust < 0) {
          ++adjust;
          ch = digPos <= firstDigit ? '0' : '\0';
        } else {
          // Once the digits run out, only places down to the last '0' are filled: 5 gives 5.00 in
          // "0.00" but 5 in "0.##".
          ch = next() ? n.d[cur++] : (digPos > lastDigit ? '0' : '\0');
        }
        if (ch) {
          out.push_back(ch);
          groupAfter();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point shows if a '0' follows it or a digit is left for an optional place, so whole
        // numbers in "0.##" end without a stray dot.
        if (lastDigit < 0 || (L.decimalPos < L.digitCount && next())) {
          out.push_back('.');
          decimalWritten = true;
        }
        break;
      case ',': break;
      case '%': out.push_back('%'); break;
      case '\'':
      case '"': {
        ++i;
        while (i < f.size() && f[i] != c) out.push_back(f[i++]);
        break;
      }
      case '\\':
        if (i + 1 < f.size()) out.push_back(f[++i]);
        break;
      case 'E':
      case 'e': {
        if (scientific) {
          bool plus = false;
          size_t j = i + 1;
          if (j < f.size() && (f[j] == '+' || f[j] == '-')) {
            plus = f[j] == '+';
            ++j;
          }
          int zeros = 0;
          while (j < f.size() && f[j] == '0') {
            ++zeros;
            ++j;
          }
          i = j - 1;
          // The digits before the point are already out, so the exponent covers the rest: 1234 in
          // "0.0E+00" has scale 4 and decimalPos 1, giving 1.2E+03.
          const int exp = n.d.empty() ? 0 : n.scale - L.decimalPos;
          AppendExponent(out, c, exp, std::min(zeros, 10), plus);
          // Only the first exponent group is filled in; a later E is copied as text.
          scientific = false;
        } else {
          out.push_back(c);
        }
        break;
      }
      default: out.push_back(c); break;
    }
  }
  return out;
}

std::string FormatCustom(double value, std::string_view pattern) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  Digits n = SignificantDigits(value, 15);
  size_t section = 0;
  // The section is chosen by the value before rounding. Empty sections are passed over in favour
  // of the first.
  if (n.d.empty()) {
    if (sections.size() >= 3 && !sections[2].empty()) section = 2;
  } else if (n.negative && sections.size() >= 2 && !sections[1].empty()) {
    section = 1;
  }
  CustomLayout L = ScanSection(sections[section]);
  if (!n.d.empty()) {
    n.scale += L.scaleAdjust;
    // Scaling must come first, as it moves the place where rounding happens. In exponent form all
    // placeholders are significant digits; otherwise the integer digits plus the decimal
    // placeholders are kept.
    RoundDigits(n, L.scientific ? L.digitCount : n.scale + L.digitCount - L.decimalPos);
    // The value turned into zero by rounding, so the zero section takes over and its own layout
    // has to be scanned.
    if (n.d.empty() && sections.size() >= 3 && !sections[2].empty() && section != 2) {
      section = 2;
      L = ScanSection(sections[section]);
    }
  }
  // A value that rounds to zero shows no minus sign; a negative section shows none itself.
  const bool sign = section == 0 && n.negative && !n.d.empty();
  return EmitSection(sections[section], L, n, sign);
}

// --- dates ---------------------------------------------------------------------------

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

struct DateParts {
  int year, month, day, hour, minute, second, weekday;
  long offsetSeconds;
};

int DayOfWeek(int y, int m, int d) {  // m 1..12, 0 = Sunday
  static constexpr int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as part of the year before, so that a leap day affects only the
  // dates after it. 29 February 2024 sums to 2545, which leaves 4, a Thursday.
  if (m < 3) --y;
  const int w = (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
  return w < 0 ? w + 7 : w;
}

DateParts Normalise(const std::tm& t) {
  DateParts p{};
  // Clamping before adding 1900 keeps the sum from overflowing and the year within 0 to 9999. The
  // month and weekday are later used as array indexes, so their ranges matter too; a leap second
  // of 60 shows as 59.
  p.year = std::clamp(t.tm_year, -1900, 9999 - 1900) + 1900;
  p.month = std::clamp(t.tm_mon, 0, 11) + 1;
  p.day = std::clamp(t.tm_mday, 1, 31);
  p.hour = std::clamp(t.tm_hour, 0, 23);
  p.minute = std::clamp(t.tm_min, 0, 59);
  p.second = std::clamp(t.tm_sec, 0, 59);
  // The weekday follows from the date, so a hand-filled tm need not set it.
  p.weekday = DayOfWeek(p.year, p.month, p.day);
#if defined(__GLIBC__)
  p.offsetSeconds = t.tm_gmtoff;
#else
  p.offsetSeconds = 0;
#endif
  return p;
}

// width is a minimum for the digits alone: a minus sign comes on top of it.
void AppendPadded(std::string& out, long v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (v < 0) out.push_back('-');
  if (static_cast<int>(s.size()) < width) out.append(static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

std::string FormatDateCustom(const DateParts& p, std::string_view f) {
  std::string out;
  for (size_t i = 0; i < f.size();) {
    const char c = f[i];
    // The length of a run of one letter selects the form, and each case must move i on itself,
    // since the loop header does not. Quotes and backslashes ignore the run, so '' is an empty
    // literal.
    size_t run = 1;
    while (i + run < f.size() && f[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (n <= 2) {
          // 2005 gives 05 for "yy" and 5 for "y".
          AppendPadded(out, p.year % 100, n);
        } else {
          AppendPadded(out, p.year, n);
        }
        i += run;
        break;
      case 'M':
        if (n <= 2) {
          AppendPadded(out, p.month, n);
        } else {
          const std::string name = kMonthNames[p.month - 1];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        i += run;
        break;
      case 'd':
        if (n <= 2) {
          AppendPadded(out, p.day, n);
        } else {
          const std::string name = kDayNames[p.weekday];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        i += run;
        break;
      // Hours 0 and 12 both leave remainder 0 and show as 12.
      case 'h': AppendPadded(out, p.hour % 12 == 0 ? 12 : p.hour % 12, std::min(n, 2)); i += run; break;
      case 'H': AppendPadded(out, p.hour, std::min(n, 2)); i += run; break;
      case 'm': AppendPadded(out, p.minute, std::min(n, 2)); i += run; break;
      case 's': AppendPadded(out, p.second, std::min(n, 2)); i += run; break;
      case 't': {
        const char* ampm = p.hour < 12 ? "AM" : "PM";
        out += n == 1 ? std::string(1, ampm[0]) : std::string(ampm);
        i += run;
        break;
      }
      case 'f': out.append(std::min<size_t>(run, 7), '0'); i += run; break;
      case 'F':
        // No fraction is kept, so nothing shows; a dot written just for it goes too.
        if (!out.empty() && out.back() == '.') out.pop_back();
        i += run;
        break;
      case 'g': out += "A.D."; i += run; break;
      case 'z':
      case 'K': {
        const long off = p.offsetSeconds;
        // The sign is written apart so that offsets under an hour keep it and zero shows a plus.
        // -19800 seconds gives -5 for "z", -05 for "zz" and -05:30 for "zzz" or "K".
        out.push_back(off < 0 ? '-' : '+');
        const long a = off < 0 ? -off : off;
        if (c == 'z' && n == 1) {
          out += std::to_string(a / 3600);
        } else {
          AppendPadded(out, a / 3600, 2);
          if (c == 'K' || n >= 3) {
            out.push_back(':');
            AppendPadded(out, (a / 60) % 60, 2);
          }
        }
        i += run;
        break;
      }
      case '\'':
      case '"': {
        // An unclosed quote takes the rest of the pattern as literal text, and i then lands past
        // the end, which stops the loop.
        size_t j = i + 1;
        while (j < f.size() && f[j] != c) out.push_back(f[j++]);
        i = j + 1;
        break;
      }
      case '\\':
        if (i + 1 < f.size()) out.push_back(f[i + 1]);
        i += 2;
        break;
      case '%':
        // "%d" is the custom day alone, not the standard short date.
        i += 1;
        break;
      default:
        out.push_back(c);
        i += 1;
        break;
    }
  }
  return out;
}

// Case matters for most letters. The views refer to string literals, so they stay valid. The Z and
// GMT endings are fixed text: the clock fields are printed as given, with no conversion to UTC.
std::string_view StandardDatePattern(char form) {
  switch (form) {
    case 'd': return "M/d/yyyy";
    case 'D': return "dddd, MMMM d, yyyy";
    case 't': return "h:mm tt";
    case 'T': return "h:mm:ss tt";
    case 'f': return "dddd, MMMM d, yyyy h:mm tt";
    case 'F': return "dddd, MMMM d, yyyy h:mm:ss tt";
    case 'g': return "M/d/yyyy h:mm tt";
    case 'G': return "M/d/yyyy h:mm:ss tt";
    case 'M':
    case 'm': return "MMMM d";
    case 'Y':
    case 'y': return "MMMM yyyy";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'R':
    case 'r': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default: return "M/d/yyyy h:mm:ss tt";  // unknown forms show the general one
  }
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
  // This has to come first: printf writes words for these values, and ParseScientific would find
  // no digits in them and return zero.
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (pattern.empty()) return DoubleToString(value);
  // Tested before the custom path, so a single letter is never treated as literal text.
  if (IsStandardNumeric(pattern)) return FormatStandardNumeric(value, pattern);
  return FormatCustom(value, pattern);
}

std::string FormatComposite(std::string_view pattern, std::initializer_list<double> args) {
  // Copied because an initializer_list cannot be indexed. The text is read once from left to
  // right, so inserted values are not searched for braces.
  const std::vector<double> values(args);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      ++i;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    // The first closing brace ends the item, so a number pattern inside an item cannot contain
    // one.
    const size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) {
      out.append(pattern.substr(i));  // unmatched brace: show it as written
      break;
    }
    const std::string_view item = pattern.substr(i + 1, close - i - 1);
    // The colon is looked for before the comma so that grouping commas stay in the pattern:
    // "{0:#,##0}" has no width.
    const size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    const std::string_view fmt = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    int align = 0;
    const size_t comma = head.find(',');
    if (comma != std::string_view::npos) {
      std::string_view a = head.substr(comma + 1);
      while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
      // On unreadable text align keeps its 0, which means no padding.
      std::from_chars(a.data(), a.data() + a.size(), align);
      head = head.substr(0, comma);
    }
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    size_t index = 0;
    const auto res = std::from_chars(head.data(), head.data() + head.size(), index);
    // The index must use up the whole head, so "{0x}" is refused although it begins with a valid
    // number.
    if (head.empty() || res.ec != std::errc() || res.ptr != head.data() + head.size() ||
        index >= values.size()) {
      out.append(pattern.substr(i, close - i + 1));  // bad item: left as written
      i = close;
      continue;
    }
    std::string text = FormatNumber(values[index], fmt);
    const size_t width = static_cast<size_t>(std::abs(align));
    if (text.size() < width) {
      if (align > 0) {
        text.insert(0, width - text.size(), ' ');
      } else {
        text.append(width - text.size(), ' ');
      }
    }
    out += text;
    i = close;
  }
  return out;
}

std::string FloatToString(float v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  const Digits n = ShortestDigits(v);
  // The limit grows with the digits but is at least 9, so 100000000 stays plain and 1000000000
  // shows as 1E+09.
  return GeneralText(n, std::max(static_cast<int>(n.d.size()), 9));
}

std::string DoubleToString(double v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  const Digits n = ShortestDigits(v);
  // With at least 15 places, 1E+14 is written out in full and 1E+15 is the first power of ten in
  // exponent form.
  return GeneralText(n, std::max(static_cast<int>(n.d.size()), 15));
}

std::string Vec3ToString(const Vec3& v) { return Vec3ToString(v, 2); }

std::string Vec3ToString(const Vec3& v, int decimals) {
  decimals = std::clamp(decimals, 0, 9);
  // The parameter stays a float so that ShortestDigits works on float digits: -1.005 widened to
  // double would lie just under the half and round to -1.00.
  auto one = [decimals](float x) {
    if (!std::isfinite(x)) return std::string(NonFiniteText(x));
    return FixedFromDigits(ShortestDigits(x), decimals, false);
  };
  return "(" + one(v.x) + ", " + one(v.y) + ", " + one(v.z) + ")";
}

std::string FormatDateTime(const std::tm& t, std::string_view pattern) {
  // A pattern of one character is a standard form, so a lone custom letter has to be written with
  // a percent sign, which makes it two characters long.
  if (pattern.size() == 1) return FormatDateTimeStandard(t, pattern[0]);
  return FormatDateCustom(Normalise(t), pattern);
}

std::string FormatDateTimeStandard(const std::tm& t, char form) {
  return FormatDateCustom(Normalise(t), StandardDatePattern(form));
}

}  // namespace kc
