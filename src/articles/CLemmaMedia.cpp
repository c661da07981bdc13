// The article document's media: showing one medium of the article in a media window,
// handing that window the article's list of media, and keeping the structure window and the
// text's icons in step with it.
#include <optional>
#include <utility>

#include "articles/CLemma.h"
#include "articles/FrmFinestraStruttura.h"
#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/OspiteDelMedia.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/TextHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggetti.h"
#include "mediawindows/ModOggettiMultimediali.h"
#include "platform/base/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/jet/Recordset.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// The standalone media window carries its own type as sub-type.
constexpr std::int32_t kSottoTipoMediaSingola = kFinestraMedia;
// The structure window serving an article window selects its media.
constexpr std::int32_t kSottoTipoStrutturaConMedia = kFinestraLemma;
constexpr std::int32_t kStatoPremuto = 2;
constexpr const char* kPrefissoMedia = "M";

// One medium of the media table, with what a media control is given for it.
struct MedioDaMostrare {
    std::string tipo;         // decimal character code of the type ("53")
    std::string sotto_tipo;   // decimal character code of the sub-type, "32" for none
    std::string file1;
    std::string file2;
    std::string didascalia;   // as stored, trimmed
};

// The decimal character code of a text's first character.
std::string CodiceCarattere(const std::string& testo) {
    return std::to_string(static_cast<unsigned char>(testo.front()));
}

std::string Estensione(std::int32_t tipo, std::int32_t sotto_tipo, std::int16_t quale) {
    return RitornaEstensioneDaTipoFile(tipo, sotto_tipo, quale).value_or("");
}

// Reads the current row of the media table.
MedioDaMostrare LeggiMedio(jet::Recordset& rs) {
    MedioDaMostrare m;
    const std::string codice = rs["Codice"].AsString();
    // A type missing in the data fails as the old code did, on its first character.
    const std::string tipo = rs["TipoLivello1"].AsString();
    if (tipo.empty()) throw VbError(5, "MostraMedia", "Chiamata di routine o argomento non validi");
    m.tipo = CodiceCarattere(tipo);
    m.sotto_tipo = CodiceCarattere(rs["SottoTipoLivello1"].AsString() + " ");
    const std::int32_t n_tipo = std::stoi(m.tipo);
    const std::int32_t n_sotto = std::stoi(m.sotto_tipo);
    m.file1 = NomeFileMediaCompletoDaTipoMediaENomeFile(m.tipo, codice + Estensione(n_tipo, n_sotto, 1));
    const std::string supporto = rs["ImmagineDiSupporto"].AsString();
    if (!supporto.empty()) {
        // The supporting picture never changes the medium's type.
        std::string tipo_copia = m.tipo;
        m.file2 = NomeFileMediaCompletoDaTipoMediaENomeFile(tipo_copia, supporto + Estensione(n_tipo, n_sotto, 2));
    }
    m.didascalia = TrimSpazi(rs["Didascalia"].AsString());
    return m;
}

// The window that holds the view, when the view sits on one.
forms::Form* FinestraDellaVista(VekTextCtrl& vista) { return dynamic_cast<forms::Form*>(vista.Parent()); }

}  // namespace

std::vector<std::string> CLemma::ListaDeiMedia() const {
    std::vector<std::string> lista{""};
    for (const ArticleStructureEntry& voce : m_struttura) {
        if (!voce.TipoMedia.empty()) lista.push_back(voce.CodiceMedia);
    }
    return lista;
}

Avanti CLemma::InizializzaFormMedia(forms::Form* frm, bool& didascalia) {
    didascalia = false;
    const Flow esito = RunSteps("InizializzaFormMedia", {[&]() -> Avanti {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        if (!IsFinestraLoaded(&media)) {
            forms::Form* proprietaria = frm;
            if (!ApriFinestra(media, kFinestraMedia, -1, proprietaria, nullptr, kSottoTipoMediaSingola, false,
                              gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top, gPosizioneFinestraMedia.Width,
                              gPosizioneFinestraMedia.Height)) {
                return false;
            }
            didascalia = true;
            return true;
        }
        const controls::PulsanteZel2001* pulsante = CorniceDi(media).ToolbarPrincipale().Pulsante(1);
        didascalia = pulsante != nullptr && pulsante->stato() == kStatoPremuto;
        return true;
    }});
    return esito == Flow::Next;
}

Avanti CLemma::MostraMedia(VekTextCtrl& VekText, const std::string& sCodiceMedia, FrmFinestraMedia* FrmFormPerMedia) {
    FrmFinestraMedia& finestra = FrmFormPerMedia != nullptr ? *FrmFormPerMedia : FrmFinestraMedia::Instance();
    const std::vector<std::string> lista = ListaDeiMedia();
    std::string codice = sCodiceMedia;
    std::optional<MedioDaMostrare> medio;
    bool didascalia = false;
    std::optional<std::int16_t> puntatore;
    // The medium's read runs the loop, which may close the media window or the article that
    // shows it (and with it this document and its view), or show another medium: the show
    // then ends, touching neither of them.
    std::optional<OspiteDelMedia::Lettura> lettura;
    const FinestraRichiedente articolo(VekText);
    Avanti avanti = true;
    const auto interrotto = [&] {
        if (puntatore) Presenter().SetMousePointer(*puntatore);
        avanti = false;
        return Flow::Exit;
    };
    const auto dopo_la_lettura = [&] {
        if (!lettura || (lettura->Presente() && articolo.Presente())) return Flow::Next;
        return interrotto();
    };
    RunSteps("MostraMedia", {
        [&] {
            if (lista.size() > 1) return Flow::Next;
            // Nothing to show: the window goes out of sight and forgets its caller.
            if (finestra.IsLoaded()) finestra.Hide();
            finestra.SetPulsanteCollegato(nullptr);
            return Flow::Exit;
        },
        [&] {
            // The opening runs the loop, which may close the article.
            const bool prosegue = InizializzaFormMedia(FinestraDellaVista(VekText), didascalia) && articolo.Presente();
            return prosegue ? Flow::Next : interrotto();
        },
        [&] { return finestra.SetArrayDiMedia(lista) && articolo.Presente() ? Flow::Next : interrotto(); },
        [&] {
            if (codice.empty()) codice = lista[1];
        },
        [&] {
            if (!gRsMediMediateca) {
                throw VbError(91, "MostraMedia", "Variabile oggetto o variabile del blocco With non impostata");
            }
            jet::Recordset& rs = *gRsMediMediateca;
            rs.SetIndex("CodiceConPrefisso");
            rs.Seek("=", {jet::Value(kPrefissoMedia), jet::Value(codice)});
            if (!rs.NoMatch()) {
                puntatore = Presenter().MousePointer();
                Presenter().SetMousePointer(forms::vbHourglass);
                medio = LeggiMedio(rs);
            }
        },
        [&] {
            if (!medio) return Flow::Next;
            if (!InizializzaFormMedia(FinestraDellaVista(VekText), didascalia) || !articolo.Presente()) {
                return interrotto();
            }
            FinestraZEL2001& cornice = CorniceDi(finestra);
            cornice.SetTitoloBacchettone(RitornaNomeOggettoDaPrefissoECodice(kPrefissoMedia, codice));
            finestra.VekTextDida()->SetTestoRTF(TrasformaTestoInRTF(medio->didascalia, true));
            MediaZEL2001& media = *finestra.MediaZEL();
            media.SetAutoRefresh(false);
            // Nothing is refreshed while AutoRefresh is off; a stop all the same ends the road.
            if (!media.SetTipoOggetto(std::stoi(medio->tipo)) || !media.SetSottoTipoOggetto(std::stoi(medio->sotto_tipo))) {
                return interrotto();
            }
            ImpostaLayoutDelMedio(finestra, medio->tipo, medio->sotto_tipo);
            if (!media.SetNomeFile1(medio->file1) || !media.SetNomeFile2(medio->file2)) return interrotto();
            finestra.SetOggettoListaCollegato(nullptr);
            lettura = finestra.IniziaLettura();
            media.SetAutoRefresh(true);
            if (!media.Aggiorna()) return interrotto();
            return Flow::Next;
        },
        dopo_la_lettura,
        [&] {
            if (!medio) return Flow::Next;
            FinestraZEL2001& cornice = CorniceDi(finestra);
            finestra.SetVisible(true);
            finestra.SetIndiceArrayDeiMedia(1);
            finestra.SetCodiceDelMediaCorrente(codice);
            finestra.PulsanteLink()->SetVisible(cornice.TipoFinestra() == kFinestraLemma &&
                                                IsListaCollegamentiUtile(kPrefissoMedia, codice, 0));
            if (cornice.SottoTipoFinestra() != kFinestraPercorsiTematici) {
                finestra.Show(forms::Modal::No, FormParentDiUnOggetto(&VekText));
                if (!SafeDoEvents(1, finestra)) return interrotto();
                if (dopo_la_lettura() == Flow::Exit) return Flow::Exit;
                finestra.SetAbilitazioneDidascalia(didascalia);
            }
            return Flow::Next;
        },
        [&] {
            if (puntatore) Presenter().SetMousePointer(*puntatore);
        },
        [&] {
            FrmFinestraStruttura& struttura = FrmFinestraStruttura::Instance();
            if (!IsFinestraLoaded(&struttura)) return;
            if (struttura.FinestraZEL()->SottoTipoFinestra() != kSottoTipoStrutturaConMedia) return;
            struttura.TlistZEL()->SelezionaItemDaItemDataStringa(codice);
        },
        [&] {
            for (const ArticleStructureEntry& voce : m_struttura) {
                if (voce.CodiceMedia == codice && !VekText.SelectMediaIcon(voce.IndiceBookmark, false)) return interrotto();
            }
            return Flow::Next;
        },
        [&] { finestra.SetPulsanteCollegato(nullptr); },
    });
    return avanti;
}

}  // namespace vek
