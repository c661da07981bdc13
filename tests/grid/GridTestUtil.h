// Reading a test workbook built with the test writer.
#pragma once

#include <optional>
#include <string>

#include "grid/BiffWriter.h"
#include "platform/grid/Workbook.h"

namespace vek::grid::testing {

inline Workbook ReadBytes(const Bytes& bytes, CollectingReporter* reporter = nullptr) {
    CollectingReporter own;
    return ReadWorkbookBytes(bytes, reporter != nullptr ? *reporter : own);
}

inline Workbook ReadBook(const Book& book, CollectingReporter* reporter = nullptr) {
    return ReadBytes(Compound(Stream(book)), reporter);
}

// The text of a cell, or nothing when the sheet holds no cell there.
inline std::optional<std::string> TextAt(const Workbook& book, int row, int col,
                                         DateDisplay dates = DateDisplay::Iso) {
    const auto it = book.sheet.cells.find({row, col});
    if (it == book.sheet.cells.end()) return std::nullopt;
    return CellText(it->second, dates);
}

}  // namespace vek::grid::testing
