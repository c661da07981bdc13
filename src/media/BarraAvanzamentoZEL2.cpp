// The media players' seek bar.
#include "media/BarraAvanzamentoZEL2.h"

#include <cmath>
#include <tuple>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "media/GeometriaBarraAvanzamento.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

using controls::PulsanteZel2001;

// Asked anew at each call, and used for both axes.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// The buttons' design: 19 x 16 pixels, with the teal highlight text colour.
constexpr int kLarghezzaPulsanteProgetto = 19;
constexpr int kAltezzaPulsanteProgetto = 16;
constexpr double kColoreTestoHighlight = 8421440;  // RGB(64, 128, 128)

// A resize inside a repaint paints the bar once more before the repaint goes on; a host
// that keeps changing the size back is not followed further than this.
constexpr int kMassimaProfonditaResize = 4;

}  // namespace

// The parts are made in a fixed order: the two shapes first, then the buttons. RaiseResize takes a
// null m_play as the sign that the bar is still being built, so the SetBounds below lays nothing
// out, and a later resize finds the shapes already there.
BarraAvanzamentoZEL2::BarraAvanzamentoZEL2() : forms::UserControl("BarraAvanzamentoZEL2") {
    SetCanGetFocus(false);
    // At 15 twips per pixel this is 320 x 42 pixels; the parts below are placed in twips.
    const int tpp = Tpp();
    // The designed size; every paint lays the bar out again.
    SetBounds(gfx::Rect::FromXYWH(0, 0, 4800 / tpp, 630 / tpp));

    m_contorno = Add<forms::Shape>("ShpContorno");
    m_contorno->SetShape(forms::Shape::kRectangle);
    m_contorno->SetBorderStyle(forms::vbBSSolid);
    m_contorno->SetFillStyle(forms::vbFSTransparent);
    m_contorno->Move(750, 30, 735, 165);

    m_manopola = Add<forms::Shape>("ShpGadgetScroll");
    m_manopola->SetShape(forms::Shape::kCircle);
    m_manopola->SetBackStyle(forms::vbOpaque);
    m_manopola->SetFillStyle(forms::vbFSSolid);
    m_manopola->SetFillColor(gfx::Rgb(192, 64, 0));
    m_manopola->SetBorderStyle(forms::vbBSNone);
    m_manopola->SetBorderColor(gfx::Rgb(255, 255, 255));
    m_manopola->Move(2460, 210, 135, 135);

    m_play = std::make_shared<PulsanteZel2001>();
    m_play->SetName("PulsantePlay");
    m_pause = std::make_shared<PulsanteZel2001>();
    m_pause->SetName("PulsantePause");
    // AutoRefresh is off while the sizes and the colour are set and comes back on only once the
    // button is complete. At 15 twips per pixel each button measures 285 x 240 twips.
    for (const auto& [pulsante, left, top] : {std::tuple{m_play.get(), 60, 60}, std::tuple{m_pause.get(), 4440, 90}}) {
        AddChild(pulsante->shared_from_this());
        pulsante->SetAutoRefresh(false);
        pulsante->SetLarghezzaInPixel(kLarghezzaPulsanteProgetto);
        pulsante->SetAltezzaInPixel(kAltezzaPulsanteProgetto);
        pulsante->SetColoreTestoHighlight(kColoreTestoHighlight);
        pulsante->Move(left, top, kLarghezzaPulsanteProgetto * tpp, kAltezzaPulsanteProgetto * tpp);
        pulsante->SetAutoRefresh(true);
    }
    // The handlers hold a bare `this`: the bar owns the buttons, and a shared pointer back to the
    // bar would keep both alive for good.
    m_play->Click = [this] { PulsantePlay_Click(); };
    m_pause->Click = [this] { PulsantePause_Click(); };

    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });

    // UserControl_Initialize. Creation draws nothing: the first paint comes with the first
    // resize in the container.
    RunSteps("UserControl_Initialize", {
        [&] { m_auto_refresh = true; },
        [&] { m_larghezza_cella = 17; },
        [&] { m_max = 32768; },
        [&] { m_value = 0; },
        [&] { m_back_color = vek::ColoreBluMoravent(); },
        [&] { m_colore_cd = ColoreArancio(); },
        [&] { m_altezza_cella = m_larghezza_cella; },
        [&] { m_play->SetToolTip("Play"); },
        [&] { m_pause->SetToolTip("Stop"); },
    });
}

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. It
// serves the colours read back as well as the pixel and twip arithmetic.
std::int32_t BarraAvanzamentoZEL2::Arrotonda(double c) { return static_cast<std::int32_t>(std::nearbyint(c)); }

// Red sits in the low byte: 255 + 111 x 256 + 40 x 65536 = 2650111. The result stays 0 (black)
// when the step fails and the failure protocol goes on past it.
double BarraAvanzamentoZEL2::ColoreArancio() {
    double colore = 0;
    RunStep("ColoreArancio", [&] { colore = RGB(255, 111, 40); });
    return colore;
}

// ---- Properties ------------------------------------------------------------------------

void BarraAvanzamentoZEL2::SetColoreCD(double c) {
    RunSteps("ColoreCD", {
        [&] { m_colore_cd = c; },
        [&] { if (m_auto_refresh) Repaint(); },
    });
}

// Only the stored value changes here; the bar's surface takes it in the first step of Repaint.
void BarraAvanzamentoZEL2::SetBackColor(double c) {
    RunSteps("BackColor", {
        [&] { m_back_color = c; },
        [&] { if (m_auto_refresh) Refresh(); },
    });
}

// No track image is painted here directly: Repaint compares this colour with the outline's fill
// and calls CreaBarraPallini when they differ.
void BarraAvanzamentoZEL2::SetColoreSfondoBarraAvanzamento(double c) {
    RunSteps("ColoreSfondoBarraAvanzamento", {
        [&] { m_colore_sfondo = c; },
        [&] { if (m_auto_refresh) Refresh(); },
    });
}

// Repaint has no comparison for the line's colour, unlike the track's, so the image must be asked
// for here. With AutoRefresh off the new colour shows at the next CreaBarraPallini, which a resize
// or a changed track colour brings.
void BarraAvanzamentoZEL2::SetColoreRigaBarraAvanzamento(double c) {
    RunSteps("ColoreRigaBarraAvanzamento", {
        [&] { m_colore_riga = c; },
        [&] { if (m_auto_refresh) Refresh(); },
        // The line is part of the track image: paint it again in its new colour.
        [&] { if (m_auto_refresh) CreaBarraPallini(); },
    });
}

void BarraAvanzamentoZEL2::SetColoreGadgetBarraAvanzamento(double c) {
    RunSteps("ColoreGadgetBarraAvanzamento", {
        [&] { m_colore_gadget = c; },
        [&] { if (m_auto_refresh) Refresh(); },
    });
}

void BarraAvanzamentoZEL2::SetColorePulsanti(double c) {
    RunSteps("ColorePulsanti", {
        [&] { m_colore_pulsanti = c; },
        [&] { if (m_auto_refresh) Refresh(); },
    });
}

void BarraAvanzamentoZEL2::SetMax(std::int32_t m) {
    // The flag is put aside so that SetValue below does not repaint, and it is put back before the
    // one repaint at the end. With Max 100 and Value 80, a new Max of 50 leaves Value at 50. The
    // new m_max must be stored before SetValue, which compares against it.
    bool auto_refresh = m_auto_refresh;
    RunSteps("Max", {
        [&] { auto_refresh = m_auto_refresh; },
        [&] { m_auto_refresh = false; },
        [&] { m_max = m; },
        // A Value above the new Max comes down to it, without a repaint of its own.
        [&] { SetValue(m_value); },
        [&] { m_auto_refresh = auto_refresh; },
        [&] { if (m_auto_refresh) Repaint(); },
    });
}

void BarraAvanzamentoZEL2::SetValue(std::int32_t v) {
    // The parameter itself is cut down, so the next step stores the cut value: with Max at 32768,
    // 40000 is kept as 32768, while -5 stays -5. A repaint follows even when the value is the same
    // as before.
    RunSteps("Value", {
        [&] { if (v > m_max) v = m_max; },
        [&] { m_value = v; },
        [&] { if (m_auto_refresh) Repaint(); },
    });
}

// ---- Buttons ---------------------------------------------------------------------------

void BarraAvanzamentoZEL2::PlayAvanzamento() {
    // State 2 is pressed and 0 released. The two are set directly, without passing through
    // PulsantePlay_Click, so the player is not told of a change it asked for itself.
    RunSteps("PlayAvanzamento", {
        [&] { m_play->Setstato(2); },
        [&] { m_pause->Setstato(0); },
    });
}

void BarraAvanzamentoZEL2::StopAvanzamento() {
    RunSteps("StopAvanzamento", {
        [&] { m_play->Setstato(0); },
        [&] { m_pause->Setstato(2); },
    });
}

void BarraAvanzamentoZEL2::InizializzaIconePulsanti(const std::shared_ptr<forms::PictureBox>& PicPulsanti,
                                                    std::int32_t DimensionePulsantiXInPixel,
                                                    std::int32_t DimensionePulsantiYinPixel,
                                                    std::int32_t NumPulsanteIndietroInBitmapDaDestra,
                                                    std::int32_t NumPulsanteAvantiInBitmapDaDestra) {
    // The cell fills the inside of the button: 3 pixels of border on each side.
    const auto imposta = [&](PulsanteZel2001& p, std::int32_t colonna, const char* tooltip) {
        // The sizes come from the bar's own fields, so these must hold the new cell before this
        // runs: a cell of 17 gives a button of 23. AutoRefresh goes off here and stays off until
        // both buttons are ready. Both join group 1 as latching buttons.
        RunSteps("InizializzaIconePulsanti", {
            [&] { p.SetAutoRefresh(false); },
            [&] { p.SetPictureBoxContenentePulsanti(PicPulsanti); },
            [&] { p.SetLarghezzaInPixel(m_larghezza_cella + 6); },
            [&] { p.SetAltezzaInPixel(m_altezza_cella + 6); },
            [&] { p.SetAltezzaBitmapPulsanteInPixel(m_altezza_cella); },
            [&] { p.SetLarghezzaBitmapPulsanteInPixel(m_larghezza_cella); },
            [&] { p.SetNumPulsanteInBitmapDaDestra(colonna); },
            [&] { p.SetToolTip(tooltip); },
            [&] { p.SetGestioneDirettaMouse(true); },
            [&] { p.SetTipoPulsante(controls::kPulsanteLatching); },
            [&] { p.SetCodiceGruppo(1); },
        });
    };
    // Stored ahead of the two calls below, which read the cell size from the fields and not from
    // the parameters.
    RunSteps("InizializzaIconePulsanti", {
        [&] { m_picture_pulsanti = PicPulsanti; },
        [&] { m_larghezza_cella = DimensionePulsantiXInPixel; },
        [&] { m_altezza_cella = DimensionePulsantiYinPixel; },
    });
    imposta(*m_play, NumPulsanteIndietroInBitmapDaDestra, "Play");
    imposta(*m_pause, NumPulsanteAvantiInBitmapDaDestra, "Pausa");
    // Both buttons are complete now, so each may draw. The bar's own repaint comes last because
    // the buttons may have changed size, and Repaint takes the bar's height from Play and moves
    // Pause to the right end.
    RunSteps("InizializzaIconePulsanti", {
        [&] { m_pause->SetAutoRefresh(true); },
        [&] { m_play->SetAutoRefresh(true); },
        [&] { m_pause->Refresh(); },
        [&] { m_play->Refresh(); },
        [&] { if (m_auto_refresh) Repaint(); },
    });
}

// A press on a button that was not pressed has already pressed it when Click comes: the
// other button is released and the player told. A press on the pressed one raises nothing.
void BarraAvanzamentoZEL2::PulsantePlay_Click() {
    // The player's handler may let go of the bar; this reference keeps it alive until the steps
    // have ended.
    std::shared_ptr<Control> keep = weak_from_this().lock();
    // A Click that finds Play in a state other than pressed ends here, with Pause untouched and no
    // event. Pause is released before the event, so the handler already sees the two buttons in
    // their new states.
    RunSteps("PulsantePlay_Click", {
        [&] { return m_play->stato() == 2 ? Flow::Next : Flow::Exit; },
        [&] { m_pause->Setstato(0); },
        [&] { if (PremutoPlay) PremutoPlay(); },
    });
}

void BarraAvanzamentoZEL2::PulsantePause_Click() {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    // The mirror of PulsantePlay_Click: Play is released first, then the player hears of it.
    RunSteps("PulsantePause_Click", {
        [&] { return m_pause->stato() == 2 ? Flow::Next : Flow::Exit; },
        [&] { m_play->Setstato(0); },
        [&] { if (PremutoPause) PremutoPause(); },
    });
}

// A button's own press and release for a button left to the bar's care. The bar's buttons
// handle the mouse themselves, so nothing reaches these two.
void BarraAvanzamentoZEL2::PulsanteMouseDown(PulsanteZel2001& pulsante, int button) {
    RunSteps("PulsanteMouseDown", {
        [&] { HideToolTip(); },
        [&] { if (button == forms::vbLeftButton && pulsante.stato() != 3) pulsante.Setstato(2); },
    });
}

void BarraAvanzamentoZEL2::PulsanteMouseUp(PulsanteZel2001& pulsante) {
    RunSteps("PulsanteMouseUp", {
        [&] { HideToolTip(); },
        [&] { if (pulsante.stato() == 2) pulsante.Setstato(0); },
    });
}

// ---- Painting --------------------------------------------------------------------------

void BarraAvanzamentoZEL2::Refresh() {
    RunStep("Refresh", [&] { Repaint(); });
}

void BarraAvanzamentoZEL2::RaiseResize() {
    if (!m_play) return;  // still being built
    // Repaint may set the bar's height or width, which leads back here. The nested call lays the
    // bar out at the new size, then the outer Repaint goes on with its remaining steps. At the
    // fourth level the chain stops, and only the base class is told of the resize.
    if (m_profondita_resize < kMassimaProfonditaResize) {
        ++m_profondita_resize;
        UserControl_Resize();
        --m_profondita_resize;
    }
    forms::UserControl::RaiseResize();
}

void BarraAvanzamentoZEL2::UserControl_Resize() {
    // The order matters: Repaint settles the bar's size and moves the outline, and the track image
    // is then drawn from that size and from the outline's top and height.
    RunSteps("UserControl_Resize", {
        [&] { Repaint(); },
        [&] { CreaBarraPallini(); },
    });
}

// Lays the bar out and colours it. Every colour is compared first, so an element already
// right is left alone: this runs at every change of Value while a medium plays.
void BarraAvanzamentoZEL2::Repaint() {
    const int tpp_x = Tpp();
    const int tpp_y = Tpp();
    // Zeros stand in when the step that fills these fails and the protocol goes on to the next
    // ones.
    std::int32_t max = 0;
    std::int32_t value = 0;
    int w = 0;
    // Colours come first, then the bar's size, then the parts that depend on it. The height and
    // the minimum width must be settled before the knob is placed, the outline stretched and Pause
    // moved to the right end.
    RunSteps("Repaint", {
        [&] { forms::UserControl::SetBackColor(ColoreControllo(m_back_color)); },
        [&] {
            max = m_max;
            value = m_value;
        },
        [&] {
            const gfx::Color c = ColoreControllo(m_colore_gadget);
            if (m_manopola->BorderColor() != c) m_manopola->SetBorderColor(c);
        },
        [&] {
            const gfx::Color c = ColoreControllo(m_colore_gadget);
            if (m_manopola->FillColor() != c) m_manopola->SetFillColor(c);
        },
        [&] {
            const gfx::Color c = ColoreControllo(m_colore_cd);
            if (m_contorno->BorderColor() != c) m_contorno->SetBorderColor(c);
        },
        // The outline's fill never shows: it remembers the track colour last painted.
        [&] {
            // The fill is set before the image is painted, so the next repaint finds the two equal
            // and leaves the track alone.
            const gfx::Color c = ColoreControllo(m_colore_sfondo);
            if (m_contorno->FillColor() != c) {
                m_contorno->SetFillColor(c);
                CreaBarraPallini();
            }
        },
        [&] { if (m_play->ColoreSfondo() != ColorePulsanti()) m_play->SetColoreSfondo(m_colore_pulsanti); },
        [&] { if (m_pause->ColoreSfondo() != ColorePulsanti()) m_pause->SetColoreSfondo(m_colore_pulsanti); },
        [&] { if (Height() != m_play->Height()) SetHeight(m_play->Height()); },
        [&] {
            // The bar is kept wide enough for both buttons side by side: with buttons of 285
            // twips, a width of 500 becomes 570.
            w = m_play->Width();
            if (w + w > Width()) SetWidth(w + w);
        },
        [&] {
            w = m_play->Width();
            const ManopolaBarraAvanzamento m = PosizionaManopola(Width(), Height(), w, max, value, tpp_x, tpp_y);
            if (!m.visibile) {
                // The return ends this step only; the outline and the buttons are still placed. A
                // hidden knob also tells MouseDownEvent that there is nothing to take.
                if (m_manopola->Visible()) m_manopola->SetVisible(false);
                return;
            }
            // Moved before it is shown, so that a knob coming back does not appear at its old
            // place first.
            m_manopola->Move(m.left, m.top, m.width, m.height);
            if (!m_manopola->Visible()) m_manopola->SetVisible(true);
        },
        [&] { m_contorno->Move(0, 0, Width(), Height()); },
        [&] { m_play->Move(0, 0); },
        [&] { m_pause->Move(Width() - m_pause->Width(), 0); },
    });
    ++m_repaints;
    Invalidate();
}

// The track image: a band in the track colour over the whole bar and a one-pixel line
// through its middle, kept in the bar's persistent image under the knob and the outline.
void BarraAvanzamentoZEL2::CreaBarraPallini() {
    int w = 0;
    int traccia = 0;
    int altezza = 0;
    // AutoRedraw goes on first, so that the two Line calls draw into the persistent image, and the
    // old picture is dropped before the new one is drawn.
    RunSteps("CreaBarraPallini", {
        [&] { SetAutoRedraw(true); },
        [&] { SetPicture(nullptr); },
        [&] { SetFillStyle(forms::vbFSSolid); },
        [&] {
            // What the two buttons leave free: a bar of 4800 with buttons of 285 gives 4230. Below
            // 1 nothing is drawn, though the old picture is already gone. The drawing steps add
            // both button widths back, so band and line run from 0 to 4800, behind the buttons
            // too.
            w = m_play->Width();
            traccia = Arrotonda(static_cast<double>(Width()) - (w + w));
            return traccia < 1 ? Flow::Exit : Flow::Next;
        },
        [&] { altezza = Height(); },
        [&] {
            Line(0, m_contorno->Top(), w + w + traccia, m_contorno->Top() + m_contorno->Height(),
                 ColoreControllo(m_colore_sfondo), forms::LineKind::FilledBox);
        },
        [&] { Line(0, altezza / 2, w + w + traccia, altezza / 2, ColoreControllo(m_colore_riga)); },
    });
    // Counts the calls, including one that found no room to draw.
    ++m_tracce;
}

// ---- Knob drag -------------------------------------------------------------------------

std::int32_t BarraAvanzamentoZEL2::ValoreDalPuntatore(double x) const {
    // The grab offset taken at the press goes in with the pointer, so the value follows the point
    // of the knob that was taken and not its left edge.
    return ValoreDaPuntatore(x, m_offset_presa_x, Width(), m_play->Width(), m_manopola->Width(), m_max);
}

void BarraAvanzamentoZEL2::MouseDownEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseDownEvent(e);
    // A left press during a drag does not start another one, so the offset of the first grab
    // stands.
    if (e.button != forms::vbLeftButton || m_trascinamento) return;
    RunStep("UserControl_MouseDown", [&] {
        const int tpp_x = Tpp();
        const int tpp_y = Tpp();
        const forms::Shape& k = *m_manopola;
        // A knob with no room to show cannot be taken.
        if (!k.Visible()) return;
        // The knob's columns on the screen, in twips; the height of the press does not count.
        const int cx = Arrotonda(static_cast<double>(tpp_x) * forms::win::GetCursorPos().x);
        // The knob's corner goes from twips to client pixels, to screen pixels and back to twips,
        // to be comparable with the cursor. With Left at 2460, 15 twips per pixel and the window
        // at screen column 100, it is 164, then 264, then 3960; a knob 135 wide is then hit from
        // 3960 to 4095, both ends included.
        const gfx::Point angolo = forms::win::ClientToScreen(
            hWnd(), {Arrotonda(static_cast<double>(k.Left()) / tpp_x), Arrotonda(static_cast<double>(k.Top()) / tpp_y)});
        const int kx = Arrotonda(static_cast<double>(tpp_x) * angolo.x);
        if (!(kx <= cx && cx <= kx + k.Width())) return;
        m_trascinamento = true;
        // Play's width is counted into the offset: a press at 2500 on a knob at 2460, with Play
        // 285 wide, gives 325. ValoreDalPuntatore uses this until the next grab.
        m_offset_presa_x = Arrotonda(ToUnitsX(e.pos.x) - k.Left() + m_play->Width());
        m_offset_presa_y = Arrotonda(ToUnitsY(e.pos.y) - k.Top());
    });
}

void BarraAvanzamentoZEL2::MouseMoveEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseMoveEvent(e);
    if (e.button != forms::vbLeftButton || !m_trascinamento) return;
    // UserScroll runs the player's code, which may let go of the bar; SetValue still has to work
    // after it.
    std::shared_ptr<Control> keep = weak_from_this().lock();
    std::int32_t v = 0;
    RunSteps("UserControl_MouseMove", {
        [&] {
            v = ValoreDalPuntatore(ToUnitsX(e.pos.x));
            // A movement too small to change the value raises no event and repaints nothing.
            // Otherwise UserScroll comes before SetValue, so during the handler Value still gives
            // the old position, and a Value set by the handler is replaced by `v`.
            return v == m_value ? Flow::Exit : Flow::Next;
        },
        [&] { if (UserScroll) UserScroll(v); },
        [&] { SetValue(v); },
    });
}

void BarraAvanzamentoZEL2::MouseUpEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseUpEvent(e);
    if (e.button != forms::vbLeftButton) return;
    std::shared_ptr<Control> keep = weak_from_this().lock();
    std::int32_t v = 0;
    // The drag flag falls first, so the handler finds TrascinamentoInCorso already false. The flag
    // is not tested: a release without a drag also computes a value, reports it and stores it. As
    // in the move, the event comes before the new Value.
    RunSteps("UserControl_MouseUp", {
        [&] { m_trascinamento = false; },
        [&] { v = ValoreDalPuntatore(ToUnitsX(e.pos.x)); },
        [&] { if (UserScrollTerminato) UserScrollTerminato(v); },
        [&] { SetValue(v); },
    });
}

// ---- Disc colours ----------------------------------------------------------------------

void BarraAvanzamentoZEL2::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    // The line's colour comes last: its setter paints the track image again, by then with the new
    // track colour too. The background colour is not touched, and the second argument has no
    // effect here.
    RunSteps(kRoutineColoriCD, {
        [&] { SetColoreCD(c.ColorePrincipale); },
        [&] { SetColoreSfondoBarraAvanzamento(c.ColorePrincipale); },
        [&] { SetColoreGadgetBarraAvanzamento(c.ColoreTesto2); },
        [&] { SetColorePulsanti(c.ColorePrincipale); },
        [&] { SetColoreRigaBarraAvanzamento(c.ColoreTesto2); },
    });
}

}  // namespace vek
