// The dictionary's keys, double-clicked words, lookups and rows.
#include "search/RegoleDizionario.h"

#include "common/TextHelpers.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

namespace vek {

namespace {

std::string_view SenzaSpaziEsterni(std::string_view s) {
    const auto inizio = s.find_first_not_of(' ');
    if (inizio == std::string_view::npos) return {};
    return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

// Puts the primary index back when the lookup leaves, also by a failure: a list that
// asks for rows right after must find them by entry number.
class IndicePrimarioAllUscita {
public:
    explicit IndicePrimarioAllUscita(jet::Recordset& rs) : m_rs(rs) {}
    ~IndicePrimarioAllUscita() {
        try {
            if (m_attivo) m_rs.SetIndex(kIndicePrimario);
        } catch (const VbError&) {
        }
    }
    // Sets it now, so that its own failure is reported to the caller.
    void Ripristina() {
        m_attivo = false;
        m_rs.SetIndex(kIndicePrimario);
    }

private:
    jet::Recordset& m_rs;
    bool m_attivo = true;
};

}  // namespace

const char* TabellaDizionario(bool sinonimi) {
    return sinonimi ? kTabellaSinonimiContrari : kTabellaDizionarioItaliano;
}

std::unique_ptr<jet::Recordset> ApriTabellaDizionario(jet::Database& db, bool sinonimi) {
    std::unique_ptr<jet::Recordset> rs = db.OpenRecordset(TabellaDizionario(sinonimi), jet::RecordsetType::Table);
    for (const char* campo : {"Contatore", "Voce", "Corpo"}) rs->FieldOrdinal(campo);
    rs->SetIndex(kIndiceParole);
    rs->SetIndex(kIndicePrimario);
    return rs;
}

std::string ChiaveRicercaDizionario(std::string_view testo) { return FUNCVB_Normalize(SenzaSpaziEsterni(testo)); }

std::string ParolaDaCercare(std::string_view parola) {
    if (parola.starts_with('(')) parola.remove_prefix(1);
    if (parola.starts_with('\'')) parola.remove_prefix(1);
    return std::string(parola);
}

std::optional<std::int32_t> ContatoreDellaChiave(jet::Recordset& rs, const std::string& chiave) {
    IndicePrimarioAllUscita ripristino(rs);
    rs.SetIndex(kIndiceParole);
    rs.Seek(">=", {jet::Value(chiave)});
    if (rs.NoMatch()) {
        ripristino.Ripristina();
        return std::nullopt;
    }
    const std::int32_t contatore = rs["Contatore"].AsLong();
    ripristino.Ripristina();
    return contatore;
}

std::vector<VoceDizionario> VociDaContatore(jet::Recordset& rs, std::int32_t primo, std::int32_t numero) {
    std::vector<VoceDizionario> voci;
    rs.Seek("=", {jet::Value::Long(primo)});
    if (rs.NoMatch()) return voci;
    for (std::int32_t i = 1; i <= numero && !rs.Eof(); ++i) {
        voci.push_back({primo + i - 1, rs["Voce"].AsString(), rs["Corpo"].AsString()});
        rs.MoveNext();
    }
    return voci;
}

}  // namespace vek
