// The table view's rules over the grid's state, with no window: the load codes a read
// ends with and their messages, the title row, and the read-only display settings every
// loaded table gets (dates shown day, month, year; the sliver column and row after the
// data; column 1 narrowed to its longest text, never widened).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTextWidths.h"
#include "platform/grid/Workbook.h"

namespace vek {

// CodiceLetturaTabella: what a load of a table file ended with.
inline constexpr std::int32_t kTabellaCaricata = -1;
inline constexpr std::int32_t kTabellaMancante = 1;
inline constexpr std::int32_t kTabellaNonExcel = 2;
inline constexpr std::int32_t kTabellaIlleggibile = 3;

// The load code of a read of a file that exists. The grid reads no format of its own, so
// a file that is not a workbook is code 2.
std::int32_t CodiceLetturaDaRisultato(grid::ReadResult risultato);

// The message of a failed load ("" for any other code).
std::string StringaDiErroreLetturaFileExcel97(std::int32_t codice, const std::string& nome_file);

// Row 1 is a title: exactly one of its cells holds a text other than spaces.
bool RigaUnoETitolo(const grid::GridModel& modello);

// SettaggiSpreadEnciclopedia on the grid's state. `larghezza_necessaria` answers the
// width, in the grid's units, that the longest text of a column needs.
void SettaggiSpreadEnciclopedia(grid::GridModel& modello, const std::function<double(int col)>& larghezza_necessaria);

// Step 15 of the settings: column 1 narrowed to `necessaria` (its longest text's width),
// never widened.
void RestringiPrimaColonna(grid::GridModel& modello, double necessaria);

// A sheet read made into the grid's state with every setting above, off the UI thread:
// column 1's texts measured with `larghezze`. False when one holds a character they lack:
// column 1 then keeps its width, for RestringiPrimaColonna on the UI thread.
bool PreparaTabella(grid::GridModel& modello, grid::Sheet&& foglio, const grid::GridTextWidths& larghezze);

// The width of the sliver column and the height of the sliver row appended to every table.
inline constexpr double kDimensioneSliver = 0.1;

}  // namespace vek
