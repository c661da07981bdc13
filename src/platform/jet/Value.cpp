// Conversions of field values, following the old runtime's CLng/CDbl/CStr rules where
// the program relies on them.
#include "platform/jet/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/jet/JetErrors.h"

namespace vek::jet {
namespace {

// Converts dates between calendar form and the OLE day count, and gives a Value as number,
// Boolean, date or text. Both date directions go through a count of days from 1970 shifted by
// kOleEpoch. AsLong, AsBool and AsDate fall back on AsDouble, so its treatment of Null, text and
// binary reaches them too. A value that cannot be converted ends in Fail, which throws a VbError.
[[noreturn]] void Fail(int number, const char* what) { throw VbError(number, "DAO.Field", what); }

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day is the last day of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: day 0 gives 1970-01-01. Flooring the era by hand keeps days before
// year 0 right, since C++ division rounds toward zero.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// This is -25569, so OLE day 25569 is 1970-01-01.
const std::int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);

// Spaces around the number are accepted, but empty text, trailing characters and values outside
// the range of a double are a type mismatch: " 12 " gives 12, "12a" fails.
double ParseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    if (*begin == '\0') Fail(vberr::kTypeMismatch, "Tipo non corrispondente");
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const double d = std::strtod(begin, &end);
    while (end && *end == ' ') ++end;
    if (end == begin || (end && *end != '\0') || errno == ERANGE)
        Fail(vberr::kTypeMismatch, "Tipo non corrispondente");
    return d;
}

}  // namespace

OleDate ToOleDate(const CivilTime& t) {
    const std::int64_t day = DaysFromCivil(t.year, static_cast<unsigned>(t.month),
                                           static_cast<unsigned>(t.day)) - kOleEpoch;
    const double fraction = (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
    // The fraction is a time of day counted away from zero, also before the epoch: 1899-12-29
    // 06:00 is day -1 and is stored as -1.25, not -0.75.
    return OleDate{day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction};
}

CivilTime FromOleDate(OleDate date) {
    double whole = std::trunc(date.days);
    double fraction = std::fabs(date.days - whole);
    auto seconds = static_cast<std::int64_t>(std::llround(fraction * 86400.0));
    std::int64_t day = static_cast<std::int64_t>(whole);
    // Rounding to whole seconds can reach a full day: a fraction of 0.999999 gives 86400 seconds,
    // which becomes 00:00:00 of the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
    }
    CivilTime t;
    CivilFromDays(day + kOleEpoch, t.year, t.month, t.day);
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

// Tells the kind, not whether conversion would work: text is not numeric here, although AsDouble
// accepts "12".
bool Value::IsNumeric() const {
    switch (m_kind) {
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
    case Kind::Double: case Kind::Date:
        return true;
    default:
        return false;
    }
}

double Value::AsDouble() const {
    switch (m_kind) {
    case Kind::Null: Fail(err::kInvalidUseOfNull, "Utilizzo non valido di Null");
    case Kind::Boolean: return RawInt() ? -1.0 : 0.0;
    case Kind::Byte: case Kind::Integer: case Kind::Long: return static_cast<double>(RawInt());
    case Kind::Double: case Kind::Date: return RawDouble();
    case Kind::Text: return ParseNumber(RawText());
    case Kind::Binary: break;
    }
    Fail(vberr::kTypeMismatch, "Tipo non corrispondente");
}

std::int32_t Value::AsLong() const {
    switch (m_kind) {
    case Kind::Boolean: return RawInt() ? -1 : 0;
    case Kind::Byte: case Kind::Integer: case Kind::Long: return static_cast<std::int32_t>(RawInt());
    default: break;
    }
    const double d = AsDouble();
    // CLng rounds halves to even.
    const double r = std::nearbyint(d);
    // The range is tested after rounding, so 2147483647.5 overflows. Written as a negated test, it
    // also rejects NaN.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Fail(vberr::kOverflow, "Overflow");
    return static_cast<std::int32_t>(r);
}

// The four words match in this exact spelling only. Other text must be a number: "0" is false, "2"
// is true and "abc" raises.
bool Value::AsBool() const {
    if (m_kind == Kind::Text) {
        const std::string& t = RawText();
        if (t == "True" || t == "Vero") return true;
        if (t == "False" || t == "Falso") return false;
    }
    return AsDouble() != 0.0;
}

OleDate Value::AsDate() const {
    // Text is refused here because AsDouble would take "12" as a day number.
    if (m_kind == Kind::Text) Fail(vberr::kTypeMismatch, "Tipo non corrispondente");
    return OleDate{AsDouble()};
}

std::string Value::AsText() const {
    char buf[64];
    switch (m_kind) {
    case Kind::Null: Fail(err::kInvalidUseOfNull, "Utilizzo non valido di Null");
    case Kind::Boolean: return RawInt() ? "True" : "False";
    case Kind::Byte: case Kind::Integer: case Kind::Long: return std::to_string(RawInt());
    case Kind::Double:
        // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
        std::snprintf(buf, sizeof buf, "%.15g", RawDouble());
        return buf;
    case Kind::Date: {
        const CivilTime t = FromOleDate(OleDate{RawDouble()});
        // A date at midnight prints without a time: 36526 gives "01/01/2000", 36526.5 gives
        // "01/01/2000 12:00:00".
        if (t.hour == 0 && t.minute == 0 && t.second == 0)
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.day, t.month, t.year);
        else
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year,
                          t.hour, t.minute, t.second);
        return buf;
    }
    case Kind::Text: case Kind::Binary: return RawText();
    }
    return {};
}

std::string Describe(const Value& v) {
    // Indexed by the number of the kind, so the names must stay in the order of Value::Kind.
    static const char* const kNames[] = {"Null", "Boolean", "Byte", "Integer", "Long",
                                         "Double", "Date", "Text", "Binary"};
    const char* name = kNames[static_cast<int>(v.kind())];
    // Null returns before AsText, which would raise on it.
    if (v.IsNull()) return name;
    if (v.kind() == Value::Kind::Text) return std::string(name) + " '" + v.RawText() + "'";
    return std::string(name) + " " + v.AsText();
}

}  // namespace vek::jet
