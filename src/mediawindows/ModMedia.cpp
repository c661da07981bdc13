// Showing a medium in the shared media window, by its code or by explicit data.
#include "mediawindows/ModMedia.h"

#include <optional>
#include <utility>

#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggetti.h"
#include "mediawindows/ModOggettiMultimediali.h"
#include "platform/base/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/jet/Recordset.h"
#include "shell/FrmPrincipale.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

constexpr const char* kRoutinePerCodice = "Media_MostraOggettoPerCodice";
constexpr const char* kRoutineOggetto = "Media_MostraOggetto";
constexpr const char* kPrefissoMedia = "M";
// The shared window as the human-body atlas's panorama window.
constexpr std::int32_t kSottoTipoMediaCorpoUmano = 13;
constexpr std::int32_t kStatoNormale = 0;
constexpr std::int32_t kStatoPremuto = 2;
constexpr std::int32_t kStatoDisabilitato = 3;

// A control of a window that is not set up fails as the old code did on it.
template <class T>
T& Controllo(T* controllo, const char* routine) {
    if (controllo == nullptr) {
        throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    }
    return *controllo;
}

const TipoColoriCD& ColoriDelDiscoCorrente(const char* routine) {
    if (gNumeroCDCorrente < 0 || gNumeroCDCorrente >= static_cast<std::int16_t>(gColoriCD.size())) {
        throw VbError(9, routine, "Indice non compreso nell'intervallo");
    }
    return gColoriCD[static_cast<std::size_t>(gNumeroCDCorrente)];
}

// The discs the catalogue gives the object; a missing row is a failure (reported, and then
// no disc is taken for granted).
EsitoCambioCD DiscoDelloOggettoPresente(const std::string& prefisso, const std::string& codice) {
    if (!gRsOggeTabellaPivot) {
        throw VbError(91, kRoutinePerCodice, "Variabile oggetto o variabile del blocco With non impostata");
    }
    jet::Recordset& rs = *gRsOggeTabellaPivot;
    rs.SetIndex("CodiceConPrefisso");
    rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
    if (rs.NoMatch()) throw VbError(vberr::kNoCurrentRecord, kRoutinePerCodice, "Nessun record corrente.");
    return CambioCdDaStringaCD(rs["PresenzaCD"].AsString());
}

}  // namespace

EsitoMostraMedia Media_MostraOggettoPerCodice(const std::string& prefisso, const std::string& codice,
                                              forms::Form* proprietaria, bool mostra_didascalia) {
    FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();
    EsitoMostraMedia esito = EsitoMostraMedia::NonTrovato;
    std::optional<MedioDellaMediateca> medio;
    std::optional<std::int16_t> puntatore;
    EsitoCambioCD disco = EsitoCambioCD::Rifiutato;
    std::string tipo;
    std::string file1;
    std::string file2;
    const auto ripristina_puntatore = [&] {
        if (puntatore) Presenter().SetMousePointer(*puntatore);
    };
    // The medium's read runs the loop, which may close the window or show another medium
    // in it: the road then ends, touching the window no more.
    std::optional<OspiteDelMedia::Lettura> lettura;
    const auto dopo_la_lettura = [&] {
        if (!lettura || lettura->Presente()) return Flow::Next;
        ripristina_puntatore();
        esito = EsitoMostraMedia::Interrotto;
        return Flow::Exit;
    };
    const auto interrotto = [&] {
        ripristina_puntatore();
        esito = EsitoMostraMedia::Interrotto;
        return Flow::Exit;
    };
    RunSteps(kRoutinePerCodice, {
        [&] {
            medio = CercaMedioNellaMediateca(kPrefissoMedia, codice, kRoutinePerCodice);
            return medio ? Flow::Next : Flow::Exit;
        },
        [&] {
            // A row that could not be read (its failure reported and passed over, a row
            // without a type for one) is refused as a disc that was not brought.
            if (medio) return Flow::Next;
            if (IsFinestraLoaded(&finestra)) finestra.Unload();
            esito = EsitoMostraMedia::Rifiutato;
            return Flow::Exit;
        },
        [&] {
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(forms::vbHourglass);
        },
        [&] { tipo = medio->tipo; },
        [&] { disco = DiscoDelloOggettoPresente(prefisso, codice); },
        [&] {
            if (disco == EsitoCambioCD::Pronto) return Flow::Next;
            if (disco == EsitoCambioCD::Interrotto) {
                // The change's passes began the program's end: nothing more is touched.
                esito = EsitoMostraMedia::Interrotto;
                return Flow::Exit;
            }
            if (IsFinestraLoaded(&finestra)) finestra.Unload();
            ripristina_puntatore();
            esito = EsitoMostraMedia::Rifiutato;
            return Flow::Exit;
        },
        [&] {
            file1 = NomeFileMediaCompletoDaTipoMediaENomeFile(
                tipo, medio->codice + EstensioneMedio(tipo, medio->sotto_tipo, 1));
        },
        [&] {
            if (medio->supporto.empty()) return;
            // The supporting picture never changes the medium's type.
            std::string tipo_copia = tipo;
            file2 = NomeFileMediaCompletoDaTipoMediaENomeFile(
                tipo_copia, medio->supporto + EstensioneMedio(tipo, medio->sotto_tipo, 2));
        },
        [&] {
            // The shared window is loaded by its first use, set up as the standalone media
            // window (a window loaded bare has no title-bar buttons for the medium).
            if (IsFinestraLoaded(&finestra)) return Flow::Next;
            forms::Form* genitore = proprietaria;
            return ApriFinestra(finestra, kFinestraMedia, -1, genitore, nullptr, kFinestraMedia, false,
                                gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top,
                                gPosizioneFinestraMedia.Width, gPosizioneFinestraMedia.Height)
                       ? Flow::Next
                       : interrotto();
        },
        [&] { CorniceDi(finestra).SetTitoloBacchettone(RitornaNomeOggettoDaPrefissoECodice(kPrefissoMedia, codice)); },
        [&] {
            Controllo(finestra.VekTextDida(), kRoutinePerCodice)
                .SetTestoRTF(TrasformaTestoInRTF(medio->didascalia, true));
        },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL(), kRoutinePerCodice);
            media.SetAutoRefresh(false);
            media.SetAutoPlay(false);
            // Nothing is refreshed while AutoRefresh is off; a stop all the same ends the road.
            if (!media.SetTipoOggetto(tipo) || !media.SetSottoTipoOggetto(medio->sotto_tipo)) return interrotto();
            media.SetMostraBarraAvanzamento(true);
            return Flow::Next;
        },
        // Laid out for its kind (an animation's shape, the bar) before the files are given.
        [&] { ImpostaLayoutDelMedio(finestra, tipo, medio->sotto_tipo); },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL(), kRoutinePerCodice);
            if (!media.SetNomeFile1(file1) || !media.SetNomeFile2(file2)) return interrotto();
            return Flow::Next;
        },
        [&] {
            finestra.SetOggettoListaCollegato(nullptr);
            finestra.SetIndiceArrayDeiMedia(1);
            finestra.SetCodiceDelMediaCorrente(codice);
        },
        [&] { finestra.Show(forms::Modal::No, proprietaria); },
        [&] {
            controls::PulsanteZel2001& link = Controllo(finestra.PulsanteLink(), kRoutinePerCodice);
            link.SetVisible(CorniceDi(finestra).TipoFinestra() == kFinestraMedia &&
                            IsListaCollegamentiUtile(prefisso, codice, 0));
        },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL(), kRoutinePerCodice);
            lettura = finestra.IniziaLettura();
            media.SetAutoRefresh(true);
            media.SetAutoPlay(true);
            return media.Aggiorna() ? Flow::Next : interrotto();
        },
        dopo_la_lettura,
        [&] { return SafeDoEvents(1, finestra) ? Flow::Next : interrotto(); },
        dopo_la_lettura,
        [&] { finestra.SetAbilitazioneDidascalia(mostra_didascalia); },
        [&] { ripristina_puntatore(); },
        [&] { esito = EsitoMostraMedia::Mostrato; },
    });
    return esito;
}

Avanti Media_MostraOggetto(std::string tipo, std::string file1, std::string file2, std::string titolo,
                         std::string didascalia, forms::Control* lista_collegata, forms::Form* finestra_chiamante,
                         std::int32_t sotto_tipo, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) {
    FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();
    Avanti avanti = true;
    std::optional<std::int16_t> puntatore;
    std::string percorso1;
    std::string percorso2;
    bool con_didascalia = false;
    RunSteps(kRoutineOggetto, {
        [&] {
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(forms::vbHourglass);
        },
        [&] {
            percorso1 = RitornaPathNameCompletoDaNomeFile(file1);
            if (!IsFile(percorso1)) percorso1 = NomeFileMediaCompletoDaTipoMediaENomeFile(tipo, file1);
        },
        [&] {
            if (file2.empty()) return;
            // The second file never changes the medium's type.
            std::string tipo_copia = tipo;
            percorso2 = NomeFileMediaCompletoDaTipoMediaENomeFile(tipo_copia, file2);
        },
        [&] {
            if (!IsFinestraLoaded(&finestra)) return;
            const FinestraZEL2001& cornice = CorniceDi(finestra);
            if (cornice.TipoFinestra() == kFinestraMedia && cornice.SottoTipoFinestra() == kSottoTipoMediaCorpoUmano) {
                return;
            }
            finestra.Unload();
        },
        [&] {
            if (IsFinestraLoaded(&finestra)) {
                // A window kept open keeps its caption state.
                con_didascalia = finestra.AbilitazioneDidascalia();
                return Flow::Next;
            }
            forms::Form* genitore = finestra_chiamante;
            avanti = ApriFinestra(finestra, kFinestraMedia, -1, genitore, nullptr, sotto_tipo, true, left, top, width,
                                  height);
            if (!avanti) return Flow::Exit;
            con_didascalia = !didascalia.empty();
            return Flow::Next;
        },
        [&] { Attendere(true, &finestra, 0, false); },
        [&] {
            FinestraZEL2001& cornice = CorniceDi(finestra);
            // The human-body atlas's window keeps its caption as it is.
            if (cornice.SottoTipoFinestra() == kSottoTipoMediaCorpoUmano) return;
            controls::PulsanteZel2001* pulsante = cornice.ToolbarPrincipale().Pulsante(1);
            if (didascalia.empty()) {
                if (pulsante != nullptr) pulsante->Setstato(kStatoDisabilitato);
                return;
            }
            if (con_didascalia) {
                if (pulsante != nullptr) pulsante->Setstato(kStatoPremuto);
                Controllo(finestra.VekTextDida(), kRoutineOggetto)
                    .SetTestoRTF(didascalia.find("\\rtf1") != std::string::npos ? didascalia
                                                                                : TrasformaTestoInRTF(didascalia, true));
            } else if (pulsante != nullptr) {
                pulsante->Setstato(kStatoNormale);
            }
            finestra.SetAbilitazioneDidascalia(con_didascalia);
        },
        [&] {
            MediaZEL2001& media = Controllo(finestra.MediaZEL(), kRoutineOggetto);
            // The same file already shown is left playing as it is.
            if (media.NomeFile1() == percorso1) return Flow::Next;
            CorniceDi(finestra).SetTitoloBacchettone(titolo);
            media.SetAutoRefresh(false);
            // Nothing is refreshed while AutoRefresh is off; a stop all the same ends the road.
            avanti = media.SetPictureBoxContenentePulsanti(FrmPrincipale::Instance().PicPulsantiIconeVarie()) &&
                     media.SetTipoOggetto(tipo) && media.SetNomeFile1(percorso1) && media.SetNomeFile2(percorso2);
            if (!avanti) return Flow::Exit;
            finestra.SetOggettoListaCollegato(lista_collegata);
            ImpostaColoriOggettoConColoriCD(media, ColoriDelDiscoCorrente(kRoutineOggetto), false);
            media.SetAutoRefresh(true);
            // The read runs the loop: a window closed meanwhile, or showing another medium
            // by then, is left alone.
            const OspiteDelMedia::Lettura lettura = finestra.IniziaLettura();
            avanti = media.Aggiorna() && lettura.Presente();
            if (!avanti) return Flow::Exit;
            finestra.SetVisible(true);
            return Flow::Next;
        },
        [&] { Attendere(false, nullptr, 0, false); },
        [&] {
            if (puntatore) Presenter().SetMousePointer(*puntatore);
        },
    });
    return avanti;
}

}  // namespace vek
