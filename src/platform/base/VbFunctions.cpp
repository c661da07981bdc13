// Number conversions of the old runtime.
#include "platform/base/VbFunctions.h"

#include "platform/base/HexDigit.h"
#include "platform/base/VbError.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace vek::vb {
namespace {

// Reads numbers out of text, narrows them to fixed ranges and writes them back as text. Two prefix
// readers do the parsing: ReadRadix is tried first, and ReadDecimal takes over when it declines.
// Each tells through `used` how far it got, which Val ignores and ParseNumber requires to be the
// whole text. The conversions from text go through ParseNumber and then the numeric overloads, so
// both share one set of rounding and range rules. Failures leave as VbError, except in IsNumeric
// and the text form of Format, which catch it.
constexpr const char* kRuntimeSource = "Vek2002";

[[noreturn]] void Overflow() {
    throw VbError(vberr::kOverflow, kRuntimeSource, "Overflow");
}

[[noreturn]] void TypeMismatch() {
    throw VbError(vberr::kTypeMismatch, kRuntimeSource, "Tipo non corrispondente");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "&H..." or "&O..." at the start of `s`; `used` receives the characters taken.
// Up to four digits make a 16-bit value, up to eight a 32-bit one, as the runtime types them.
std::optional<double> ReadRadix(std::string_view s, std::size_t& used) {
    if (s.size() < 2 || s[0] != '&') return std::nullopt;
    int base = 0;
    std::size_t i = 1;
    // Setting bit 0x20 folds an upper-case letter to lower case, so &H and &h read alike.
    const char kind = static_cast<char>(s[1] | 0x20);
    if (kind == 'h') {
        base = 16, i = 2;
    } else if (kind == 'o') {
        base = 8, i = 2;
    } else if (s[1] >= '0' && s[1] <= '7') {
        // A digit straight after the ampersand means octal with no letter: "&17" gives 15.
        base = 8, i = 1;
    } else {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < s.size(); ++i) {
        const int d = text::HexDigitValue(s[i]);
        // A digit too large for the base ends the number like any other character: "&O18" gives 1
        // with `used` at 3.
        if (d < 0 || d >= base) break;
        value = value * base + d;
        ++digits;
        // Checked after each digit, so `value` never exceeds 32 bits before the next
        // multiplication and the 64-bit arithmetic cannot wrap.
        if (value > 0xFFFFFFFFull) Overflow();
    }
    used = i;
    if (digits == 0) return 0.0;
    // Hex is typed by digits written, leading zeros included, octal by value. "&HFFFF" is
    // therefore -1, while "&H0FFFF", with five digits, is 65535.
    const bool small = base == 16 ? digits <= 4 : value <= 0xFFFF;
    if (small) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Reads a decimal number at the start of `s` (no blanks inside); `used` = characters taken.
double ReadDecimal(std::string_view s, std::size_t& used) {
    std::string buf;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) buf += s[i++];
    bool any_digit = false;
    while (i < s.size() && IsDigit(s[i])) buf += s[i++], any_digit = true;
    if (i < s.size() && s[i] == '.') {
        buf += s[i++];
        while (i < s.size() && IsDigit(s[i])) buf += s[i++], any_digit = true;
    }
    // A lone sign or point is no number; `used` goes back to 0 so that ParseNumber refuses it,
    // while Val answers 0.
    if (!any_digit) {
        used = 0;
        return 0.0;
    }
    // The exponent is taken only if a digit follows; otherwise its letter stays unread, so "12e"
    // is 12 to Val and refused by ParseNumber. A "d" is rewritten as "e", the letter strtod
    // understands.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) exp += s[j++];
            buf += exp;
            i = j;
        }
    }
    used = i;
    const double v = std::strtod(buf.c_str(), nullptr);
    if (std::isinf(v)) Overflow();
    return v;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

double RoundHalfEven(double v) {
    return std::nearbyint(v);  // the default rounding mode rounds halves to even
}

}  // namespace

// Blanks go even from between digits, and reading stops at the first character that doesn't fit:
// "1 2 3abc" gives 123. Text with no number gives 0, but one too large still throws.
double Val(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') cleaned += c;
    }
    std::size_t used = 0;
    if (auto radix = ReadRadix(cleaned, used)) return *radix;
    return ReadDecimal(cleaned, used);
}

std::optional<double> ParseNumber(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    const std::string_view s = text.substr(b, e - b);
    if (s.empty()) return std::nullopt;
    std::size_t used = 0;
    std::optional<double> v = ReadRadix(s, used);
    if (!v) v = ReadDecimal(s, used);
    if (used != s.size()) return std::nullopt;
    return v;
}

// An overflow counts as not numeric, since the value could not be converted anyway.
bool IsNumeric(std::string_view text) {
    try {
        return ParseNumber(text).has_value();
    } catch (const VbError&) {
        return false;
    }
}

std::int16_t CInt(double value) {
    const double r = RoundHalfEven(value);
    // Tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768
    // and fits. The negated form also catches NaN, for which every comparison is false.
    if (!(r >= -32768.0 && r <= 32767.0)) Overflow();
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Overflow();
    return static_cast<std::int32_t>(r);
}

double CCur(double value) {
    double scaled = value * 10000.0;
    // A half written in decimals (1.00005) is seldom one in binary; take what lies within
    // the last bits of a half as that half, so it goes to the even neighbour.
    const double half = std::nearbyint(scaled * 2.0) / 2.0;
    // 1.00005 scales to about 10000.5, is set to exactly that half, and rounds to 10000, giving 1.
    // From 1e12 on, neighbouring doubles lie further apart than the tolerance, so the adjustment
    // is left out.
    if (std::fabs(scaled) < 1e12 && std::fabs(scaled - half) < 1e-6) scaled = half;
    const double r = RoundHalfEven(scaled) / 10000.0;
    if (!(std::fabs(r) <= 922337203685477.5807)) Overflow();
    return r;
}

std::int16_t CInt(std::string_view text) {
    const auto v = ParseNumber(text);
    if (!v) TypeMismatch();
    return CInt(*v);
}

std::int32_t CLng(std::string_view text) {
    const auto v = ParseNumber(text);
    if (!v) TypeMismatch();
    return CLng(*v);
}

// Both operands are rounded before dividing: 7.5 by 2 is 8 / 2 = 4, and a divisor of 0.5 becomes 0
// and raises the division error.
std::int32_t IntDiv(double a, double b) {
    const std::int64_t x = CLng(a);
    const std::int64_t y = CLng(b);
    if (y == 0) throw VbError(vberr::kDivisionByZero, kRuntimeSource, "Divisione per zero");
    const std::int64_t q = x / y;  // C++ truncates toward zero
    // Only -2147483648 / -1 gets here; 64-bit operands let the quotient 2147483648 exist long
    // enough to be tested.
    if (q > std::numeric_limits<std::int32_t>::max()) Overflow();
    return static_cast<std::int32_t>(q);
}

std::string Format(double value, std::string_view zeros_pattern) {
    assert(zeros_pattern.find_first_not_of('0') == std::string_view::npos);
    const double r = std::round(value);  // halves away from zero
    // Room for the longest finite double, which has 309 digits before the point.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(r));
    std::string body = digits;
    if (body.size() < zeros_pattern.size()) {
        body.insert(0, zeros_pattern.size() - body.size(), '0');
    }
    // The sign is added after padding and takes none of the width: -7 with "000" gives "-007". A
    // value rounded to zero, such as -0.4, gets no sign.
    return (r < 0 ? "-" : "") + body;
}

std::string Format(std::string_view text, std::string_view zeros_pattern) {
    std::optional<double> v;
    try {
        v = ParseNumber(text);
    } catch (const VbError&) {
        v.reset();
    }
    // Text that is no number, or one that overflows, comes back unchanged.
    if (!v) return std::string(text);
    return Format(*v, zeros_pattern);
}

namespace {

// The shortest decimal form, up to `max_digits` significant digits, that reads back as
// `value` through `read_back`; plain decimals for exponents -4..6, else "1E+20".
template <typename T>
std::string ShortestText(T value, int max_digits, T (*read_back)(const char*), char decimal_separator) {
    // NaN and infinities must leave here: their printed form has no exponent, and the search for
    // 'E' below would find nothing.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    char buf[64];
    int precision = 1;
    // Tries one digit more each time until the text reads back equal; at `max_digits` the form is
    // taken without that test.
    for (; precision < max_digits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*E", precision - 1, static_cast<double>(value));
        if (read_back(buf) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, static_cast<double>(value));
    const int exponent = value == 0 ? 0 : std::atoi(std::strchr(buf, 'E') + 1);
    // The limit follows `max_digits`, so plain decimals reach exponent 6 for a float and 14 for a
    // double. For 1234.5, precision 5 and exponent 3 leave 5 - 1 - 3 = 1 decimal.
    if (exponent >= -4 && exponent < max_digits) {
        // Plain decimals, as many as the significant digits need.
        const int decimals = std::max(precision - 1 - exponent, 0);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    }
    std::string text = buf;
    for (char& c : text) {
        if (c == '.') c = decimal_separator;
    }
    return text;
}

// Reading back must round to the value's own type: "1E-01" equals 0.1f as a float, but not as a
// double.
float ReadFloat(const char* s) { return std::strtof(s, nullptr); }
double ReadDouble(const char* s) { return std::strtod(s, nullptr); }

}  // namespace

std::string CStr(float value, char decimal_separator) {
    // Seven significant digits at most, as a single is written; fewer when they suffice.
    return ShortestText<float>(value, 7, ReadFloat, decimal_separator);
}

std::string CStr(double value, char decimal_separator) {
    return ShortestText<double>(value, 15, ReadDouble, decimal_separator);
}

char UserDecimalSeparator() {
    // Loads the numeric locale from the environment into an object of its own, leaving the
    // process's current locale as it is.
    locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return '.';
    const char* radix = ::nl_langinfo_l(RADIXCHAR, user);
    // The character is copied out before freelocale, as `radix` belongs to the locale. A separator
    // of several bytes can't fit a char and falls back to the point.
    const char separator = (radix && radix[0] && !radix[1]) ? radix[0] : '.';
    ::freelocale(user);
    return separator;
}

std::string FormatDataOra(const std::tm& t) {
    char buf[64];
    // std::tm counts months from 0 and years from 1900, hence the two additions.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

}  // namespace vek::vb
