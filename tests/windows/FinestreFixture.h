// A headless screen with the main window loaded (menu bar 40 px, a drawn title-bar button
// strip), disc colours, a scripted user for messages, and a content window built like the
// program's: a borderless form holding the frame FinestraZEL and stand-ins for the inner
// controls the window manager sets by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "HeadlessDriver.h"
#include "common/ColoriCD.h"
#include "common/MedioSpegnibile.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Forms.h"
#include "shell/FrmPrincipale.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {

// A control that keeps whatever members the window manager sets on it, by name.
class ControlloFinto : public forms::UserControl, public MedioSpegnibile {
public:
    // Each name becomes a property backed by an entry in valori. The name is copied into both
    // lambdas because the loop variable is gone when they run. Reading a property that was not set
    // creates an empty entry, so a lookup changes the map. The lambdas hold this, so the object
    // must stay where it was built.
    explicit ControlloFinto(std::initializer_list<const char*> members) : forms::UserControl("ControlloFinto") {
        for (const char* m : members) {
            std::string name = m;
            RegisterProperty(
                name, [this, name] { return valori[name]; }, [this, name](const forms::Variant& v) { valori[name] = v; });
        }
        // Refresh does nothing but count its calls, so a test can tell whether and how often it
        // was invoked by name.
        RegisterMethod("Refresh", [this](forms::VariantList&) {
            ++chiamate["Refresh"];
            return forms::Variant();
        });
    }
    // Stands in for switching off a medium: it counts the call, keeps the argument of the latest
    // one in chiudi_file, and reports success in every case.
    Avanti SpegniMediaAttivoSulCD(bool chiudi) override {
        ++chiamate["SpegniMediaAttivoSulCD"];
        chiudi_file = chiudi;
        return true;
    }
    std::map<std::string, forms::Variant, forms::NameLess> valori;
    std::map<std::string, int> chiamate;
    bool chiudi_file = false;
};

// A content window as the program builds them.
class FrmContenuto : public forms::Form {
public:
    // The class name passed to the base is fixed while the instance name varies, so one test can
    // have several windows of the same kind, such as the one called Copia.
    explicit FrmContenuto(std::string name) : forms::Form("FrmContenuto") {
        SetName(std::move(name));
        RegisterProperty(
            "AbilitazioneDidascalia", [this] { return forms::Variant(didascalia); },
            [this](const forms::Variant& v) { didascalia = forms::CBool(v); });
        // Registered with a getter alone. Without a linked button it returns an empty Variant
        // instead of one holding a null pointer.
        RegisterProperty("PulsanteCollegato", [this] {
            return pulsante_collegato ? forms::Variant(pulsante_collegato) : forms::Variant();
        });
    }

    // finestra is null until Design has run, so the form must have been loaded or opened before
    // this is called.
    FinestraZEL2001& Cornice() { return *finestra; }

    std::shared_ptr<FinestraZEL2001> finestra;
    std::shared_ptr<ControlloFinto> vek_text, tlist, media;
    std::shared_ptr<forms::CommandButton> pulsante_vai;
    std::shared_ptr<forms::TextBox> testo;
    std::shared_ptr<SplitterZEL2001> splitter;
    std::shared_ptr<forms::Control> pulsante_collegato;
    bool didascalia = false;
    // Counts the ForzaResize events of the frame, which lets tests tell drags that raise it from
    // those that do not.
    int forza_resize = 0;
    // Must be filled before the form is loaded, since Design reads it once when it builds the
    // frame.
    forms::PropertyBag proprieta_cornice;

protected:
    void Design() override {
        // The form has no border of its own, so its whole area belongs to the frame, which
        // supplies borders and title bar.
        SetBorderStyle(0);
        Move(1500, 1500, 9000, 6750);
        finestra = std::make_shared<FinestraZEL2001>();
        finestra->SetName("FinestraZEL");
        // The frame receives its stored properties before it becomes a child of the form and
        // before the inner controls are added to it.
        finestra->SetStoredProperties(proprieta_cornice);
        AddChild(finestra);
        vek_text = finestra->Add<ControlloFinto>("VekText", std::initializer_list<const char*>{
                                                                 "PictureBoxContenentePulsanti", "AutoRefresh"});
        tlist = finestra->Add<ControlloFinto>(
            "TlistZEL", std::initializer_list<const char*>{"ApriOggettoCollegatoAnchePerItemDeiPadri", "ColoreSfondo",
                                                           "ColoreTesto", "ColoreSfondoHighlight",
                                                           "AbilitaHilightSuMouseMove"});
        media = finestra->Add<ControlloFinto>("MediaZEL", std::initializer_list<const char*>{"AutoRefresh"});
        pulsante_vai = finestra->Add<forms::CommandButton>("PulsanteZelVaiAlLemma");
        pulsante_vai->SetCaption(" VAI AL LEMMA ");
        testo = finestra->Add<forms::TextBox>("Testo");
        splitter = finestra->Add<SplitterZEL2001>("SplitterZEL");
        splitter->SetVisible(false);  // tests that drag it show it
        testo->Move(1500, 2250, 3000, 450);
        pulsante_vai->Move(1500, 3000, 3000, 450);
        vek_text->SetVisible(false);
        tlist->SetVisible(false);
        media->SetVisible(false);
    }
    void Wire() override {
        // Keeps the frame as large as the form's inside. The frame's own layout follows from this,
        // so a Resize handler that replaces this one must do the same.
        Resize = [this] { finestra->Move(0, 0, ScaleWidth(), ScaleHeight()); };
        // Type and subtype are read from the frame when the button is pressed, not captured here,
        // because tests may change them after the window is built.
        finestra->ClickPulsante = [this](std::int16_t& index) {
            if (!PremutoPulsanteInFinestra(*this, finestra->TipoFinestra(), finestra->SottoTipoFinestra(), index)) return;
        };
        finestra->MassimizzaFinestra = [this] {
            vek::MassimizzaFinestra(*this, finestra->TipoFinestra(), finestra->SottoTipoFinestra());
        };
        finestra->NormalizzaFinestra = [this] {
            vek::NormalizzaFinestra(*this, finestra->TipoFinestra(), finestra->SottoTipoFinestra());
        };
        // Besides counting, it stores the window's position and size under its current type and
        // subtype, so a finished title bar drag also updates the remembered placement.
        finestra->ForzaResize = [this] {
            ++forza_resize;
            SalvaUltimaPosizioneeDimensioneDellaFinestra(*this, finestra->TipoFinestra(),
                                                        finestra->SottoTipoFinestra());
        };
        Activate = [this] { finestra->Activate(); };
        Deactivate = [this] { finestra->DeActivate(); };
    }
};

// The title-bar strip: 14 faces of 15 x 15 pixels, four state rows.
inline std::shared_ptr<const gfx::Bitmap> StrisciaPulsantiFinestre() {
    // One column per face and one row per state, 210 by 60 pixels in all.
    gfx::Bitmap b(14 * 15, 4 * 15);
    const gfx::Color sfondo[4] = {gfx::Rgb(70, 90, 130), gfx::Rgb(110, 140, 190), gfx::Rgb(40, 50, 80),
                                  gfx::Rgb(150, 150, 150)};
    for (int col = 0; col < 14; ++col) {
        for (int row = 0; row < 4; ++row) {
            const int x0 = col * 15, y0 = row * 15;
            // The last row gets a greyer glyph as well as a grey background; the other three
            // differ in background alone.
            const gfx::Color fg = row == 3 ? gfx::Rgb(200, 200, 200) : gfx::Rgb(255, 255, 255);
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 15; ++x) b.SetPixel(x0 + x, y0 + y, sfondo[row]);
            // Coordinates are relative to the current 15 x 15 face, from 0 to 14. Nothing is
            // clipped, so a value outside that range would draw into a neighbouring face or off
            // the strip.
            auto px = [&](int x, int y) { b.SetPixel(x0 + x, y0 + y, fg); };
            // All four edges are inclusive: box(3, 3, 11, 11) is nine pixels on each side.
            auto box = [&](int l, int t, int r, int bt) {
                for (int x = l; x <= r; ++x) { px(x, t); px(x, bt); }
                for (int y = t; y <= bt; ++y) { px(l, y); px(r, y); }
            };
            // Faces are numbered from 1, like the toolbar's buttons, while the columns count from
            // 0.
            switch (col + 1) {
                case 1:  // previous
                    // A triangle pointing left: column 4 has the single pixel at y = 7, and each
                    // column further right grows by one at both ends, until column 8 runs from 3
                    // to 11. The next face mirrors it from column 10 back to 6.
                    for (int i = 0; i < 5; ++i) for (int y = 7 - i; y <= 7 + i; ++y) px(4 + i, y);
                    break;
                case 2:  // next
                    for (int i = 0; i < 5; ++i) for (int y = 7 - i; y <= 7 + i; ++y) px(10 - i, y);
                    break;
                case 3:  // restore
                    box(5, 3, 11, 8);
                    box(3, 6, 9, 11);
                    break;
                case 4:  // maximise
                    box(3, 3, 11, 11);
                    for (int x = 3; x <= 11; ++x) px(x, 4);
                    break;
                case 5:  // close
                    // Two crossing diagonals, each doubled by a pixel beside it to make the lines
                    // thicker. The outermost columns reached are 2 and 12, still inside the face.
                    for (int i = 3; i <= 11; ++i) { px(i, i); px(14 - i, i); px(i + 1, i); px(13 - i, i); }
                    break;
                case 9:  // print
                    box(3, 6, 11, 10);
                    box(5, 3, 9, 6);
                    break;
                case 10:  // copy
                    box(3, 3, 8, 9);
                    box(6, 6, 11, 12);
                    break;
                default:  // a dot for the other faces
                    box(6, 6, 8, 8);
                    break;
            }
        }
    }
    return std::make_shared<const gfx::Bitmap>(std::move(b));
}

// Disc colours of two discs: a blue one and a green one.
inline void ColoriDischi() {
    TipoColoriCD c;
    c.ColorePrincipale = RGB(0, 0, 120);
    c.ColorePrincipaleNoFocus = RGB(0, 0, 120);
    c.ColoreSecondario = RGB(255, 200, 0);
    c.ColoreNeutroFinestre = RGB(96, 112, 150);
    c.ColoreSfondo1 = RGB(255, 255, 225);
    c.ColoreTesto1 = RGB(0, 0, 0);
    c.ColoreTesto2 = RGB(255, 255, 255);
    gColoriCD[1] = c;
    // The same structure is reused, so disc 3 differs in these three colours and keeps the
    // secondary, background and text colours of disc 1.
    c.ColorePrincipale = RGB(20, 100, 40);
    c.ColorePrincipaleNoFocus = RGB(20, 100, 40);
    c.ColoreNeutroFinestre = RGB(120, 150, 110);
    gColoriCD[3] = c;
}

// gtest builds a new fixture object for each test, but the disc colours, the disc number and the
// main window instance are global, so SetUp puts their values in place every time.
class FinestreTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ColoriDischi();
        gNumeroCDCorrente = 1;
        FrmPrincipale& p = FrmPrincipale::Instance();
        // 600 twips are the 40 pixels of the menu bar. The height is set before Load so that it is
        // already there when the main window is built.
        p.GlAltezzaBarraMenu = 600;
        p.Load();
        p.SetBackColor(gfx::Rgb(212, 208, 200));
        p.PicPulsantiFinestre()->SetPicture(StrisciaPulsantiFinestre());
        p.Show();
        // Runs last, once the main window is loaded and shown with its button strip.
        FINESTRE_InizializzaFinestreePosizioni();
    }
    // Returns the form unloaded, leaving the test free to set stored properties first or to open
    // it through Apri.
    std::shared_ptr<FrmContenuto> Nuova(const std::string& name = "FrmContenuto") {
        return std::make_shared<FrmContenuto>(name);
    }
    void Apri(forms::Form& f, std::int32_t tipo, std::int32_t sottotipo, bool mostra = true, std::int32_t left = -1,
              std::int32_t top = -1, std::int32_t width = -1, std::int32_t height = -1,
              FinestraZEL2001* contenitore = nullptr) {
        forms::Form* owner = nullptr;
        // A refused opening is recorded as a failure but does not stop the test. Positions and
        // sizes are in twips.
        EXPECT_TRUE(ApriFinestra(f, tipo, -1, owner, contenitore, sottotipo, mostra, left, top, width, height));
    }
    static std::vector<std::string> Tooltips(FinestraZEL2001& f) {
        std::vector<std::string> out;
        // The toolbar's buttons are counted from 1, so the upper bound is included.
        for (int i = 1; i <= f.ToolbarPrincipale().NumPulsanti(); ++i) out.push_back(f.ToolbarPrincipale().Pulsante(i)->ToolTip());
        return out;
    }

    testsupport::HeadlessDriver driver;
};

}  // namespace vek::test
