// Reading a test workbook built with the test writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "grid/BiffWriter.h"
#include "platform/grid/Workbook.h"
#include "support/TempDir.h"

namespace vek::grid::testing {

inline Workbook ReadBytes(const Bytes& bytes, CollectingReporter* reporter = nullptr) {
    CollectingReporter own;
    return ReadWorkbookBytes(bytes, reporter != nullptr ? *reporter : own);
}

inline Workbook ReadBook(const Book& book, CollectingReporter* reporter = nullptr) {
    return ReadBytes(Compound(Stream(book)), reporter);
}

// Reads the workbook that `script` (Python with the xlwt writer) writes to the file named
// by its first argument.
inline Workbook ReadWrittenByXlwt(const std::string& script, CollectingReporter& reporter,
                                  Numbering numbering = Numbering::FromZero) {
    vek::test::TempDir dir;
    vek::test::WriteText(dir / "make.py", script);
    const auto file = dir / "book.xls";
    // The system's Python, where the Debian package installs the writer.
    const std::string command = "/usr/bin/python3 '" + (dir / "make.py").string() + "' '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "xlwt could not write the workbook";
    return ReadWorkbookFile(file.string(), reporter, numbering);
}

// The text of a cell, or nothing when the sheet holds no cell there.
inline std::optional<std::string> TextAt(const Workbook& book, int row, int col,
                                         DateDisplay dates = DateDisplay::Iso) {
    const auto* entry = book.sheet.cells.Find({row, col});
    if (entry == nullptr) return std::nullopt;
    return CellText(book.sheet.cells.CellOf(*entry), dates);
}

// A sheet of texts from row 0; "" leaves a cell empty.
inline grid::Sheet SheetOf(const std::vector<std::vector<std::string>>& rows) {
    grid::Sheet sheet;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (rows[r][c].empty()) continue;
            Cell cell;
            cell.text = rows[r][c];
            sheet.cells.Set({r, c}, cell);
        }
    }
    return sheet;
}

}  // namespace vek::grid::testing
