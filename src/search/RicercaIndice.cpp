// The alphabetical index of the catalogue, by counter index or by the filter's query.
#include "search/RicercaIndice.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "startup/CfgDatabase.h"

namespace vek {

namespace {

// Compares without regard to case, so a differently capitalised index name does not count as a
// change. The cast keeps characters above 127 in the range tolower accepts.
bool SameIndexName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

constexpr std::string_view kTabellaCatalogo = "OGGE_TabellaPivot";
constexpr std::string_view kIndiceTitolo = "TitoloNormalizzato";

// Zero stands for no ordinal in the index in use; Posiziona relies on this to pass over such rows.
std::int32_t NumeroOZero(const jet::Value& valore) { return valore.IsNull() ? 0 : valore.AsLong(); }

// Sets the index unless it is the recordset's index already.
void UsaIndice(jet::Recordset& recordset, std::string_view indice) {
    if (!SameIndexName(recordset.Index(), indice)) recordset.SetIndex(indice);
}

}  // namespace

RicercaIndice::RicercaIndice() = default;
RicercaIndice::~RicercaIndice() = default;

std::int32_t RicercaIndice::ApriTabella(jet::Database& database, const std::string& indice) {
    // The name serves twice: it selects the index here and is the field Contatore reads, so the
    // table needs both under one name.
    m_nome_indice = indice.empty() ? std::string(kIndiceContatorePredefinito) : indice;
    m_filtrato = false;
    // The old state goes before the open, so if OpenRecordset throws, Aperto() is false and the
    // count is 0.
    m_numero_record = 0;
    m_recordset.reset();
    m_titoli.reset();
    m_recordset = database.OpenRecordset(std::string(kTabellaCatalogo), jet::RecordsetType::Table);
    m_recordset->SetIndex(m_nome_indice);
    if (m_recordset->Eof() && m_recordset->Bof()) return 0;
    m_recordset->MoveLast();
    m_numero_record = Contatore(*m_recordset);
    m_recordset->MoveFirst();
    return m_numero_record;
}

std::int32_t RicercaIndice::ApriQuery(jet::Database& database, const std::string& sql,
                                      const std::vector<jet::Value>& parametri) {
    m_filtrato = true;
    m_numero_record = 0;
    m_recordset.reset();
    m_titoli.reset();
    m_titoli_filtro.clear();
    m_primo_non_minore.clear();
    m_recordset = database.OpenRecordset(sql, parametri, jet::RecordsetType::Dynaset);
    if (m_recordset->Eof() && m_recordset->Bof()) return 0;
    // A dynaset's RecordCount covers only the records visited so far, hence the move to the end
    // before it is read.
    m_recordset->MoveLast();
    m_numero_record = static_cast<std::int32_t>(m_recordset->RecordCount());
    m_recordset->MoveFirst();
    IndicizzaTitoliFiltro();
    return m_numero_record;
}

void RicercaIndice::Chiudi() {
    m_pagine_per_livello.reset();
    m_pagine_clonate = nullptr;
    if (m_titoli) {
        // The pointer leaves the member before Close, so a Close that throws still leaves the
        // member empty and a second call does not close the same recordset again.
        auto titoli = std::move(m_titoli);
        titoli->Close();
    }
    if (m_recordset) {
        auto recordset = std::move(m_recordset);
        recordset->Close();
    }
}

void RicercaIndice::IndicizzaTitoliFiltro() {
    // (title, record) pairs of the rows that have a title: a Null title is never "not
    // smaller" than a key.
    std::vector<std::pair<std::string, std::int32_t>> coppie;
    coppie.reserve(static_cast<std::size_t>(m_numero_record));
    const int campo = m_recordset->FieldOrdinal(kIndiceTitolo);
    std::int32_t record = 0;
    // The counter advances over untitled rows too, so each number stays the row's 0-based place in
    // the query.
    for (m_recordset->MoveFirst(); !m_recordset->Eof(); m_recordset->MoveNext(), ++record) {
        const jet::Value& titolo = m_recordset->GetField(campo);
        if (!titolo.IsNull()) coppie.emplace_back(titolo.AsText(), record);
    }
    m_recordset->MoveFirst();
    // The binary search in Posiziona uses this same CompareText order; the two must change
    // together.
    std::stable_sort(coppie.begin(), coppie.end(), [](const auto& a, const auto& b) {
        return jet::CompareText(a.first, b.first) < 0;
    });
    m_titoli_filtro.resize(coppie.size());
    m_primo_non_minore.resize(coppie.size());
    std::int32_t primo = std::numeric_limits<std::int32_t>::max();
    // Going backwards, primo holds the lowest record among the titles from i to the end. Query
    // rows "b", "a", "c" sort to a=1, b=0, c=2 and give 0, 0, 2: for the key "a" the first row not
    // smaller is row 0, "b", although "a" itself is row 1.
    for (std::size_t i = coppie.size(); i-- > 0;) {
        primo = std::min(primo, coppie[i].second);
        m_primo_non_minore[i] = primo;
        m_titoli_filtro[i] = std::move(coppie[i].first);
    }
}

std::int32_t RicercaIndice::Contatore(const jet::Recordset& recordset) const {
    return NumeroOZero(recordset.GetField(m_nome_indice));
}

// Both modes return a 1-based number that Righe accepts as primo: a place in the query when
// filtered, an ordinal of the counter index otherwise.
std::optional<std::int32_t> RicercaIndice::Posiziona(const std::string& chiave) {
    if (!m_recordset) return std::nullopt;
    if (m_filtrato) {
        // The first record, in the query's order, whose title is not smaller than the key.
        const auto primo_non_minore = std::lower_bound(
            m_titoli_filtro.begin(), m_titoli_filtro.end(), chiave,
            [](const std::string& titolo, const std::string& k) { return jet::CompareText(titolo, k) < 0; });
        if (primo_non_minore == m_titoli_filtro.end()) return std::nullopt;
        return m_primo_non_minore[static_cast<std::size_t>(primo_non_minore - m_titoli_filtro.begin())] + 1;
    }
    // The title view is made at the first search and kept until the next open or Chiudi. Being a
    // clone, it moves without disturbing the index and position of m_recordset.
    if (!m_titoli) {
        m_titoli = m_recordset->Clone();
        m_titoli->SetIndex(kIndiceTitolo);
    }
    jet::Recordset& titoli = *m_titoli;
    titoli.Seek(">=", {jet::Value::Text(chiave)});
    if (titoli.NoMatch()) return std::nullopt;
    std::int32_t n = Contatore(titoli);
    // Objects without an ordinal in the index in use are not in this list: the next one in
    // title order is taken, and after the last one the list's last row.
    while (n == 0) {
        // Rows with ordinals Null, Null, 57 from the match on give 57.
        titoli.MoveNext();
        if (titoli.Eof()) {
            m_recordset->MoveLast();
            n = Contatore(*m_recordset);
            break;
        }
        n = Contatore(titoli);
    }
    if (n != 0) return n;  // the rows the list asks for next are read from record n on
    // No object has an ordinal: the first record, if the index in use has one.
    m_recordset->Seek("=", {jet::Value::Long(1)});
    if (m_recordset->NoMatch()) return std::nullopt;
    return Contatore(*m_recordset);
}

// Each call positions m_recordset anew, so it does not depend on where the previous call or a
// search left it.
std::optional<std::vector<RigaIndice>> RicercaIndice::Righe(std::int32_t primo, std::int32_t numero,
                                                            std::int32_t premuto, std::int32_t disco) {
    if (!m_recordset || primo < 1) return std::nullopt;
    if (m_filtrato) {
        if (primo > m_recordset->RecordCount()) return std::nullopt;
        // The position is 0-based while record numbers start at 1.
        m_recordset->SetAbsolutePosition(primo - 1);
    } else {
        m_recordset->Seek("=", {jet::Value::Long(primo)});
        if (m_recordset->NoMatch()) return std::nullopt;
    }
    // ParteGenitore seeks in this recordset without choosing an index, so the index is put in
    // place once, before the rows are read.
    if (gRsOggeTabellaPivot) UsaIndice(*gRsOggeTabellaPivot, "CodiceConPRefisso");
    // The clone is remade only when the resident recordset is another object. Its address is noted
    // before the attempt, so a failed clone is not tried again on every call.
    if (gRsAtlaStrutturaPagina && m_pagine_clonate != gRsAtlaStrutturaPagina.get()) {
        m_pagine_per_livello.reset();
        m_pagine_clonate = gRsAtlaStrutturaPagina.get();
        try {
            m_pagine_per_livello = gRsAtlaStrutturaPagina->Clone();
            m_pagine_per_livello->SetIndex("Livello");
        } catch (const VbError&) {
            // Without that index the resident table is asked, and says there is no parent.
            m_pagine_per_livello.reset();
        }
    }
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
        if (!riga.prefisso.empty() && riga.prefisso[0] == 'A') {
            genitore = ParteGenitore(riga.prefisso, riga.codice, m_pagine_per_livello.get());
        }
        // The parent part brings its own separator or is empty, so a row without a parent reads
        // title, " - ", environment name.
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
    // Outside 1 to 9 the disc has no single digit to look for.
    if (disco < 1 || disco > 9) return false;
    const char cifra = static_cast<char>('0' + disco);
    // Only the digit's first occurrence counts: for disc 3, "1234" has it at index 2 and 2 + 1
    // matches, while "3" has it at index 0 and does not.
    const std::size_t posizione = presenza.find(cifra);
    return posizione != std::string_view::npos && static_cast<std::int32_t>(posizione) + 1 == disco;
}

std::optional<std::string> LivelloPaginaPadre(std::string_view livello) {
    std::size_t fine = livello.size();
    while (fine >= 2 && livello.substr(fine - 2, 2) == "00") fine -= 2;
    // Here fine is the end of the last group that is not "00": 4 for "010200", which gives
    // "010000"; 0 for "0000", which has no parent.
    if (fine < 2) return std::nullopt;
    std::string padre(livello);
    padre.replace(fine - 2, 2, "00");
    return padre;
}

std::string ParteGenitore(const std::string& prefisso, const std::string& codice,
                          jet::Recordset* pagine_per_livello) {
    if (!gRsAtlaStrutturaPagina || !gRsOggeTabellaPivot) return {};
    jet::Recordset& pagine = *gRsAtlaStrutturaPagina;
    // An earlier call may have left this table on Livello through the branch below, so the index
    // is checked each time.
    UsaIndice(pagine, "CodiceConPrefisso");
    pagine.Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(codice)});
    if (pagine.NoMatch()) return {};
    const std::optional<std::string> livello_padre = LivelloPaginaPadre(pagine.GetField("Livello").AsString());
    if (!livello_padre) return {};
    jet::Recordset* per_livello = pagine_per_livello;
    if (!per_livello) {
        try {
            pagine.SetIndex("Livello");
        } catch (const VbError&) {
            // A table without that index: the page shows no parent.
            return {};
        }
        per_livello = &pagine;
    }
    per_livello->Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(*livello_padre)});
    if (per_livello->NoMatch()) return {};
    // The level leads to the parent's code, and the catalogue, keyed by prefix and code, then
    // gives its title.
    const std::string codice_padre = per_livello->GetField("Codice").AsString();
    gRsOggeTabellaPivot->Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(codice_padre)});
    if (gRsOggeTabellaPivot->NoMatch()) return {};
    return gRsOggeTabellaPivot->GetField("Titolo").AsString() + " - ";
}

}  // namespace vek
