// The main menu window.
#include "shell/FrmMenu2002.h"

#include <array>
#include <string>
#include <vector>

#include "common/ApriSito.h"
#include "common/FailureProtocol.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Variant.h"
#include "shell/frmFinestraHelp.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/BitmapDaFile.h"
#include "startup/CambioCD.h"
#include "startup/ModGloMoravent.h"
#include "startup/ProgrammiCompagni.h"
#include "startup/StartupGlobals.h"
#include "update/FrmAggiornamentoOnLine.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

namespace {

// Turns a click on the main menu into the action of one row of kVoci. ZELmenu_ItemClick hands the
// item number to EseguiVoce, which corrects it for the DVD, looks up the row and then opens an
// environment, starts a companion program, begins the online update or plays the presentation. An
// environment needs a fixed order: hide the menu, let the loop pass, change the disc, open. The
// Avanti answers tell each caller whether it may still go on. CambioCD loads the menu's two
// pictures for the current disc, both when the window loads and when the disc changes.
constexpr int kDesignWidthTwips = 4815;
constexpr int kDesignHeightTwips = 4380;
// The value of gNumeroCDCorrente that means the DVD, whose menu numbers its items differently.
constexpr int kDVD = 9;

using A = AzioneMenu;
constexpr std::int32_t kNessuno = kNessunAmbiente;
// A row's position is its item number on the CD menus, and IndiceMenuDaDVD counts on the same
// positions, naming 31 and 32 outright: moving or inserting a row shifts the meaning of the items
// after it. The count must follow the rows, since an array declared too long ends in blank rows
// without any error. What an action does not use is kNessuno or empty.
constexpr std::array<VoceMenuPrincipale, 33> kVoci = {{
    {A::Ambiente, kAmbienteAtlanteArte, kNessuno, "1", ""},  // 0
    {A::Programma, kAmbienteProgrammaBiod, kNessuno, "BIOD_VEK2002.EXE", ""},
    {A::Ambiente, kAmbienteAtlanteCorpoUmano, kNessuno, "100", ""},  // 2
    {A::Programma, kAmbienteProgrammaEreGeologiche, kNessuno, "LABO_EreGeologiche.EXE", ""},
    {A::Programma, kAmbienteProgrammaFontiEnergetiche, kNessuno, "LABO_FontiEnergetiche.EXE", "atlener"},
    {A::Ambiente, kAmbienteAtlanteGeopolitico, kNessuno, "1", ""},  // 5
    {A::Programma, kAmbienteProgrammaDei, kNessuno, "AMIT_Dei.EXE", ""},
    {A::Ambiente, kAmbienteAtlanteMusica, kNessuno, "1", ""},  // 7
    {A::Programma, kAmbienteProgrammaSport, kNessuno, "ASPO_Sport.EXE", ""},
    {A::Ambiente, kAmbienteAtlanteStoria, kNessuno, "GE205", ""},  // 9
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoArteMusica, "1", ""},
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoLetteratura, "1", ""},
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoReligioneFilosofia, "1", ""},
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoScienze, "1", ""},
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoSport, "1", ""},
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoStoria, "1", ""},  // 15
    {A::Ambiente, kAmbienteLineeDelTempo, kAmbienteLineaTempoGenerale, "1", ""},
    {A::Ambiente, kAmbienteCronologia, kNessuno, "1", ""},
    {A::Ambiente, kAmbienteAntologiaTeatro, kNessuno, "34", ""},
    {A::Ambiente, kAmbienteAntologiaPoesia, kNessuno, "102", ""},
    {A::Ambiente, kAmbienteAudiotecaLetteraria, kNessuno, "149", ""},  // 20
    {A::Ambiente, kAmbienteCapolavoriPittura, kNessuno, "1", ""},
    {A::Programma, kAmbienteProgrammaSimulazioni, kNessuno, "LABO_Simulazioni.EXE", "atltavp"},
    {A::Ambiente, kAmbientePercorsiTematici, kNessuno, "001101", ""},
    {A::Programma, kAmbienteProgrammaTavolaPeriodica, kNessuno, "LABO_TavolaPeriodica.EXE", "atltavp"},
    {A::Ambiente, kAmbienteVisiteArcheologiche, kNessuno, "123", ""},  // 25
    {A::Ambiente, kAmbienteGlossari, kNessuno, "1", ""},
    {A::Ambiente, kAmbienteDizionari, kNessuno, "1", ""},
    {A::Aggiornamento, kNessuno, kNessuno, "", ""},
    {A::Presentazione, kNessuno, kNessuno, "", ""},
    {A::Programma, kAmbienteDiscoCorrente, kNessuno, "CREDI_Credits.EXE", ""},  // 30
    {A::Ambiente, kAmbienteCarteTematiche, kNessuno, "1", ""},  // on the DVD only
    {A::Ambiente, kAmbienteMappeDinamiche, kNessuno, "154", ""},  // on the DVD only
}};

AvviatoreApplicazioni& Avviatore() {
    // Built at the first call, so a launcher can be set even before this file's own globals are
    // ready.
    static AvviatoreApplicazioni avviatore;
    return avviatore;
}

// Answers whether the menu's road may go on (the program not ending).
Avanti AvviaApplicazione(const std::string& programma, std::int32_t tipo_ambiente, const std::string& argomento) {
    // A launcher set from outside takes the place of EseguiApplicazione. Nothing it returns is
    // used, so the program's end is asked for separately.
    if (Avviatore()) {
        Avviatore()(programma, tipo_ambiente, argomento);
        return !FineDelProgrammaRichiesta();
    }
    return EseguiApplicazione(programma, tipo_ambiente, argomento);
}

}  // namespace

const VoceMenuPrincipale* VoceMenu(int indice) {
    // The number comes from the menu control and may have no row; EseguiVoce takes null as nothing
    // to do.
    if (indice < 0 || indice >= static_cast<int>(kVoci.size())) return nullptr;
    return &kVoci[static_cast<std::size_t>(indice)];
}

// The DVD menu has two more items, at 6 and 11, whose rows stand at the end of kVoci. Items 0-5
// keep their number, 7-10 become 6-9, and from 12 on two are taken off: 12 gives 10 and 32 gives
// 30.
int IndiceMenuDaDVD(int indice) {
    if (indice == 6) return 31;
    if (indice == 11) return 32;
    // The inner test sees the number already lowered. Item 11 has returned above, so more than 10
    // here means 12 or more at the start; item 10 has become 9 and loses only one.
    if (indice > 5) {
        --indice;
        if (indice > 10) --indice;
    }
    return indice;
}

void SetAvviatoreApplicazioni(AvviatoreApplicazioni avviatore) { Avviatore() = std::move(avviatore); }

FrmMenu2002::FrmMenu2002() : forms::Form("FrmMenu2002") {
    SetName("FrmMenu2002");
    // The disc change reaches every loaded window's CambioCD by name.
    RegisterMethod("CambioCD", [this](forms::VariantList&) {
        CambioCD();
        return forms::Variant{};
    });
}

FrmMenu2002& FrmMenu2002::Instance() { return forms::DefaultInstance<FrmMenu2002>::Get(); }

bool FrmMenu2002::HasInstance() { return forms::DefaultInstance<FrmMenu2002>::Exists(); }

void FrmMenu2002::Design() {
    SetBorderStyle(0);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetBackColor(forms::vbWindowBackground);
    // This size holds only until Form_Load fits the window to the menu.
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
    // Kept hidden: it only receives the bitmap files, whose pictures CambioCD then hands to the
    // menu.
    m_pic_load_image = Add<forms::PictureBox>("PicLoadImage");
    m_pic_load_image->SetVisible(false);
    m_pic_load_image->SetAutoSize(true);
    m_zel_menu = Add<controls::ZELMenu2001>("ZELMenu");
}

void FrmMenu2002::Wire() {
    OnLoad = [this] { Form_Load(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [](int&) {};
    m_zel_menu->ItemClick = [this](int item) { ZELmenu_ItemClick(static_cast<std::int16_t>(item)); };
}

void FrmMenu2002::Form_Load() {
    RunSteps("Form_Load", {
        [&] { CambioCD(); },
        [&] { m_zel_menu->Move(0, 0); },
        // The menu has taken the size of its normal picture.
        [&] { Move(Left(), Top(), m_zel_menu->Width(), m_zel_menu->Height()); },
    });
}

void FrmMenu2002::CambioCD() {
    // When the window is not loaded, Load runs Form_Load, which calls this method again to do the
    // work. That second call must find IsLoaded true, or the two would call each other without
    // end.
    if (!IsLoaded()) {
        Load();  // the load reads the pictures
        return;
    }
    const std::string disco = std::to_string(gNumeroCDCorrente);
    // One picture box serves both files, so each picture must be handed over before the next is
    // loaded. For disc 3, "3_menuN.bmp" becomes picture 0 and "3_menuR.bmp" picture 2.
    RunSteps("CambioCD", {
        [&] { ApriBitmap(*m_pic_load_image, disco + "_menuN.bmp"); },
        [&] { m_zel_menu->SetPicture(0, m_pic_load_image->GetPicture()); },
        [&] { ApriBitmap(*m_pic_load_image, disco + "_menuR.bmp"); },
        [&] { m_zel_menu->SetPicture(2, m_pic_load_image->GetPicture()); },
    });
}

void FrmMenu2002::Mostra(bool mostra) {
    RunSteps("Mostra", {
        [&] {
            // This return ends only the step: hiding still reaches SetVisible below. Before
            // showing, the pump's window is unloaded if it is loaded.
            if (!mostra) return;
            FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
            if (IsFinestraLoaded(&pompa)) pompa.Unload();
        },
        [&] { SetVisible(mostra); },
    });
}

void FrmMenu2002::Form_Deactivate() {
    // The pump's guard window takes the activation for a moment (the opener's resource check
    // after showing the menu): the user has not left the menu.
    RunStep("Form_Deactivate", [&] {
        if (!AttivazioneDellaPompa()) NascondiMenu();
    });
}

void FrmMenu2002::NascondiMenu() {
    // With the main window loaded the request goes through it, so that the menu is closed by the
    // same MostraMenu that serves its menu bar.
    if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded()) {
        FrmPrincipale::Instance().MostraMenu(false);
    } else {
        Hide();  // shown on its own, without the main window's menu bar
    }
}

void FrmMenu2002::ZELmenu_ItemClick(std::int16_t item) {
    // Nothing follows the click yet. Code added here must stay below this return, since a false
    // answer means the caller has to leave at once.
    if (!EseguiVoce(item)) return;
}

Avanti FrmMenu2002::EseguiVoce(std::int16_t item) {
    // The steps below share these locals, each leaving there what a later one reads. avanti starts
    // true, so an item with no row still lets the caller go on.
    Avanti avanti = true;
    int indice = item;
    std::int32_t tipo = kNessuno;
    std::int32_t sotto = kNessuno;
    std::string codice = "1";
    bool disco_pronto = false;
    RunSteps("ZELmenu_ItemClick", {
        [&] {
            if (!IsLoaded()) Load();
        },
        [&] {
            // Must come before the lookup, because kVoci is laid out by the CD numbering.
            if (gNumeroCDCorrente == kDVD) indice = IndiceMenuDaDVD(indice);
        },
        [&] {
            const VoceMenuPrincipale* voce = VoceMenu(indice);
            if (voce == nullptr) return Flow::Exit;  // the menu stays up
            // Only an environment goes on to the steps after this one; the other actions do their
            // work here and leave.
            switch (voce->azione) {
                case AzioneMenu::Ambiente:
                    tipo = voce->tipo_ambiente;
                    sotto = voce->sotto_ambiente;
                    codice = voce->codice_o_programma;
                    return Flow::Next;
                case AzioneMenu::Programma:
                    // The menu is hidden before the program starts. The result of these inner
                    // steps is not looked at: avanti carries the answer out, and the outer steps
                    // end either way.
                    RunSteps("ZELmenu_ItemClick", {
                        [&] { NascondiMenu(); },
                        [&] {
                            avanti = AvviaApplicazione(voce->codice_o_programma, voce->tipo_ambiente, voce->argomento);
                            return Prosegue(avanti);
                        },
                    });
                    return Flow::Exit;
                case AzioneMenu::Aggiornamento:
                    // A stop, or the update's window takes over: nothing more of the menu.
                    avanti = AggiornamentoOnLine();
                    return Flow::Exit;
                case AzioneMenu::Presentazione:
                    Presentazione();
                    return Flow::Exit;
            }
            return Flow::Exit;
        },
        [&] { return tipo == kNessuno ? Flow::Exit : Flow::Next; },
        [&] { NascondiMenu(); },
        [&] {
            // If the program is ending or the loop was interrupted, the road stops here, before
            // the disc change is asked for.
            avanti = PassaggioDelLoop();
            return Prosegue(avanti);
        },
        [&] {
            // Three outcomes: Pronto lets the next step open the environment, Interrotto ends the
            // road with a false answer, and anything else opens nothing but lets the caller go on.
            const EsitoCambioCD esito = CambioCDGlobale(AMBIENTE_DaTipoAmbienteACD(tipo, sotto), true);
            disco_pronto = esito == EsitoCambioCD::Pronto;
            avanti = esito != EsitoCambioCD::Interrotto;
            return Prosegue(avanti);
        },
        [&] {
            if (!disco_pronto) return;
            // Only an interrupted opening makes the answer false; an environment that could not be
            // shown does not.
            avanti = ProsegueDopoApertura(AMBIENTE_ApriAmbiente(tipo, codice, true, sotto, nullptr, "", "", ""));
        },
    });
    return avanti;
}

Avanti FrmMenu2002::AggiornamentoOnLine() {
    // The menu is left up: it hides as soon as the update window takes the activation.
    FrmAggiornamentoOnLine& aggiornamento = FrmAggiornamentoOnLine::Instance();
    Avanti avanti = true;
    // The window is shown and the loop passes before the site is opened and the connection made.
    // If that pass answers false, neither happens, because the window may already be gone.
    RunSteps("ZELmenu_ItemClick", {
        [&] { aggiornamento.Show(forms::Modal::No, this); },
        [&] {
            avanti = SafeDoEvents(1, aggiornamento);
            return Prosegue(avanti);
        },
        [&] { ApriSitoQuendarMoravent(); },
        [&] { avanti = aggiornamento.EseguiCollegamento(); },
    });
    return avanti;
}

void FrmMenu2002::Presentazione() {
    std::string percorso;
    // The second step fills percorso and the third reads it: disc 3 looks for
    // "3_HELP_presentazione.swf".
    RunSteps("ZELmenu_ItemClick", {
        [&] { NascondiMenu(); },
        [&] { percorso = RitornaPathNameCompletoDaNomeFile(std::to_string(gNumeroCDCorrente) + "_HELP_presentazione.swf"); },
        // A missing movie does nothing more.
        [&] { ApriFinestraHelpSuFile("ZELmenu_ItemClick", percorso); },
    });
}

}  // namespace vek
