// The rich-text view on screen: the layout of the engine and its two scroll bars, the
// scroll bars following the engine's document, painting, and the engine's input turned
// into the view's events.
//
// The engine's own scrolling is never used: it fills the pane (less the horizontal bar
// when that is needed), its lines stay narrower than the pane by the vertical bar and 5
// pixels, and the bars scroll it by writing its scroll positions. The vertical bar runs
// from the engine's height to the document's height, its value the document position of
// the view's bottom edge.
#include "articles/VekTextCtrl.h"

#include <array>

#include "articles/VekTextCtrlStato.h"
#include "articles/VekTextInput.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/SollevaEvento.h"
#include "common/TextHelpers.h"
#include "platform/forms/Application.h"
#include "platform/forms/PictureBox.h"

namespace vek {

namespace {

// Keys after which the scroll bars follow the engine: the arrows, page up and down,
// end, home and Alt.
constexpr std::array<int, 9> kTastiCheRidisegnano = {40, 38, 37, 39, 34, 33, 35, 36, 18};

constexpr int kCellaPulsante = 10;  // arrow icons: 10 x 10 pixel cells of the button strip
constexpr int kRighePerScatto = 3;  // lines a wheel notch scrolls, as the system's default

}  // namespace

// ---- Repaint and the scroll bars -----------------------------------------------------

void VekTextCtrl::Refresh() {
    Repaint();
    forms::UserControl::Refresh();
}

void VekTextCtrl::Repaint() {
    RunSteps("Repaint", {
        [&] {
            std::shared_ptr<forms::PictureBox> strip = m->pulsanti.lock();
            if (!strip) return;
            struct Barra {
                controls::ScrollbarZel2001& barra;
                std::int32_t orientamento, indietro, avanti;
            };
            for (const Barra& b : {Barra{*m->scroll_v, 1, 1, 2}, Barra{*m->scroll_h, 0, 3, 4}}) {
                if (b.barra.PicturePulsanti()) continue;
                b.barra.SetOrientamento(b.orientamento);
                b.barra.SetMax(30);
                b.barra.InizializzaIconePulsanti(strip, kCellaPulsante, kCellaPulsante, b.indietro, b.avanti);
            }
            AggiornaStatoScrollbar();
        },
        [&] { m->engine.SetBackColor(ColoreControllo(m->back_color)); },
    });
}

bool VekTextCtrl::AggiornaStatoScrollbar() {
    richtext::RichTextEngine& e = m->engine;
    controls::ScrollbarZel2001& v = *m->scroll_v;
    controls::ScrollbarZel2001& h = *m->scroll_h;
    bool era_visibile = v.Visible();
    RunSteps("AggiornaStatoScrollbar", {
        [&] { era_visibile = v.Visible(); },
        [&] {
            const int altezza = e.Height();
            // The view's first screen is laid out first; the bar follows the rest later.
            const int documento = e.ViewDocumentHeight();
            if (altezza >= documento) {
                v.SetVisible(false);
                return;
            }
            v.ZOrder(forms::vbBringToFront);
            v.SetAutoRefresh(false);
            v.SetMin(altezza);
            v.SetMax(documento);
            v.SetValue(Limita(e.ScrollTop() + v.Min(), 0, v.Max()));
            v.SetSmallChange(15 * TwipsY());
            v.SetLargeChange(altezza);
            v.SetAutoRefresh(true);
            v.Refresh();
            const int larghezza = static_cast<int>(ScaleWidth());
            if (v.Left() + v.Width() < larghezza) v.Move(larghezza - v.Width());
            v.SetVisible(true);
        },
        [&] {
            const int larghezza = static_cast<int>(ScaleWidth());
            const int impaginazione = e.ViewFormattingWidth();
            if (larghezza - v.Width() >= impaginazione) {
                h.SetVisible(false);
                return;
            }
            h.ZOrder(forms::vbBringToFront);
            h.SetAutoRefresh(false);
            h.SetMin(0);
            h.SetMax(impaginazione - (larghezza - v.Width()) - 5 * TwipsX());
            h.SetValue(e.ScrollLeft());
            h.SetSmallChange(15 * TwipsY());
            h.SetLargeChange(impaginazione);
            h.SetAutoRefresh(true);
            h.Refresh();
            h.SetVisible(true);
        },
    });
    if (!e.LayoutComplete()) PianificaCompletamentoImpaginazione();
    return era_visibile != v.Visible();
}

void VekTextCtrl::PianificaCompletamentoImpaginazione() {
    if (m->completamento_pianificato) return;
    m->completamento_pianificato = true;
    std::weak_ptr<forms::Control> vivo = weak_from_this();
    forms::Application::Get().Post([vivo] {
        if (std::shared_ptr<forms::Control> c = vivo.lock()) static_cast<VekTextCtrl&>(*c).CompletaImpaginazione();
    });
}

// The whole text laid out: the bars take the document's real height, and the view is
// laid out again where that made the vertical bar appear or a line wider than the view.
void VekTextCtrl::CompletaImpaginazione() {
    m->completamento_pianificato = false;
    richtext::RichTextEngine& e = m->engine;
    if (e.LayoutComplete()) return;
    const int larghezza_prima = e.ViewFormattingWidth();
    e.CompleteLayout();
    const bool barra_cambiata = AggiornaStatoScrollbar();
    if (barra_cambiata || e.ViewFormattingWidth() != larghezza_prima) ResizeAtx(false);
}

// ---- Layout --------------------------------------------------------------------------

void VekTextCtrl::RaiseResize() {
    UserControl_Resize();
    forms::UserControl::RaiseResize();
}

void VekTextCtrl::ForzaResize() { UserControl_Resize(); }

// Laid out again a second time when the vertical bar appeared or went.
void VekTextCtrl::UserControl_Resize() {
    RunSteps("UserControl_Resize", {
        [&] { ResizeAtx(false); },
        [&] {
            if (AggiornaStatoScrollbar()) ResizeAtx(false);
        },
    });
}

void VekTextCtrl::ResizeAtx(bool bForzaScrollbarOrizzontale) {
    richtext::RichTextEngine& e = m->engine;
    RunSteps("ResizeAtx", {[&] {
        // The lines break anew at the new width and the caret goes to the start of the
        // text, but the line being read stays the first one shown.
        const int primo_visibile = e.PositionFromPoint({0, 0});
        DisponiAtx(bForzaScrollbarOrizzontale);
        e.SetScrollTop(e.ScrollTop() + e.PointFromPosition(primo_visibile).y * TwipsY());
    }});
}

void VekTextCtrl::DisponiAtx(bool bForzaScrollbarOrizzontale) {
    richtext::RichTextEngine& e = m->engine;
    controls::ScrollbarZel2001& v = *m->scroll_v;
    controls::ScrollbarZel2001& h = *m->scroll_h;
    const int larghezza = static_cast<int>(ScaleWidth());
    const int altezza = static_cast<int>(ScaleHeight());
    if (!bForzaScrollbarOrizzontale) {
        e.Move(0, 0, larghezza, altezza);
        LarghezzaDiImpaginazione();
        v.Move(larghezza - v.Width(), 0, v.Width(), altezza);
        // The engine needs more width than it was given: the horizontal bar too.
        if (larghezza - v.Width() - 5 * TwipsX() < e.ViewFormattingWidth()) {
            DisponiAtx(true);
            return;
        }
        e.SetSelStart(0);
        h.SetVisible(false);
        return;
    }
    const int h_barra = h.Height();
    const int sopra = Limita(altezza - h_barra, 0, 999999);
    e.Move(0, 0, larghezza, sopra);
    LarghezzaDiImpaginazione();
    v.Move(larghezza - v.Width(), 0, v.Width(), sopra);
    h.Move(0, altezza - h_barra, larghezza - v.Width(), h_barra);
    h.SetVisible(true);
}

void VekTextCtrl::PaintEvent(gfx::Dc& dc) {
    forms::UserControl::PaintEvent(dc);
    m->engine.Paint(dc);
}

// ---- Input ---------------------------------------------------------------------------

// After a click or a mouse release: the engine keeps the place the vertical bar shows.
void VekTextCtrl::AllineaScrollVerticale() {
    controls::ScrollbarZel2001& v = *m->scroll_v;
    if (v.Visible()) m->engine.SetScrollTop(v.Value() - v.Min());
}

void VekTextCtrl::MouseDownEvent(forms::ControlEvent& ev) {
    RunStep("ATX321_MouseDown", [&] { m->engine.MouseDown(ev.pos, ev.shift); });
    forms::UserControl::MouseDownEvent(ev);
}

void VekTextCtrl::MouseMoveEvent(forms::ControlEvent& ev) {
    RunStep("ATX321_MouseMove", [&] {
        m->engine.MouseMove(ev.pos, ev.button);
        if (MouseMoveTesto) {
            MouseMoveTesto(ev.button, ev.shift, static_cast<float>(ToUnitsX(ev.pos.x)),
                           static_cast<float>(ToUnitsY(ev.pos.y)));
        }
    });
    forms::UserControl::MouseMoveEvent(ev);
}

void VekTextCtrl::MouseUpEvent(forms::ControlEvent& ev) {
    RunStep("ATX321_MouseUp", [&] {
        m->engine.MouseUp(ev.pos);
        if (ev.button == 0) return;
        Repaint();
        AllineaScrollVerticale();
    });
    forms::UserControl::MouseUpEvent(ev);
}

void VekTextCtrl::ClickEvent(forms::ControlEvent& ev) {
    if (!ATX321_Click()) return;
    forms::UserControl::ClickEvent(ev);
}

Avanti VekTextCtrl::ATX321_Click() {
    richtext::RichTextEngine& e = m->engine;
    const std::int32_t n = e.LinkNumber();
    auto click = [this] { return SollevaEvento(*this, ClickTesto); };
    switch (ClassificaLink(n)) {
        case TipoLinkCliccato::Nessuno:
            return RunSteps("ATX321_Click", {[&] { Repaint(); }, [&] { AllineaScrollVerticale(); }, click}) ==
                   Flow::Next;
        case TipoLinkCliccato::Media: {
            // Drawing is suspended while the icon is marked, and given back even when the
            // icon's number is outside the table (reported, then the click goes on).
            int modo = -1;
            return RunSteps("ATX321_Click", {
                       [&] {
                           modo = e.RedrawMode();
                           e.SetRedrawMode(2);
                       },
                       [&] { return SelectMediaIcon(n - kPrimoLinkMedia, true); },
                       [&] { e.SetRedrawMode(modo); },
                       click,
                   }) == Flow::Next;
        }
        case TipoLinkCliccato::Testo:
            return RunStep("ATX321_Click", [&] { return SollevaEvento(*this, ClickSuLink, n - 1, "H"); }) == Flow::Next;
    }
    return true;
}

void VekTextCtrl::DblClickEvent(forms::ControlEvent& ev) {
    ATX321_DblClick(ev.pos);
    forms::UserControl::DblClickEvent(ev);
}

// The word under a double click, by the engine's word steps; an event only for a word
// with a letter in it.
void VekTextCtrl::ATX321_DblClick(gfx::Point punto) {
    richtext::RichTextEngine& e = m->engine;
    std::string parola;
    RunStep("ATX321_DblClick", [&] {
        const int modo = e.RedrawMode();
        e.SetRedrawMode(2);
        e.DblClick(punto);
        parola = ParolaDoppioClick(SelezioneDoppioClick(e, e.PositionFromPoint(punto)));
        e.SetRedrawMode(modo);
        Invalidate();
    });
    if (ParolaConLettera(parola) && DoppioClick) DoppioClick(parola);
}

// A notch away from the user shows the text above; the bars follow the engine.
void VekTextCtrl::MouseWheelEvent(forms::ControlEvent& ev) {
    RunStep("ATX321_MouseWheel", [&] {
        m->engine.LineScroll(-kRighePerScatto * ev.wheel);
        Repaint();
    });
    forms::UserControl::MouseWheelEvent(ev);
}

void VekTextCtrl::KeyDownEvent(forms::ControlEvent& ev) {
    RunStep("ATX321_KeyDown", [&] {
        m->engine.KeyDown(ev.key, ev.shift);
        for (int tasto : kTastiCheRidisegnano) {
            if (ev.key == tasto) {
                Repaint();
                break;
            }
        }
    });
    forms::UserControl::KeyDownEvent(ev);
}

// The engine shows its caret while the view has the focus.
void VekTextCtrl::FocusEvent(forms::ControlEvent& ev) {
    m->engine.SetFocus(ev.type == forms::ControlEvent::Type::GotFocus);
    forms::UserControl::FocusEvent(ev);
}

}  // namespace vek
