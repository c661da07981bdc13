// The splash window and the start-up sequence it runs.
#include "startup/Frm_Splash.h"

#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "common/SystemHelpers.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgSettings.h"
#include "startup/FrmSiglaIniziale.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
namespace {

// The installation folder as the settings name it, with its trailing backslash; "" when
// the settings cannot say (the start-up then tells why, once it reads them).
std::string CartellaProgramma() {
    // A registry call that throws VbError ends like a missing key or value, with an empty string,
    // so Form_Load has a single case to test.
    try {
        registry::Registry& registro = registry::Default();
        registry::RegKey chiave;
        if (registro.OpenKey(registry::RootKey::LocalMachine, kChiaveInstallazione, chiave) != registry::RegStatus::Ok) {
            return {};
        }
        std::string cartella;
        if (registro.QueryString(chiave, "BaseDir", cartella) != registry::RegStatus::Ok || cartella.empty()) return {};
        return NormalizzaPath(cartella);
    } catch (const VbError&) {
        return {};
    }
}

void MostraPrincipale() {
    FrmPrincipale& principale = FrmPrincipale::Instance();
    principale.Show();
}

}  // namespace

Frm_Splash::Frm_Splash() : forms::Form("Frm_Splash") { SetName("Frm_Splash"); }

Frm_Splash& Frm_Splash::Instance() { return forms::DefaultInstance<Frm_Splash>::Get(); }

bool Frm_Splash::HasInstance() { return forms::DefaultInstance<Frm_Splash>::Exists(); }

void Frm_Splash::Design() {
    SetBorderStyle(0);
    SetCaption("Rozuvodazire Quendar Moravent 2002");
    SetAutoRedraw(true);
    // Hidden until Form_Load has found the picture and placed everything; without the picture it
    // is not shown from there.
    SetVisible(false);
    // A provisional size in twips, replaced by the picture's own size in Form_Load.
    Move(Left(), Top(), 9600, 2610);
    m_img = Add<forms::Image>("ImgSplash");
    m_img->Move(90, 150, 3525, 1425);
    m_lbl_versione = Add<forms::Label>("LblVersione");
    m_lbl_versione->SetCaption("Versione: ");
    m_lbl_versione->SetForeColor(gfx::Rgb(255, 255, 255));
    m_lbl_versione->SetBackStyle(forms::vbTransparent);
    m_lbl_versione->SetFont({"Arial", 9.75, true});
    m_lbl_versione->Move(3300, 1200, 960, 240);
    m_lbl_versione->SetAutoSize(true);
}

void Frm_Splash::Wire() {
    OnLoad = [this] { Form_Load(); };
    // The activation comes while the window is being shown, inside its loading: the
    // start-up runs once that has returned to the event loop.
    Activate = [this] { Form_Activate(); };
    // The cancel argument is left untouched, so hiding the window does not hold up its unloading.
    QueryUnload = [this](int&, int) { RunStep("Form_QueryUnload", [this] { SetVisible(false); }); };
}

void Frm_Splash::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            const std::string cartella = CartellaProgramma();
            const std::string immagine = cartella.empty() ? "" : cartella + "Bmp\\0_spl_bkg.bmp";
            if (immagine.empty() || !IsFile(immagine)) return;
            // The caption comes before the label is placed, because the autosized width it
            // produces is used for the position below.
            m_lbl_versione->SetCaption("Versione: " + FileInfo(cartella + forms::App().EXEName() + ".exe", true));
            m_img->Move(0, 0);
            m_img->SetPicture(forms::LoadPicture(system::ResolvePath(immagine).string()));
            // The window takes its size from the image control, so the picture must be set first;
            // centring then needs the final size.
            Move(0, 0, m_img->Width(), m_img->Height());
            Centrami(*this);
            const int tpp = forms::Application::Get().TwipsPerPixel();
            // Keeps 5 pixels free at the right and 2 at the bottom. At 15 twips per pixel, a 9600
            // twip wide interior and a 1500 twip wide label give a left edge of 9600 - 1500 - 75 =
            // 8025.
            m_lbl_versione->Move(ScaleWidth() - m_lbl_versione->Width() - 5 * tpp,
                                 ScaleHeight() - m_lbl_versione->Height() - 2 * tpp);
            SetVisible(true);
        },
        [&] { SettaIlFocus(*this); },
    });
}

void Frm_Splash::Form_Activate() {
    if (m_avvio_eseguito) return;
    // The captured self keeps the window alive until the posted call has run. Two activations may
    // both post before the flag is set; the second call then finds it set and returns.
    forms::Application::Get().Post([this, self = shared_from_this()] {
        if (!AvvioAllaPrimaAttivazione()) return;
    });
}

Avanti Frm_Splash::AvvioAllaPrimaAttivazione() {
    if (m_avvio_eseguito) return true;
    // Set before any work, because the start-up runs a pass of the loop, where another activation
    // could otherwise start it again.
    m_avvio_eseguito = true;
    if (gNoSplash) RunStep("Form_Activate", [this] { SetVisible(false); });
    // The start's pass may begin the program's end: nothing more is started then.
    if (!AvvioFinoAllaFinestraPrincipale()) return false;
    RunSteps("Form_Activate", {
        [&] {
            // Without the intro the main window is shown at once and the splash is queued for
            // unloading; Exit skips the intro steps below.
            if (!gNoSigla) return Flow::Next;
            MostraPrincipale();
            UnloadFormPerBacoSP4(*this);
            return Flow::Exit;
        },
        [&] {
            // Loaded here but not shown: the intro's unload shows it. Reading ahead is only worth
            // starting when a movie will give it time.
            FrmPrincipale::Instance().Load();
            // The main window's skin is read while the intro plays, for the painting after it.
            if (TrovaFilmatoSigla(gNumeroCDCorrente)) FrmPrincipale::Instance().AnticipaGrafica();
            // Opening the movie runs the loop, so the intro may already be over when this returns;
            // the next step therefore checks whether it is still loaded.
            FrmSiglaIniziale::Instance().Load();
            return Flow::Next;
        },
        [&] {
            FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
            if (!sigla.IsLoaded()) {
                MostraPrincipale();
                return Flow::Exit;
            }
            // The intro's initialisation unloads the splash in its last step, but leaves early
            // when the movie cannot be set up, so the splash may still be here.
            if (IsLoaded()) Unload();
            if (sigla.IsLoaded()) {
                sigla.ZOrder();
                sigla.SetVisible(true);
                sigla.ZOrder();
            } else {
                MostraPrincipale();
            }
            return Flow::Next;
        },
    });
    return true;
}

}  // namespace vek
