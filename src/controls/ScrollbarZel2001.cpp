// The program's scroll bar.
#include "controls/ScrollbarZel2001.h"

#include <algorithm>
#include <cmath>

#include "common/FailureProtocol.h"
#include "common/SollevaEvento.h"
#include "common/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "windows/ModFinestre.h"

namespace vek::controls {
namespace {

// Lays out a scroll bar and turns presses on its arrows, track and thumb into a value that stays
// between Min and Max. The setters store a property and lay the bar out again through Ridisegna,
// which does nothing while AutoRefresh is off; Refresh and a resize go to Repaint directly. Arrow
// and track presses share one path: INTVB_CiclaSuScroll starts the repeat timer and makes the
// first step, and Ripetizione_Timer makes the later ones through INTVB_AggiornaScroll. A thumb
// drag skips the timer and works the value out from the pointer. UserScroll is called after the
// value is set, so its handler reads the new one.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// Narrows a 64-bit result by saturating: a value past either end of the 32-bit range becomes that
// end instead of wrapping to the other sign.
std::int32_t Stringi(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Thumb length: its share of the track, at least 15 pixels.
int Lunghezza(std::int32_t large_change, std::int32_t min, std::int32_t max, int traccia, int minimo) {
    // The range is widened to double before the subtraction, since Max - Min can exceed 32 bits.
    // With a large change of 10 over 0..40 the span is 50, so the thumb takes a fifth of the
    // track.
    const double span = static_cast<double>(large_change) + (static_cast<double>(max) - min);
    // A span of zero or less would give no usable share, so the thumb then fills the track.
    const double l = span > 0 ? static_cast<double>(large_change) / span * traccia : traccia;
    if (l < minimo) return minimo;
    return static_cast<int>(std::nearbyint(l));
}

// How far the value lies along the range, as a fraction: 20 in 0..40 gives 0.5. An empty or
// reversed range answers 0, which avoids a division by zero and puts the thumb at the start.
double Quota(std::int32_t min, std::int32_t max, std::int32_t value) {
    const double range = static_cast<double>(max) - min;
    return range > 0 ? (static_cast<double>(value) - min) / range : 0.0;
}

}  // namespace

// Works from its arguments alone and moves nothing; Repaint applies the answer. Across its length
// the bar takes the arrow's size, and along it the bar is never shorter than its two arrows.
GeometriaScrollbar CalcolaGeometria(std::int32_t orientamento, int larghezza, int altezza, int pulsante_w,
                                    int pulsante_h, std::int32_t large_change, std::int32_t min, std::int32_t max,
                                    std::int32_t value, int tpp_x, int tpp_y, const gfx::Rect& cursore_attuale) {
    GeometriaScrollbar g;
    // The current thumb rectangle stays in the answer when the track is too short, so a hidden
    // thumb keeps its last place.
    g.cursore = cursore_attuale;
    if (orientamento == 1) {
        g.larghezza = pulsante_w;
        g.altezza = std::max(altezza, 2 * pulsante_h);
        // The thumb appears only if the track can hold its 15 pixel minimum, which also keeps
        // traccia - l from going negative below. At 15 twips a pixel and arrows 405 high, the bar
        // must be at least 1035 high.
        if (g.altezza >= 2 * pulsante_h + 15 * tpp_y) {
            const int traccia = g.altezza - 2 * pulsante_h;
            const int l = Lunghezza(large_change, min, max, traccia, 15 * tpp_y);
            // The thumb travels over the track less its own length. With height 3000 and arrows of
            // 405 the track is 2190; a thumb of 438 at half the range gets offset 876, so its top
            // is at 1281.
            const int offset = static_cast<int>(std::floor((traccia - l) * Quota(min, max, value)));
            g.cursore = gfx::Rect::FromXYWH(0, pulsante_h + offset, g.larghezza, l);
            g.cursore_visibile = true;
        }
    } else {
        g.altezza = pulsante_h;
        g.larghezza = std::max(larghezza, 2 * pulsante_w);
        if (g.larghezza >= 2 * pulsante_w + 15 * tpp_x) {
            const int traccia = g.larghezza - 2 * pulsante_w;
            const int l = Lunghezza(large_change, min, max, traccia, 15 * tpp_x);
            // The horizontal bar rounds the offset to the nearest twip, where the vertical one
            // rounds down.
            const int offset = static_cast<int>(std::nearbyint((traccia - l) * Quota(min, max, value)));
            // The horizontal thumb is set one pixel in from the back arrow and one pixel down, and
            // its height is cut by that pixel so that it still ends at the bar's lower edge.
            g.cursore = gfx::Rect::FromXYWH(tpp_x + pulsante_w + offset, tpp_y, l, g.altezza - tpp_y);
            g.cursore_visibile = true;
        }
    }
    g.avanti = orientamento == 0 ? gfx::Point{g.larghezza - pulsante_w, 0} : gfx::Point{0, g.altezza - pulsante_h};
    return g;
}

ScrollbarZel2001::ScrollbarZel2001() : forms::UserControl("ScrollbarZel2001") {
    SetAutoRedraw(true);
    SetBackColor(forms::vbWindowBackground);
    SetCanGetFocus(false);
    SetMouseIcon(ManinaPointer(), kManinaHotspot);
    SetMousePointer(forms::vbCustom);
    const int tpp = Tpp();
    m_contorno = Add<forms::Shape>("ShpContorno");
    m_contorno->SetBorderColor(0xC0C0C0);
    m_cursore = Add<forms::Shape>("ShpGadgetScroll");
    m_cursore->SetBorderColor(0xFFFFFF);
    m_indietro = std::make_shared<PulsanteZel2001>();
    m_indietro->SetName("PulsanteScrollIndietro");
    AddChild(m_indietro);
    m_indietro->SetColoreBordo(0);
    m_avanti = std::make_shared<PulsanteZel2001>();
    m_avanti->SetName("PulsanteScrollAvanti");
    AddChild(m_avanti);
    // Drawing is off while the size is set, so an arrow does not redraw at a half-set size. The
    // size properties take pixels, while Move takes twips.
    for (PulsanteZel2001* arrow : {m_indietro.get(), m_avanti.get()}) {
        arrow->SetAutoRefresh(false);
        arrow->SetLarghezzaInPixel(25);
        arrow->SetAltezzaInPixel(27);
        arrow->Move(0, 0, 25 * tpp, 27 * tpp);
        arrow->SetAutoRefresh(true);
    }
    // The arrows were added after the thumb, so it has to be raised above them explicitly.
    m_cursore->ZOrder(forms::vbBringToFront);
    // The handlers hold a bare `this`, so they may run only while the bar exists. The arrow's
    // direction is bound here: -1 for back and 1 for forward.
    m_indietro->MouseDown = [this](int button, int, double, double) { Pulsante_MouseDown(*m_indietro, -1, button); };
    m_avanti->MouseDown = [this](int button, int, double, double) { Pulsante_MouseDown(*m_avanti, 1, button); };
    m_indietro->MouseUp = [this](int, int, double, double) { Pulsante_MouseUp(*m_indietro); };
    m_avanti->MouseUp = [this](int, int, double, double) { Pulsante_MouseUp(*m_avanti); };
    m_indietro->MouseMove = [this](int, int, double, double) { PulsanteMouseMove(*m_indietro); };
    m_avanti->MouseMove = [this](int, int, double, double) { PulsanteMouseMove(*m_avanti); };
    m_indietro->MouseLeave = [this] { PulsanteMouseLeave(*m_indietro); };
    m_avanti->MouseLeave = [this] { PulsanteMouseLeave(*m_avanti); };
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    // Access by name goes through the same SetValue as direct calls, so a value set this way is
    // converted to a whole number, clamped and laid out too.
    RegisterProperty("Value", [this] { return forms::Variant{std::int64_t{m_value}}; },
                     [this](const forms::Variant& v) { SetValue(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterMethod("Refresh", [this](forms::VariantList&) { Refresh(); return forms::Variant{}; });
}

ScrollbarZel2001::~ScrollbarZel2001() {
    // The timer's Tick holds a bare `this`; stopping it here keeps a tick from reaching a
    // destroyed bar if the timer outlives it.
    if (m_ripetizione) m_ripetizione->SetEnabled(false);
}

// Colours are stored as doubles and become whole numbers only when read, rounded to the nearest.
std::int32_t ScrollbarZel2001::BackColorPulsante() const {
    return static_cast<std::int32_t>(std::nearbyint(m_back_color_pulsante));
}
std::int32_t ScrollbarZel2001::BackColorBarra() const {
    return static_cast<std::int32_t>(std::nearbyint(m_back_color_barra));
}

// Red is the lowest byte of a colour and blue the third, the reverse of the usual RGB notation.
double ScrollbarZel2001::ColoreBluMoravent() { return 0x4E0000; }  // RGB(0, 0, 78)
double ScrollbarZel2001::ColoreArancio() { return 0x286FFF; }     // RGB(255, 111, 40)

void ScrollbarZel2001::SetColoreCD(std::int32_t) {
    RunSteps("ColoreCD", {[&] { Ridisegna(); }});
}

void ScrollbarZel2001::SetOrientamento(std::int32_t v) {
    RunSteps("Orientamento", {[&] {
        m_orientamento = v;
        Ridisegna();
    }});
}

void ScrollbarZel2001::SetSmallChange(std::int32_t v) {
    // The limit is the number of positions in the range, worked out in 64 bits because Max - Min +
    // 1 can overflow 32. For 0..100 it is 101; a step of zero or less becomes 1.
    const std::int64_t massimo = static_cast<std::int64_t>(m_max) - m_min + 1;
    m_small_change = v > massimo ? Stringi(massimo) : std::max(v, 1);
}

void ScrollbarZel2001::SetLargeChange(std::int32_t v) {
    RunSteps("LargeChange", {[&] {
        // With Max at 100, a request for 250 gives 100 and a request for 0 gives 1.
        m_large_change = v > m_max ? m_max : (v < 1 ? 1 : v);
        Ridisegna();
    }});
}

void ScrollbarZel2001::SetValue(std::int32_t v) {
    RunSteps("Value", {[&] {
        m_value = std::clamp(v, m_min, m_max);
        Ridisegna();
    }});
}

void ScrollbarZel2001::SetMin(std::int32_t v) {
    RunSteps("Min", {[&] {
        // The setters called below would each lay the bar out; AutoRefresh is off until both are
        // done, then its former value returns and one layout follows.
        const bool auto_refresh = m_auto_refresh;
        m_auto_refresh = false;
        // Min stays below Max: at the top of the range Min gives way by one.
        if (v == INT32_MAX) v = INT32_MAX - 1;
        // A Min at or above Max pushes Max up instead of being refused: with 0..10, setting Min to
        // 20 gives 20..21. The line above keeps v + 1 from overflowing.
        if (v >= m_max) m_max = v + 1;
        m_min = v;
        // Setting these to their own values again brings them inside the new limits; a value of 5
        // becomes 20 when Min rises to 20.
        SetLargeChange(m_large_change);
        SetValue(m_value);
        m_auto_refresh = auto_refresh;
        Ridisegna();
    }});
}

void ScrollbarZel2001::SetMax(std::int32_t v) {
    RunSteps("Max", {[&] {
        const bool auto_refresh = m_auto_refresh;
        m_auto_refresh = false;
        // Here Max gives way, not Min: with Min at 0, a Max of -5 becomes 1. The sum cannot
        // overflow, because SetMin keeps Min below INT32_MAX.
        if (v <= m_min) v = m_min + 1;
        m_max = v;
        SetLargeChange(m_large_change);
        SetValue(m_value);
        m_auto_refresh = auto_refresh;
        Ridisegna();
    }});
}

void ScrollbarZel2001::InizializzaIconePulsanti(const std::shared_ptr<forms::PictureBox>& PicPulsanti,
                                                std::int32_t DimensionePulsantiXInPixel,
                                                std::int32_t DimensionePulsantiYinPixel,
                                                std::int32_t NumPulsanteIndietroInBitmapDaDestra,
                                                std::int32_t NumPulsanteAvantiInBitmapDaDestra) {
    RunSteps("InizializzaIconePulsanti", {
        [&] {
            // The shared pointer is kept, so the strip of icons lives at least as long as the bar
            // refers to it.
            m_picture_pulsanti = PicPulsanti;
            m_dimensione_x = DimensionePulsantiXInPixel;
            m_dimensione_y = DimensionePulsantiYinPixel;
        },
        [&] {
            for (PulsanteZel2001* arrow : {m_indietro.get(), m_avanti.get()}) {
                arrow->SetAutoRefresh(false);
                arrow->SetPictureBoxContenentePulsanti(PicPulsanti);
                // The arrow is 6 pixels larger than its icon each way, so a 10 by 10 icon gives a
                // 16 by 16 arrow.
                arrow->SetLarghezzaInPixel(m_dimensione_x + 6);
                arrow->SetAltezzaInPixel(m_dimensione_y + 6);
                arrow->SetAltezzaBitmapPulsanteInPixel(m_dimensione_y);
                arrow->SetLarghezzaBitmapPulsanteInPixel(m_dimensione_x);
                arrow->SetNumPulsanteInBitmapDaDestra(arrow == m_indietro.get() ? NumPulsanteIndietroInBitmapDaDestra
                                                                                : NumPulsanteAvantiInBitmapDaDestra);
                // The normal, highlighted and pressed backgrounds are all the bar's button colour,
                // so this colour does not change with the arrow's state. A later
                // SetBackColorPulsante does not reach the arrows until this method runs again.
                arrow->SetColoreSfondo(m_back_color_pulsante);
                arrow->SetColoreSfondoHighlight(m_back_color_pulsante);
                arrow->SetColoreSfondoPremuto(m_back_color_pulsante);
                arrow->SetToolTip("");
                arrow->SetGestioneDirettaMouse(false);
            }
        },
        [&] {
            // Drawing returns only once both arrows have all their settings. The bar's layout
            // comes last because Repaint reads the forward arrow's size.
            m_indietro->SetAutoRefresh(true);
            m_avanti->SetAutoRefresh(true);
            m_indietro->Refresh();
            m_avanti->Refresh();
        },
        [&] { Ridisegna(); },
    });
}

void ScrollbarZel2001::Refresh() {
    RunSteps("Refresh", {[&] { Repaint(); }});
}

void ScrollbarZel2001::RaiseResize() {
    // Repaint may change the bar's own size; without this check a resize raised by that change
    // would start a second layout inside the first.
    if (m_in_repaint) return;
    RunSteps("UserControl_Resize", {[&] { Repaint(); }});
    forms::UserControl::RaiseResize();
}

void ScrollbarZel2001::Repaint() {
    RunSteps("Repaint", {[&] {
        const int tpp = Tpp();
        // The forward arrow's size stands for both arrows in the layout, so the two must be kept
        // the same size.
        const int w = m_avanti->Width();
        const int h = m_avanti->Height();
        SetBackColor(static_cast<gfx::Color>(BackColorBarra()));
        Cls();
        // The shape's properties are written only when they differ, so an unchanged thumb is not
        // touched at each layout.
        if (m_cursore->BorderColor() != static_cast<gfx::Color>(ColoreBluMoravent())) {
            m_cursore->SetBorderColor(static_cast<gfx::Color>(ColoreBluMoravent()));
        }
        if (m_cursore->FillColor() != static_cast<gfx::Color>(BackColorPulsante()) ||
            m_cursore->FillStyle() != forms::vbFSSolid) {
            m_cursore->SetBackStyle(forms::vbOpaque);
            m_cursore->SetFillStyle(forms::vbFSSolid);
            m_cursore->SetFillColor(static_cast<gfx::Color>(BackColorPulsante()));
        }
        const gfx::Rect attuale = gfx::Rect::FromXYWH(m_cursore->Left(), m_cursore->Top(), m_cursore->Width(),
                                                      m_cursore->Height());
        const GeometriaScrollbar g = CalcolaGeometria(m_orientamento, Width(), Height(), w, h, m_large_change, m_min,
                                                      m_max, m_value, tpp, tpp, attuale);
        // Width and Height are in twips but SetBounds takes pixels, hence the division: 375 twips
        // at 15 a pixel is 25. The flag is up only around this call, so RaiseResize ignores just
        // the bar's own change.
        if (Width() != g.larghezza || Height() != g.altezza) {
            m_in_repaint = true;
            const gfx::Rect b = Bounds();
            SetBounds(gfx::Rect::FromXYWH(b.left, b.top, g.larghezza / tpp, g.altezza / tpp));
            m_in_repaint = false;
        }
        if (g.cursore_visibile) {
            m_cursore->Move(g.cursore.left, g.cursore.top, g.cursore.Width(), g.cursore.Height());
            if (!m_cursore->Visible()) m_cursore->SetVisible(true);
        } else if (m_cursore->Visible()) {
            m_cursore->SetVisible(false);
        }
        // The outline reads the size again and must follow the resize above, or it would frame the
        // old bounds.
        m_contorno->Move(0, 0, Width(), Height());
        m_indietro->Move(0, 0);
        m_avanti->Move(g.avanti.x, g.avanti.y);
        ++m_layouts;
        Invalidate();
    }});
}

// ---- Arrows ----------------------------------------------------------------------------

void ScrollbarZel2001::Pulsante_MouseDown(PulsanteZel2001& arrow, int direzione, int button) {
    // A step calls UserScroll, whose handler may drop the last reference to the bar; this one
    // keeps it alive until the method returns.
    std::shared_ptr<Control> keep = weak_from_this().lock();
    RunSteps(direzione > 0 ? "PulsanteScrollAvanti_MouseDown" : "PulsanteScrollIndietro_MouseDown", {
        [&] {
            // Only a left press on an arrow that is not disabled steps.
            if (arrow.stato() == 3 || button != forms::vbLeftButton) return Flow::Exit;
            arrow.Setstato(0);
            arrow.Setstato(2);
            return Flow::Next;
        },
        [&] { return INTVB_CiclaSuScroll(direzione, m_small_change); },
        [&] { AlzaLeFrecceSeIlRilascioNonArriva(); },
    });
}

void ScrollbarZel2001::Pulsante_MouseUp(PulsanteZel2001& arrow) {
    // The repeat stops before the arrow's look is touched, so no further step follows the release
    // whatever state the arrow is in.
    FermaRipetizione();
    RunSteps("PulsanteMouseUp", {[&] {
        // Only a pressed arrow comes up; one disabled during the press stays disabled.
        if (arrow.stato() == 2) arrow.Setstato(0);
    }});
}

// The arrow under the pointer is highlighted until the pointer leaves it; a pressed or
// disabled arrow keeps its look.
void ScrollbarZel2001::PulsanteMouseMove(PulsanteZel2001& arrow) {
    RunSteps("HilightPulsanteSubInterna", {[&] {
        if (arrow.stato() == 0) arrow.Setstato(1);
    }});
}

void ScrollbarZel2001::PulsanteMouseLeave(PulsanteZel2001& arrow) {
    RunSteps("PulsanteMouseMove", {[&] {
        // Leaving ends a highlight only. An arrow still pressed stays in state 2 until its
        // release.
        if (arrow.stato() == 1) arrow.Setstato(0);
    }});
}

bool ScrollbarZel2001::TastoPrimarioGiu() const {
    // GetAsyncKeyState reads the physical buttons, so when the user has swapped them the primary
    // one is the right button, key 2. The high bit of the answer tells whether it is down now.
    const int key = forms::win::GetSystemMetrics(forms::win::SM_SWAPBUTTON) ? 2 : 1;
    return (forms::win::GetAsyncKeyState(key) & 0x8000) != 0;
}

// Steps at once while the primary button is down, then after 500 ms and every 50 ms
// until it is released.
Avanti ScrollbarZel2001::INTVB_CiclaSuScroll(int direzione, std::int32_t passo) {
    Avanti avanti = true;
    RunSteps("INTVB_CiclaSuScroll", {[&] {
        // If the button is already up, nothing steps and no timer starts; the answer stays true,
        // so the caller goes on.
        if (!TastoPrimarioGiu()) return;
        // The ticks carry no arguments, so the direction and step of the press are kept here for
        // them.
        m_direzione = direzione;
        m_passo = passo;
        if (!m_ripetizione) {
            m_ripetizione = Add<forms::Timer>("TmrRipetizione");
            m_ripetizione->Tick = [this] { Ripetizione_Timer(); };
        }
        // Turning the timer off and on makes the first delay count from this press, even if an
        // earlier repeat was still running.
        m_ripetizione->SetEnabled(false);
        m_ripetizione->SetInterval(kPrimoPassoScrollMs);
        m_ripetizione->SetEnabled(true);
        // The timer is started before the step, not after: if the release is handled inside the
        // step's handler, its stop must last and not be undone on return.
        m_tenuta.Agisci([&] { avanti = INTVB_AggiornaScroll(direzione, passo); });
    }});
    return avanti;
}

void ScrollbarZel2001::Ripetizione_Timer() {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    // The button is polled at each tick, because the release may never reach the bar. This comes
    // before the PuoAgire test so that a repeat whose button is up ends even when ticks may not
    // act.
    if (!TastoPrimarioGiu() || !Parent()) {
        FermaRipetizione();
        if (Parent()) AlzaLeFrecceSeIlRilascioNonArriva();
        return;
    }
    // A tick that may not act changes nothing, not even the interval, so the wait after a refused
    // first tick is again 500 ms.
    if (!m_tenuta.PuoAgire(*this)) return;
    // The first tick that acts switches from the 500 ms delay to the 50 ms pace.
    if (m_ripetizione->Interval() != kPassoScrollMs) m_ripetizione->SetInterval(kPassoScrollMs);
    m_tenuta.Agisci([&] {
        if (!INTVB_AggiornaScroll(m_direzione, m_passo)) return;
    });
}

void ScrollbarZel2001::FermaRipetizione() {
    if (m_ripetizione) m_ripetizione->SetEnabled(false);
}

void ScrollbarZel2001::AlzaLeFrecceSeIlRilascioNonArriva() {
    for (PulsanteZel2001* freccia : {m_indietro.get(), m_avanti.get()}) {
        // An arrow is raised only if it still looks pressed and reports its release as neither
        // done nor on its way; otherwise the normal MouseUp path is left to do it.
        if (freccia->stato() != 2 || freccia->Released() || freccia->RilascioInArrivo()) continue;
        FermaRipetizione();
        freccia->Setstato(0);
    }
}

Avanti ScrollbarZel2001::INTVB_AggiornaScroll(int direzione, std::int32_t passo) {
    Avanti avanti = true;
    RunSteps("INTVB_AggiornaScroll", {[&] {
        // The sum is made in 64 bits, so a step near the ends of the 32-bit range cannot wrap.
        const std::int64_t v = m_value;
        std::optional<std::int32_t> nuovo;
        if (direzione == 1) {
            // A step that would pass the end stops on it: from 95 with a step of 10 and Max 100
            // the value becomes 100. Already at the end, `nuovo` stays empty and no event is
            // raised, so a held arrow goes quiet there.
            if (v + passo <= m_max) nuovo = Stringi(v + passo);
            else if (m_value != m_max) nuovo = m_max;
        } else {
            if (v - passo >= m_min) nuovo = Stringi(v - passo);
            else if (m_value != m_min) nuovo = m_min;
        }
        if (!nuovo) return;
        SetValue(*nuovo);
        // The handler's outcome goes back to the caller, which must not go on using the bar when
        // it says stop.
        avanti = SollevaEvento(*this, UserScroll, m_value);
    }});
    return avanti;
}

// ---- Track and thumb -------------------------------------------------------------------

void ScrollbarZel2001::MouseDownEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseDownEvent(e);
    if (e.button != forms::vbLeftButton || m_trascinamento) return;
    RunSteps("UserControl_MouseDown", {[&] {
        // The event's position is converted to the bar's own units, the ones in which the thumb's
        // place is held.
        const int x = static_cast<int>(std::nearbyint(ToUnitsX(e.pos.x)));
        const int y = static_cast<int>(std::nearbyint(ToUnitsY(e.pos.y)));
        const forms::Shape& c = *m_cursore;
        const bool verticale = m_orientamento != 0;
        const int pos = verticale ? y : x;
        const int inizio = verticale ? c.Top() : c.Left();
        const int fine = inizio + (verticale ? c.Height() : c.Width());
        // A press before or after the thumb pages by one less than LargeChange, 9 for the default
        // of 10. A press exactly on either edge counts as on the thumb.
        if (pos < inizio) {
            if (!INTVB_CiclaSuScroll(-1, m_large_change - 1)) return;
        } else if (pos > fine) {
            if (!INTVB_CiclaSuScroll(1, m_large_change - 1)) return;
        } else {
            m_trascinamento = true;
            if (verticale) {
                m_scostamento_x = x - c.Left();
                // The offset joins the arrow's length to the grab point within the thumb, so that
                // subtracting it later gives the thumb's place from the start of the track. With
                // an arrow of 405, a thumb at 1281 and a press at 1381 it is 505.
                m_scostamento_y = m_indietro->Height() + (y - c.Top());
            } else {
                m_scostamento_x = m_indietro->Width() + (x - c.Left());
                m_scostamento_y = y - c.Top();
            }
        }
    }});
}

void ScrollbarZel2001::MouseMoveEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseMoveEvent(e);
    RunSteps("UserControl_MouseMove", {
        [&] {
            if (e.button != forms::vbLeftButton || !m_trascinamento) return;
            const std::int32_t prima = m_value;
            const bool verticale = m_orientamento != 0;
            const int lunghezza = verticale ? Height() : Width();
            const int frecce = verticale ? m_indietro->Height() + m_avanti->Height()
                                         : m_indietro->Width() + m_avanti->Width();
            // The distance the thumb can move: the bar less both arrows and the thumb. For a bar
            // of 3000, arrows of 405 and a thumb of 438 it is 1752.
            const int travel = lunghezza - (frecce + (verticale ? m_cursore->Height() : m_cursore->Width()));
            const double punto = verticale ? ToUnitsY(e.pos.y) - m_scostamento_y : ToUnitsX(e.pos.x) - m_scostamento_x;
            if (travel > 0) {
                // A pointer beyond the track holds the thumb at the nearer end.
                const int pos = std::clamp(static_cast<int>(std::nearbyint(punto)), 0, travel);
                const double span = static_cast<double>(m_max) - m_min + 1;
                // Over 0..40 with travel 1752, position 976 gives 41 / 1752 * 976 = 22.8, rounded
                // to 23. The extra unit in the span makes the far end come out as 41, which
                // SetValue clamps to Max.
                SetValue(Stringi(static_cast<std::int64_t>(m_min) +
                                 static_cast<std::int64_t>(std::floor(span / travel * pos + 0.5))));
            } else {
                // Without room to move there is no position to read, and dividing by travel would
                // fail, so the value goes to Min.
                SetValue(m_min);
            }
            // A pointer move too small to change the value raises nothing.
            if (m_value != prima && UserScroll) UserScroll(m_value);
        },
        [&] { HideToolTip(); },
    });
}

void ScrollbarZel2001::MouseUpEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseUpEvent(e);
    // The release is tested as a bit, so it counts even when other buttons are reported with the
    // left one.
    if (!(e.button & forms::vbLeftButton)) return;
    FermaRipetizione();
    RunSteps("UserControl_MouseUp", {[&] {
        m_trascinamento = false;
        // Raised at each left release on the bar, even if the value has not changed since the last
        // event, so a host can use it for the final position.
        if (UserScroll) UserScroll(m_value);
    }});
}

void ScrollbarZel2001::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    // The colour is converted and then ignored by SetColoreCD; what remains is a new layout, if
    // AutoRefresh is on.
    RunStep(kRoutineColoriCD, [&] { SetColoreCD(vb::CLng(c.ColorePrincipale)); });
}

}  // namespace vek::controls
