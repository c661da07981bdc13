// The environment opener: the one entry through which anything is shown. It makes room,
// makes a disc holding the object and the environment current, opens or reuses the
// environment's single window, positions it on the object and checks the free resources
// again. Windows of environments not built yet answer "Funzione non ancora disponibile"
// through the failure protocol.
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
#include "shell/ModAmbientiFinestre.h"
#include "shell/ModHistoryZEL.h"
#include "startup/StartupGlobals.h"
#include "timeline/FrmFinestraCronologia.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {

std::function<bool(const RichiestaAmbiente&)>& Apertore() {
    static std::function<bool(const RichiestaAmbiente&)> apertore;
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

void Apri(forms::Form& finestra, std::int32_t tipo, forms::Form* proprietaria, FinestraZEL2001* contenitore,
          std::int32_t sottotipo, bool mostra, std::int32_t left = -1, std::int32_t top = -1,
          std::int32_t width = -1, std::int32_t height = -1) {
    ApriFinestra(finestra, tipo, -1, proprietaria, contenitore, sottotipo, mostra, left, top, width, height);
}

// The windows the step of an environment type uses; empty for types that open none.
std::vector<forms::Form*> FinestreDelTipo(std::int32_t tipo) {
    switch (tipo) {
        case 1:
        case 3: return {&FrmFinestraLemma2002::Instance(), &FrmFinestraMedia::Instance()};
        case 2: return {&FrmFinestraMedia::Instance()};
        case 4: case 5: case 7: case 9: case 12: case 14: case 16: case 18: case 20:
            return {&FrmHomeAtlanti::Instance()};
        case 6: return {&FrmAtlanteGeografico::Instance()};
        case 8: case 13: case 15: case 17: case 19:
            return {&FrmSfondoAtlanti::Instance(), &FrmAtlanteStandard::Instance()};
        case 10:
        case 11: return {&FrmAtlanteStorico::Instance()};
        case 24: return {&FrmFinestraDizionario::Instance()};
        case 25: return {&FrmFinestraGlossario::Instance()};
        case 26: return {&FrmFinestraPercorsi::Instance()};
        case 27: return {&FrmFinestraCronologia::Instance()};
        case 28: return {&FrmTimeline::Instance()};
        case 42: case 43: case 44: case 45: return {&FrmMediateche::Instance()};
        default: return {};
    }
}

// The atlas home page may be the window whose menu asked for this opening: it goes through
// the unload queue, once that handler has returned.
void ScaricaHomeAtlanti() {
    FrmHomeAtlanti& home = FrmHomeAtlanti::Instance();
    if (home.IsLoaded()) UnloadFormPerBacoSP4(home, false);
}

// What the step of an environment type asks of the rest of the opening.
enum class EsitoPasso { Avanti, FineConSuccesso };

struct Apertura {
    std::int32_t tipo;
    const std::string& codice;
    bool history;
    std::int32_t sotto;
    forms::Form* chiamante;
    std::string prefisso;
    std::int16_t& puntatore;

    void RipristinaPuntatore() const {
        Presenter().SetMousePointer(puntatore);
        Attendere(false, nullptr, 0, false);
    }

    void Storia(std::int32_t tipo_storia, const std::string& pref, const std::string& cod,
                const std::string& descrizione) const {
        if (history) HISTORY_ADDItem(gNumeroCDCorrente, tipo_storia, pref, cod, descrizione, true);
    }

    EsitoPasso Passo() {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        switch (tipo) {
            case 4: case 5: case 7: case 9: case 12: case 14: case 16: case 18: case 20: {
                FrmHomeAtlanti& home = FrmHomeAtlanti::Instance();
                home.SetCodiceAtlante(tipo);
                home.ZOrder(0);
                return EsitoPasso::Avanti;
            }
            case 28: {
                FrmTimeline& f = FrmTimeline::Instance();
                if (!f.IsLoaded()) {
                    Apri(f, 23, nullptr, nullptr, 1, true);
                } else {
                    f.ZOrder(0);
                }
                Storia(sotto, "", "", AMBIENTE_DescrizioneAmbiente(28));
                return EsitoPasso::Avanti;
            }
            case 6:
            case 10:
            case 11: {
                AMBIENTE_ChiudiAtlantiAperti(tipo);
                forms::Form& f = tipo == 6 ? static_cast<forms::Form&>(FrmAtlanteGeografico::Instance())
                                           : static_cast<forms::Form&>(FrmAtlanteStorico::Instance());
                if (!f.IsLoaded()) {
                    Apri(f, tipo == 6 ? 10 : (tipo == 10 ? 11 : 12), nullptr, nullptr, 1, true);
                    ScaricaHomeAtlanti();
                } else {
                    f.ZOrder(0);
                }
                return EsitoPasso::Avanti;
            }
            case 8: case 13: case 15: case 17: case 19: {
                std::int32_t tipo_finestra = 0;
                std::string pref;
                switch (tipo) {
                    case 13: tipo_finestra = 16; pref = "AART"; break;
                    case 8: tipo_finestra = 15; pref = "AMUS"; break;
                    case 17: tipo_finestra = 17; pref = "APOE"; break;
                    case 19: tipo_finestra = 18; pref = "ATEA"; break;
                    default: tipo_finestra = 13; pref = "ACOR"; break;
                }
                FrmAtlanteStandard& pagina = FrmAtlanteStandard::Instance();
                bool aperto = false;
                if (pagina.IsLoaded()) {
                    aperto = CorniceDi(pagina).SottoTipoFinestra() == tipo_finestra;
                    if (!aperto) AMBIENTE_ChiudiAtlantiAperti(tipo);
                }
                if (aperto) return EsitoPasso::Avanti;
                FrmSfondoAtlanti& sfondo = FrmSfondoAtlanti::Instance();
                sfondo.SetTipoFinestra(tipo_finestra);
                if (tipo == 15) {
                    sfondo.SetPrefissoAtlanteAttuale("ACOR");
                    Apri(sfondo, 13, nullptr, nullptr, 1, true);
                } else {
                    sfondo.SetPrefissoAtlanteAttuale(pref);
                    sfondo.Load();
                    sfondo.Move(LarghezzaSchermo(), AltezzaSchermo());
                    sfondo.Show(forms::Modal::No, &principale);
                }
                ScaricaHomeAtlanti();
                sfondo.ZOrder(0);
                sfondo.Refresh();
                return EsitoPasso::Avanti;
            }
            case 42: case 43: case 44: case 45: {
                static const char* const kPrefissi[] = {"MALE", "MCDP", "MVAR", "ASMD"};
                const std::int32_t tipo_finestra = 29 + (tipo - 42);
                if (prefisso.empty()) prefisso = kPrefissi[tipo - 42];
                FrmMediateche& f = FrmMediateche::Instance();
                f.SetCodiceMediatecaAttuale(prefisso, codice);
                if (!f.IsLoaded()) Apri(f, tipo_finestra, nullptr, nullptr, 1, true);
                f.ZOrder(0);
                f.Refresh();
                return EsitoPasso::Avanti;
            }
            case 24:
            case 25:
            case 27: {
                forms::Form& f = tipo == 24 ? static_cast<forms::Form&>(FrmFinestraDizionario::Instance())
                                 : tipo == 25 ? static_cast<forms::Form&>(FrmFinestraGlossario::Instance())
                                              : static_cast<forms::Form&>(FrmFinestraCronologia::Instance());
                if (!f.IsLoaded()) {
                    const std::int32_t tipo_finestra = tipo == 24 ? 19 : (tipo == 25 ? 20 : 22);
                    Apri(f, tipo_finestra, nullptr, nullptr, 1, true, -1, -1, -1, tipo == 24 ? -1 : 516 * Pixel());
                } else {
                    f.ZOrder(0);
                }
                Storia(tipo, "", "", AMBIENTE_DescrizioneAmbiente(tipo));
                return EsitoPasso::Avanti;
            }
            case 26: {
                FrmFinestraPercorsi& f = FrmFinestraPercorsi::Instance();
                if (!f.IsLoaded()) {
                    const std::int32_t barra = principale.GlAltezzaBarraMenu;
                    Apri(f, 21, nullptr, nullptr, 1, true, 5 * Pixel(), barra + 5 * Pixel(),
                         LarghezzaSchermo() - 10 * Pixel(), principale.AltezzaUtile() - barra - 5 * Pixel());
                }
                f.SetCodicePercorso(codice);
                f.ZOrder(0);
                Storia(26, "PERC", codice, "Percorsi Tematici");
                return EsitoPasso::Avanti;
            }
            case 49: {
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
            case 1:
            case 3: return PassoArticolo();
            case 2: {
                FrmFinestraMedia& media = FrmFinestraMedia::Instance();
                const PosizioneFinestra& p = gPosizioneFinestraMedia;
                Apri(media, 7, chiamante, nullptr, 7, false, p.Left, p.Top, p.Width, p.Height);
                if (media.IsLoaded()) media.SpegniMediaAttivoSulCD();
                return EsitoPasso::Avanti;
            }
            case 21:
            case 22:
            case 23:
            case 47: return EsitoPasso::Avanti;
            default:
                Presenter().MsgBox("AMBIENTE_APRIAMBIENTE non gestito ambiente " + std::to_string(tipo), vbOKOnly, "");
                RipristinaPuntatore();
                return EsitoPasso::Avanti;
        }
    }

    EsitoPasso PassoArticolo() {
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        if (sotto == 48) {
            const PosizioneFinestra& s = gPosizioneFinestraStrutturaLemma;
            Apri(lemma, 2, chiamante, nullptr, 4, false, 2 * s.Left + s.Width, s.Top,
                 LarghezzaSchermo() - (3 * s.Left + s.Width), s.Height);
            Apri(FrmFinestraStruttura::Instance(), 5, &lemma, lemma.FinestraZEL(), 5, false, s.Left, s.Top, s.Width,
                 s.Height);
        } else {
            if (lemma.IsLoaded()) {
                const CLemma& dati = lemma.DatiLemmaCorrente();
                if (dati.CodiceCorrente() == codice && dati.PrefissoCorrente() == prefisso &&
                    dati.CdDiAperturaLemma() == gNumeroCDCorrente) {
                    lemma.SetVisible(true);
                    lemma.ZOrder(0);
                    Attendere(false, nullptr, 0, false);
                    return EsitoPasso::FineConSuccesso;
                }
            }
            if (tipo == 3) {
                const std::int32_t larghezza = LarghezzaSchermo();
                Apri(lemma, 2, chiamante, nullptr, 3, false, vb::IntDiv(larghezza - 20 * Pixel(), 2), 110 * Pixel(),
                     vb::IntDiv(larghezza, 2) - 30 * Pixel(), AltezzaSchermo() - 110 * Pixel());
            } else {
                const PosizioneFinestra& p = gPosizioneFinestraLemma;
                Apri(lemma, 2, chiamante, nullptr, 2, false, p.Left, p.Top, p.Width, p.Height);
            }
            const PosizioneFinestra& p = gPosizioneFinestraMedia;
            Apri(media, 7, chiamante, nullptr, 7, false, p.Left, p.Top, p.Width, p.Height);
        }
        if (media.IsLoaded()) media.SpegniMediaAttivoSulCD();
        RipristinaPuntatore();
        return EsitoPasso::Avanti;
    }
};

bool ApriAmbienteReale(std::int32_t eAmbiente, const std::string& sCodice, bool aggiungi_history,
                       std::int32_t eSottoAmbiente, forms::Form* finestra_chiamante, const std::string& non_usato,
                       const std::string& sPrefisso, const std::string& sStringaHilight) {
    std::int32_t tipo = eAmbiente;
    std::int32_t sotto = eSottoAmbiente;
    if (tipo >= 29 && tipo <= 35) {
        sotto = tipo;
        tipo = 28;
    }
    bool risultato = false;
    bool non_disponibile = false;
    std::int16_t puntatore = vbDefault;
    Apertura apertura{tipo, sCodice, aggiungi_history, sotto, finestra_chiamante, sPrefisso, puntatore};

    auto esci = [&](bool esito) {
        risultato = esito;
        return Flow::Exit;
    };

    RunSteps(kRoutine, {
        [&] { AMBIENTE_ChiudiAmbientiMassimizzatiApertiTranneQuesto(tipo); },
        [&] {
            if (gDebug) ScriviLogFile(RigaTraccia("Prima di apertura ambiente ", tipo, sCodice));
        },
        [&] {
            if (AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(tipo, -1, 0)) return Flow::Next;
            FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
            if (pompa.IsLoaded()) pompa.Unload();
            Presenter().MsgBox(
                "Le risorse del sistema sono insufficienti per aprire l'ambiente selezionato.\r\n"
                "Si consiglia di chiudere eventuali programmi attualmente in funzione, oppure utilizzare il tasto "
                "dell'enciclopedia \"HOME\"",
                vbOKOnly, "");
            return esci(false);
        },
        [&] { Attendere(true, nullptr, 0, false); },
        [&] {
            if (sPrefisso.empty() || sCodice.empty()) return Flow::Next;
            if (AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(sPrefisso, sCodice)) return Flow::Next;
            Attendere(false, nullptr, 0, false);
            return esci(false);
        },
        [&] {
            if (AMBIENTE_RichiestaCDCorretto(tipo, sotto)) return Flow::Next;
            Attendere(false, nullptr, 0, false);
            return esci(false);
        },
        [&] {
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
            risultato = true;
        },
        [&] {
            for (forms::Form* f : FinestreDelTipo(tipo)) {
                if (!IsFinestraDisponibile(*f)) {
                    non_disponibile = true;
                    VerificaFinestraDisponibile(*f);
                }
            }
            if (apertura.Passo() == EsitoPasso::FineConSuccesso) return esci(true);
            return Flow::Next;
        },
        [&] {
            if (non_disponibile) {
                apertura.RipristinaPuntatore();
                return esci(false);
            }
            if (!sCodice.empty()) {
                risultato = AMBIENTE_AmbienteVaiA(tipo, sCodice, aggiungi_history, sotto, finestra_chiamante,
                                                  non_usato, apertura.prefisso, sStringaHilight);
            }
            return Flow::Next;
        },
        [&] { apertura.RipristinaPuntatore(); },
        [&] {
            if (gDebug) ScriviLogFile(RigaTraccia("Dopo apertura ambiente ", tipo, sCodice));
        },
        [&] {
            const bool bastano = AMBIENTE_ChiudiAmbientiPerLiberareRisorsePerAprireQuesto(tipo, 10, tipo);
            if (gDebug) {
                ScriviLogFile(bastano ? "Ci sono abbastanza risorse libere" : "Non ho liberato abbastanza risorse libere");
            }
        },
    });
    return risultato;
}

}  // namespace

void SetApertoreAmbienti(std::function<bool(const RichiestaAmbiente&)> apertore) {
    Apertore() = std::move(apertore);
}

bool AMBIENTE_ApriAmbiente(std::int32_t eAmbiente, const std::string& sCodice, bool aggiungi_history,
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
