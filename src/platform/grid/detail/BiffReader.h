// The BIFF record reader: from the bytes of a "Workbook" (BIFF8) or "Book" (BIFF5/7)
// stream to the first sheet's cells, types and sizes.
#pragma once

#include <span>

#include "platform/base/Reporter.h"
#include "platform/grid/Workbook.h"

namespace vek::grid::detail {

// Answers Read or Unreadable; `sheet` holds the cells only when Read.
ReadResult ReadBiffStream(std::span<const unsigned char> stream, Sheet& sheet, Reporter& reporter);

// True for a custom number format that shows a date: d, m or y outside quotes, brackets
// and escaped characters.
bool IsDateFormatCode(const std::string& code);

}  // namespace vek::grid::detail
