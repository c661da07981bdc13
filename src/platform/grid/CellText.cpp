// Cell texts as Italian Excel shows them: decimal comma, "." grouping, VERO and FALSO,
// the Italian error names, dates as day/month/year once the date display is set, and
// times on the 24-hour clock.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/grid/Workbook.h"

namespace vek::grid {

namespace {

struct ErrorName {
    int code;
    const char* text;
};

constexpr std::array<ErrorName, 7> kErrorNames{{
    {0x00, "#NULLO!"},
    {0x07, "#DIV/0!"},
    {0x0F, "#VALORE!"},
    {0x17, "#RIF!"},
    {0x1D, "#NOME?"},
    {0x24, "#NUM!"},
    {0x2A, "#N/D"},
}};

std::string ErrorText(int code) {
    for (const auto& e : kErrorNames) {
        if (e.code == code) return e.text;
    }
    return "#N/D";
}

// A number that is a decimal of at most four places and fewer than 15 whole digits, as
// most cells hold, written from its digits: what "%.15g" writes for it, since such a
// decimal comes back exactly from the double nearest it at 15 significant digits. False,
// with nothing written, for any other number.
bool AppendShortDecimal(std::string& out, double value) {
    static constexpr std::array<double, 5> kScale{1, 10, 100, 1000, 10000};
    for (std::size_t places = 0; places < kScale.size(); ++places) {
        const double scaled = value * kScale[places];
        if (!(std::fabs(scaled) < 1e15)) return false;
        const double digits = std::nearbyint(scaled);
        if (digits / kScale[places] != value) continue;
        char buffer[24];
        char* const end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(std::fabs(digits))).ptr;
        const std::string_view all(buffer, static_cast<std::size_t>(end - buffer));
        if (value < 0) out += '-';
        if (all.size() <= places) {
            out += "0,";
            out.append(places - all.size(), '0');
            out += all;
        } else {
            out += all.substr(0, all.size() - places);
            if (places > 0) {
                out += ',';
                out += all.substr(all.size() - places);
            }
        }
        return true;
    }
    return false;
}

void AppendGeneral(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "#NUM!";
        return;
    }
    if (value == 0) {
        out += '0';  // no "-0"
        return;
    }
    if (AppendShortDecimal(out, value)) return;
    // to_chars with a precision writes what printf's "%.15g" writes, without the locale.
    char buffer[40];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    for (const char* p = buffer; p != end; ++p) {
        const char c = *p;
        out.push_back(c == '.' ? ',' : c == 'e' ? 'E' : c);
    }
}

std::string General(double value) {
    std::string out;
    AppendGeneral(out, value);
    return out;
}

// `decimals` fixed digits after a comma, the integer part grouped by threes with ".".
// Halves round away from zero on the value as shown to 15 significant digits, as Excel
// rounds (1.005 with two decimals shows 1,01).
std::string Fixed(double value, int decimals, bool grouped) {
    const double scaled = value * std::pow(10.0, decimals);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e17) return General(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", scaled);
    const double rounded = std::round(std::strtod(buffer, nullptr));
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(rounded));
    std::string digits = buffer;
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    const std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    const std::string fraction = digits.substr(whole.size());
    std::string out = rounded < 0 ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(whole[i]);
    }
    if (!fraction.empty()) out += "," + fraction;
    return out;
}

std::string NumberText(double value, NumberStyle style) {
    switch (style) {
    case NumberStyle::General: return General(value);
    case NumberStyle::Integer: return Fixed(value, 0, false);
    case NumberStyle::Fixed2: return Fixed(value, 2, false);
    case NumberStyle::Grouped: return Fixed(value, 0, true);
    case NumberStyle::Grouped2: return Fixed(value, 2, true);
    case NumberStyle::Percent: return Fixed(value * 100, 0, false) + "%";
    case NumberStyle::Percent2: return Fixed(value * 100, 2, false) + "%";
    }
    return General(value);
}

struct CivilDate {
    long long year;
    unsigned month;
    unsigned day;
};

// The proleptic Gregorian date `days` after 1970-01-01.
CivilDate FromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr double kLastSerial = 2958465;  // 9999-12-31
constexpr long long kSecondsPerDay = 86400;

void AppendDay(std::string& out, long long whole, DateDisplay display) {
    CivilDate date{1900, 2, 29};  // the day the 1900 system counts that never was
    if (whole != 60) {
        // Day 0 is 1899-12-31 before the false leap day and 1899-12-30 after it.
        date = FromDays((whole < 60 ? -25568 : -25569) + whole);
    }
    char buffer[32];
    if (display == DateDisplay::Iso) {
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", date.year, date.month, date.day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04lld", date.day, date.month, date.year);
    }
    out += buffer;
}

// The fields each way of showing a time writes, from a count of seconds.
struct TimeFields {
    bool hours;
    bool elapsed;  // hours counted on past a day
    bool seconds;
};

TimeFields FieldsOf(TimeShown time) {
    switch (time) {
    case TimeShown::None:
    case TimeShown::HoursMinutes: return {true, false, false};
    case TimeShown::HoursMinutesSeconds: return {true, false, true};
    case TimeShown::MinutesSeconds: return {false, false, true};
    case TimeShown::ElapsedHoursMinutes: return {true, true, false};
    case TimeShown::ElapsedHoursMinutesSeconds: return {true, true, true};
    }
    return {true, false, false};
}

// `seconds` counted from the start of the day (or, elapsed, from day 0).
void AppendTime(std::string& out, long long seconds, TimeShown time) {
    const TimeFields f = FieldsOf(time);
    const long long hours = f.elapsed ? seconds / 3600 : seconds % kSecondsPerDay / 3600;
    char buffer[48];
    if (!f.hours) {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", seconds / 60 % 60, seconds % 60);
    } else if (f.seconds) {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", hours, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", hours, seconds / 60 % 60);
    }
    out += buffer;
}

// A date, and the time of day after it when `time` asks for one. Without a time the day
// is the serial's whole part, as Excel shows it; with one, the serial is first rounded to
// the second, so 23:59:59.6 shows as the next day's 00:00:00.
void AppendDate(std::string& out, double serial, DateDisplay display, TimeShown time) {
    if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerial + 1 || (serial < 1 && time == TimeShown::None)) {
        AppendGeneral(out, serial);
        return;
    }
    if (time == TimeShown::None) {
        AppendDay(out, static_cast<long long>(std::floor(serial)), display);
        return;
    }
    const auto seconds = std::llround(serial * kSecondsPerDay);
    const long long whole = seconds / kSecondsPerDay;
    // Day 0 holds times alone.
    if (whole > 0) {
        AppendDay(out, whole, display);
        out += ' ';
    }
    AppendTime(out, seconds % kSecondsPerDay, time);
}

// A time alone: the time of day of the serial, or its hours all counted when elapsed.
void AppendTimeOnly(std::string& out, double serial, TimeShown time) {
    if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerial + 1) {
        AppendGeneral(out, serial);
        return;
    }
    AppendTime(out, std::llround(serial * kSecondsPerDay), time);
}

}  // namespace

void AppendCellText(std::string& out, CellKind kind, double number, NumberStyle style, std::string_view text,
                    DateDisplay dates, TimeShown time) {
    switch (kind) {
    case CellKind::Text: out.append(text); return;
    case CellKind::Number:
        if (style == NumberStyle::General) AppendGeneral(out, number);
        else out += NumberText(number, style);
        return;
    case CellKind::Date: AppendDate(out, number, dates, time); return;
    case CellKind::Time: AppendTimeOnly(out, number, time); return;
    case CellKind::Boolean: out += number != 0 ? "VERO" : "FALSO"; return;
    case CellKind::Error: out += ErrorText(static_cast<int>(number)); return;
    }
}

std::string CellText(const Cell& cell, DateDisplay dates) {
    std::string out;
    AppendCellText(out, cell.kind, cell.number, cell.style, cell.text, dates, cell.time);
    return out;
}

double Sheet::ColumnWidth(int col) const {
    const auto it = column_widths.find(col);
    return it == column_widths.end() ? default_column_width : it->second;
}

double Sheet::RowHeight(int row) const {
    const auto it = row_heights.find(row);
    return it == row_heights.end() ? default_row_height : it->second;
}

}  // namespace vek::grid
