// The program's toolbar.
#include "controls/ToolbarZel2001.h"

#include <cmath>

#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"

namespace vek::controls {
namespace {

// Builds a strip of buttons at run time, lays them out, and turns their mouse events into states,
// clicks and tooltips. NuovoPulsante binds the handlers of the added buttons, each carrying its
// index into the ZELButton_ methods. A press goes through MouseDown, which sets the state and
// raises ButtonClick; Ripetizione_Timer repeats the click for a held repeating button. A move with
// no button held starts a hover, kept in m_hover and m_corrente, which Passaggio shows and
// MouseLeave ends or hands on. Button states are 0 up, 1 highlighted, 2 pressed and 3 disabled.
// Sizes must be set before the layout can run.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// The design settings every button of the toolbar starts from.
forms::PropertyBag ImpostazioniModello() {
    // Each call gives name, value and default, as in the VB PropertyBag; each value here differs
    // from its default. AddButton then writes all of these again except the border colour, so the
    // sizes given here last only on the template.
    forms::PropertyBag bag;
    bag.WriteProperty("AutoRefresh", false, true);
    bag.WriteProperty("ColoreBordo", 0.0, static_cast<double>(0xFFFFFF));
    bag.WriteProperty("AltezzaInPixel", std::int64_t{18}, std::int64_t{17});
    bag.WriteProperty("LarghezzaInPixel", std::int64_t{18}, std::int64_t{40});
    bag.WriteProperty("NumPulsanteInBitmapDaDestra", std::int64_t{0}, std::int64_t{1});
    bag.WriteProperty("NumStatiPulsante", std::int64_t{0}, std::int64_t{4});
    return bag;
}

// In twips. The template stays at this place; an added button sits here until Repaint moves it.
constexpr int kModelloLeftTwips = 240;
constexpr int kModelloTopTwips = 210;

}  // namespace

ToolbarZel2001::ToolbarZel2001() : forms::UserControl("ToolbarZel2001") {
    SetBackColor(forms::vbWindowBackground);
    SetCanGetFocus(false);
    // The template must exist from the start: NumPulsanti is the vector's size less one, and
    // AddButton takes the size as the next index, so the first added button gets 1.
    m_buttons.push_back(NuovoPulsante(0));
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    RegisterProperty("NumPulsanti", [this] { return forms::Variant{std::int64_t{NumPulsanti()}}; });
    RegisterMethod("Refresh", [this](forms::VariantList&) { Refresh(); return forms::Variant{}; });
}

ToolbarZel2001::~ToolbarZel2001() {
    // Set first, so that Vivo() is false for any handler that still runs while the buttons are
    // being removed.
    m_in_terminazione = true;
    // The buttons go from the last added to the first; the template stays to the end.
    IgnoraErrori([&] {
        while (m_buttons.size() > 1) {
            // This copy keeps the button alive after pop_back until RemoveChild is done with it;
            // the vector no longer counts it by then.
            std::shared_ptr<PulsanteZel2001> last = m_buttons.back();
            m_buttons.pop_back();
            RemoveChild(*last);
        }
    });
    m_strip.reset();
    if (forms::Application::IsInitialized()) IgnoraErrori([&] { HideToolTip(); });
    m_form_tooltip = nullptr;
}

std::shared_ptr<PulsanteZel2001> ToolbarZel2001::NuovoPulsante(int index) {
    auto b = std::make_shared<PulsanteZel2001>();
    b->SetStoredProperties(ImpostazioniModello());
    b->SetName("ZELButton");
    b->SetIndex(index);
    // Stays hidden until AddButton has written its settings; the template is never shown by this
    // class.
    b->SetVisible(false);
    AddChild(b);
    b->Move(kModelloLeftTwips, kModelloTopTwips);
    // The template gets no handlers. The index is captured by value and must stay equal to the
    // button's position in m_buttons, which holds because buttons are only added at the end and
    // removed in the destructor.
    if (index > 0) {
        b->MouseDown = [this, index](int button, int shift, double x, double y) {
            ZELButton_MouseDown(index, button, shift, x, y);
        };
        b->MouseMove = [this, index](int button, int shift, double x, double y) {
            ZELButton_MouseMove(index, button, shift, x, y);
        };
        b->MouseUp = [this, index](int button, int shift, double x, double y) {
            ZELButton_MouseUp(index, button, shift, x, y);
        };
        b->MouseLeave = [this, index] { ZELButton_MouseLeave(index); };
    }
    return b;
}

PulsanteZel2001* ToolbarZel2001::Pulsante(int index) const {
    // The signed index is checked before the cast, since a negative one would turn into a huge
    // size_t. The pointer returned is borrowed: m_buttons keeps the ownership.
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return nullptr;
    return m_buttons[static_cast<std::size_t>(index)].get();
}

void ToolbarZel2001::SetLarghezzaPulsantiInPixel(std::int32_t v) {
    RunSteps("LarghezzaPulsantiInPixel", {[&] {
        m_larghezza = v;
        // Starts at 1, so the template keeps its own width. With no start margin and a gap of 2,
        // going from width 20 to 30 leaves the second button at pixel 22 until Refresh moves it to
        // 32.
        for (int k = 1; k <= NumPulsanti(); ++k) Pulsante(k)->SetLarghezzaInPixel(v);
    }});
}

void ToolbarZel2001::SetLarghezzaBitmapPulsanteInPixel(std::int32_t v) {
    RunSteps("LarghezzaBitmapPulsanteInPixel", {[&] {
        m_larghezza_bitmap = v;
        // Repaint does not use the bitmap width, so this change needs no new layout.
        for (int k = 1; k <= NumPulsanti(); ++k) Pulsante(k)->SetLarghezzaBitmapPulsanteInPixel(v);
    }});
}

void ToolbarZel2001::AddButton(std::int32_t NumPulsanteInBitmapDaDestra, std::int32_t NumStatiPulsante,
                               std::int32_t TipoPulsante, std::int16_t CodiceGruppo, const std::string& ToolTip) {
    // Declared outside the steps because the second one configures the button that the first one
    // created.
    std::shared_ptr<PulsanteZel2001> b;
    RunSteps("AddButton", {
        [&] {
            b = NuovoPulsante(static_cast<int>(m_buttons.size()));
            m_buttons.push_back(b);
        },
        [&] {
            // Automatic redrawing is off while the settings go in, and back on before the button
            // is shown.
            b->SetAutoRefresh(false);
            b->SetPictureBoxContenentePulsanti(m_strip);
            b->SetLarghezzaInPixel(m_larghezza);
            b->SetAltezzaInPixel(m_altezza);
            b->SetLarghezzaBitmapPulsanteInPixel(m_larghezza_bitmap);
            b->SetAltezzaBitmapPulsanteInPixel(m_altezza_bitmap);
            b->SetNumPulsanteInBitmapDaDestra(NumPulsanteInBitmapDaDestra);
            b->SetNumStatiPulsante(NumStatiPulsante);
            b->SetTipoPulsante(TipoPulsante);
            b->SetCodiceGruppo(CodiceGruppo);
            b->SetToolTip(ToolTip);
            b->SetGestioneDirettaMouse(false);
            b->SetAutoRefresh(true);
            b->SetVisible(true);
        },
        [&] {
            // With AutoRefresh off the new button is visible but not yet in its place. A caller
            // adding many buttons can turn it off and call Refresh once at the end.
            if (m_auto_refresh) Repaint();
        },
    });
}

void ToolbarZel2001::Refresh() {
    RunSteps("Refresh", {[&] { Repaint(); }});
}

// Works out the total size and the step from one button to the next in pixels, resizes the
// toolbar, then places and redraws each button. In a row of 3 buttons 20 wide, with gap 2 and
// margins 4 and 6, the width is 60 + 4 + 10 = 74 and the buttons start at 4, 26 and 48.
void ToolbarZel2001::Repaint() {
    const int n = NumPulsanti();
    const int w = m_larghezza, h = m_altezza, g = m_distanza, a = m_margine_inizio, b = m_margine_fine;
    // Until there is a button and both sizes are at least 1, the toolbar keeps its present bounds.
    if (n <= 0 || w < 1 || h < 1) return;
    const int tpp = Tpp();
    int totale_w, passo_x;
    if (m_orientamento == 0) {
        totale_w = n * w + (n - 1) * g;
        passo_x = w + g;
    } else {
        totale_w = w;
        passo_x = 0;
    }
    // Both margins go into the width whatever the orientation; in a column they lie to the left
    // and right of the buttons.
    totale_w += a + b;
    int totale_h, passo_y;
    if (m_orientamento == 1) {
        // Three buttons 18 high with gap 2 make a column of 58, starting at 0, 20 and 40.
        totale_h = n * h + (n - 1) * g;
        passo_y = h + g;
    } else {
        totale_h = h;
        passo_y = h;
    }
    const gfx::Rect bounds = Bounds();
    // The totals go in as pixels, while the Move calls below need twips, hence their factor tpp.
    // The left and top edges stay where they are.
    SetBounds(gfx::Rect::FromXYWH(bounds.left, bounds.top, totale_w, totale_h));
    for (int k = 1; k <= n; ++k) {
        PulsanteZel2001& button = *Pulsante(k);
        button.SetAutoRefresh(false);
        // The toolbar's own setter only stores the strip, so buttons added before it was set
        // receive it here.
        button.SetPictureBoxContenentePulsanti(m_strip);
        if (m_orientamento == 0) {
            button.Move((k - 1) * passo_x * tpp + a * tpp, 0);
        } else {
            button.Move(a * tpp, (k - 1) * passo_y * tpp);
        }
        button.Refresh();
        button.SetAutoRefresh(true);
    }
    Invalidate();
}

// ---- Pointer -------------------------------------------------------------------------

void ToolbarZel2001::ZELButton_MouseDown(int index, int button, int shift, double x, double y) {
    // The owner's callbacks may drop the last reference to the toolbar; this one keeps it alive
    // until the handler returns.
    std::shared_ptr<Control> keep = weak_from_this().lock();
    RunSteps("ZELButton_MouseDown", {
        [&] {
            // The owner hears of every press, whatever the mouse button and even on a disabled
            // button; the checks for those come later.
            if (MouseDownEx) MouseDownEx(button, shift, x, y, index);
        },
        [&] { HideToolTip(); },
        [&] {
            // A left press ends the hover, leaving the highlight as it is; the next move with
            // no button held starts a new one. Another button's press leaves the hover
            // running, so leaving the button still ends it.
            if (button == forms::vbLeftButton) m_hover = false;
            PulsanteZel2001* p = Pulsante(index);
            // Vivo() is asked after the callback, which may have taken the toolbar out of its
            // container.
            if (!Vivo() || !p || p->stato() == 3 || button != forms::vbLeftButton) return Flow::Exit;
            // Radio release: the pressed buttons of the same group, whatever their kind.
            for (int i = 1; i <= NumPulsanti(); ++i) {
                if (i == index) continue;
                PulsanteZel2001* other = Pulsante(i);
                // The released buttons raise no click. If 1 and 3 share a group and 1 is pressed,
                // pressing 3 sets 1 to 0 and then 3 to 2, and ButtonClick comes for 3 alone.
                if (other->stato() == 2 && other->CodiceGruppo() == p->CodiceGruppo()) other->Setstato(0);
            }
            // The state changes before the click is raised, so the owner's handler reads the new
            // one. A toggle goes to 2 on one press and to 0 on the next, with a click both times.
            if (p->stato() != 2) {
                p->Setstato(2);
            } else if (p->TipoPulsante() != kPulsanteLatching) {
                p->Setstato(0);
            } else {
                return Flow::Exit;  // a pressed latching button stays pressed, silently
            }
            if (p->TipoPulsante() == kPulsanteRepeat) {
                if (!m_ripetizione) {
                    m_ripetizione = Add<forms::Timer>("TmrRipetizione");
                    m_ripetizione->Tick = [this] { Ripetizione_Timer(); };
                }
                m_ripetuto = index;
                // Switched off and on again so that the first wait is counted from this press,
                // with the long interval in place of the one the last repeat left.
                m_ripetizione->SetEnabled(false);
                m_ripetizione->SetInterval(kPrimaRipetizioneMs);
                m_ripetizione->SetEnabled(true);
            }
            return Flow::Next;
        },
        [&] {
            // The click runs through m_tenuta, which the timer asks before it repeats, so a repeat
            // waits for the click before it to end.
            m_tenuta.Agisci([&] {
                if (ButtonClick) ButtonClick(index);
            });
        },
        [&] {
            // The click opened a modal box, which took the release of this press (or a press on
            // the box took the pointer): the button comes up as that release would have let it.
            const PulsanteZel2001* p = Pulsante(index);
            // If the release is still to come, ZELButton_MouseUp will let the button up.
            if (!p || p->RilascioInArrivo()) return;
            if (m_ripetizione) m_ripetizione->SetEnabled(false);
            Rilascia(index);
        },
    });
}

// A held repeating button clicks while the left button stays down and the pointer stays on
// it, at the pace of a stand-alone repeating button.
void ToolbarZel2001::Ripetizione_Timer() {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    RunSteps("ZELButton_MouseMove", {
        [&] {
            PulsanteZel2001* p = Pulsante(m_ripetuto);
            // GetAsyncKeyState reads the physical buttons, so when the user has swapped them the
            // main one is number 2. The high bit, 0x8000, means it is down now.
            const int key = forms::win::GetSystemMetrics(forms::win::SM_SWAPBUTTON) ? 2 : 1;
            const bool giu = (forms::win::GetAsyncKeyState(key) & 0x8000) != 0;
            if (!Vivo() || !p || !giu || p->TipoPulsante() != kPulsanteRepeat) {
                m_ripetizione->SetEnabled(false);
                // Let go where the toolbar did not hear it (a modal form over its window took
                // the release): the button comes up as that release would have let it.
                if (!giu) Rilascia(m_ripetuto);
                return Flow::Exit;
            }
            // The timer keeps running, so the repeat is tried again at the next tick.
            if (!m_tenuta.PuoAgire(*p)) return Flow::Exit;
            m_ripetizione->SetInterval(kRipetizioneMs);
            const bool sopra = forms::win::WindowFromPoint(forms::win::GetCursorPos()) == p->hWnd();
            // With the pointer off the button the clicks only pause: the timer goes on, and they
            // resume if the pointer comes back with the button still held.
            if (!sopra || p->stato() == 3) return Flow::Exit;
            return Flow::Next;
        },
        [&] {
            m_tenuta.Agisci([&] {
                if (ButtonClick) ButtonClick(m_ripetuto);
            });
        },
    });
}

void ToolbarZel2001::ZELButton_MouseUp(int index, int button, int shift, double x, double y) {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    RunSteps("ZELButton_MouseUp", {
        [&] {
            if (MouseUpEx) MouseUpEx(button, shift, x, y, index);
        },
        [&] { HideToolTip(); },
        [&] {
            // The timer exists only once a repeating button has been pressed.
            if (m_ripetizione && button == forms::vbLeftButton) m_ripetizione->SetEnabled(false);
            Rilascia(index);
        },
    });
}

// The release of any mouse button lets a push or repeating button up.
void ToolbarZel2001::Rilascia(int index) {
    PulsanteZel2001* p = Pulsante(index);
    if (!Vivo() || !p) return;
    // Toggles and latching buttons keep state 2 past the release. A button let up goes to 0 even
    // under the pointer; the next move with no button held highlights it again.
    if (p->stato() == 2 && (p->TipoPulsante() == kPulsantePush || p->TipoPulsante() == kPulsanteRepeat)) {
        p->Setstato(0);
    }
}

void ToolbarZel2001::ZELButton_MouseMove(int index, int button, int shift, double x, double y) {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    if (button != 0) {
        // A move with a mouse button held starts nothing. A hover still running (a button
        // other than the left went down on it) follows the pointer off the button, as the
        // leave that the held button's capture keeps back would.
        PulsanteZel2001* p = Pulsante(index);
        if (m_hover && index == m_corrente && p &&
            forms::win::WindowFromPoint(forms::win::GetCursorPos()) != p->hWnd()) {
            ZELButton_MouseLeave(index);
        }
        return;
    }
    RunSteps("ZELButton_MouseMove", {[&] {
        if (!Vivo()) return;
        if (!m_hover) {
            // The details of the move are stored only when a hover begins. Later moves of the same
            // hover report these same values to the owner, with the current index.
            m_hover = true;
            m_corrente = index;
            m_hover_button = button;
            m_hover_shift = shift;
            m_hover_x = x;
            m_hover_y = y;
        } else if (index != m_corrente) {
            // The pointer reached another button before the old one reported its leave. Only a
            // highlight is undone; a pressed or disabled button keeps its state.
            if (PulsanteZel2001* old = Pulsante(m_corrente); old && old->stato() == 1) old->Setstato(0);
            m_corrente = index;
        }
        Passaggio();
    }});
}

// One look at the pointer on the current button: highlight, tooltip, and the owner told.
void ToolbarZel2001::Passaggio() {
    // The caller must have set m_corrente. The owner is told last, when the highlight is already
    // in place.
    HilightPulsante(m_corrente);
    MostraToolTip(m_corrente);
    if (MouseMoveEx) MouseMoveEx(m_hover_button, m_hover_shift, m_hover_x, m_hover_y, m_corrente);
}

void ToolbarZel2001::ZELButton_MouseLeave(int index) {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    // A leave that comes late is ignored: if the move on button 3 came before the leave of button
    // 2, m_corrente is already 3 and the new hover must go on.
    if (!m_hover || index != m_corrente) return;
    RunSteps("ZELButton_MouseMove", {
        [&] {
            if (!Vivo()) {
                m_hover = false;
                return Flow::Exit;
            }
            if (PulsanteZel2001* p = Pulsante(m_corrente); p && p->stato() == 1) p->Setstato(0);
            // The pointer may have gone straight on to another button of the toolbar.
            const forms::Hwnd under = forms::win::WindowFromPoint(forms::win::GetCursorPos());
            for (int k = 1; k <= NumPulsanti(); ++k) {
                if (Pulsante(k)->Visible() && Pulsante(k)->hWnd() == under) {
                    // The hover passes straight to the button found, so m_hover stays true and the
                    // owner gets one call, for the new button.
                    m_corrente = k;
                    Passaggio();
                    return Flow::Exit;
                }
            }
            HideToolTip();
            m_hover = false;
            return Flow::Next;
        },
        [&] {
            // PulsanteCorrente() already gives 0 here, while the index passed is still that of the
            // button just left.
            if (Vivo() && MouseMoveEx) MouseMoveEx(m_hover_button, m_hover_shift, m_hover_x, m_hover_y, m_corrente);
        },
    });
}

void ToolbarZel2001::HilightPulsante(int index) {
    RunSteps("HilightPulsante", {[&] {
        PulsanteZel2001* p = Pulsante(index);
        // Only a button that is up takes the highlight. The loop then clears it from the others,
        // so at most one button is at state 1.
        if (p && p->stato() == 0) p->Setstato(1);
        for (int i = 1; i <= NumPulsanti(); ++i) {
            if (i != index && Pulsante(i)->stato() == 1) Pulsante(i)->Setstato(0);
        }
    }});
}

void ToolbarZel2001::MostraToolTip(int index) {
    RunSteps("MostraToolTip", {[&] {
        PulsanteZel2001* p = Pulsante(index);
        if (!p) return;
        const int tpp = Tpp();
        // Twips to the nearest pixel: at 15 twips per pixel, a Left of 390 gives 26.
        const gfx::Point client{static_cast<int>(std::nearbyint(static_cast<double>(p->Left()) / tpp)),
                                static_cast<int>(std::nearbyint(static_cast<double>(p->Top()) / tpp))};
        const gfx::Point s = forms::win::ClientToScreen(hWnd(), client);
        const std::string text = p->ToolTip();
        const bool abilitato = p->stato() != 3;
        // With the button's top at screen row 100 and a height of 18, above gives 82 and below
        // gives 136. To the left only the button's edge is passed, as the tooltip's width is not
        // known yet.
        switch (m_posizione_tooltip) {
            case kToolTipSopra: ShowToolTip(text, s.x, s.y - m_altezza, abilitato); break;
            case kToolTipSotto: ShowToolTip(text, s.x, s.y + 2 * m_altezza, abilitato); break;
            case kToolTipDestra: ShowToolTip(text, s.x + m_larghezza, s.y, abilitato); break;
            case kToolTipSinistra: ShowToolTip(text, s.x, s.y, abilitato); break;
            default: break;
        }
    }});
}

void ToolbarZel2001::ShowToolTip(const std::string& text, int x, int y, bool abilitato) {
    RunSteps("ShowToolTip", {[&] {
        FrmTooltip* form = m_form_tooltip;
        if (!form) return;
        // Another text unloads the form, so the test below lets it be filled and shown again. A
        // form that is hidden with the same text also passes.
        if (TrimSpazi(text) != TrimSpazi(form->MyToolTipString()) && form->IsLoaded()) form->Unload();
        if (form->IsLoaded() && form->Visible()) return;  // the same text shows already
        const int tpp = Tpp();
        int left = tpp * x;
        const int top = tpp * y;
        form->SetAbilitato(abilitato);
        form->SetMyToolTipString(text);
        const int width = 2 * tpp + static_cast<int>(std::nearbyint(form->TextWidth(" " + text + " ")));
        // Now that the width is known, the tooltip moves to end one pixel before the button: at 15
        // twips per pixel, left 1500 and width 900 give 585.
        if (m_posizione_tooltip == kToolTipSinistra) left -= width + tpp;
        const int screen_w = forms::Application::Get().ScreenSize().cx * tpp;
        // Pulls a tooltip that would cross the right edge back to it: on a screen 28800 twips
        // wide, left 28500 with width 900 becomes 27900.
        if (screen_w < left + width) left = screen_w - width;
        form->Move(left, top, width);
        form->ShowNoActivate();
    }});
}

void ToolbarZel2001::HideToolTip() {
    RunSteps("HideToolTip", {[&] {
        // Hidden, not unloaded, so ShowToolTip can show the same text again.
        if (m_form_tooltip && m_form_tooltip->IsLoaded()) m_form_tooltip->SetVisible(false);
    }});
}

// The toolbar's own surface only tells its owner, with index 0.
void ToolbarZel2001::MouseDownEvent(forms::ControlEvent& e) {
    if (MouseDownEx) MouseDownEx(e.button, e.shift, ToUnitsX(e.pos.x), ToUnitsY(e.pos.y), 0);
}
void ToolbarZel2001::MouseMoveEvent(forms::ControlEvent& e) {
    if (MouseMoveEx) MouseMoveEx(e.button, e.shift, ToUnitsX(e.pos.x), ToUnitsY(e.pos.y), 0);
}
void ToolbarZel2001::MouseUpEvent(forms::ControlEvent& e) {
    if (MouseUpEx) MouseUpEx(e.button, e.shift, ToUnitsX(e.pos.x), ToUnitsY(e.pos.y), 0);
}

void ToolbarZel2001::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    RunSteps(kRoutineColoriCD, {
        [&] { SetBackColor(ColoreControllo(c.ColorePrincipale)); },
        [&] {
            if (!Pulsante(0)) return;
            // Starts at 0 to include the template. A button added later starts from
            // ImpostazioniModello, not from the template, so it does not take these colours over.
            for (int i = 0; i <= NumPulsanti(); ++i) {
                if (PulsanteZel2001* pulsante = Pulsante(i)) ImpostaColoriOggettoConColoriCD(*pulsante, c, false);
            }
        },
    });
}

}  // namespace vek::controls
