// One cell's value, and the text an Italian user of the grid sees for it.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace vek::grid {

// A Date may show a time of day as well; a Time shows only one (or a span of hours).
enum class CellKind : unsigned char { Text, Number, Date, Boolean, Error, Time };

// How a number cell shows its value: General, or one of the built-in number formats
// 0, 0.00, #,##0, #,##0.00, 0% and 0.00%.
enum class NumberStyle : unsigned char { General, Integer, Fixed2, Grouped, Grouped2, Percent, Percent2 };

// How date cells show: ISO until the grid's date display is set, then day, month and a
// four-digit year.
enum class DateDisplay : unsigned char { Iso, DayMonthYear };

// How a Date or Time cell shows the time, on the 24-hour clock with ":" between two-digit
// fields: not at all, hh:mm, hh:mm:ss, mm:ss, or hours counted on past a day ("[h]").
enum class TimeShown : unsigned char {
    None,
    HoursMinutes,
    HoursMinutesSeconds,
    MinutesSeconds,
    ElapsedHoursMinutes,
    ElapsedHoursMinutesSeconds,
};

struct Cell {
    CellKind kind = CellKind::Text;
    std::string text;    // Text cells, UTF-8
    double number = 0;   // Number; Date and Time (days since the 1900 epoch, 1904 already
                         // applied); Boolean 0 or 1; Error the workbook's error code
    NumberStyle style = NumberStyle::General;
    TimeShown time = TimeShown::None;  // Date and Time cells
};

// Zero-based row and column in a sheet; the grid counts from 1.
struct CellAddress {
    int row = 0;
    int col = 0;
    auto operator<=>(const CellAddress&) const = default;
};

// A cell's text as an Italian user of the grid sees it.
std::string CellText(const Cell& cell, DateDisplay dates = DateDisplay::Iso);
// The same text appended to `out` (`text` stands for a text cell's own text), so a caller
// that reuses one buffer formats without allocating.
void AppendCellText(std::string& out, CellKind kind, double number, NumberStyle style,
                    std::string_view text, DateDisplay dates, TimeShown time);

}  // namespace vek::grid
