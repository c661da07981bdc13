// The chronology window's rules.
#include "timeline/RegoleCronologia.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "windows/GeometriaFinestra.h"

namespace vek {

// Formats chronology rows, reads the typed year, and moves between list positions and records of
// the events table. The functions that take a recordset rely on the number index being current, as
// the opening function leaves it, because a list position is a record's place in that order. The
// year search switches to the year index for a while and puts the number index back before it
// returns.
std::string TestoRigaCronologia(std::int32_t anno, std::string_view testo) {
    std::string riga = std::to_string(anno) + ": ";
    riga.reserve(riga.size() + testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // Only a complete CR LF pair collapses, and the extra increment skips its LF; a lone CR or
        // LF is copied as it is.
        if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') {
            riga += ' ';
            ++i;
        } else {
            riga += testo[i];
        }
    }
    return riga;
}

std::optional<std::int32_t> AnnoDaCercare(std::string_view testo, bool avanti_cristo) {
    double valore = 0;
    try {
        // A typed minus is dropped here, so only the flag decides the sign: "-44" with the flag
        // off gives 44.
        valore = std::fabs(vb::Val(testo));
    } catch (const VbError&) {
        return std::nullopt;  // a number beyond what the runtime reads
    }
    const double arrotondato = std::nearbyint(valore);  // the default mode: halves to even
    // Tested before the cast, because converting an out-of-range double to an integer is
    // undefined. With the value never negative, the upper bound is enough, and the negation below
    // cannot overflow.
    if (!std::isfinite(arrotondato) || arrotondato > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const auto anno = static_cast<std::int32_t>(arrotondato);
    return avanti_cristo ? -anno : anno;
}

std::unique_ptr<jet::Recordset> ApriTabellaCronologia(jet::Database& db) {
    auto rs = db.OpenRecordset(kTabellaCronologia, jet::RecordsetType::Table);
    // Looking the fields up now makes a missing one fail at opening rather than in the middle of
    // reading rows.
    for (const char* campo : {"Contatore", "Anno", "Testo_Evento"}) rs->FieldOrdinal(campo);
    rs->SetIndex(kIndiceAnno);
    // Set last so that it stays current; the year index above is selected only to prove that it
    // exists.
    rs->SetIndex(kIndiceContatore);
    return rs;
}

std::vector<EventoCronologia> EventiDallaPosizione(jet::Recordset& rs, std::int32_t primo, std::int32_t numero) {
    std::vector<EventoCronologia> eventi;
    if (primo < 1 || primo > rs.RecordCount()) return eventi;
    // Absolute positions count from 0 and list positions from 1.
    rs.SetAbsolutePosition(primo - 1);
    for (std::int32_t i = 0; i < numero && !rs.Eof(); ++i) {
        eventi.push_back({primo + i, rs["Anno"].AsLong(), rs["Testo_Evento"].AsString()});
        rs.MoveNext();
    }
    return eventi;
}

std::optional<std::int32_t> PosizioneDellAnno(jet::Recordset& rs, std::int32_t anno) {
    struct IndiceNumeri {
        jet::Recordset& rs;
        // Restores the number index on every way out, early return and exception included. Errors
        // are swallowed because one leaving a destructor would end the program.
        ~IndiceNumeri() {
            try {
                rs.SetIndex(kIndiceContatore);
            } catch (...) {
            }
        }
    } ripristino{rs};
    rs.SetIndex(kIndiceAnno);
    // With years -500, 100, 100 and 300, a search for 200 lands on 100; a search for -600 finds
    // nothing.
    rs.Seek("<=", {jet::Value::Long(anno)});
    if (rs.NoMatch()) return std::nullopt;
    const std::int32_t trovato = rs["Anno"].AsLong();
    // The events of that year lie together in the year index; the first by number wins.
    rs.Seek("=", {jet::Value::Long(trovato)});
    std::int32_t primo_numero = rs["Contatore"].AsLong();
    // Scans the whole year instead of trusting the order of the number among equal years.
    for (rs.MoveNext(); !rs.Eof() && rs["Anno"].AsLong() == trovato; rs.MoveNext()) {
        primo_numero = std::min(primo_numero, rs["Contatore"].AsLong());
    }
    rs.SetIndex(kIndiceContatore);
    // The position only means a list row under the number index, hence the second seek. With
    // numbers 1, 2 and 4, event 4 has absolute position 2 and list position 3.
    rs.Seek("=", {jet::Value::Long(primo_numero)});
    return static_cast<std::int32_t>(rs.AbsolutePosition() + 1);
}

}  // namespace vek
