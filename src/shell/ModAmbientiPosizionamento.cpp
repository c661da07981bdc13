// Positioning an open environment on one object: an article, a medium, a map of the
// geographic or historical atlas or of the thematic maps, an object-atlas page, a timeline
// image; the maps and media visited are recorded in the history here.
#include "shell/ModAmbienti.h"

#include <optional>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModLemma.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/Mod2000.h"
#include "common/VBLockWindowUpdate.h"
#include "common/VbFunctions.h"
#include "maps/FrmAtlanteGeografico.h"
#include "maps/ModAree.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModMedia.h"
#include "platform/forms/CallByName.h"
#include "shell/FrmPrincipale.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "startup/StartupGlobals.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

constexpr char kRoutine[] = "AMBIENTE_AmbienteVaiA";

// The atlases' index window, when it is loaded and serves as such (frame window type 6).
forms::Form* IndiceAtlanti() {
    forms::Form* f = gFrmStrutturaAtlanti.get();
    if (f == nullptr || !f->IsLoaded()) return nullptr;
    for (forms::Control* c : f->Controls()) {
        if (auto* cornice = dynamic_cast<FinestraZEL2001*>(c)) {
            return cornice->TipoFinestra() == kFinestraIndiceAtlanti ? f : nullptr;
        }
    }
    return nullptr;
}

// Selects the index row whose numeric data is `codice`; an index without its tree list
// (not built yet) has nothing to select.
void SelezionaNellIndice(forms::Form& indice, std::int32_t codice) {
    for (forms::Control* c : indice.Controls()) {
        if (c->Name() == "TlistZEL") {
            forms::CallByName(*c, "SelezionaItemDaItemDataNumerico", forms::CallType::Method,
                              {forms::Variant(static_cast<std::int64_t>(codice))});
            return;
        }
    }
}

// The number at the start of the code, rounded as a whole-number property takes it (0 when
// there is none, or when it does not fit).
std::int32_t NumeroIniziale(const std::string& codice) {
    const double v = vb::Val(codice);
    if (!(v > -2147483648.5 && v < 2147483647.5)) return 0;
    return vb::CLng(v);
}

}  // namespace

std::optional<std::int32_t> AMBIENTE_CodiceComeNumero(const std::string& codice) {
    const std::optional<double> numero = vb::ParseNumber(codice);
    if (!numero || *numero < -2147483648.5 || *numero >= 2147483647.5) return std::nullopt;
    return vb::CLng(*numero);
}

EsitoPosizionamento AMBIENTE_AmbienteVaiA(std::int32_t tipo_ambiente, const std::string& codice,
                                          bool aggiungi_history, std::int32_t sotto_ambiente,
                                          forms::Form* finestra_chiamante, const std::string& /*non_usato*/,
                                          const std::string& prefisso, const std::string& stringa_hilight) {
    bool risultato = true;
    if (IsAtlanteOggetti(tipo_ambiente)) {
        const Flow flusso = RunSteps(kRoutine, {
            [&] { Attendere(true, nullptr, 0, false); },
            [&] {
                if (FrmSfondoAtlanti::Instance().ApriAtlante(tipo_ambiente, codice)) return Flow::Next;
                // The wait window, which is no window's own, goes all the same.
                Attendere(false, nullptr, 0, false);
                return Flow::Exit;
            },
            [&] { Attendere(false, nullptr, 0, false); },
        });
        return flusso == Flow::Exit ? EsitoPosizionamento::Interrotto : EsitoPosizionamento::Posizionato;
    }
    switch (tipo_ambiente) {
        case kAmbienteLemma:
        case kAmbienteSchedaAtlante: {
            FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
            // A text card is its window's own: it is asked for on that window's behalf even
            // when a disc question has closed it, and then it is not loaded.
            forms::Form* const scheda_di = tipo_ambiente == kAmbienteSchedaAtlante ? finestra_chiamante : nullptr;
            forms::Form* proprietaria =
                IsFinestraLoaded(finestra_chiamante) || scheda_di ? finestra_chiamante : &FrmPrincipale::Instance();
            const FinestraRichiedente richiedente(scheda_di);
            Avanti avanti = true;
            RunSteps(kRoutine, {
                [&] {
                    avanti = ProsegueDopoApertura(Lemma_VaiAlLemma(lemma, prefisso, codice, proprietaria));
                    return Prosegue(avanti);
                },
                // The disc question has closed the window the card was for: the road ends there,
                // and a card opened for it, still hidden, is not left behind.
                [&] {
                    if (richiedente.Presente()) return Flow::Next;
                    if (lemma.IsLoaded() && !lemma.Visible()) lemma.Unload();
                    avanti = false;
                    return Flow::Exit;
                },
                [&] {
                    if (sotto_ambiente != kAmbienteHelpInLinea && tipo_ambiente != kAmbienteSchedaAtlante) {
                        risultato = lemma.Visible();
                    }
                },
                [&] {
                    if (!stringa_hilight.empty()) lemma.DoHilight(stringa_hilight);
                },
            });
            if (!avanti) return EsitoPosizionamento::Interrotto;
            break;
        }
        case kAmbienteMedia: {
            bool mostrato = false;
            const Flow flusso = RunSteps(kRoutine, {
                [&] {
                    const EsitoMostraMedia esito =
                        Media_MostraOggettoPerCodice(prefisso, codice, finestra_chiamante, true);
                    mostrato = esito == EsitoMostraMedia::Mostrato;
                    return esito == EsitoMostraMedia::Interrotto ? Flow::Exit : Flow::Next;
                },
                [&] {
                    // Only a medium that was shown is a step of the reader's way.
                    if (aggiungi_history && mostrato) {
                        HISTORY_ADDItem(gNumeroCDCorrente, kAmbienteMedia, "M", codice,
                                        RitornaNomeOggettoDaPrefissoECodice("M", codice), true);
                    }
                },
            });
            if (flusso == Flow::Exit) return EsitoPosizionamento::Interrotto;
            break;
        }
        case kAmbienteAtlanteGeopolitico: {
            // A map code that is not a number names no map: the atlas stays as it is.
            const std::optional<std::int32_t> mappa = AMBIENTE_CodiceComeNumero(codice);
            if (!mappa) break;
            FrmAtlanteGeografico& atlante = FrmAtlanteGeografico::Instance();
            // Only the atlas's first display and the article's opening leave early: when their pass
            // of the loop ends the road.
            const Flow flusso = RunSteps(kRoutine, {
                [&] { VBLockWindowUpdate(atlante.hWnd()); },
                [&] {
                    if (atlante.IsInit()) return Flow::Next;
                    // An atlas its structure window's opening has closed is left unlocked.
                    if (!atlante.Init(*mappa)) {
                        VBLockWindowUpdate(0);
                        return Flow::Exit;
                    }
                    atlante.ZOrder(0);
                    return Flow::Next;
                },
                [&] { AREAVB_AreaJump(*mappa); },
                [&] { CorniceDi(atlante).SetTitoloFinestra("   ATLANTE GEOPOLITICO - " + AREAVB_DescrizioneDaCodice(*mappa)); },
                [&] { atlante.SetCodiceImmagineCorrente(NumeroIniziale(codice)); },
                [&] { atlante.ZOrder(0); },
                [&] {
                    if (forms::Form* indice = IndiceAtlanti()) SelezionaNellIndice(*indice, *mappa);
                },
                [&] { VBLockWindowUpdate(0); },
                [&] {
                    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
                    if (!lemma.IsLoaded() || !lemma.Visible()) return Flow::Next;
                    return Prosegue(atlante.VaiAlLink(codice, 2));
                },
                // Only a map on the screen is a step of the reader's way: a disc question on
                // the way may have closed the atlas.
                [&] {
                    if (aggiungi_history && atlante.IsLoaded()) {
                        HISTORY_ADDItem(gNumeroCDCorrente, kAmbienteAtlanteGeopolitico, "AGEO", codice,
                                        atlante.DescrizioneDaCodice(codice), true);
                    }
                },
            });
            if (flusso == Flow::Exit) return EsitoPosizionamento::Interrotto;
            break;
        }
        case kAmbienteAtlanteStoria:
        case kAmbienteCarteTematiche: {
            FrmAtlanteStorico& atlante = FrmAtlanteStorico::Instance();
            // Only the move to the map leaves early: when its pass of the loop ends the road.
            const Flow flusso = RunSteps(kRoutine, {
                [&] {
                    if (atlante.IsInit()) return Flow::Next;
                    if (!atlante.Init(codice)) return Flow::Exit;
                    atlante.ZOrder(0);
                    return Flow::Next;
                },
                [&] {
                    if (!atlante.SetCodiceImmagineCorrente(codice)) return Flow::Exit;
                    // The reader refused the disc the map's text asked for: the map shown
                    // before stays, and the index lights it below.
                    if (atlante.CartaRifiutata()) risultato = false;
                    return Flow::Next;
                },
                [&] { atlante.ZOrder(0); },
                [&] {
                    const bool caricato = gFrmStrutturaAtlanti && gFrmStrutturaAtlanti->IsLoaded();
                    if (!caricato) return Prosegue(atlante.ApriFinestraStrutturaAtlante());
                    if (forms::Form* indice = IndiceAtlanti()) {
                        SelezionaNellIndice(*indice, atlante.CodiceImmagineNumerico());
                        // The map that came back is where the reader was: nothing to go on to.
                        if (tipo_ambiente == kAmbienteAtlanteStoria && risultato) {
                            return Prosegue(atlante.SeDeviAndareSuUnAltroItemVacci());
                        }
                    }
                    return Flow::Next;
                },
                // Only a map on the screen is a step of the reader's way: the question its
                // text card asked may have closed the atlas.
                [&] {
                    if (aggiungi_history && atlante.IsLoaded() && risultato) {
                        HISTORY_ADDItem(gNumeroCDCorrente, tipo_ambiente,
                                        tipo_ambiente == kAmbienteAtlanteStoria ? "ASTO" : "CTEM", codice,
                                        atlante.DescrizioneDaCodice(codice), true);
                    }
                },
            });
            if (flusso == Flow::Exit) return EsitoPosizionamento::Interrotto;
            break;
        }
        case kAmbienteLineeDelTempo: {
            FrmTimeline& linea = FrmTimeline::Instance();
            RunSteps(kRoutine, {
                [&] {
                    if (linea.SottoTipoAmbiente() == sotto_ambiente && linea.IsInit()) {
                        linea.SetCodiceImmagineCorrente(NumeroIniziale(codice));
                    } else if (const std::optional<std::int32_t> immagine = AMBIENTE_CodiceComeNumero(codice)) {
                        // An image code that is not a number names no image: nothing to open.
                        linea.Init(*immagine, sotto_ambiente, kNessunAmbiente, 0);
                    }
                },
                [&] { linea.ZOrder(0); },
            });
            break;
        }
        default: break;
    }
    return risultato ? EsitoPosizionamento::Posizionato : EsitoPosizionamento::NonPosizionato;
}

}  // namespace vek
