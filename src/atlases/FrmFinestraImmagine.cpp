// The picture window: its design, loading (picture, size, centring), layout, activation,
// the close button and the linked button's release on unload.
#include "atlases/FrmFinestraImmagine.h"

#include "common/ColoriCD.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/PathHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "windows/ConfigurazioniFinestre.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"

namespace vek {

// Builds a framed window around one picture box and, on load, reads the stored path, sizes the
// window to the picture and centres it. The path and the linked button sit in this global, so a
// caller sets them on the form before loading it and they are still there after an unload. Loading
// is a run of ordered steps that share one flag saying whether a picture was really read. Resizing
// then keeps the frame on the whole form and the picture at the frame's inner origin, and
// unloading gives the linked button back its released state.
StatoFinestraImmagine gStatoFinestraImmagine;

namespace {

constexpr std::int32_t kLarghezzaProgetto = 4680;
constexpr std::int32_t kAltezzaProgetto = 3195;
constexpr std::int32_t kColonnaChiudi = 5;

// Twips in one screen pixel, asked for at each call. At 15 twips per pixel, 2 * Pixel() is 30.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

}  // namespace

FrmFinestraImmagine::FrmFinestraImmagine() : forms::Form("FrmFinestraImmagine") { SetName("FrmFinestraImmagine"); }

FrmFinestraImmagine& FrmFinestraImmagine::Instance() { return forms::DefaultInstance<FrmFinestraImmagine>::Get(); }

bool FrmFinestraImmagine::HasInstance() { return forms::DefaultInstance<FrmFinestraImmagine>::Exists(); }

void FrmFinestraImmagine::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.control_box = false,
                                                     .caption = "LEGENDA",
                                                     .back_color = forms::vbWindowBackground,
                                                     .form = RettangoloForm{.width = kLarghezzaProgetto,
                                                                            .height = kAltezzaProgetto},
                                                     .cornice = RettangoloTwips{0, 0, kLarghezzaProgetto,
                                                                                kAltezzaProgetto},
                                                     .titolo = "LEGENDA",
                                                     .titolo_bacchettone = ""});
    // Only weak references are kept here, so both accessors answer null once the controls are
    // destroyed.
    m_finestra = finestra;
    auto immagine = finestra->Add<forms::PictureBox>("PicImmagine");
    m_immagine = immagine;
    immagine->SetBorderStyle(0);
    // The box takes the size of the picture it is given. Form_Load reads that size back to compute
    // the window's, so without this the window would not follow the picture.
    immagine->SetAutoSize(true);
    immagine->SetBackColor(gfx::Rgb(0, 0, 192));
}

void FrmFinestraImmagine::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [this](int&) { Form_Unload(); };
    // The frame is used without a null test, so Design must already have created it when this
    // runs.
    FinestraZEL()->ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
}

// ---- The linked button ------------------------------------------------------------------

void FrmFinestraImmagine::SetPulsanteCollegato(controls::PulsanteZel2001* pulsante) {
    RunStep("PulsanteCollegato", [&] {
        // The weak reference does not keep the button alive: if its window goes first, the link
        // simply locks to null.
        gStatoFinestraImmagine.pulsante_collegato =
            pulsante ? pulsante->weak_from_this() : std::weak_ptr<forms::Control>();
        // Moves the button from 0 to 2 only; Form_Unload undoes exactly that, from 2 to 0.
        if (pulsante && pulsante->stato() == 0) pulsante->Setstato(2);
    });
}

controls::PulsanteZel2001* FrmFinestraImmagine::PulsanteCollegato() const {
    // The cast relies on the link holding a PulsanteZel2001, as SetPulsanteCollegato stores. The
    // raw pointer does not extend the button's life, so use it at once and do not keep it.
    return static_cast<controls::PulsanteZel2001*>(gStatoFinestraImmagine.pulsante_collegato.lock().get());
}

// ---- Lifecycle ----------------------------------------------------------------------------

void FrmFinestraImmagine::Form_Load() {
    // Shared by the steps below. It first means "the file exists", then is lowered around the
    // loading and raised again once the picture is in the box, so a failed load skips both sizing
    // and centring.
    bool con_immagine = false;
    RunSteps("Form_Load", {
        [&] {
            DefinizionePulsanteToolbar chiudi;
            chiudi.NumPulsanteInBitmapDaDestra = kColonnaChiudi;
            chiudi.NumStatiPulsante = 4;
            chiudi.TipoPulsante = 0;
            chiudi.CodiceGruppo = 1;
            chiudi.ToolTip = "Chiudi";
            std::shared_ptr<forms::PictureBox> strip;
            // With no main window the strip stays null and the close button is still defined.
            if (FrmPrincipale::HasInstance()) strip = FrmPrincipale::Instance().PicPulsantiFinestre();
            FinestraZEL()->DatiToolbar(strip, &FrmTooltip::Instance(), 15, 15, 1, {chiudi});
        },
        [&] {
            // A missing picture is not reported: the window opens empty at its design size.
            con_immagine = IsFile(gStatoFinestraImmagine.nome_file_immagine);
        },
        [&] {
            if (!con_immagine) return;
            // A picture that cannot be read is reported and the window stays at its design
            // size, as for a missing one.
            con_immagine = false;
            PicImmagine()->SetPicture(
                forms::LoadPicture(system::ResolvePath(gStatoFinestraImmagine.nome_file_immagine).string()));
            con_immagine = true;
        },
        [&] {
            if (!con_immagine) return;
            // The left inset is counted twice, for both sides; the bottom gets two pixels. With
            // insets of 60 and 300 twips, 15 twips per pixel and a 3000 by 2000 picture, the
            // window becomes 3120 by 2330.
            const FinestraZEL2001& f = *FinestraZEL();
            const forms::PictureBox& p = *PicImmagine();
            // Never clamped to the screen: a picture larger than the screen gives a window
            // larger than the screen, centred, partly outside it.
            Move(Left(), Top(), p.Width() + 2 * f.ScaleLeft(), p.Height() + f.ScaleTop() + 2 * Pixel());
        },
        [&] {
            // Comes after the Move above, because centring depends on the final size.
            if (con_immagine) Centrami(*this);
        },
        [&] { FinestraZEL()->SetAbilitazioneResize(false); },
        [&] { ImpostaColoriOggettoConColoriCD(*FinestraZEL(), ColoriCDCorrenti(), false); },
    });
}

void FrmFinestraImmagine::Form_Resize() {
    RunStep("Form_Resize", [&] {
        FinestraZEL2001* f = FinestraZEL();
        if (!f) return;
        f->Move(0, 0, Width(), Height());
        // The picture is moved but never stretched: its size comes from AutoSize.
        PicImmagine()->Move(f->ScaleLeft(), f->ScaleTop());
    });
}

void FrmFinestraImmagine::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
}

void FrmFinestraImmagine::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmFinestraImmagine::FinestraZEL_ClickPulsante(std::int16_t /*Index*/) {
    // The click is raised by a control of this same window, so the unload goes through the queue
    // instead of destroying the frame inside its own event.
    RunStep("FinestraZEL_ClickPulsante", [&] { UnloadFormPerBacoSP4(*this); });
}

void FrmFinestraImmagine::Form_Unload() {
    RunStep("Form_Unload", [&] {
        // The local shared pointer keeps the button alive until the handler ends. Null means that
        // no button was linked or that it is already destroyed.
        std::shared_ptr<forms::Control> c = gStatoFinestraImmagine.pulsante_collegato.lock();
        if (!c) return;
        forms::Hwnd h = 0;
        // If reading the handle fails, h stays 0 and the button is treated as one without a
        // window.
        IgnoraErrori([&] { h = c->hWnd(); });
        // A button whose window has gone is left alone (and stays linked, as it always did).
        if (h <= 0) return;
        auto* pulsante = static_cast<controls::PulsanteZel2001*>(c.get());
        if (pulsante->stato() == 2) pulsante->Setstato(0);
        // Forgets the button, so that a later load without a new link does not release it again on
        // unload.
        gStatoFinestraImmagine.pulsante_collegato.reset();
    });
}

}  // namespace vek
