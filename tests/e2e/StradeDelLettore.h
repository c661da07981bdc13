// What the roads a new reader took on the sample edition share: the quick search, the help
// played to its end, the media window's picture as it stands and the checks that it shows
// as it first did, and the screen's colours and pixels inside a rectangle.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HeadlessDriver.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "platform/display/HeadlessBackend.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "articles/VekTextCtrl.h"
#include "platform/forms/Constants.h"
#include "shell/FrmPrincipale.h"
#include "shell/frmFinestraHelp.h"

namespace vek::test {

inline constexpr int kDvd = 9;
inline constexpr int kChiudiMedia = 9;  // the media window's close button
inline constexpr int kPulsanteAiuto = 4;  // "AIUTO", on the main window's bar

// `parola` looked for from the main window's quick-search box.
inline void CercaCon(testsupport::HeadlessDriver& driver, const std::string& parola) {
    FrmPrincipale& principale = FrmPrincipale::Instance();
    driver.Click(*principale.TxtRicerca());
    driver.PressKey(forms::vbKeyEnd);
    driver.PressKey(forms::vbKeyHome, forms::vbShiftMask);
    driver.PressKey(forms::vbKeyDelete);
    driver.Type(parola);
    driver.AdvanceClock(1000);
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(1000);
}

// A press and a release at `p`, queued for the loop's next pass as the reader makes them.
inline void AccodaClic(testsupport::HeadlessDriver& driver, gfx::Point p) {
    for (const auto tipo : {display::InputEvent::Type::MouseMove, display::InputEvent::Type::MouseDown,
                            display::InputEvent::Type::MouseUp}) {
        display::InputEvent e;
        e.type = tipo;
        e.pos = p;
        e.button = tipo == display::InputEvent::Type::MouseMove ? 0 : forms::vbLeftButton;
        driver.Backend().Inject(e);
    }
}

// The help button pressed: true once the help window is up.
inline bool ApriAiuto(testsupport::HeadlessDriver& driver) {
    driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(kPulsanteAiuto));
    driver.AdvanceClock(100);
    return frmFinestraHelp::Instance().IsLoaded();
}

// The help played to its end (the sample's pages last a few seconds) and gone: true once
// its window has unloaded, and the loop has run once more.
inline bool AiutoFinoAllaFine(testsupport::HeadlessDriver& driver) {
    for (int i = 0; i < 600 && frmFinestraHelp::Instance().IsLoaded(); ++i) driver.AdvanceClock(100);
    if (frmFinestraHelp::Instance().IsLoaded()) return false;
    driver.AdvanceClock(100);
    return true;
}

// The picture of the media window as it stands, and where.
struct ImmagineMostrata {
    std::string codice;
    gfx::Rect finestra;  // the media window
    gfx::Rect posto;     // the picture control
    float zoom = 0;
};

inline ImmagineMostrata ImmagineDi(FrmFinestraMedia& media) {
    const CartaInterattivaZEL2& carta = *media.MediaZEL()->CartaInterattivaZEL();
    return {media.CodiceDelMediaCorrente(), media.Bounds(), carta.ScreenRect(), carta.ZoomLevelPercentuale()};
}

// The picture shows as `prima` showed it: in the window's own size, fitted, whole, with its
// caption.
inline void ComeLaPrimaVolta(FrmFinestraMedia& media, const ImmagineMostrata& prima) {
    const CartaInterattivaZEL2& carta = *media.MediaZEL()->CartaInterattivaZEL();
    EXPECT_EQ(media.CodiceDelMediaCorrente(), prima.codice);
    EXPECT_EQ(media.Bounds(), prima.finestra) << "the window's own size";
    EXPECT_TRUE(carta.Visible());
    EXPECT_EQ(carta.ScreenRect(), prima.posto);
    EXPECT_FLOAT_EQ(carta.ZoomLevelPercentuale(), prima.zoom);
    EXPECT_LE(carta.iHeight() * 15, carta.Height()) << "the whole picture, not cut at the bottom";
    EXPECT_TRUE(media.VekTextDida()->Visible()) << "with its caption";
}

// The colours of the screen inside `r`.
inline std::set<gfx::Color> Colori(const gfx::Bitmap& schermo, const gfx::Rect& r) {
    std::set<gfx::Color> colori;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) colori.insert(schermo.GetPixel(x, y));
    }
    return colori;
}

// The screen's pixels inside `r`, as a picture of its own.
inline gfx::Bitmap Ritaglio(const gfx::Bitmap& schermo, const gfx::Rect& r) {
    gfx::Bitmap parte(r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) parte.SetPixel(x - r.left, y - r.top, schermo.GetPixel(x, y));
    }
    return parte;
}

}  // namespace vek::test
