// The generic search window's items and their order.
#include "search/ElencoRicercaGenerica.h"

#include <algorithm>
#include <numeric>

#include "common/FailureProtocol.h"
#include "common/TextHelpers.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"

namespace vek {

// Builds a sorted index of search keys over a private copy of a recordset and looks typed text up
// in it. Prendi must come first: it clones and reopens the source, then LeggiChiavi fills two
// parallel vectors, one with sorted keys and one with the record position behind each row. Cerca
// turns text into a row number, Posiziona turns a row into the current record, and TestoCorrente
// reads that record. Rows and typed text pass through the same key function, without which the
// binary search would miss.
std::string ElencoRicercaGenerica::Chiave(std::string_view testo) {
    return FUNCVB_Normalize(TrimSpazi(std::string(testo)));
}

void ElencoRicercaGenerica::Prendi(jet::Recordset* origine, const std::string& campo) {
    // Everything from the previous source is dropped first, so an early return leaves an empty
    // list and not stale rows.
    m_rs.reset();
    m_campo = campo;
    m_ordine.clear();
    m_chiavi.clear();
    if (!origine) return;
    if (origine->Type() == jet::RecordsetType::Table) {
        RunStep("RecordSetRicerca", [&] { m_rs = origine->Clone(); });
        if (!m_rs) return;
        // A table takes no sort: the first reopening only makes it a dynaset, the second
        // sorts that.
        for (int volta = 0; volta < 2; ++volta) {
            IgnoraErrori([&] { m_rs->SetSort(campo); });
            IgnoraErrori([&] { m_rs = m_rs->OpenRecordset(); });
        }
        RunSteps("RecordSetRicerca", {
            [&] { m_rs->MoveLast(); },
            [&] { m_rs->MoveFirst(); },
        });
    } else {
        RunSteps("RecordSetRicerca", {
            [&] { m_rs = origine->Clone(); },
            [&] { if (m_rs) m_rs->SetSort(campo); },
            [&] { if (m_rs) m_rs = m_rs->OpenRecordset(); },
        });
        if (!m_rs) return;
        IgnoraErrori([&] { m_rs->MoveLast(); });
        IgnoraErrori([&] { m_rs->MoveFirst(); });
    }
    RunStep("RecordSetRicerca", [&] { LeggiChiavi(); });
}

void ElencoRicercaGenerica::LeggiChiavi() {
    m_ordine.clear();
    m_chiavi.clear();
    if (m_campo.empty()) return;
    const int ordinale = m_rs->FieldOrdinal(m_campo);
    std::vector<std::string> chiavi;
    if (m_rs->RecordCount() > 0) {
        m_rs->MoveFirst();
        while (!m_rs->Eof()) {
            // Keys are collected in recordset order, so a key's index is also its record's
            // zero-based position, which Posiziona later relies on.
            chiavi.push_back(Chiave(m_rs->GetField(ordinale).AsString()));
            m_rs->MoveNext();
        }
        m_rs->MoveFirst();
    }
    std::vector<std::int64_t> ordine(chiavi.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    // Equal keys keep the recordset's own order.
    std::stable_sort(ordine.begin(), ordine.end(), [&](std::int64_t a, std::int64_t b) {
        return jet::CompareText(chiavi[static_cast<std::size_t>(a)], chiavi[static_cast<std::size_t>(b)]) < 0;
    });
    m_chiavi.reserve(chiavi.size());
    // If positions 0 and 1 hold "roma" and "bari", m_ordine becomes {1, 0} and m_chiavi {"bari",
    // "roma"}, so row 0 leads to record 1. Moving is fine because each index occurs once.
    for (std::int64_t i : ordine) m_chiavi.push_back(std::move(chiavi[static_cast<std::size_t>(i)]));
    m_ordine = std::move(ordine);
}

void ElencoRicercaGenerica::Posiziona(std::int64_t riga) {
    if (!m_rs || riga < 0 || riga >= NumeroRighe()) {
        throw VbError(jet::err::kInvalidArgument, "DAO.Recordset", "Argomento non valido.");
    }
    m_rs->SetAbsolutePosition(m_ordine[static_cast<std::size_t>(riga)]);
}

std::string ElencoRicercaGenerica::TestoCorrente() const {
    if (!m_rs) throw VbError(91, "ElencoRicercaGenerica", "Variabile oggetto o variabile del blocco With non impostata");
    return m_rs->GetField(m_campo).AsString();
}

std::optional<std::int64_t> ElencoRicercaGenerica::Cerca(std::string_view testo) const {
    const std::string chiave = Chiave(testo);
    // The comparison must stay the one LeggiChiavi sorts with, or the binary search breaks. With
    // keys "bari" and "roma", the key "mi" gives row 1, though that row does not begin with it;
    // "z" gives nothing.
    const auto it = std::lower_bound(m_chiavi.begin(), m_chiavi.end(), chiave, [](const std::string& a, const std::string& b) {
        return jet::CompareText(a, b) < 0;
    });
    if (it == m_chiavi.end()) return std::nullopt;
    return static_cast<std::int64_t>(it - m_chiavi.begin());
}

}  // namespace vek
