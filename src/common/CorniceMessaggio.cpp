// The message box's frame.
#include "common/CorniceMessaggio.h"

#include "common/ImpostaColoriOggettoConColoriCD.h"
#include <algorithm>

#include "platform/forms/Application.h"

namespace vek {
namespace {
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }
constexpr gfx::Color kBordoChiaro = gfx::Rgb(0xDD, 0xDD, 0xDD);
constexpr gfx::Color kBordoScuro = gfx::Rgb(0x55, 0x55, 0x55);
}  // namespace

CorniceMessaggio::CorniceMessaggio() : forms::UserControl("FinestraZEL") { SetName("FinestraZEL"); }

void CorniceMessaggio::SetTitoloFinestra(const std::string& text) {
    // Only the text is stored here; PaintEvent measures and draws it at the next repaint.
    m_titolo = text;
    Invalidate();
}

void CorniceMessaggio::SetTitoloBacchettone(const std::string& text) {
    m_bacchettone = text;
    Invalidate();
}

// The setters convert the colour once, on assignment, so PaintEvent works with ready gfx::Color
// values.
void CorniceMessaggio::SetColoreTestoBacchettoneFocus(double c) { m_testo_bacchettone_focus = ColoreControllo(c); Invalidate(); }
void CorniceMessaggio::SetColoreTestoBacchettoneNoFocus(double c) { m_testo_bacchettone_nofocus = ColoreControllo(c); Invalidate(); }
void CorniceMessaggio::SetColoreTestataFocus(double c) { m_testata_focus = ColoreControllo(c); Invalidate(); }
void CorniceMessaggio::SetColoreTestataNoFocus(double c) { m_testata_nofocus = ColoreControllo(c); Invalidate(); }
void CorniceMessaggio::SetColoreSfondo(double c) { m_sfondo = ColoreControllo(c); Invalidate(); }

void CorniceMessaggio::ImpostaColori(const TipoColoriCD& colori) {
    // Both focus states take the same text colour, so after this call a focus change can alter
    // only the title bar, and only where the record's two principal colours differ.
    SetColoreTestoBacchettoneFocus(colori.ColoreTesto2);
    SetColoreTestoBacchettoneNoFocus(colori.ColoreTesto2);
    SetColoreTestataFocus(colori.ColorePrincipale);
    SetColoreTestataNoFocus(colori.ColorePrincipaleNoFocus);
    SetColoreSfondo(colori.ColoreNeutroFinestre);
}

// The Scale functions describe the area left inside the frame, in twips and in the container's
// coordinates, hence Left() and Top() are added. The frame's sizes are pixels and need the Tpp()
// factor.
std::int32_t CorniceMessaggio::ScaleLeft() const { return Left() + kBordoPx * Tpp(); }
std::int32_t CorniceMessaggio::ScaleTop() const {
    return Top() + (kBordoPx + kAltezzaTitoloPx + kAltezzaBacchettonePx) * Tpp();
}
// The border counts twice, once for each side: at 15 twips per pixel it takes 30 twips for each
// pixel of kBordoPx. A control narrower than its borders gives 0 instead of a negative width.
std::int32_t CorniceMessaggio::ScaleWidth() const { return std::max(0, Width() - 2 * kBordoPx * Tpp()); }
std::int32_t CorniceMessaggio::ScaleHeight() const {
    // The title bar and the sub-title band count once, the border at top and bottom. This must
    // stay in step with ScaleTop and with the strips PaintEvent draws.
    return std::max(0, Height() - (2 * kBordoPx + kAltezzaTitoloPx + kAltezzaBacchettonePx) * Tpp());
}

void CorniceMessaggio::Activate() {
    // The flag only selects the colour pair PaintEvent uses; it does not move the input focus.
    m_focus = true;
    Invalidate();
}

void CorniceMessaggio::DeActivate() {
    m_focus = false;
    Invalidate();
}

void CorniceMessaggio::PaintEvent(gfx::Dc& dc) {
    const int w = Bounds().Width();
    const int h = Bounds().Height();
    // The background covers the whole control, so it has to come first; the strips, texts and
    // border are painted over it. Coordinates here are pixels from the control's own corner,
    // unlike the Scale functions.
    dc.FillRect(gfx::Rect::FromXYWH(0, 0, w, h), m_sfondo);
    // Title bar, with the title in the band's text colour on the disc's principal colour.
    const gfx::Color testata = m_focus ? m_testata_focus : m_testata_nofocus;
    const gfx::Color testo = m_focus ? m_testo_bacchettone_focus : m_testo_bacchettone_nofocus;
    dc.FillRect(gfx::Rect::FromXYWH(kBordoPx, kBordoPx, w - 2 * kBordoPx, kAltezzaTitoloPx), testata);
    gfx::Font titolo{"VEK", 11.25, true};
    dc.SetFont(titolo);
    // The measure depends on the font selected just above, so SetFont must precede it. Half the
    // spare height centres the title: a 14-pixel text in a 20-pixel bar would start 3 pixels down.
    const gfx::Size misura = dc.MeasureText(m_titolo);
    dc.TextOut(kBordoPx + 8, kBordoPx + (kAltezzaTitoloPx - misura.cy) / 2, m_titolo, testo);
    // The sub-title band: a darker strip under the title bar.
    const int band_top = kBordoPx + kAltezzaTitoloPx;
    // The band's grey is fixed and follows neither the disc's colours nor the focus.
    dc.FillRect(gfx::Rect::FromXYWH(kBordoPx, band_top, w - 2 * kBordoPx, kAltezzaBacchettonePx), gfx::Rgb(178, 180, 166));
    dc.Line(kBordoPx, band_top, w - kBordoPx, band_top, kBordoChiaro);
    // Without a sub-title the band is still drawn, as ScaleTop reserves its height in either case.
    if (!m_bacchettone.empty()) {
        dc.SetFont(gfx::Font{"Arial", 8, true});
        dc.TextOut(kBordoPx + 8, band_top + 1, m_bacchettone, testo);
    }
    // The two-tone border: light on the top and left, dark on the bottom and right.
    dc.Line(0, 0, w, 0, kBordoChiaro);
    dc.Line(0, 0, 0, h, kBordoChiaro);
    // The last row and column are h - 1 and w - 1. The dark lines come after the light ones, so
    // they win where the two meet at the corners.
    dc.Line(0, h - 1, w, h - 1, kBordoScuro);
    dc.Line(w - 1, 0, w - 1, h, kBordoScuro);
}

}  // namespace vek
