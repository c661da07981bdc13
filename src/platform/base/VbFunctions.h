// The old runtime's number conversions, shared by the program and the database layer's
// query functions: Val's lenient leading-number reading, CInt/CLng rounding halves to the even
// neighbour, integer division (\) on rounded operands, and Format for the digit patterns
// ("000", "0000", "000000000") and the log's time stamp. Failures throw VbError with the
// runtime's numbers (6 overflow, 11 division by zero, 13 type mismatch).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vek::vb {

// Reads the number at the start of the text: blanks, tabs and line feeds are ignored
// wherever they stand; an optional sign, digits, one '.', an optional exponent (E or D);
// "&H" hex and "&O" octal forms (up to 4 digits a 16-bit value, up to 8 a 32-bit one).
// Reading stops at the first other character; a text without a number gives 0.
double Val(std::string_view text);

// The strict reading of a whole text as a number (leading and trailing blanks allowed), as
// CInt, CLng and CDbl take it; nothing when the text is not a number.
std::optional<double> ParseNumber(std::string_view text);
bool IsNumeric(std::string_view text);

// Nearest whole number, halves to the even neighbour; VbError 6 outside the type's range.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
// The same on a text; VbError 13 when the text is not a number.
std::int16_t CInt(std::string_view text);
std::int32_t CLng(std::string_view text);

// Rounded to four decimals, halves to the even neighbour, as the currency type holds a
// value; VbError 6 outside its range (about +-922 337 203 685 477).
double CCur(double value);

// a \ b: both operands rounded as CLng, then the quotient truncated toward zero.
// VbError 11 for a divisor of 0, VbError 6 when the quotient does not fit.
std::int32_t IntDiv(double a, double b);

// Format with a pattern of zeros only ("0000"): the value rounded to a whole number
// (halves away from zero, as Format does), written with at least as many digits as the
// pattern has zeros, a minus sign in front when negative. A value with more digits keeps
// them all.
std::string Format(double value, std::string_view zeros_pattern);
// Format of a text: a numeric text is formatted as its number; any other text comes back
// unchanged.
std::string Format(std::string_view text, std::string_view zeros_pattern);

// The text of a single-precision value as the old runtime writes it: the shortest decimal
// form (at most seven significant digits) that reads back as the same value, with the given
// decimal separator ("45", "45,5", "0,1", "1E+20").
std::string CStr(float value, char decimal_separator);
// The same for a double-precision value, with at most fifteen significant digits.
std::string CStr(double value, char decimal_separator);
// The decimal separator of the user's number format (LC_NUMERIC of the environment).
char UserDecimalSeparator();

// "dd-mm-yyyy hh:mm:ss" on the 24-hour clock.
std::string FormatDataOra(const std::tm& local_time);

}  // namespace vek::vb
