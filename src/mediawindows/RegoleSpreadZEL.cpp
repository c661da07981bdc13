#include "mediawindows/RegoleSpreadZEL.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vek {

namespace {

// VB's Trim: spaces only.
std::string_view SenzaSpazi(std::string_view testo) {
    while (!testo.empty() && testo.front() == ' ') testo.remove_prefix(1);
    while (!testo.empty() && testo.back() == ' ') testo.remove_suffix(1);
    return testo;
}

}  // namespace

std::int32_t CodiceLetturaDaRisultato(grid::ReadResult risultato) {
    switch (risultato) {
    case grid::ReadResult::Read: return kTabellaCaricata;
    case grid::ReadResult::NotAWorkbook: return kTabellaNonExcel;
    case grid::ReadResult::Unreadable: return kTabellaIlleggibile;
    }
    return kTabellaIlleggibile;
}

std::string StringaDiErroreLetturaFileExcel97(std::int32_t codice, const std::string& nome_file) {
    switch (codice) {
    case kTabellaMancante: return "Il file <" + nome_file + "> non esiste";
    case kTabellaNonExcel: return "Il file <" + nome_file + "> non è in formato Excel 7";
    case kTabellaIlleggibile: return "Il file <" + nome_file + "> non fornisce informazioni GetExcelSheetList";
    default: return {};
    }
}

bool RigaUnoETitolo(const grid::GridModel& modello) {
    const grid::CellStore& celle = modello.Cells();
    const auto voci = celle.Entries();
    bool trovato = false;
    // Only cells that hold a value can be non-blank; they come in column order.
    for (std::size_t i = celle.LowerBound({1, 1}); i < voci.size() && voci[i].where.row == 1; ++i) {
        if (voci[i].where.col > modello.MaxCols()) break;
        if (SenzaSpazi(celle.Shown(voci[i])).empty()) continue;
        if (trovato) return false;  // a second non-blank cell: no title
        trovato = true;
    }
    return trovato;
}

void SettaggiSpreadEnciclopedia(grid::GridModel& m, const std::function<double(int col)>& larghezza_necessaria) {
    // 1, 2: the used part of the sheet.
    m.SetMaxCols(m.DataColCount());
    m.SetMaxRows(m.DataRowCount());
    // 3, 4: no headers.
    m.ColHeadersShown = false;
    m.RowHeadersShown = false;
    // 5: every date cell shows day, month and a four-digit year.
    std::vector<grid::CellAddress> date;
    if (m.MayHoldDates()) {
        for (const auto& voce : m.Cells()) {
            if (voce.kind == grid::CellKind::Date) date.push_back(voce.where);
        }
    }
    m.SetBlockMode(false);
    for (const auto& dove : date) {
        m.SetRow(dove.row);
        m.SetCol(dove.col);
        m.SetDateDisplay(1, true);
    }
    // 6, 7: a row 1 with exactly one non-blank cell is a title and goes.
    m.SetRow(1);
    if (RigaUnoETitolo(m)) {
        m.SetRow(1);
        m.SetAction(grid::kActionDeleteRow);
        m.SetMaxRows(m.MaxRows() - 1);
    }
    // 8 to 12: read-only, (1, 1) active, the selection copied with the keyboard.
    m.SetRow(-1);
    m.SetCol(-1);
    m.SetLocked(true);
    m.OperationMode = 0;
    m.SetRow(1);
    m.SetCol(1);
    m.SetAction(grid::kActionActiveCell);
    m.Protect = true;
    m.AutoClipboard = true;
    // 13, 14: the sliver column and row after the data.
    m.SetMaxCols(m.MaxCols() + 1);
    m.SetColWidth(m.MaxCols(), kDimensioneSliver);
    m.SetMaxRows(m.MaxRows() + 1);
    m.SetRowHeight(m.MaxRows(), kDimensioneSliver);
    // 15: column 1 is narrowed to its longest text, never widened.
    RestringiPrimaColonna(m, larghezza_necessaria(1));
    // 16: the grid never shows scroll bars of its own.
    m.ScrollBars = 0;
}

void RestringiPrimaColonna(grid::GridModel& m, double necessaria) {
    if (necessaria < std::nearbyint(m.ColWidth(1))) m.SetColWidth(1, necessaria);
}

bool PreparaTabella(grid::GridModel& m, grid::Sheet&& foglio, const grid::GridTextWidths& larghezze) {
    m.Load(std::move(foglio));
    bool misurata = true;
    SettaggiSpreadEnciclopedia(m, [&](int col) {
        const std::optional<double> larghezza = grid::MaxTextColWidth(m, col, larghezze);
        if (larghezza) return *larghezza;
        // Not narrowed here: the UI thread measures it.
        misurata = false;
        return std::numeric_limits<double>::infinity();
    });
    return misurata;
}

}  // namespace vek
