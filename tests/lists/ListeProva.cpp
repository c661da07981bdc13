// Strips, colours and forms for the list tests.
#include "ListeProva.h"

#include "ColoriDiscoProva.h"
#include "platform/forms/Application.h"

namespace vek::lists::prova {
namespace {

// Draws the picture strips the list tests paint with, loads them and a disc's colours into a list
// or a tree, and supplies a form and screen points to aim at. Each Prepara draws both strips into
// hidden picture boxes on the form, hands them to the control and colours it through Colora. The
// centre of every icon cell has the colour ColoreIcona gives, so a test can read one screen pixel
// and tell which cell was painted there.
gfx::Color C(double colore) { return static_cast<gfx::Color>(static_cast<std::int64_t>(colore)); }

}  // namespace

// Each column from 1 to 20 and row from 0 to 5 gets its own colour, and the largest parts, 240,
// 240 and 110, fit in a byte. Column 3, row 2 gives Rgb(36, 120, 93).
gfx::Color ColoreIcona(int colonna, int riga) { return gfx::Rgb(colonna * 12, 40 + riga * 40, 90 + colonna); }

std::shared_ptr<forms::PictureBox> StrisciaIcone(forms::Form& form, const TipoColoriCD& colori) {
    gfx::Bitmap bmp(kColonne * kCella, 6 * kCella);
    gfx::Dc dc(bmp);
    // Rows 2 and 5 have the background Colora gives pressed rows, the others the normal one.
    const gfx::Color sfondi[6] = {C(colori.ColoreSfondo1), C(colori.ColoreSfondo1), C(colori.ColoreTesto2),
                                  C(colori.ColoreSfondo1), C(colori.ColoreSfondo1), C(colori.ColoreTesto2)};
    for (int riga = 0; riga < 6; ++riga) {
        for (int col = 1; col <= kColonne; ++col) {
            const int x = (col - 1) * kCella;
            const int y = riga * kCella;
            dc.FillRect(gfx::Rect::FromXYWH(x, y, kCella, kCella), sfondi[riga]);
            const gfx::Color segno = ColoreIcona(col, riga);
            if (col == 18 || col == 19) {
                // A node: a small book, closed or open.
                dc.FillRect(gfx::Rect::FromXYWH(x + 3, y + 4, col == 18 ? 10 : 11, 9), segno);
                dc.FrameRect(gfx::Rect::FromXYWH(x + 3, y + 4, col == 18 ? 10 : 11, 9), gfx::Rgb(40, 40, 40));
                if (col == 19) dc.Line(x + 8, y + 4, x + 8, y + 13, gfx::Rgb(250, 250, 250));
            } else if (col == 20) {
                dc.Ellipse(gfx::Rect::FromXYWH(x + 5, y + 5, 7, 7), segno, gfx::Rgb(40, 40, 40));
            } else {
                dc.Polygon({{x + 8, y + 2}, {x + 14, y + 8}, {x + 8, y + 14}, {x + 2, y + 8}}, segno,
                           gfx::Rgb(40, 40, 40));
            }
            // Comes last because the open book's light line at x + 8 also crosses this pixel;
            // without it the centre of column 19 would not match ColoreIcona.
            dc.SetPixel(x + 8, y + 8, segno);
        }
    }
    auto pic = form.Add<forms::PictureBox>("PicIconeMedia");
    pic->SetVisible(false);
    pic->SetPicture(forms::MakePicture(std::move(bmp)));
    return pic;
}

std::shared_ptr<forms::PictureBox> StrisciaFrecce(forms::Form& form) {
    gfx::Bitmap bmp(20, 40, gfx::Rgb(251, 246, 182));
    gfx::Dc dc(bmp);
    const gfx::Color freccia[4] = {gfx::Rgb(60, 60, 60), gfx::Rgb(128, 0, 32), gfx::Rgb(0, 0, 0),
                                   gfx::Rgb(170, 170, 170)};
    for (int riga = 0; riga < 4; ++riga) {
        const int y = riga * 10;
        dc.Polygon({{2, y + 7}, {5, y + 2}, {8, y + 7}}, freccia[riga], freccia[riga]);
        dc.Polygon({{12, y + 2}, {15, y + 7}, {18, y + 2}}, freccia[riga], freccia[riga]);
    }
    auto pic = form.Add<forms::PictureBox>("PicPulsantiIconeVarie");
    pic->SetVisible(false);
    pic->SetPicture(forms::MakePicture(std::move(bmp)));
    return pic;
}

TipoColoriCD ColoriDisco() { return test::ColoriDiscoProva(); }

namespace {

// Hovered rows keep the normal background and text colour, so bold text and the ColoreSecondario
// outline set them apart.
template <class L>
void Colora(L& l, const TipoColoriCD& c) {
    l.SetColoreSfondo(static_cast<std::int32_t>(c.ColoreSfondo1));
    l.SetColoreSfondoHighlight(static_cast<std::int32_t>(c.ColoreSfondo1));
    l.SetColoreSfondoPremuto(static_cast<std::int32_t>(c.ColoreTesto2));
    l.SetColoreTesto(static_cast<std::int32_t>(c.ColoreTesto1));
    l.SetColoreTestoHighlight(static_cast<std::int32_t>(c.ColoreTesto1));
    l.SetColoreTestoPremuto(static_cast<std::int32_t>(c.ColoreSecondario));
    l.SetColoreEvidenziazioneHighLight(static_cast<std::int32_t>(c.ColoreSecondario));
    l.SetFontBoldSuTesto(false);
    l.SetFontBoldSuTestoHighlight(true);
    l.SetFontBoldSuTestoPremuto(true);
}

}  // namespace

void Prepara(ListaZEL2001& lista, forms::Form& form, const TipoColoriCD& colori) {
    // Still off on return, unlike in the overload for the tree: the caller turns repainting on.
    lista.SetAutoRefresh(false);
    lista.SetPictureBoxContenenteIconeAggiuntive(StrisciaIcone(form, colori));
    lista.SetPictureBoxContenentePulsanti(StrisciaFrecce(form));
    lista.SetAltezzaPulsantiInPixel(kCella);
    lista.SetLarghezzaPulsantiInPixel(kCella);
    Colora(lista, colori);
}

void Prepara(TlistZEL2001& tlist, forms::Form& form, const TipoColoriCD& colori) {
    tlist.SetAutoRefresh(false);
    // The setter of this name takes the arrows in the other overload; here it takes the icons, and
    // the arrows go to the scroll bar's setter.
    tlist.SetPictureBoxContenentePulsanti(StrisciaIcone(form, colori));
    tlist.SetPictureBoxContenentePulsantiScrollbar(StrisciaFrecce(form));
    tlist.SetAltezzaPulsantiInPixel(kCella);
    tlist.SetLarghezzaPulsantiInPixel(kCella);
    // These must match the columns where StrisciaIcone draws the closed book, the open book and
    // the dot.
    tlist.SetPosizioneIconaStatoSottomenuChiuso(18);
    tlist.SetPosizioneIconaStatoSottomenuAperto(19);
    tlist.SetPosizioneIconaStatoSottomenuNonEsistente(20);
    Colora(tlist, colori);
    tlist.SetAutoRefresh(true);
    tlist.Refresh();
}

std::shared_ptr<forms::Form> NuovaForm(int larghezza_px, int altezza_px) {
    auto form = std::make_shared<forms::Form>("FrmProva");
    const int tpp = forms::Application::Get().TwipsPerPixel();
    form->Move(0, 0, larghezza_px * tpp, altezza_px * tpp);
    form->SetBackColor(gfx::Rgb(236, 233, 216));
    form->Show();
    return form;
}

gfx::Point PuntoRiga(const forms::Control& c, std::int32_t altezza_riga_twips, int riga, int x_px) {
    const int tpp = forms::Application::Get().TwipsPerPixel();
    const gfx::Point o = c.ScreenOrigin();
    // In whole pixels: with rows of 17 pixels, row 3 has its middle 2 * 17 + 8 = 42 pixels below
    // the control's top.
    const int h_px = altezza_riga_twips / tpp;
    return {o.x + x_px, o.y + (riga - 1) * h_px + h_px / 2};
}

}  // namespace vek::lists::prova
