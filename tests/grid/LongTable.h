// A long table whose every row has its height set one by one, as most writers save a sheet,
// and the changes a table view makes to it shown that leave its sizes alone: for the test
// that counts their work and the benchmark that times it.
#pragma once

#include "platform/grid/Grid.h"

namespace vek::grid::testing {

// `rows` rows of two numbers, every row's height set: the default's, and one row in seven
// twice as tall.
inline grid::Sheet LongSheet(int rows) {
    grid::Sheet sheet;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 2; ++col) {
            grid::Cell cell;
            cell.kind = grid::CellKind::Number;
            cell.number = row * 10 + col;
            sheet.cells.Set({row, col}, cell);
        }
        sheet.row_heights[row] = row % 7 == 3 ? 25.5 : 12.75;
    }
    return sheet;
}

// What the table view and the copy service do to a table shown: the auto-size turned on
// and off, the active cell set on `row`, a block selected down to `last_row`.
inline void ChangesThatLeaveTheSizesAlone(grid::Grid& table, int row, int last_row) {
    table.Change([](grid::GridModel& m) { m.AutoSize = true; });
    table.Change([](grid::GridModel& m) { m.AutoSize = false; });
    table.SetRow(row);
    table.SetCol(2);
    table.SetAction(kActionActiveCell);
    table.SetBlockMode(true);
    table.SetRow2(last_row);
    table.SetCol2(2);
    table.SetAction(kActionSelectBlock);
    table.SetBlockMode(false);
}

}  // namespace vek::grid::testing
