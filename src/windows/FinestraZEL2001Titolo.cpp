// The window frame's title: how much of it the title bar shows.
#include "windows/FinestraZEL2001.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/TextHelpers.h"
#include "platform/forms/Application.h"

namespace vek {
namespace {

constexpr int kSpazioDopoTitoloPx = 4;  // between a shortened title and what stands right of it

int LarghezzaTesto(const gfx::Font& font, std::string_view testo) {
    static gfx::Bitmap scratch(1, 1);
    static gfx::Dc dc(scratch);
    dc.SetFont(font);
    return dc.MeasureText(testo).cx;
}

}  // namespace

void FinestraZEL2001::ChildLayoutChanged(forms::Control& child) {
    if (&child == m_lbl_titolo.get()) return;
    AdattaTitolo();
}

// The title label keeps its place; its text ends before the first visible control that
// stands over its line to its right (the frame's toolbar, or a toolbar or button the window
// places in the title bar), or before the title bar's end, shortened with "..." when the
// whole title does not fit there.
void FinestraZEL2001::AdattaTitolo() {
    if (!m_lbl_titolo || !m_pic_barra || m_titolo_in_adattamento || m_layout_in_corso) return;
    m_titolo_in_adattamento = true;
    const gfx::Rect titolo = m_lbl_titolo->ScreenRect();
    int fine = m_pic_barra->ScreenRect().right;
    auto limita = [&](const forms::Control& c) {
        if (!c.Visible()) return;
        const gfx::Rect r = c.ScreenRect();
        if (r.IsEmpty() || r.bottom <= titolo.top || r.top >= titolo.bottom || r.right <= titolo.left) return;
        fine = std::min(fine, r.left);
    };
    for (const auto& c : m_pic_barra->Children()) {
        if (c != m_lbl_titolo && c != m_shp_titolo) limita(*c);
    }
    // The frame's own parts lie elsewhere; what the window put in the frame counts.
    const forms::Control* const propri[] = {m_pic_barra.get(),      m_shp_barra_sotto.get(), m_lbl_test.get(),
                                            m_lbl_barra_sotto.get(), m_shp_sottotitolo.get(),  m_lbl_sottotitolo.get(),
                                            m_grip_h.get(),          m_grip_v.get(),           m_grip_angolo.get()};
    for (const auto& c : Children()) {
        if (std::find(std::begin(propri), std::end(propri), c.get()) == std::end(propri)) limita(*c);
    }
    const gfx::Font font = m_lbl_titolo->Font();
    m_lbl_titolo->SetCaption(TestoConPuntini(m_titolo, fine - titolo.left - kSpazioDopoTitoloPx,
                                             [&font](std::string_view t) { return LarghezzaTesto(font, t); }));
    m_titolo_in_adattamento = false;
}

// The title label's width with the whole title on it, in twips.
double FinestraZEL2001::LarghezzaTitoloIntero() const {
    return LarghezzaTesto(m_lbl_titolo->Font(), m_titolo) * forms::Application::Get().TwipsPerPixel();
}

}  // namespace vek
