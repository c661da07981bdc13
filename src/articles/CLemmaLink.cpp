// The article document's links and structure tree: which object it holds, the queries on
// its link and structure tables, the routing of a click on a link or a media icon, and the
// filling of the structure tree beside the article.
#include <charconv>
#include <utility>

#include "articles/CLemma.h"
#include "articles/ModLemma.h"
#include "common/FailureProtocol.h"
#include "lists/TlistZEL2001.h"
#include "platform/base/VbError.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"

namespace vek {

namespace {

constexpr std::int32_t kSottoAmbienteLink = 1;
// The one link kind that selects in the tree instead of opening its target.
constexpr std::int32_t kTipoLinkNelloStesso = 3;

// Entry `indice` of a table, or VbError 9 raised under `routine`.
template <class T>
const T& Voce(const std::vector<T>& tabella, std::int32_t indice, std::string_view routine) {
    if (indice < 0 || static_cast<std::size_t>(indice) >= tabella.size()) {
        throw VbError(9, std::string(routine), "Indice non compreso nell'intervallo");
    }
    return tabella[static_cast<std::size_t>(indice)];
}

// A field of entry `indice` read under the failure protocol: a bad index is reported, and
// continuing answers the field's empty value.
template <class T, class F>
auto LeggiCampo(const std::vector<T>& tabella, std::int32_t indice, std::string_view routine, F campo) {
    decltype(campo(tabella.front())) risultato{};
    RunSteps(routine, {[&] { risultato = campo(Voce(tabella, indice, routine)); }});
    return risultato;
}

// The whole number of the first three characters of a code (as the old runtime reads a
// number: blanks around are allowed); VbError 13 when they are not one.
std::int32_t NumeroDiTreCaratteri(const std::string& codice) {
    std::string_view testa = std::string_view(codice).substr(0, 3);
    while (!testa.empty() && testa.front() == ' ') testa.remove_prefix(1);
    while (!testa.empty() && testa.back() == ' ') testa.remove_suffix(1);
    std::int32_t numero = 0;
    const auto [fine, errore] = std::from_chars(testa.data(), testa.data() + testa.size(), numero);
    if (testa.empty() || errore != std::errc() || fine != testa.data() + testa.size()) {
        throw VbError(13, "PrefissoCorrente", "Tipo non corrispondente");
    }
    return numero;
}

}  // namespace

void CLemma::ImpostaTabelle(std::vector<ArticleStructureEntry> struttura, std::vector<ArticleLinkEntry> links) {
    m_struttura = std::move(struttura);
    m_links = std::move(links);
}

std::string CLemma::PrefissoCorrente() const {
    std::string prefisso;
    RunSteps("PrefissoCorrente", {
        [&] {
            if (m_codice.empty()) return Flow::Exit;
            const std::int32_t numero = NumeroDiTreCaratteri(m_codice);
            if (numero > 300) {
                prefisso = "L";
            } else if (m_codice.compare(0, 3, "001") == 0) {
                prefisso = "PERC";
            }
            return Flow::Exit;
        },
        // Reached only when the number could not be read and the user went on.
        [&] { prefisso = "L"; },
    });
    return prefisso;
}

std::int32_t CLemma::TipoDelLink(std::int32_t TagDelLink) const {
    return LeggiCampo(m_links, TagDelLink, "TipoDelLink", [](const ArticleLinkEntry& l) { return l.Tipo; });
}

std::string CLemma::PrefissoDelLemmaPuntato(std::int32_t TagDelLink) const {
    return LeggiCampo(m_links, TagDelLink, "PrefissoDelLemmaPuntato",
                      [](const ArticleLinkEntry& l) { return l.Prefisso; });
}

std::string CLemma::CodiceDelLemmaPuntato(std::int32_t TagDelLink) const {
    return LeggiCampo(m_links, TagDelLink, "CodiceDelLemmaPuntato",
                      [](const ArticleLinkEntry& l) { return l.Codice; });
}

std::string CLemma::CodiceDelMediaPuntato(std::int32_t TagDelLink) const {
    return LeggiCampo(m_struttura, TagDelLink, "CodiceDelMediaPuntato",
                      [](const ArticleStructureEntry& v) { return v.CodiceMedia; });
}

void CLemma::ClickSuLink(std::int32_t TagDelLink, const std::string& TipoLink, lists::TlistZEL2001* TlistStruttura) {
    constexpr std::string_view kRoutine = "ClickSuLink";
    if (TipoLink == "M") {
        // A media icon: only the tree follows it; the window shows the medium itself.
        if (TlistStruttura == nullptr) return;
        RunSteps(kRoutine, {[&] {
                     TlistStruttura->SelezionaItemDaItemDataStringa(
                         Voce(m_struttura, TagDelLink, kRoutine).CodiceMedia);
                 }});
        return;
    }
    const ArticleLinkEntry* link = nullptr;
    RunSteps(kRoutine, {
        [&] { link = &Voce(m_links, TagDelLink, kRoutine); },
        [&] {
            if (link == nullptr) return Flow::Exit;
            if (TlistStruttura != nullptr && link->Tipo == kTipoLinkNelloStesso) {
                TlistStruttura->SelezionaItemDaItemDataStringa(link->Codice);
                return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            // Copies: the main window keeps them until its timer opens the target.
            const std::string prefisso = link->Prefisso;
            const std::string codice = link->Codice;
            std::int32_t sotto_ambiente = kSottoAmbienteLink;
            FrmPrincipale::Instance().ClickSuLink(prefisso, codice, AMBIENTE_AmbienteDaPrefisso(prefisso),
                                                  sotto_ambiente);
        },
    });
}

void CLemma::ApriStruttura(lists::TlistZEL2001& TlistStruttura) {
    RunSteps("ApriStruttura", {
        [&] {
            TlistStruttura.SetVisible(false);
            TlistStruttura.Clear();
            // A single entry is no outline worth showing.
            if (UltimaVoceStruttura() <= 0) return Flow::Exit;
            return Flow::Next;
        },
        [&] {
            for (std::size_t i = 0; i < m_struttura.size(); ++i) {
                const ArticleStructureEntry& voce = m_struttura[i];
                const bool ha_figli = i + 1 < m_struttura.size() && voce.Livello < m_struttura[i + 1].Livello;
                const bool media = !voce.TipoMedia.empty();
                const std::int16_t icona = media ? DaTipoMediaAIndiceIConaMedia(voce.TipoMedia) : std::int16_t{0};
                const double dato = media ? voce.IndiceBookmark : voce.Posizione;
                TlistStruttura.AggiungiDatoItem(voce.Livello, ha_figli ? 1 : 0, true, 0, voce.Testo, icona,
                                                voce.PresenzaCD, dato, voce.CodiceMedia);
            }
        },
        [&] {
            TlistStruttura.Refresh();
            TlistStruttura.SetVisible(true);
        },
    });
}

}  // namespace vek
