// Jet SQL's expression functions as SQLite functions: conversions from the shared VB
// runtime module, text functions that count characters rather than bytes, and date
// arithmetic on the stored day counts.
#include "platform/jet/detail/VbSqlFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/jet/Value.h"
#include "platform/jet/detail/Collation.h"

namespace vek::jet::detail {
namespace {

// Each Jet function sits as one row in a static table, and its body works on an argument reader
// that coerces SQLite values. Registration hands SQLite a pointer to the row, and one shared
// callback gets it back as user data, answers Null where the row asks for that, runs the body and
// turns its result into an SQLite result. Bodies report bad input by throwing VbError, which the
// callback turns into an SQLite error. Dates cross this boundary as plain doubles, and inside are
// worked on either as civil fields or as whole seconds since 1899-12-30.
constexpr const char* kSource = "DAO.Database";

[[noreturn]] void InvalidCall() {
    throw VbError(vberr::kInvalidProcedureCall, kSource, "Chiamata di routine o argomento non validi");
}
[[noreturn]] void TypeMismatch() { throw VbError(vberr::kTypeMismatch, kSource, "Tipo non corrispondente"); }

// The arguments of one call, read the way the runtime coerces a Variant.
class Args {
public:
    // The values belong to SQLite and are only borrowed, so an Args must not outlive the call it
    // was made for.
    Args(int argc, sqlite3_value** argv) : m_argc(argc), m_argv(argv) {}

    int size() const { return m_argc; }
    bool IsNull(int i) const { return sqlite3_value_type(m_argv[i]) == SQLITE_NULL; }
    bool AnyNull() const {
        for (int i = 0; i < m_argc; ++i)
            if (IsNull(i)) return true;
        return false;
    }
    sqlite3_value* raw(int i) const { return m_argv[i]; }

    // Branches on the storage class first: integers and floats are taken directly, text must parse
    // as a number, and NULL or a blob ends in a type mismatch.
    double Number(int i) const {
        switch (sqlite3_value_type(m_argv[i])) {
        case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(m_argv[i]));
        case SQLITE_FLOAT: return sqlite3_value_double(m_argv[i]);
        case SQLITE_TEXT:
            if (const auto v = vb::ParseNumber(Text(i))) return *v;
            [[fallthrough]];
        default: TypeMismatch();
        }
    }

    // A number is written out from its numeric value rather than through sqlite3_value_text, and a
    // float takes the user's decimal separator. Functions marked NullGivesNull never get here with
    // a NULL, because Call answers those first.
    std::string Text(int i) const {
        switch (sqlite3_value_type(m_argv[i])) {
        case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(m_argv[i]));
        case SQLITE_FLOAT: return vb::CStr(sqlite3_value_double(m_argv[i]), vb::UserDecimalSeparator());
        default:
            // The length comes from sqlite3_value_bytes, so a zero byte inside the text does not
            // cut it short.
            return std::string(reinterpret_cast<const char*>(sqlite3_value_text(m_argv[i])),
                               static_cast<std::size_t>(sqlite3_value_bytes(m_argv[i])));
        }
    }

    // A date: a day count as stored, or a text the runtime reads as a date.
    OleDate Date(int i) const;

private:
    int m_argc;
    sqlite3_value** m_argv;
};

// --- Dates ---------------------------------------------------------------------------

constexpr std::int64_t kSecondsPerDay = 86400;

// The range of dates the runtime holds: 100-01-01 to 9999-12-31.
constexpr double kFirstDay = -657434.0;
// The fraction leaves room for the last second of the last day: 23:59:59 is 86399/86400, about
// 0.999988, which is still below 0.99999.
constexpr double kLastDay = 2958465.99999;

// The time is set to midnight before converting, so the day count is a whole number and the cast
// loses nothing. Casting a full date instead would have to deal with the fraction of days before
// 1899-12-30.
std::int64_t DayIndex(const CivilTime& t) {
    return static_cast<std::int64_t>(ToOleDate({t.year, t.month, t.day, 0, 0, 0}).days);
}

// Seconds on an even line through day 0, unlike the stored double, whose fraction runs forward
// even on negative days. Differences and sums are therefore taken here: 1899-12-29 18:00 is -86400
// + 64800 = -21600.
std::int64_t SecondIndex(const CivilTime& t) {
    return DayIndex(t) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

// Division rounding down, where C++ rounds toward zero. Without it, the times just before and just
// after day 0 would share one bucket: -1 / 86400 is 0 in C++, but the second before midnight
// belongs to day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The inverse of SecondIndex. Rounding the day down keeps the rest between 0 and 86399: for -1 the
// day is -1 and the rest 86399, which gives 1899-12-29 23:59:59. Going through CivilTime leaves
// the sign rule of the fraction to ToOleDate.
OleDate FromSecondIndex(std::int64_t seconds) {
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t rest = seconds - day * kSecondsPerDay;
    CivilTime t = FromOleDate(OleDate{static_cast<double>(day)});
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return ToOleDate(t);
}

OleDate Checked(OleDate d) {
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(d.days >= kFirstDay && d.days <= kLastDay)) InvalidCall();
    return d;
}

// `month` must be 1 to 12, since it indexes the table directly. Callers check it or derive it from
// a remainder of 12 beforehand.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "yyyy-mm-dd" or "dd/mm/yyyy" (the user's order), either with "hh:mm[:ss]"; a numeric
// text is a day count.
std::optional<OleDate> ParseDateText(const std::string& s) {
    // Numbers go first, so a text such as "45292" is taken as a day count and never reaches the
    // date patterns.
    if (const auto n = vb::ParseNumber(s)) return OleDate{*n};
    int a = 0, b = 0, c = 0, h = 0, mi = 0, se = 0, used = 0;
    char s1 = 0, s2 = 0;
    // The %n stores how many characters were read but does not count as a conversion, so a full
    // match returns 5. Both separators must be the same character.
    if (std::sscanf(s.c_str(), " %d%c%d%c%d%n", &a, &s1, &b, &s2, &c, &used) != 5 || s1 != s2) return std::nullopt;
    CivilTime t;
    // With dashes the first number decides the order: above 31 it can only be a year, so
    // "2024-03-15" is read year first while "15-03-2024" is read day first.
    if (s1 == '-' && a > 31) t = {a, b, c, 0, 0, 0};
    else if (s1 == '/' || s1 == '-' || s1 == '.') t = {c, b, a, 0, 0, 0};
    else return std::nullopt;
    const std::string rest = s.substr(static_cast<std::size_t>(used));
    const int times = std::sscanf(rest.c_str(), " %d:%d:%d", &h, &mi, &se);
    // Nothing but spaces after the date means midnight. Anything else must give at least hours and
    // minutes; seconds left out stay 0.
    if (rest.find_first_not_of(' ') != std::string::npos && times < 2) return std::nullopt;
    t.hour = h, t.minute = mi, t.second = se;
    // The month is tested before DaysInMonth is called, and the short circuit keeps a bad month
    // from indexing outside its table.
    if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    return ToOleDate(t);
}

// Text goes only through ParseDateText, which also covers numeric text; other values are read as
// day counts. Both ways end in Checked, so bodies receive only dates inside the runtime's range.
OleDate Args::Date(int i) const {
    if (sqlite3_value_type(m_argv[i]) == SQLITE_TEXT) {
        if (const auto d = ParseDateText(Text(i))) return Checked(*d);
        TypeMismatch();
    }
    return Checked(OleDate{Number(i)});
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Matching uses JetCompare, so "YYYY" works as well as "yyyy". Note that "m" is the month and "n"
// the minute. An unknown code raises an invalid call.
Interval IntervalOf(const std::string& text) {
    static const std::pair<const char*, Interval> kIntervals[] = {
        {"yyyy", Interval::Year}, {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day}, {"w", Interval::Weekday},
        {"ww", Interval::Week}, {"h", Interval::Hour}, {"n", Interval::Minute}, {"s", Interval::Second}};
    for (const auto& [name, interval] : kIntervals)
        if (JetCompare(text, name) == 0) return interval;
    InvalidCall();
}

// 1 to 7, counted from `first_day` (1 = Sunday ... 7 = Saturday); 1899-12-30 was a Saturday.
int Weekday(std::int64_t day, int first_day) {
    // The remainder is taken twice because C++ gives a negative one for days before 1899-12-30.
    // For day 0 and weeks from Sunday, 6 % 7 + 1 = 7; counted from Monday, 5 + 1 = 6.
    return static_cast<int>(((day + 6 - (first_day - 1)) % 7 + 7) % 7) + 1;
}

// The number of the week holding `day`, weeks starting on `first_day`.
std::int64_t WeekIndex(std::int64_t day, int first_day) { return FloorDiv(day - first_day, 7); }

// `i` is the position of the optional argument. When the call is too short to have it, weeks start
// on Sunday.
int FirstDayArg(const Args& a, int i) {
    if (a.size() <= i) return 1;
    const int f = vb::CInt(a.Number(i));
    if (f < 0 || f > 7) InvalidCall();
    return f == 0 ? 1 : f;  // 0: the system's first day, Sunday here
}

OleDate DateAdd(Interval interval, double amount, OleDate date) {
    // Fractions of an interval are dropped toward zero: 1.9 adds 1 and -1.9 takes away 1.
    const auto n = static_cast<std::int64_t>(std::trunc(amount));
    CivilTime t = FromOleDate(date);
    std::int64_t months = 0, seconds = 0;
    // Every interval becomes either months, whose length varies, or seconds, whose length is
    // fixed; at most one of the two is non-zero.
    switch (interval) {
    case Interval::Year: months = 12 * n; break;
    case Interval::Quarter: months = 3 * n; break;
    case Interval::Month: months = n; break;
    case Interval::DayOfYear: case Interval::Day: case Interval::Weekday: seconds = n * kSecondsPerDay; break;
    case Interval::Week: seconds = 7 * n * kSecondsPerDay; break;
    case Interval::Hour: seconds = 3600 * n; break;
    case Interval::Minute: seconds = 60 * n; break;
    case Interval::Second: seconds = n; break;
    }
    if (months != 0) {
        // The day stays, cut back to the last of a shorter month.
        const std::int64_t index = t.year * 12LL + (t.month - 1) + months;
        // Checked before the division, so the year fits the calendar and the index is positive,
        // which makes the plain / and % below correct.
        if (index < 100 * 12 || index > 9999 * 12 + 11) InvalidCall();
        t.year = static_cast<int>(index / 12);
        t.month = static_cast<int>(index % 12) + 1;
        // 2024-02-29 plus one year: the index is 2024 * 12 + 1 + 12 = 24301, giving year 2025 and
        // month 2, and the day is cut from 29 to 28.
        t.day = std::min(t.day, DaysInMonth(t.year, t.month));
        return Checked(ToOleDate(t));
    }
    return Checked(FromSecondIndex(SecondIndex(t) + seconds));
}

// For most intervals the answer is the number of boundaries crossed, not the time elapsed:
// 2023-12-31 to 2024-01-01 is one year, and 10:59 to 11:01 is one hour. The result is negative
// when `to` lies before `from`.
double DateDiff(Interval interval, OleDate from, OleDate to, int first_day) {
    const CivilTime a = FromOleDate(from), b = FromOleDate(to);
    switch (interval) {
    case Interval::Year: return b.year - a.year;
    case Interval::Quarter: return (b.year - a.year) * 4 + (b.month - 1) / 3 - (a.month - 1) / 3;
    case Interval::Month: return (b.year - a.year) * 12 + b.month - a.month;
    case Interval::DayOfYear: case Interval::Day: return static_cast<double>(DayIndex(b) - DayIndex(a));
    // Unlike Week, this counts full spans of seven days, rounded toward zero: 13 days give 1. From
    // a Saturday to the next day it gives 0, while Week with Sunday as first day gives 1.
    case Interval::Weekday: return static_cast<double>((DayIndex(b) - DayIndex(a)) / 7);
    case Interval::Week: return static_cast<double>(WeekIndex(DayIndex(b), first_day) - WeekIndex(DayIndex(a), first_day));
    case Interval::Hour: return static_cast<double>(FloorDiv(SecondIndex(b), 3600) - FloorDiv(SecondIndex(a), 3600));
    case Interval::Minute: return static_cast<double>(FloorDiv(SecondIndex(b), 60) - FloorDiv(SecondIndex(a), 60));
    case Interval::Second: return static_cast<double>(SecondIndex(b) - SecondIndex(a));
    }
    return 0;
}

double DatePart(Interval interval, OleDate date, int first_day) {
    const CivilTime t = FromOleDate(date);
    const std::int64_t jan1 = DayIndex({t.year, 1, 1, 0, 0, 0});
    switch (interval) {
    case Interval::Year: return t.year;
    case Interval::Quarter: return (t.month - 1) / 3 + 1;
    case Interval::Month: return t.month;
    case Interval::DayOfYear: return static_cast<double>(DayIndex(t) - jan1 + 1);
    case Interval::Day: return t.day;
    case Interval::Weekday: return Weekday(DayIndex(t), first_day);
    // The week holding 1 January is week 1, however short. In 2024 that day is a Monday, so with
    // weeks from Sunday, 7 January already opens week 2.
    case Interval::Week: return static_cast<double>(WeekIndex(DayIndex(t), first_day) - WeekIndex(jan1, first_day) + 1);
    case Interval::Hour: return t.hour;
    case Interval::Minute: return t.minute;
    case Interval::Second: return t.second;
    }
    return 0;
}

// Reads the local time zone's clock. `tm` counts years from 1900 and months from 0, hence the two
// corrections.
OleDate Today(bool with_time) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CivilTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
    if (with_time) t.hour = local.tm_hour, t.minute = local.tm_min, t.second = local.tm_sec;
    return ToOleDate(t);
}

// --- Text ----------------------------------------------------------------------------

std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        // A successful decode is what moves `i` on. A byte that does not decode stands as one
        // character of its own value, so damaged text still has a length and the loop still
        // advances.
        if (const auto c = text::DecodeUtf8At(s, i)) out.push_back(*c);
        else out.push_back(static_cast<unsigned char>(s[i++]));
    }
    return out;
}

// A `from` past the end gives an empty text. The test subtracts instead of adding `from + count`,
// which would wrap around when `count` is SIZE_MAX.
std::string Encode(const std::vector<char32_t>& chars, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    std::string out;
    for (std::size_t i = from; i < chars.size() && i - from < count; ++i) text::AppendUtf8(out, chars[i]);
    return out;
}

std::size_t Count(const Args& a, int i) {
    const double n = a.Number(i);
    // The sign is tested before rounding, because a negative number cast to size_t would become a
    // huge count.
    if (n < 0) InvalidCall();
    return static_cast<std::size_t>(vb::CLng(n));
}

// InStr([start,] text, sought[, compare]): the 1-based place of `sought` from `start`, 0
// when absent. The comparison ignores case as text compares (compare 1, the default in a
// query) or takes the characters as they are (compare 0).
double InStr(const Args& a) {
    // The start comes first in the call but is optional, so its presence shifts the two texts by
    // one. A compare argument is therefore only recognised in a call with all four.
    const bool has_start = a.size() >= 3;
    const int first = has_start ? 1 : 0;
    const double start = has_start ? vb::CLng(a.Number(0)) : 1;
    if (start < 1) InvalidCall();
    const bool binary = a.size() == 4 && vb::CInt(a.Number(3)) == 0;
    const std::vector<char32_t> text = Decode(a.Text(first)), sought = Decode(a.Text(first + 1));
    const auto from = static_cast<std::size_t>(start) - 1;
    if (from >= text.size()) return 0;  // an empty text included
    if (sought.empty()) return start;
    auto same = [&](char32_t x, char32_t y) { return binary ? x == y : UpperLetter(x) == UpperLetter(y); };
    // InStr(3, "banana", "an") starts at index 2, fails there, matches at index 3 and answers 4.
    // Adding the sought length on the left avoids an unsigned underflow when it is longer than the
    // text.
    for (std::size_t i = from; i + sought.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < sought.size() && same(text[i + k], sought[k])) ++k;
        if (k == sought.size()) return static_cast<double>(i + 1);
    }
    return 0;
}

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    // Without this return, a text of spaces only would go on to compute with npos.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// --- The table -----------------------------------------------------------------------

// What a function answers: Null, a whole number, a double or a text.
struct Result {
    // Argument lets a body pass one of its inputs through with its type intact, Null included,
    // instead of converting it.
    enum class Kind { Null, Integer, Double, Text, Argument } kind = Kind::Null;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;
    int argument = -1;  // Kind::Argument: that argument as it came
};

Result Integer(std::int64_t n) { return {Result::Kind::Integer, n, 0, {}, -1}; }
Result Number(double d) { return {Result::Kind::Double, 0, d, {}, -1}; }
Result Text(std::string s) { return {Result::Kind::Text, 0, 0, std::move(s), -1}; }
Result Argument(int i) { return {Result::Kind::Argument, 0, 0, {}, i}; }

// Null counts as false; text that is no number raises a type mismatch through Number.
bool Truth(const Args& a, int i) { return !a.IsNull(i) && a.Number(i) != 0; }

// NullGivesNull is handled in Call before the body runs, so such a body can read its arguments
// without testing for Null. With Own, the body must test for itself, as IIf and Nz do.
enum class NullRule { NullGivesNull, Own };

struct JetFunction {
    const char* name;
    int min_args, max_args;
    NullRule nulls;
    bool deterministic;
    std::function<Result(const Args&)> body;
};

// Built once on the first call and never changed afterwards. SQLite keeps pointers to its rows for
// as long as a connection has the functions, so rows must not move or be added at run time.
const std::vector<JetFunction>& Functions() {
    using N = NullRule;
    static const std::vector<JetFunction> k = {
        {"CCur", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Number(vb::CCur(a.Number(0))); }},
        {"CDbl", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Number(a.Number(0)); }},
        {"CInt", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Integer(vb::CInt(a.Number(0))); }},
        {"CLng", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Integer(vb::CLng(a.Number(0))); }},
        {"CStr", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Text(a.Text(0)); }},
        {"CDate", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Number(a.Date(0).days); }},
        {"IIf", 3, 3, N::Own, true, [](const Args& a) { return Argument(Truth(a, 0) ? 1 : 2); }},
        {"Nz", 1, 2, N::Own, true,
         [](const Args& a) { return !a.IsNull(0) ? Argument(0) : a.size() > 1 ? Argument(1) : Text(""); }},
        {"Format", 2, 2, N::NullGivesNull, true,
         [](const Args& a) {
             const std::string pattern = a.Text(1);
             // Only patterns made entirely of zeros are accepted; anything else raises an error
             // naming the pattern.
             if (pattern.empty() || pattern.find_first_not_of('0') != std::string::npos)
                 throw VbError(vberr::kInvalidProcedureCall, kSource, "Formato non gestito: \"" + pattern + "\"");
             // The storage class picks the overload of vb::Format, so text is handed over as text
             // even when it looks like a number.
             const int type = sqlite3_value_type(a.raw(0));
             if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return Text(vb::Format(a.Number(0), pattern));
             return Text(vb::Format(std::string_view(a.Text(0)), pattern));
         }},
        {"Left", 2, 2, N::NullGivesNull, true,
         [](const Args& a) { return Text(Encode(Decode(a.Text(0)), 0, Count(a, 1))); }},
        {"Right", 2, 2, N::NullGivesNull, true,
         [](const Args& a) {
             const auto chars = Decode(a.Text(0));
             // Limited to the length so the subtraction below cannot wrap: for "abc" and 5, n
             // becomes 3 and the whole text comes back.
             const std::size_t n = std::min(Count(a, 1), chars.size());
             return Text(Encode(chars, chars.size() - n));
         }},
        {"Mid", 2, 3, N::NullGivesNull, true,
         [](const Args& a) {
             const double start = vb::CLng(a.Number(1));
             if (start < 1) InvalidCall();
             // The position counts from 1, so Mid("banana", 2, 3) encodes from index 1 and gives
             // "ana". Without a length, the rest of the text is taken.
             return Text(Encode(Decode(a.Text(0)), static_cast<std::size_t>(start) - 1, a.size() > 2 ? Count(a, 2) : SIZE_MAX));
         }},
        {"Len", 1, 1, N::NullGivesNull, true,
         [](const Args& a) { return Integer(static_cast<std::int64_t>(Decode(a.Text(0)).size())); }},
        {"InStr", 2, 4, N::NullGivesNull, true, [](const Args& a) { return Integer(static_cast<std::int64_t>(InStr(a))); }},
        {"UCase", 1, 1, N::NullGivesNull, true,
         [](const Args& a) {
             auto chars = Decode(a.Text(0));
             for (char32_t& c : chars) c = UpperLetter(c);
             return Text(Encode(chars));
         }},
        {"LCase", 1, 1, N::NullGivesNull, true,
         [](const Args& a) {
             auto chars = Decode(a.Text(0));
             for (char32_t& c : chars) c = LowerLetter(c);
             return Text(Encode(chars));
         }},
        {"Trim", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Text(Trim(a.Text(0))); }},
        {"Year", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Integer(FromOleDate(a.Date(0)).year); }},
        {"Month", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Integer(FromOleDate(a.Date(0)).month); }},
        {"Day", 1, 1, N::NullGivesNull, true, [](const Args& a) { return Integer(FromOleDate(a.Date(0)).day); }},
        {"Date", 0, 0, N::NullGivesNull, false, [](const Args&) { return Number(Today(false).days); }},
        {"Now", 0, 0, N::NullGivesNull, false, [](const Args&) { return Number(Today(true).days); }},
        {"DateAdd", 3, 3, N::NullGivesNull, true,
         [](const Args& a) { return Number(DateAdd(IntervalOf(a.Text(0)), a.Number(1), a.Date(2)).days); }},
        {"DateDiff", 3, 4, N::NullGivesNull, true,
         [](const Args& a) {
             return Integer(static_cast<std::int64_t>(DateDiff(IntervalOf(a.Text(0)), a.Date(1), a.Date(2), FirstDayArg(a, 3))));
         }},
        {"DatePart", 2, 3, N::NullGivesNull, true,
         [](const Args& a) {
             return Integer(static_cast<std::int64_t>(DatePart(IntervalOf(a.Text(0)), a.Date(1), FirstDayArg(a, 2))));
         }},
    };
    return k;
}

// The prefix keeps these apart from SQLite's own functions of the same name, such as date, trim
// and instr. "DateAdd" becomes "jet_dateadd".
std::string SqlName(const char* jet_name) {
    std::string out = "jet_";
    for (const char* p = jet_name; *p; ++p) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return out;
}

void Call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The pointer is the one RegisterVbFunctions passed, a row of the static table.
    const auto& f = *static_cast<const JetFunction*>(sqlite3_user_data(ctx));
    const Args args(argc, argv);
    // A function without arguments never has a Null one, so Date and Now go on to their bodies.
    if (f.nulls == NullRule::NullGivesNull && args.AnyNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        const Result r = f.body(args);
        switch (r.kind) {
        case Result::Kind::Null: sqlite3_result_null(ctx); break;
        case Result::Kind::Integer: sqlite3_result_int64(ctx, r.integer); break;
        case Result::Kind::Double: sqlite3_result_double(ctx, r.number); break;
        case Result::Kind::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `r` is
            // destroyed when this block ends.
            sqlite3_result_text(ctx, r.text.data(), static_cast<int>(r.text.size()), SQLITE_TRANSIENT);
            break;
        case Result::Kind::Argument: sqlite3_result_value(ctx, args.raw(r.argument)); break;
        }
    } catch (const VbError& e) {
        // Exceptions must not pass through SQLite's C code, so the error is reported as a message
        // headed by the Jet name of the function.
        const std::string message = std::string(f.name) + ": " + e.description;
        sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
    }
}

}  // namespace

// Looks the name up without regard to case and builds the answer with the same SqlName that
// registration uses, so the two agree. A name not in the table gives nullopt.
std::optional<std::string> SqlNameOfJetFunction(std::string_view jet_name) {
    for (const JetFunction& f : Functions())
        if (JetCompare(jet_name, f.name) == 0) return SqlName(f.name);
    return std::nullopt;
}

void RegisterVbFunctions(sqlite3* db) {
    for (const JetFunction& f : Functions()) {
        const std::string name = SqlName(f.name);
        // Date and Now lack the deterministic flag because their answer changes between calls; the
        // flag lets SQLite reuse a result for equal arguments.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // One registration for each allowed argument count, so InStr is entered for 2, 3 and 4,
        // and SQLite itself refuses any other count when it prepares the statement.
        for (int n = f.min_args; n <= f.max_args; ++n)
            sqlite3_create_function_v2(db, name.c_str(), n, flags, const_cast<JetFunction*>(&f), Call, nullptr,
                                       nullptr, nullptr);
    }
}

}  // namespace vek::jet::detail
