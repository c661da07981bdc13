// The BIFF record reader: from the bytes of a "Workbook" (BIFF8) or "Book" (BIFF5/7)
// stream to the first sheet's cells, types and sizes.
#pragma once

#include <span>

#include "platform/base/Reporter.h"
#include "platform/grid/Workbook.h"

namespace vek::grid::detail {

// Answers Read or Unreadable; `sheet` holds the cells only when Read. A first sheet read
// to its end without a cell is Read, empty.
ReadResult ReadBiffStream(std::span<const unsigned char> stream, Sheet& sheet, Reporter& reporter);

// What a number format shows of a date and a time.
struct DateTimeParts {
    bool date = false;
    TimeShown time = TimeShown::None;
};

// The parts a custom number format shows, from its first section: a date for d, y or a
// month's m; a time for h, s, and an m of minutes (one after h or before s); hours past a
// day for "[h]". Quoted text, escaped characters, other brackets and AM/PM count for none.
DateTimeParts DateTimePartsOfCode(const std::string& code);

}  // namespace vek::grid::detail
