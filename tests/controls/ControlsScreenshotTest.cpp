// A form with every drawn control in every state, on the sample edition's skin bitmaps of
// two discs in their colours, saved as controls-skins.png in the build's screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "ControlsFixture.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ScrollbarZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "sample/Pictures.h"
#include "sample/SampleEdition.h"

namespace vek::controls {
namespace {

namespace fs = std::filesystem;
using test::ControlsTest;

// Builds one picture of the drawn controls and checks part of it pixel by pixel. For each of two
// discs, Colonna loads a Skin from the sample edition, places the controls from top to bottom on
// the fixture's form and forces their states with Setstato, with no pointer involved. It also
// keeps the strip buttons in strip_buttons. The test then lets the screen settle, compares a pixel
// of those buttons with the strip cell that CellFor names, and saves the screenshot.
struct Skin {
    forms::Picture icone15, icone10, menu_n, menu_r;
    gfx::Color primario, secondario;
};

std::shared_ptr<forms::PictureBox> Hidden(forms::Control& form, forms::Picture picture) {
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    form.AddChild(box);
    box->SetPicture(std::move(picture));
    return box;
}

Skin LoadSkin(int disc) {
    Skin s;
    // Disc 5, for example, is read from CdImages/CD5/Dati/Bmp with names such as 5_Icone15x15.bmp.
    // The capitals differ between the names and matter on a case-sensitive file system.
    const fs::path edition = sample::SharedSampleEdition(VEK_BINARY_DIR);
    const fs::path bmp = edition / "CdImages" / ("CD" + std::to_string(disc)) / "Dati" / "Bmp";
    const std::string n = std::to_string(disc);
    s.icone15 = forms::LoadPicture((bmp / (n + "_Icone15x15.bmp")).string());
    s.icone10 = forms::LoadPicture((bmp / (n + "_icone10x10.bmp")).string());
    s.menu_n = forms::LoadPicture((bmp / (n + "_menuN.bmp")).string());
    s.menu_r = forms::LoadPicture((bmp / (n + "_menuR.bmp")).string());
    s.primario = sample::DiscPrimary(disc);
    s.secondario = sample::DiscSecondary(disc);
    return s;
}

// The disc colouring of a button: faces in the principal colour, pressed face and
// highlighted text in the secondary one, white text.
void Colora(PulsanteZel2001& b, const Skin& s) {
    // Each write could repaint the button while AutoRefresh is on. Turning it on again paints
    // nothing, so the closing Refresh is needed. The button leaves here with AutoRefresh on,
    // whatever it had before.
    b.SetAutoRefresh(false);
    b.SetColoreSfondo(s.primario);
    b.SetColoreSfondoHighlight(s.primario);
    b.SetColoreSfondoDisabilitato(s.primario);
    b.SetColoreBordo(s.primario);
    b.SetColoreSfondoPremuto(s.secondario);
    b.SetColoreTestoHighlight(s.secondario);
    b.SetColoreTesto(0xFFFFFF);
    b.SetColoreTestoPremuto(0xFFFFFF);
    b.SetFontName("Arial");
    b.SetFontBold(true);
    b.SetAutoRefresh(true);
    b.Refresh();
}

class ControlsScreenshotTest : public ControlsTest {
protected:
    template <class T>
    std::shared_ptr<T> Put(std::shared_ptr<T> c, int x, int y) {
        form->AddChild(c);
        // Move takes 15 units per pixel, so callers give x and y in pixels.
        c->Move(x * 15, y * 15);
        return c;
    }
    void Title(const std::string& text, int x, int y) {
        auto l = std::make_shared<forms::Label>();
        l->SetBackStyle(forms::vbTransparent);
        l->SetFontName("Arial");
        l->SetFontSize(10);
        l->SetFontBold(true);
        l->SetAutoSize(true);
        l->SetCaption(text);
        Put(l, x, y);
    }

    // One disc's column of controls, its top-left corner at (x, y).
    void Colonna(int disc, int x, int y) {
        const Skin s = LoadSkin(disc);
        auto strip15 = Hidden(*form, s.icone15);
        auto strip10 = Hidden(*form, s.icone10);
        Title("Disco " + std::to_string(disc), x, y);
        static const char* const kStati[] = {"Normale", "Sopra", "Premuto", "Disabilitato"};
        // From here y is a running cursor: each block adds its own height before the next is
        // placed. The 64 below clears both button rows, the lower of which ends at 30 + 21 = 51.
        y += 24;
        Title("Pulsanti di testo e da striscia, stati 0-3", x, y);
        y += 20;
        for (int st = 0; st < 4; ++st) {
            auto b = Put(std::make_shared<PulsanteZel2001>(), x + st * 115, y);
            b->SetAltezzaInPixel(22);
            b->SetLarghezzaInPixel(110);
            b->SetCaption(kStati[st]);
            Colora(*b, s);
            b->Setstato(st);
            auto p = Put(std::make_shared<PulsanteZel2001>(), x + st * 30, y + 30);
            p->SetAutoRefresh(false);
            p->SetPictureBoxContenentePulsanti(strip15);
            p->SetLarghezzaInPixel(21);
            p->SetAltezzaInPixel(21);
            // The column moves on together with the state, so the four buttons walk the strip's
            // diagonal: the third shows column 3, row 2.
            p->SetNumPulsanteInBitmapDaDestra(st + 1);
            p->SetAutoRefresh(true);
            p->Setstato(st);
            // Writing state 0 to a button already in it repaints nothing, so the first button
            // needs this call.
            p->Refresh();
            strip_buttons.push_back(p);
        }
        y += 64;
        Title("Barra di pulsanti: normale, sopra, premuto, disabilitato", x, y);
        y += 20;
        auto t = Put(std::make_shared<ToolbarZel2001>(), x, y);
        t->SetAutoRefresh(false);
        t->SetBackColor(s.primario);
        t->SetPictureBoxContenentePulsanti(strip15);
        t->SetLarghezzaPulsantiInPixel(21);
        t->SetAltezzaPulsantiInPixel(21);
        t->SetLarghezzaBitmapPulsanteInPixel(15);
        t->SetAltezzaBitmapPulsanteInPixel(15);
        t->SetDistanzaTraIPulsantiInPixel(1);
        t->SetNumPixelAggiuntiviAInizio(3);
        t->SetNumPixelAggiuntiviAFine(3);
        for (int k = 1; k <= 8; ++k) t->AddButton(k + 2, 4, 0, static_cast<std::int16_t>(k), "Pulsante");
        t->SetAutoRefresh(true);
        t->Refresh();
        // Pulsante counts from 1; the eight buttons run through the four states twice, so button 6
        // gets (6 - 1) % 4 = 1.
        for (int k = 1; k <= 8; ++k) t->Pulsante(k)->Setstato((k - 1) % 4);
        auto tt = Put(std::make_shared<ToolbarZel2001>(), x + 200, y);
        tt->SetAutoRefresh(false);
        tt->SetBackColor(0x4E0000);
        tt->SetLarghezzaPulsantiInPixel(66);
        tt->SetAltezzaPulsantiInPixel(21);
        tt->SetDistanzaTraIPulsantiInPixel(2);
        for (int k = 1; k <= 4; ++k) tt->AddButton(0, 3, 2, 0, "");
        for (int k = 1; k <= 4; ++k) {
            tt->Pulsante(k)->SetCaption(kStati[k - 1]);
            Colora(*tt->Pulsante(k), s);
            tt->Pulsante(k)->SetFontSize(8);
        }
        tt->SetAutoRefresh(true);
        tt->Refresh();
        for (int k = 1; k <= 4; ++k) tt->Pulsante(k)->Setstato(k - 1);
        y += 36;
        Title("Barre di scorrimento e menu a immagine", x, y);
        y += 20;
        auto v = Put(std::make_shared<ScrollbarZel2001>(), x, y);
        v->SetAutoRefresh(false);
        v->SetOrientamento(1);
        v->InizializzaIconePulsanti(strip10, 10, 10, 1, 2);
        v->Move(v->Left(), v->Top(), 16 * 15, 220 * 15);
        v->SetMax(100);
        v->SetValue(30);
        v->SetAutoRefresh(true);
        v->Refresh();
        v->PulsanteScrollIndietro().Setstato(1);
        v->PulsanteScrollAvanti().Setstato(2);
        auto h = Put(std::make_shared<ScrollbarZel2001>(), x + 30, y);
        h->SetAutoRefresh(false);
        h->SetOrientamento(0);
        h->InizializzaIconePulsanti(strip10, 10, 10, 3, 4);
        h->Move(h->Left(), h->Top(), 200 * 15, 16 * 15);
        h->SetMax(100);
        h->SetValue(70);
        h->SetAutoRefresh(true);
        h->Refresh();
        h->PulsanteScrollAvanti().Setstato(3);
        auto m = Put(std::make_shared<ZELMenu2001>(), x + 30, y + 30);
        m->SetPicture(0, s.menu_n);
        m->SetPicture(2, s.menu_r);
        // Item 2 is asked for only when the menu has at least two items.
        if (m->ListCount() > 1) m->MostraItem(2, 1);
    }

    // Filled by Colonna, four per disc, so the index in a failure message gives the disc and the
    // column: 5 is the second button of the second disc.
    std::vector<std::shared_ptr<PulsanteZel2001>> strip_buttons;
};

TEST_F(ControlsScreenshotTest, EveryControlInEveryStateOnTwoDiscsSkins) {
    // The fixture's 640 x 480 form is too narrow: the second column starts at 524 and its text
    // buttons end at 524 + 3 * 115 + 110 = 979.
    form->Move(0, 0, 1024 * 15, 768 * 15);
    form->SetBackColor(gfx::Rgb(236, 233, 216));
    Colonna(1, 12, 10);
    Colonna(5, 524, 10);
    Settle();
    // The strip buttons show their own column and state row of the disc's strip.
    for (std::size_t i = 0; i < strip_buttons.size(); ++i) {
        const PulsanteZel2001& b = *strip_buttons[i];
        const gfx::Bitmap& strip = *b.PictureBoxContenentePulsanti()->GetPicture();
        const gfx::Rect r = b.ScreenRect();
        const gfx::Rect cell = CellFor(b.NumPulsanteInBitmapDaDestra(), b.stato(), 15, 15);
        // The 3 skips the border, and 7 and 2 are an offset inside the cell. The third button,
        // column 3 in state 2, has its cell at (30, 30), so strip pixel (37, 32) must appear 10
        // right and 5 down from the button's corner.
        EXPECT_EQ(driver.PixelAt(r.left + 3 + 7, r.top + 3 + 2), strip.GetPixel(cell.left + 7, cell.top + 2)) << i;
    }
    // The checks above don't end the test, so the picture is saved even when a pixel differs.
    const std::string path = driver.SaveScreenshotNamed("controls-skins");
    EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace vek::controls
