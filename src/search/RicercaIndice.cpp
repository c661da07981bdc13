// The alphabetical index of the catalogue, by counter index or by the filter's query.
#include "search/RicercaIndice.h"

#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "startup/CfgDatabase.h"

namespace vek {

namespace {

constexpr std::string_view kTabellaCatalogo = "OGGE_TabellaPivot";
constexpr std::string_view kIndiceTitolo = "TitoloNormalizzato";

std::int32_t NumeroOZero(const jet::Value& valore) { return valore.IsNull() ? 0 : valore.AsLong(); }

}  // namespace

RicercaIndice::RicercaIndice() = default;
RicercaIndice::~RicercaIndice() = default;

std::int32_t RicercaIndice::ApriTabella(jet::Database& database, const std::string& indice) {
    m_nome_indice = indice.empty() ? std::string(kIndiceContatorePredefinito) : indice;
    m_filtrato = false;
    m_numero_record = 0;
    m_recordset.reset();
    m_recordset = database.OpenRecordset(std::string(kTabellaCatalogo), jet::RecordsetType::Table);
    m_recordset->SetIndex(m_nome_indice);
    if (m_recordset->Eof() && m_recordset->Bof()) return 0;
    m_recordset->MoveLast();
    m_numero_record = Contatore();
    m_recordset->MoveFirst();
    return m_numero_record;
}

std::int32_t RicercaIndice::ApriQuery(jet::Database& database, const std::string& sql,
                                      const std::vector<jet::Value>& parametri) {
    m_filtrato = true;
    m_numero_record = 0;
    m_recordset.reset();
    m_recordset = database.OpenRecordset(sql, parametri, jet::RecordsetType::Dynaset);
    if (m_recordset->Eof() && m_recordset->Bof()) return 0;
    m_recordset->MoveLast();
    m_numero_record = static_cast<std::int32_t>(m_recordset->RecordCount());
    m_recordset->MoveFirst();
    return m_numero_record;
}

void RicercaIndice::Chiudi() {
    if (m_recordset) {
        auto recordset = std::move(m_recordset);
        recordset->Close();
    }
}

std::int32_t RicercaIndice::Contatore() const { return NumeroOZero(m_recordset->GetField(m_nome_indice)); }

std::optional<std::int32_t> RicercaIndice::Posiziona(const std::string& chiave) {
    if (!m_recordset) return std::nullopt;
    if (m_filtrato) {
        m_recordset->FindFirst("TitoloNormalizzato >= ?", {jet::Value::Text(chiave)});
        if (m_recordset->NoMatch()) return std::nullopt;
        return static_cast<std::int32_t>(m_recordset->AbsolutePosition() + 1);
    }
    m_recordset->SetIndex(kIndiceTitolo);
    m_recordset->Seek(">=", {jet::Value::Text(chiave)});
    if (m_recordset->NoMatch()) return std::nullopt;
    std::int32_t n = Contatore();
    bool fine = false;
    // Objects without an ordinal in the index in use are not in this list: the next one in
    // title order is taken.
    while (n == 0) {
        m_recordset->MoveNext();
        if (m_recordset->Eof()) {
            fine = true;
            break;
        }
        n = Contatore();
    }
    m_recordset->SetIndex(m_nome_indice);
    if (fine) {
        m_recordset->MoveLast();
        n = Contatore();
    }
    m_recordset->Seek("=", {jet::Value::Long(n == 0 ? 1 : n)});
    if (m_recordset->NoMatch()) return std::nullopt;
    return Contatore();
}

std::optional<std::vector<RigaIndice>> RicercaIndice::Righe(std::int32_t primo, std::int32_t numero,
                                                            std::int32_t premuto, std::int32_t disco) {
    if (!m_recordset || primo < 1) return std::nullopt;
    if (m_filtrato) {
        if (primo > m_recordset->RecordCount()) return std::nullopt;
        m_recordset->SetAbsolutePosition(primo - 1);
    } else {
        // The rows are always read in the counter order, whichever index the last
        // positioning left the recordset on.
        if (m_recordset->Index() != m_nome_indice) m_recordset->SetIndex(m_nome_indice);
        m_recordset->Seek("=", {jet::Value::Long(primo)});
        if (m_recordset->NoMatch()) return std::nullopt;
    }
    if (gRsOggeTabellaPivot) gRsOggeTabellaPivot->SetIndex("CodiceConPRefisso");
    std::vector<RigaIndice> righe;
    righe.reserve(static_cast<std::size_t>(numero > 0 ? numero : 0));
    for (std::int32_t r = 1; r <= numero; ++r) {
        const std::int32_t record = primo + r - 1;
        RigaIndice riga;
        riga.prefisso = m_recordset->GetField("Prefisso").AsString();
        riga.codice = m_recordset->GetField("Codice").AsString();
        const bool presente = PresenteSulDisco(m_recordset->GetField("PresenzaCD").AsString(), disco);
        if (record == premuto) {
            riga.stato = presente ? 2 : 5;
        } else {
            riga.stato = presente ? 0 : 3;
        }
        riga.icona = RitornaIconaDaPrefissoECodiceOggetto(riga.prefisso, riga.codice);
        std::string genitore;
        if (!riga.prefisso.empty() && riga.prefisso[0] == 'A') genitore = ParteGenitore(riga.prefisso, riga.codice);
        riga.testo = m_recordset->GetField("Titolo").AsString() + " - " + genitore +
                     AMBIENTE_DescrizioneAmbiente(AMBIENTE_AmbienteDaPrefisso(riga.prefisso));
        riga.record = record;
        righe.push_back(std::move(riga));
        m_recordset->MoveNext();
        if (m_recordset->Eof()) break;
    }
    return righe;
}

bool PresenteSulDisco(std::string_view presenza, std::int32_t disco) {
    if (disco < 1 || disco > 9) return false;
    const char cifra = static_cast<char>('0' + disco);
    const std::size_t posizione = presenza.find(cifra);
    return posizione != std::string_view::npos && static_cast<std::int32_t>(posizione) + 1 == disco;
}

std::optional<std::string> LivelloPadre(std::string_view livello) {
    std::size_t fine = livello.size();
    while (fine >= 2 && livello.substr(fine - 2, 2) == "00") fine -= 2;
    if (fine < 2) return std::nullopt;
    std::string padre(livello);
    padre.replace(fine - 2, 2, "00");
    return padre;
}

std::string ParteGenitore(const std::string& prefisso, const std::string& codice) {
    if (!gRsAtlaStrutturaPagina || !gRsOggeTabellaPivot) return {};
    jet::Recordset& pagine = *gRsAtlaStrutturaPagina;
    pagine.SetIndex("CodiceConPrefisso");
    pagine.Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(codice)});
    if (pagine.NoMatch()) return {};
    const std::optional<std::string> livello_padre = LivelloPadre(pagine.GetField("Livello").AsString());
    if (!livello_padre) return {};
    try {
        pagine.SetIndex("Livello");
    } catch (const VbError&) {
        // A table without that index: the page shows no parent.
        return {};
    }
    pagine.Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(*livello_padre)});
    if (pagine.NoMatch()) return {};
    const std::string codice_padre = pagine.GetField("Codice").AsString();
    gRsOggeTabellaPivot->Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(codice_padre)});
    if (gRsOggeTabellaPivot->NoMatch()) return {};
    return gRsOggeTabellaPivot->GetField("Titolo").AsString() + " - ";
}

}  // namespace vek
