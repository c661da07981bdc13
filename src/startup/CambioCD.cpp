// The disc change.
#include "startup/CambioCD.h"

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/ControlloDisegnato.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/Mod2000.h"
#include "common/SpegniTuttiIMediaAttivi.h"
#include "common/StradaPerNome.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/BitmapDaFile.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgFulcrum.h"
#include "startup/ControlloAggiornamenti.h"
#include "startup/StartupGlobals.h"

#include <memory>
#include <optional>
#include <utility>

namespace vek {
namespace {

std::function<bool()> gChiusuraAmbienti;
std::function<Avanti(const std::vector<std::int32_t>&)> gRichiestaInserimento;
std::function<void()> gRicaricaGrafica;
std::function<void()> gControlloAggiornamenti;

// The windows bound to a disc, closed before every change, with the names their question
// shows.
constexpr std::pair<const char*, const char*> kFinestreLegateAlDisco[] = {
    {"FrmTimeline", "Linee del Tempo"},
    {"FrmSfondoAtlanti", "Atlante"},
    {"FrmAtlanteGeografico", "Atlante Geopolitico"},
    {"FrmAtlanteStorico", "Atlante Storico"},
};

// The loaded window of that form name, if any.
forms::Form* FinestraCaricata(const char* nome) {
    if (!forms::Application::IsInitialized()) return nullptr;
    for (const auto& finestra : forms::Application::Get().Forms()) {
        if (finestra && finestra->IsLoaded() && finestra->Name() == nome) return finestra.get();
    }
    return nullptr;
}

// The disc an element of the wanted list stands for (50: the current disc).
std::int32_t Disco(std::int32_t cd) { return cd == kCDCorrenteRichiesto ? gNumeroCDCorrente : cd; }

// The first wanted disc that is in a drive, 0 when none; 99 takes whatever disc is in.
std::int32_t PrimoPresente(const std::vector<std::int32_t>& cd_voluti) {
    for (std::int32_t cd : cd_voluti) {
        cd = Disco(cd);
        auto cercatore = std::make_shared<CCDRom>();
        if (cd == kQualsiasiCD) {
            if (const std::int32_t presente = cercatore->CDCorrente()) return presente;
        } else if (cd > 0 && cercatore->IsCDInserito(cd)) {
            return cd;
        }
    }
    return 0;
}

// A drawn control of a window without CambioCD in the new disc's colours, repainted as the
// control asks: most once, with their automatic repaint off while the colours change.
// Other controls keep theirs.
void RidipingiControllo(forms::Control& controllo, const TipoColoriCD& colori) {
    auto* disegnato = dynamic_cast<ControlloDisegnato*>(&controllo);
    if (!disegnato) return;
    ControlloDisegnato& c = *disegnato;
    const auto dipingi = [&] { ImpostaColoriControlloDisegnato(c, colori, false); };
    using Ridisegno = ControlloDisegnato::RidisegnoCambioCD;
    switch (c.RidisegnoDopoCambioCD()) {
        case Ridisegno::Nessuno:
            break;
        case Ridisegno::SoloColori:
            dipingi();
            break;
        case Ridisegno::RefreshPrimaDiAutoRefresh:
            c.SetAutoRefresh(false);
            dipingi();
            c.Refresh();
            c.SetAutoRefresh(true);
            break;
        case Ridisegno::AutoRefreshPrimaDiRefresh:
            c.SetAutoRefresh(false);
            dipingi();
            c.SetAutoRefresh(true);
            c.Refresh();
            break;
    }
}

// Every loaded window learns of the new disc: its CambioCD, else its drawn controls
// repainted, in the order of its own controls. A window's CambioCD that runs the loop
// answers a bool, false when its own road ended (that window may be gone); the others are
// told all the same. Answers false when the program's end began meanwhile: the windows
// after it are not told.
Avanti AvvisaFinestre() {
    if (!forms::Application::IsInitialized()) return true;
    const auto finestre = forms::Application::Get().Forms();  // a copy: handlers may unload
    for (const auto& finestra : finestre) {
        if (!finestra || !finestra->IsLoaded()) continue;
        try {
            // A window's answer is about its own road: the others are told all the same.
            if (!ChiamaStradaPerNome(*finestra, "CambioCD") && FineDelProgrammaRichiesta()) return false;
        } catch (const VbError&) {
            const TipoColoriCD& colori = gColoriCD[static_cast<std::size_t>(gNumeroCDCorrente)];
            for (forms::Control* controllo : finestra->Controls()) {
                if (controllo) IgnoraErrori([&] { RidipingiControllo(*controllo, colori); });
            }
        }
        if (FineDelProgrammaRichiesta()) return false;
    }
    return true;
}

// A link the reader followed whose 200 ms have not run out as a disc change begins (the link,
// then at once an action that needs another disc: Back, a search, the round menu). The change
// is the later action and wins: the link is taken out of its timer for the change's time, so
// that nothing of it runs inside the change's passes with the old disc's data closed, and is
// given up once another disc has come. A change that does not take place (the reader gives it
// up, or the program ends) leaves the reader where the link was followed: it is handed back
// and runs once the road that asked for the change has returned, asking for its own disc if it
// needs one.
class LinkDuranteIlCambio {
public:
    LinkDuranteIlCambio() {
        if (FrmPrincipale::HasInstance()) IgnoraErrori([this] { m_link = FrmPrincipale::Instance().PrendiLinkInAttesa(); });
    }
    ~LinkDuranteIlCambio() {
        if (!m_link || gNumeroCDCorrente != m_disco || FineDelProgrammaRichiesta()) return;
        if (FrmPrincipale::HasInstance()) IgnoraErrori([this] { FrmPrincipale::Instance().RidaiLinkInAttesa(*m_link); });
    }
    LinkDuranteIlCambio(const LinkDuranteIlCambio&) = delete;
    LinkDuranteIlCambio& operator=(const LinkDuranteIlCambio&) = delete;

private:
    const std::int16_t m_disco = gNumeroCDCorrente;
    std::optional<LinkAmbiente> m_link;
};

}  // namespace

bool RichiestaChiusuraAmbiente(const std::string& nome) {
    bool si = false;
    RunStep("RichiestaChiusuraAmbiente", [&] {
        MessagePresenter& presenter = Presenter();
        const std::int16_t puntatore = presenter.MousePointer();
        presenter.SetMousePointer(vbDefault);
        RichiestaMessaggio domanda;
        domanda.titolo = "Attenzione!";
        domanda.messaggio = "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere "
                            "l'ambiente visualizzato: \r\n\"" + nome + "\"\r\n\r\nSi desidera proseguire?";
        domanda.tipo_msg_box = 4;
        si = presenter.MostraMessaggio(domanda) == vbYes;
        presenter.SetMousePointer(puntatore);
    });
    return si;
}

bool ChiudiAmbientiPresentiSulCD() {
    for (const auto& finestra_legata : kFinestreLegateAlDisco) {
        const char* forma = finestra_legata.first;
        const char* nome = finestra_legata.second;
        bool rifiutato = false;
        RunStep("ChiudiAmbientiPresentiSulCD", [&] {
            forms::Form* finestra = FinestraCaricata(forma);
            if (!finestra || IsFinestraInCodaDiUnloadPerSP4(*finestra)) return;
            if (!RichiestaChiusuraAmbiente(nome)) {
                rifiutato = true;
                return;
            }
            AMBIENTE_ChiudiAmbiente(kNessunAmbiente, finestra);
            UnloadFormPerBacoSP4(*finestra);
        });
        if (rifiutato) return false;
    }
    return true;
}

bool ChiudiTuttiGliAmbientiNonPresentiSulCD() { return ChiudiAmbientiPresentiSulCD(); }

Avanti RicaricaGraficaPrincipale() {
    if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) return true;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    const std::string n = std::to_string(gNumeroCDCorrente);
    return RunSteps("CambioCDGlobale", {
        [&] { if (auto pic = principale.PicPulsantiFinestre()) ApriBitmap(*pic, n + "_Icone15x15.bmp"); },
        [&] { if (auto pic = principale.PicPulsantiIconeVarie()) ApriBitmap(*pic, n + "_icone10x10.bmp"); },
        [&] { if (auto pic = principale.PicIconeMedia()) ApriBitmap(*pic, n + "_Icone17x17.bmp"); },
        [&] { return principale.InizializzaGrafica(); },
    }) == Flow::Next;
}

void SetChiusuraAmbientiSulCD(std::function<bool()> chiudi) { gChiusuraAmbienti = std::move(chiudi); }
void SetControlloAggiornamentiDopoCambio(std::function<void()> controllo) {
    gControlloAggiornamenti = std::move(controllo);
}
void SetRichiestaInserimentoCD(std::function<Avanti(const std::vector<std::int32_t>&)> richiedi) {
    gRichiestaInserimento = std::move(richiedi);
}
void SetRicaricaGraficaDisco(std::function<void()> ricarica) { gRicaricaGrafica = std::move(ricarica); }

EsitoCambioCD CambioCDGlobale(const std::vector<std::int32_t>& cd_voluti, bool chiedi_chiusura) {
    if (gNumeroCDCorrente == 9) return EsitoCambioCD::Pronto;
    // No disc holds what was asked for: nothing to change to.
    if (cd_voluti.empty()) return EsitoCambioCD::Rifiutato;
    for (std::int32_t cd : cd_voluti) {
        if (gNumeroCDCorrente != 0 && Disco(cd) == gNumeroCDCorrente) return EsitoCambioCD::Pronto;
    }
    const LinkDuranteIlCambio link_in_attesa;
    const std::int32_t trovato = gCDSuHD ? 0 : PrimoPresente(cd_voluti);
    if (chiedi_chiusura) {
        const bool chiuse = gChiusuraAmbienti ? gChiusuraAmbienti() : ChiudiTuttiGliAmbientiNonPresentiSulCD();
        if (!chiuse) return EsitoCambioCD::Rifiutato;
        // Stopping the media runs the loop: at the program's end no disc is changed.
        if (!SpegniTuttiIMediaAttivi()) return EsitoCambioCD::Interrotto;
    }
    ChiudiDatabaseSulCD();
    bool con_finestra = false;
    if (gCDSuHD) {
        const std::int32_t primo = Disco(cd_voluti.front());
        // "Any disc" on the hard disk: every disc is there; keep the current one.
        if (primo > 0 && primo <= 9) gNumeroCDCorrente = static_cast<std::int16_t>(primo);
    } else if (trovato != 0) {
        gNumeroCDCorrente = static_cast<std::int16_t>(trovato);
    } else {
        // The request's window runs the loop: at the program's end the old disc stays.
        if (gRichiestaInserimento && !gRichiestaInserimento(cd_voluti)) {
            ApriDatabaseSulCD(gNumeroCDCorrente);
            return EsitoCambioCD::Interrotto;
        }
        const std::int32_t inserito = PrimoPresente(cd_voluti);
        if (inserito == 0) {
            ApriDatabaseSulCD(gNumeroCDCorrente);
            return FineDelProgrammaRichiesta() ? EsitoCambioCD::Interrotto : EsitoCambioCD::Rifiutato;
        }
        gNumeroCDCorrente = static_cast<std::int16_t>(inserito);
        con_finestra = true;
    }
    RunStep("CambioCDGlobale", [] { Attendere(true); });
    Avanti avanti = true;
    if (gRicaricaGrafica) {
        RunStep("CambioCDGlobale", [] { gRicaricaGrafica(); });
    } else {
        avanti = RicaricaGraficaPrincipale();
    }
    // The new disc's data is opened all the same: the program's end may still read it.
    ApriDatabaseSulCD(gNumeroCDCorrente);
    if (avanti) {
        CFG_PrepareFulcrum();
        avanti = AvvisaFinestre();
    }
    if (avanti && con_finestra) {
        if (gControlloAggiornamenti) {
            gControlloAggiornamenti();
        } else {
            ControlloAggiornamentiSuCD();
        }
    }
    // The wait window is no window's own: it goes on a stop too.
    RunStep("CambioCDGlobale", [] { Attendere(false); });
    return avanti ? EsitoCambioCD::Pronto : EsitoCambioCD::Interrotto;
}

EsitoRichiestaDisco RichiediDiscoCorrente() {
    if (IsCDInserito(gNumeroCDCorrente)) return EsitoRichiestaDisco::Pronto;
    if (!gRichiestaInserimento) return EsitoRichiestaDisco::NessunaFinestra;
    if (!gRichiestaInserimento({gNumeroCDCorrente})) return EsitoRichiestaDisco::Interrotto;
    return IsCDInserito(gNumeroCDCorrente) ? EsitoRichiestaDisco::Pronto : EsitoRichiestaDisco::Rifiutato;
}

std::vector<std::int32_t> CDDaStringaPresenza(std::string_view presenza_cd) {
    std::vector<std::int32_t> cd;
    for (std::size_t i = 0; i < presenza_cd.size() && i < 9; ++i) {
        const char c = presenza_cd[i];
        const auto n = static_cast<std::int32_t>(i + 1);
        if (c == static_cast<char>('0' + n) || ((c == 'Z' || c == 'z') && n == gNumeroCDCorrente)) {
            cd.push_back(n);
        }
    }
    return cd;
}

EsitoCambioCD CambioCdDaStringaCD(std::string_view presenza_cd) {
    return CambioCDGlobale(CDDaStringaPresenza(presenza_cd), true);
}

}  // namespace vek
