// The environment opener: the one entry through which anything is shown. It makes room,
// makes a disc holding the object and the environment current, opens or reuses the
// environment's single window, positions it on the object and checks the free resources
// again.
#include "shell/ModAmbienti.h"

#include <utility>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmSafeDoEvents.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "common/PctRisorseLibere.h"
#include "common/VbFunctions.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "search/FrmFinestraDizionario.h"
#include "search/FrmFinestraGlossario.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "startup/StartupGlobals.h"
#include "timeline/FrmFinestraCronologia.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

std::function<EsitoApertura(const RichiestaAmbiente&)>& Apertore() {
    static std::function<EsitoApertura(const RichiestaAmbiente&)> apertore;
    return apertore;
}

constexpr char kRoutine[] = "AMBIENTE_ApriAmbiente";

int Pixel() { return forms::Application::Get().TwipsPerPixel(); }
std::int32_t LarghezzaSchermo() { return forms::Application::Get().ScreenSize().cx * Pixel(); }
std::int32_t AltezzaSchermo() { return forms::Application::Get().ScreenSize().cy * Pixel(); }

std::string RigaTraccia(const char* inizio, std::int32_t tipo, const std::string& codice) {
    std::string riga = inizio + AMBIENTE_DescrizioneAmbiente(tipo);
    if (!codice.empty()) riga += " con oggetto " + codice;
    return riga + ", risorse libere: " + vb::CStr(PctRisorseLibere(), vb::UserDecimalSeparator());
}

// Answers whether the opening may go on (the window, shown, still there).
Avanti Apri(forms::Form& finestra, std::int32_t tipo, forms::Form* proprietaria, FinestraZEL2001* contenitore,
            std::int32_t sottotipo, bool mostra, std::int32_t left = -1, std::int32_t top = -1,
            std::int32_t width = -1, std::int32_t height = -1) {
    return ApriFinestra(finestra, tipo, -1, proprietaria, contenitore, sottotipo, mostra, left, top, width, height);
}

// A window type and the prefix of the objects the window shows.
struct FinestraConPrefisso {
    std::int32_t tipo_finestra;
    const char* prefisso;
};

// A media library's window, and the prefix of its items when the caller gives none.
FinestraConPrefisso MediatecaDi(std::int32_t tipo) {
    switch (tipo) {
        case kAmbienteAudiotecaLetteraria: return {kFinestraAudiotecaLetteraria, "MALE"};
        case kAmbienteCapolavoriPittura: return {kFinestraCapolavoriPittura, "MCDP"};
        case kAmbienteVisiteArcheologiche: return {kFinestraVisiteArcheologiche, "MVAR"};
        default: return {kFinestraMappeDinamiche, "ASMD"};
    }
}

// The page window type and the prefix of an object atlas or anthology.
FinestraConPrefisso AtlanteOggettiDi(std::int32_t tipo) {
    switch (tipo) {
        case kAmbienteAtlanteArte: return {kFinestraAtlanteArte, "AART"};
        case kAmbienteAtlanteMusica: return {kFinestraAtlanteMusica, "AMUS"};
        case kAmbienteAntologiaPoesia: return {kFinestraAntologiaPoesia, "APOE"};
        case kAmbienteAntologiaTeatro: return {kFinestraAntologiaTeatro, "ATEA"};
        default: return {kFinestraAtlanteCorpoUmano, "ACOR"};
    }
}

// The window of the geographic atlas, of the historical atlas and of the thematic maps (the
// last two share one form), and the window type each opens with.
struct AtlanteCartografico {
    forms::Form* finestra;
    std::int32_t tipo_finestra;
};

AtlanteCartografico AtlanteCartograficoDi(std::int32_t tipo) {
    switch (tipo) {
        case kAmbienteAtlanteGeopolitico: return {&FrmAtlanteGeografico::Instance(), kFinestraAtlanteGeopolitico};
        case kAmbienteAtlanteStoria: return {&FrmAtlanteStorico::Instance(), kFinestraAtlanteStorico};
        default: return {&FrmAtlanteStorico::Instance(), kFinestraCarteTematiche};
    }
}

// The dictionary, glossary and chronology windows: their form, window type and height in
// pixels (-1: the type's default).
struct FinestraConsultazione {
    forms::Form* finestra;
    std::int32_t tipo_finestra;
    std::int32_t altezza_px;
};

FinestraConsultazione FinestraConsultazioneDi(std::int32_t tipo) {
    switch (tipo) {
        case kAmbienteDizionari: return {&FrmFinestraDizionario::Instance(), kFinestraDizionari, -1};
        case kAmbienteGlossari: return {&FrmFinestraGlossario::Instance(), kFinestraGlossari, 516};
        default: return {&FrmFinestraCronologia::Instance(), kFinestraCronologia, 516};
    }
}

// The atlas home page may be the window whose menu asked for this opening: it goes through
// the unload queue, once that handler has returned.
void ScaricaHomeAtlanti() {
    FrmHomeAtlanti& home = FrmHomeAtlanti::Instance();
    if (home.IsLoaded()) UnloadFormPerBacoSP4(home);
}

// What the step of an environment type asks of the rest of the opening.
// Interrotto: a pass of the loop on the way (or the first activation of a window shown)
// closed the windows at work or began the program's end, and the opening ends as one that
// failed.
enum class [[nodiscard]] EsitoPasso { Avanti, FineConSuccesso, Interrotto };

struct Apertura {
    std::int32_t tipo;
    const std::string& codice;
    bool history;
    std::int32_t sotto;
    forms::Form* chiamante;
    std::string prefisso;
    std::int16_t& puntatore;
    // The window the opening put up, where the environment has one window of its own that
    // stays loaded (the article window too, which positioning may hide; not the media or atlas
    // pages, which their own rules may close).
    forms::Form* finestra = nullptr;

    void RipristinaPuntatore() const {
        Presenter().SetMousePointer(puntatore);
        Attendere(false, nullptr, 0, false);
    }

    void Storia(std::int32_t tipo_storia, const std::string& pref, const std::string& cod,
                const std::string& descrizione) const {
        if (history) HISTORY_ADDItem(gNumeroCDCorrente, tipo_storia, pref, cod, descrizione, true);
    }

    // Closes the maximised environments but this one, waiting for each.
    EsitoPasso FaiSpazio() const {
        return AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(tipo) ? EsitoPasso::Avanti
                                                                          : EsitoPasso::Interrotto;
    }

    // Opens the environment's window, or brings it up when it is open already.
    EsitoPasso Passo() {
        if (IsHomePage(tipo)) return MostraHomePage();
        if (IsAtlanteOggetti(tipo)) return ApriAtlanteOggetti();
        if (IsMediateca(tipo)) return ApriMediateca();
        switch (tipo) {
            case kAmbienteLemma:
            case kAmbienteSchedaAtlante: return ApriArticolo();
            case kAmbienteMedia: return ApriMedia();
            case kAmbienteAtlanteGeopolitico:
            case kAmbienteAtlanteStoria:
            case kAmbienteCarteTematiche: return ApriAtlanteCartografico();
            case kAmbienteDizionari:
            case kAmbienteGlossari:
            case kAmbienteCronologia: return ApriFinestraConsultazione();
            case kAmbientePercorsiTematici: return ApriPercorsi();
            case kAmbienteLineeDelTempo: return ApriLineeDelTempo();
            case kAmbienteMenuPrincipale: return MostraMenuPrincipale();
            // Environments without a window of their own: only a code goes on to positioning.
            case kAmbienteCodici:
            case kAmbienteRicerca:
            case kAmbienteMediateca:
            case kAmbienteRisultatoRicerca: return EsitoPasso::Avanti;
            default: return SegnalaAmbienteSenzaFinestra();
        }
    }

    EsitoPasso MostraHomePage() {
        FrmHomeAtlanti& home = FrmHomeAtlanti::Instance();
        if (!home.SetCodiceAtlante(tipo)) return EsitoPasso::Interrotto;
        home.ZOrder(0);
        return EsitoPasso::Avanti;
    }

    EsitoPasso ApriLineeDelTempo() {
        FrmTimeline& f = FrmTimeline::Instance();
        finestra = &f;
        if (!f.IsLoaded()) {
            if (!Apri(f, kFinestraLineeDelTempo, nullptr, nullptr, kSottoTipoQualsiasi, true)) {
                return EsitoPasso::Interrotto;
            }
        } else {
            f.ZOrder(0);
        }
        // The entry names the timeline itself, so that going back reopens that one.
        Storia(sotto, "", "", AMBIENTE_DescrizioneAmbiente(kAmbienteLineeDelTempo));
        return EsitoPasso::Avanti;
    }

    EsitoPasso ApriAtlanteCartografico() {
        AMBIENTE_ChiudiAtlantiAperti(tipo);
        const AtlanteCartografico atlante = AtlanteCartograficoDi(tipo);
        finestra = atlante.finestra;
        if (!atlante.finestra->IsLoaded()) {
            if (!Apri(*atlante.finestra, atlante.tipo_finestra, nullptr, nullptr, kSottoTipoQualsiasi, true)) {
                return EsitoPasso::Interrotto;
            }
            ScaricaHomeAtlanti();
        } else {
            atlante.finestra->ZOrder(0);
        }
        return EsitoPasso::Avanti;
    }

    EsitoPasso ApriAtlanteOggetti() {
        const FinestraConPrefisso atlante = AtlanteOggettiDi(tipo);
        FrmAtlanteStandard& pagina = FrmAtlanteStandard::Instance();
        if (pagina.IsLoaded()) {
            if (CorniceDi(pagina).SottoTipoFinestra() == atlante.tipo_finestra) return EsitoPasso::Avanti;
            AMBIENTE_ChiudiAtlantiAperti(tipo);
        }
        FrmSfondoAtlanti& sfondo = FrmSfondoAtlanti::Instance();
        sfondo.SetTipoFinestra(atlante.tipo_finestra);
        sfondo.SetPrefissoAtlanteAttuale(atlante.prefisso);
        if (tipo == kAmbienteAtlanteCorpoUmano) {
            if (!Apri(sfondo, kFinestraAtlanteCorpoUmano, nullptr, nullptr, kSottoTipoQualsiasi, true)) {
                return EsitoPasso::Interrotto;
            }
        } else {
            // Shown just outside the screen: positioning gives it its place.
            sfondo.Load();
            sfondo.Move(LarghezzaSchermo(), AltezzaSchermo());
            sfondo.Show(forms::Modal::No, &FrmPrincipale::Instance());
        }
        ScaricaHomeAtlanti();
        sfondo.ZOrder(0);
        sfondo.Refresh();
        return EsitoPasso::Avanti;
    }

    EsitoPasso ApriMediateca() {
        const FinestraConPrefisso mediateca = MediatecaDi(tipo);
        if (prefisso.empty()) prefisso = mediateca.prefisso;
        FrmMediateche& f = FrmMediateche::Instance();
        finestra = &f;
        f.SetCodiceMediatecaAttuale(prefisso, codice);
        if (!f.IsLoaded() && !Apri(f, mediateca.tipo_finestra, nullptr, nullptr, kSottoTipoQualsiasi, true)) {
            return EsitoPasso::Interrotto;
        }
        f.ZOrder(0);
        f.Refresh();
        return EsitoPasso::Avanti;
    }

    EsitoPasso ApriFinestraConsultazione() {
        const FinestraConsultazione c = FinestraConsultazioneDi(tipo);
        finestra = c.finestra;
        if (!c.finestra->IsLoaded()) {
            if (!Apri(*c.finestra, c.tipo_finestra, nullptr, nullptr, kSottoTipoQualsiasi, true, -1, -1, -1,
                      c.altezza_px == -1 ? -1 : c.altezza_px * Pixel())) {
                return EsitoPasso::Interrotto;
            }
        } else {
            c.finestra->ZOrder(0);
        }
        Storia(tipo, "", "", AMBIENTE_DescrizioneAmbiente(tipo));
        return EsitoPasso::Avanti;
    }

    EsitoPasso ApriPercorsi() {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        FrmFinestraPercorsi& f = FrmFinestraPercorsi::Instance();
        finestra = &f;
        if (!f.IsLoaded()) {
            const std::int32_t barra = principale.GlAltezzaBarraMenu;
            if (!Apri(f, kFinestraPercorsiTematici, nullptr, nullptr, kSottoTipoQualsiasi, true, 5 * Pixel(),
                      barra + 5 * Pixel(), LarghezzaSchermo() - 10 * Pixel(),
                      principale.AltezzaUtile() - barra - 5 * Pixel())) {
                return EsitoPasso::Interrotto;
            }
        }
        if (!f.SetCodicePercorso(codice)) return EsitoPasso::Interrotto;
        f.ZOrder(0);
        Storia(kAmbientePercorsiTematici, "PERC", codice, "Percorsi Tematici");
        return EsitoPasso::Avanti;
    }

    EsitoPasso MostraMenuPrincipale() {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        if (!principale.Visible()) return EsitoPasso::Avanti;
        FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
        if (pompa.IsLoaded()) pompa.Unload();
        FrmMenu2002& menu = FrmMenu2002::Instance();
        menu.Show(forms::Modal::No, &principale);
        if (forms::Application::Get().FindForm("FrmVintoOPerso") != nullptr) {
            menu.SetVisible(false);
        } else {
            menu.ZOrder(0);
        }
        return EsitoPasso::Avanti;
    }

    // The media window, hidden, at its remembered place; a medium that plays stops.
    Avanti ApriFinestraMedia() {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        const PosizioneFinestra& p = gPosizioneFinestraMedia;
        return Apri(media, kFinestraMedia, chiamante, nullptr, kFinestraMedia, false, p.Left, p.Top, p.Width, p.Height);
    }

    static Avanti SpegniMedia() {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        if (!media.IsLoaded()) return true;
        return media.SpegniMediaAttivoSulCD();
    }

    EsitoPasso ApriMedia() {
        if (!ApriFinestraMedia()) return EsitoPasso::Interrotto;
        // The stop runs the loop.
        if (!SpegniMedia()) return EsitoPasso::Interrotto;
        return EsitoPasso::Avanti;
    }

    EsitoPasso SegnalaAmbienteSenzaFinestra() {
        Presenter().MsgBox("AMBIENTE_APRIAMBIENTE non gestito ambiente " + std::to_string(tipo), vbOKOnly, "");
        RipristinaPuntatore();
        return EsitoPasso::Avanti;
    }

    // The article already shown (same code, prefix and disc) is only brought up
    // (FineConSuccesso), with its medium when the media window has since shown another
    // (a step back to a medium, and forward again): that show runs the loop, and may end
    // the road (Interrotto). One the reader closed (its window hidden, its media window
    // with it) is not on show: it opens as the first time, with its media (Avanti).
    EsitoPasso MostraArticoloGiaAperto() {
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        if (!lemma.IsLoaded() || !lemma.Visible()) return EsitoPasso::Avanti;
        const CLemma& dati = lemma.DatiLemmaCorrente();
        if (dati.CodiceCorrente() != codice || dati.PrefissoCorrente() != prefisso ||
            dati.CdDiAperturaLemma() != gNumeroCDCorrente) {
            return EsitoPasso::Avanti;
        }
        lemma.SetVisible(true);
        lemma.ZOrder(0);
        Attendere(false, nullptr, 0, false);
        if (!lemma.RiprendiMedia()) return EsitoPasso::Interrotto;
        return EsitoPasso::FineConSuccesso;
    }

    // The article window beside a structure window, for a help file.
    Avanti ApriArticoloConStruttura() {
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        const PosizioneFinestra& s = gPosizioneFinestraStrutturaLemma;
        if (!Apri(lemma, kFinestraLemma, chiamante, nullptr, kFinestraHelpInLinea, false, 2 * s.Left + s.Width, s.Top,
                  LarghezzaSchermo() - (3 * s.Left + s.Width), s.Height)) {
            return false;
        }
        return Apri(FrmFinestraStruttura::Instance(), kFinestraStruttura, &lemma, lemma.FinestraZEL(),
                    kFinestraStruttura, false, s.Left, s.Top, s.Width, s.Height);
    }

    EsitoPasso ApriArticolo() {
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        finestra = &lemma;
        if (sotto == kAmbienteHelpInLinea) {
            if (!ApriArticoloConStruttura()) return EsitoPasso::Interrotto;
        } else {
            if (const EsitoPasso gia_aperto = MostraArticoloGiaAperto(); gia_aperto != EsitoPasso::Avanti) {
                return gia_aperto;
            }
            if (tipo == kAmbienteSchedaAtlante) {
                const std::int32_t larghezza = LarghezzaSchermo();
                if (!Apri(lemma, kFinestraLemma, chiamante, nullptr, kSottoTipoSchedaAtlante, false,
                          vb::IntDiv(larghezza - 20 * Pixel(), 2), 110 * Pixel(),
                          vb::IntDiv(larghezza, 2) - 30 * Pixel(), AltezzaSchermo() - 110 * Pixel())) {
                    return EsitoPasso::Interrotto;
                }
            } else {
                const PosizioneFinestra& p = gPosizioneFinestraLemma;
                if (!Apri(lemma, kFinestraLemma, chiamante, nullptr, kFinestraLemma, false, p.Left, p.Top, p.Width,
                          p.Height)) {
                    return EsitoPasso::Interrotto;
                }
            }
            if (!ApriFinestraMedia()) return EsitoPasso::Interrotto;
        }
        const bool avanti = static_cast<bool>(SpegniMedia());
        RipristinaPuntatore();
        return avanti ? EsitoPasso::Avanti : EsitoPasso::Interrotto;
    }
};

EsitoApertura ApriAmbienteReale(std::int32_t eAmbiente, const std::string& sCodice, bool aggiungi_history,
                                std::int32_t eSottoAmbiente, forms::Form* finestra_chiamante,
                                const std::string& non_usato, const std::string& sPrefisso,
                                const std::string& sStringaHilight) {
    std::int32_t tipo = eAmbiente;
    std::int32_t sotto = eSottoAmbiente;
    if (IsLineaDelTempo(tipo)) {
        sotto = tipo;
        tipo = kAmbienteLineeDelTempo;
    }
    // The answer of an opening that ran every step, and of one that a step ended early.
    EsitoApertura esito = EsitoApertura::NonAperto;
    EsitoApertura uscita = EsitoApertura::NonAperto;
    std::int16_t puntatore = vbDefault;
    Apertura apertura{tipo, sCodice, aggiungi_history, sotto, finestra_chiamante, sPrefisso, puntatore};
    // A text card is opened for its window: once the disc questions are over, only while
    // that window is still there.
    const FinestraRichiedente richiedente(tipo == kAmbienteSchedaAtlante ? finestra_chiamante : nullptr);
    const std::int16_t disco_iniziale = gNumeroCDCorrente;

    auto esci = [&](EsitoApertura come) {
        uscita = come;
        return Flow::Exit;
    };
    // A disc question's answer: the opening goes on only with the disc in.
    auto dopo_cambio_cd = [&](EsitoCambioCD cambio) {
        if (cambio == EsitoCambioCD::Pronto) return Flow::Next;
        Attendere(false, nullptr, 0, false);
        return esci(cambio == EsitoCambioCD::Interrotto ? EsitoApertura::Interrotto : EsitoApertura::NonAperto);
    };

    const Flow flusso = RunSteps(kRoutine, {
        [&] {
            return apertura.FaiSpazio() == EsitoPasso::Interrotto ? esci(EsitoApertura::Interrotto) : Flow::Next;
        },
        [&] {
            if (gDebug) ScriviLogFile(RigaTraccia("Prima di apertura ambiente ", tipo, sCodice));
        },
        [&] {
            const EsitoRisorse risorse = AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(tipo, -1, 0);
            if (risorse == EsitoRisorse::Bastano) return Flow::Next;
            if (risorse == EsitoRisorse::Interrotto) return esci(EsitoApertura::Interrotto);
            FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
            if (pompa.IsLoaded()) pompa.Unload();
            Presenter().MsgBox(
                "Le risorse del sistema sono insufficienti per aprire l'ambiente selezionato.\r\n"
                "Si consiglia di chiudere eventuali programmi attualmente in funzione, oppure utilizzare il tasto "
                "dell'enciclopedia \"HOME\"",
                vbOKOnly, "");
            return esci(EsitoApertura::NonAperto);
        },
        [&] { Attendere(true, nullptr, 0, false); },
        [&] {
            if (sPrefisso.empty() || sCodice.empty()) return Flow::Next;
            return dopo_cambio_cd(AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(sPrefisso, sCodice));
        },
        [&] { return dopo_cambio_cd(AMBIENTE_RichiestaCDCorretto(tipo, sotto)); },
        [&] {
            if (richiedente.Presente()) return Flow::Next;
            Attendere(false, nullptr, 0, false);
            // The card's disc came, and its question closed the window the card was for: the
            // reader changed discs for its text, which opens on its own, as an article. The
            // window at work has gone: its caller returns at once.
            if (gNumeroCDCorrente != disco_iniziale && !sCodice.empty()) {
                AMBIENTE_ApriTestoComeArticolo(sPrefisso.empty() ? "L" : sPrefisso, sCodice);
            }
            return esci(EsitoApertura::Interrotto);
        },
        [&] {
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
            esito = EsitoApertura::Aperto;
        },
        [&] {
            const EsitoPasso passo = apertura.Passo();
            if (passo == EsitoPasso::FineConSuccesso) return esci(EsitoApertura::Aperto);
            if (passo == EsitoPasso::Interrotto) {
                // The pointer and the wait window are no window's own: they go back all the same.
                apertura.RipristinaPuntatore();
                return esci(EsitoApertura::Interrotto);
            }
            return Flow::Next;
        },
        [&] {
            if (sCodice.empty()) return Flow::Next;
            const EsitoPosizionamento posizionamento = AMBIENTE_AmbienteVaiA(
                tipo, sCodice, aggiungi_history, sotto, finestra_chiamante, non_usato, apertura.prefisso,
                sStringaHilight);
            if (posizionamento == EsitoPosizionamento::Interrotto) {
                apertura.RipristinaPuntatore();
                return esci(EsitoApertura::Interrotto);
            }
            esito = posizionamento == EsitoPosizionamento::Posizionato ? EsitoApertura::Aperto
                                                                      : EsitoApertura::NonAperto;
            return Flow::Next;
        },
        [&] { apertura.RipristinaPuntatore(); },
        [&] {
            if (gDebug) ScriviLogFile(RigaTraccia("Dopo apertura ambiente ", tipo, sCodice));
        },
        [&] {
            // A pass of the loop on the way (positioning's, or the closer's) may close the window
            // just put up: the caller is told.
            if (apertura.finestra != nullptr && !apertura.finestra->IsLoaded()) {
                return esci(EsitoApertura::Interrotto);
            }
            const FinestraRichiedente aperta(apertura.finestra);
            const EsitoRisorse risorse = AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(tipo, 10, tipo);
            if (risorse == EsitoRisorse::Interrotto || !aperta.Presente()) return esci(EsitoApertura::Interrotto);
            if (gDebug) {
                ScriviLogFile(risorse == EsitoRisorse::Bastano ? "Ci sono abbastanza risorse libere"
                                                               : "Non ho liberato abbastanza risorse libere");
            }
            return Flow::Next;
        },
    });
    return flusso == Flow::Exit ? uscita : esito;
}

// Opens a text as an article, and records it; answers whether the road may go on.
Avanti ApriTestoComeArticoloOra(const std::string& prefisso, const std::string& codice) {
    EsitoApertura esito = EsitoApertura::NonAperto;
    RunSteps("AMBIENTE_ApriTestoComeArticolo", {
        [&] {
            esito = AMBIENTE_ApriAmbiente(AMBIENTE_AmbienteDaPrefisso(prefisso), codice, true, kNessunAmbiente,
                                          nullptr, "", prefisso, "");
            return esito == EsitoApertura::Aperto ? Flow::Next : Flow::Exit;
        },
        // The article may have stood on the screen already, left there by a step the
        // reader has since gone back from: the opener then only brings it up and records
        // nothing. The reader changed discs for it all the same, and it is the step after
        // the one on the screen; a step equal to the current one is not recorded twice.
        [&] {
            FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
            if (!lemma.IsLoaded() || !lemma.Visible()) return;
            const CLemma& mostrato = lemma.DatiLemmaCorrente();
            if (mostrato.PrefissoCorrente() != "L") return;
            HISTORY_ADDItem(static_cast<std::int16_t>(mostrato.CdDiAperturaLemma()), kAmbienteLemma, "L",
                            mostrato.CodiceCorrente(),
                            RitornaNomeOggettoDaPrefissoECodice("L", mostrato.CodiceCorrente()), true);
        },
    });
    return ProsegueDopoApertura(esito);
}

}  // namespace

void AMBIENTE_ApriTestoComeArticolo(const std::string& prefisso, const std::string& codice) {
    // Posted: the window that asked has just gone, and the code that asked is still on the
    // stack; the article opens from the loop, with nothing of that window left to touch. The
    // loop starts this road, as it starts an event's.
    forms::Application::Get().Post([prefisso, codice] {
        if (!ApriTestoComeArticoloOra(prefisso, codice)) return;
    });
}

void SetApertoreAmbienti(std::function<EsitoApertura(const RichiestaAmbiente&)> apertore) {
    Apertore() = std::move(apertore);
}

EsitoApertura AMBIENTE_ApriAmbiente(std::int32_t eAmbiente, const std::string& sCodice, bool aggiungi_history,
                                    std::int32_t eSottoAmbiente, forms::Form* finestra_chiamante,
                                    const std::string& non_usato, const std::string& sPrefisso,
                                    const std::string& sStringaHilight) {
    if (Apertore()) {
        return Apertore()(RichiestaAmbiente{eAmbiente, sCodice, aggiungi_history, eSottoAmbiente,
                                            finestra_chiamante, sPrefisso, sStringaHilight});
    }
    return ApriAmbienteReale(eAmbiente, sCodice, aggiungi_history, eSottoAmbiente, finestra_chiamante, non_usato,
                             sPrefisso, sStringaHilight);
}

}  // namespace vek
