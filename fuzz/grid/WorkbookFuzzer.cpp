// Feeds arbitrary bytes to the whole workbook read path (libgsf's compound file, then our
// BIFF records) and shows every cell read: nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/grid/Workbook.h"

// libgsf and glib are built without frame pointers: only the slow unwinder sees the libgsf
// frames that the leak suppressions name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vek::NullReporter reporter;
    const auto book = vek::grid::ReadWorkbookBytes(std::span<const unsigned char>(data, size), reporter);
    for (const auto& entry : book.sheet.cells) {
        const auto cell = book.sheet.cells.CellOf(entry);
        (void)vek::grid::CellText(cell, vek::grid::DateDisplay::Iso);
        (void)vek::grid::CellText(cell, vek::grid::DateDisplay::DayMonthYear);
    }
    return 0;
}
