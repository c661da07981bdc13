// Feeds arbitrary bytes to the whole workbook read path (libgsf's compound file, then our
// BIFF records) and shows every cell read: nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/grid/Workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vek::NullReporter reporter;
    const auto book = vek::grid::ReadWorkbookBytes(std::span<const unsigned char>(data, size), reporter);
    for (const auto& [where, cell] : book.sheet.cells) {
        (void)vek::grid::CellText(cell, vek::grid::DateDisplay::Iso);
        (void)vek::grid::CellText(cell, vek::grid::DateDisplay::DayMonthYear);
    }
    return 0;
}
