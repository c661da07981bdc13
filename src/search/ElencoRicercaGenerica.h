// The items of the generic search window: its own recordset, copied from the one an atlas
// hands it, and the order in which the list shows them. Rows are ordered by the search key
// of the shown field (FUNCVB_Normalize: accents folded, apostrophes and punctuation gone,
// lower case), the key a user types is read the same way, so "l'aq" finds "L'Aquila" and
// "citta" finds "Città" wherever they are. Typed text never reaches the database: the
// search is a binary search over the keys kept here.
//
// Rows are numbered from 0 in the list's order; Posiziona makes the row's record current in
// the recordset, so its other fields (CodiceImmagine, Codice, Prefisso) can be read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/Recordset.h"

namespace vek {

class ElencoRicercaGenerica {
public:
    // Takes the opener's recordset, which may be closed afterwards: a clone of it, sorted on
    // `campo` and opened again (a table-type recordset takes no sort, and failures of that
    // are ignored), moved to its last and first record, then the rows' keys read. Failures
    // go to the failure protocol under "RecordSetRicerca". Null leaves no recordset. An
    // empty `campo` keeps the recordset without rows.
    void Prendi(jet::Recordset* origine, const std::string& campo);

    // The recordset, null when none was taken.
    jet::Recordset* Recordset() const { return m_rs.get(); }
    const std::string& Campo() const { return m_campo; }
    // Rows the list shows.
    std::int64_t NumeroRighe() const { return static_cast<std::int64_t>(m_ordine.size()); }

    // Makes row `riga`'s record current; VbError 3001 outside the rows.
    void Posiziona(std::int64_t riga);
    // The shown field of the current record as text (Null reads as empty).
    std::string TestoCorrente() const;

    // The first row whose key is at or after the key of `testo` (blanks around it
    // ignored); nothing when every row sorts before it.
    std::optional<std::int64_t> Cerca(std::string_view testo) const;

    // The search key of a text, as rows and typed text are compared.
    static std::string Chiave(std::string_view testo);

private:
    void LeggiChiavi();

    std::unique_ptr<jet::Recordset> m_rs;
    std::string m_campo;
    std::vector<std::int64_t> m_ordine;  // row -> record position in m_rs
    std::vector<std::string> m_chiavi;   // row -> key, ascending
};

}  // namespace vek
