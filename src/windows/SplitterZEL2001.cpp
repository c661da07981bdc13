// The splitter control.
#include "windows/SplitterZEL2001.h"

#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowApi.h"
#include "windows/GeometriaFinestra.h"

namespace vek {
namespace {
// Draws a splitter bar and runs its drag as a modal loop inside the mouse-down event. Property
// setters store a value, announce it and, with automatic refresh on, redraw through one path that
// sets colour, pointer and ridge. During a drag the host's controls are disabled and an outline
// follows the cursor; on release they are restored first, and only then is the host told the new
// position. The loop lets other code run, so the host form may vanish and is checked again after
// each pass.
double Tpp() { return forms::Application::Get().TwipsPerPixel(); }
}  // namespace

SplitterZEL2001::SplitterZEL2001() : forms::UserControl("SplitterZEL2001") {
    SetAutoRedraw(true);
    SetBackColor(gfx::Rgb(128, 128, 128));
    SetCanGetFocus(false);
    // Registered with a getter only, so it can be read by name but not set.
    RegisterProperty("TipoControllo", [] { return forms::Variant(std::string(kTipoControllo)); });
    // Setting by name goes through SetOrientamento, so it also notifies and redraws. The two
    // limits below are written straight to their fields, since they matter only while dragging.
    RegisterProperty(
        "Orientamento", [this] { return forms::Variant(std::int64_t{m_orientamento}); },
        [this](const forms::Variant& v) { SetOrientamento(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterProperty(
        "LimitePosizioneMinima", [this] { return forms::Variant(std::int64_t{m_limite_minimo}); },
        [this](const forms::Variant& v) { m_limite_minimo = static_cast<std::int32_t>(forms::CLng(v)); });
    RegisterProperty(
        "LimitePosizioneMassima", [this] { return forms::Variant(std::int64_t{m_limite_massimo}); },
        [this](const forms::Variant& v) { m_limite_massimo = static_cast<std::int32_t>(forms::CLng(v)); });
}

void SplitterZEL2001::SetDimensioneMinimaInPixel(std::int32_t v) {
    m_dimensione_minima = v;
    PropertyChanged("DimensioneMinimaInPixel");
    if (m_auto_refresh) Refresh();
}

void SplitterZEL2001::SetDimensioneMassimaInPixel(std::int32_t v) {
    m_dimensione_massima = v;
    PropertyChanged("DimensioneMassimaInPixel");
    if (m_auto_refresh) Refresh();
}

// The colour is held as a double, as it was given, and rounded only when read or painted.
std::int32_t SplitterZEL2001::SplitterBackColor() const { return ArrotondaPari(m_back_color); }

void SplitterZEL2001::SetSplitterBackColor(double c) {
    m_back_color = c;
    PropertyChanged("BackColor");
    if (m_auto_refresh) Refresh();
}

void SplitterZEL2001::SetOrientamento(std::int32_t v) {
    m_orientamento = v;
    PropertyChanged("Orientamento");
    if (m_auto_refresh) Repaint();
}

// Turning it on does not redraw: changes made while it was off show at the next Refresh, resize or
// redrawing setter.
void SplitterZEL2001::SetAutoRefresh(bool on) {
    m_auto_refresh = on;
    PropertyChanged("AutoRefresh");
}

void SplitterZEL2001::Refresh() {
    RunStep("Refresh", [&] { Repaint(); });
    forms::UserControl::Refresh();
}

// Redraws whatever m_auto_refresh says, because the ridge is centred from the current width and
// height.
void SplitterZEL2001::RaiseResize() {
    Refresh();
    forms::UserControl::RaiseResize();
}

void SplitterZEL2001::Repaint() {
    // Nothing while the host cannot be reached.
    if (!Parent() || !ParentForm()) return;
    RunSteps("Repaint", {
        [&] { SetBackColor(static_cast<gfx::Color>(ArrotondaPari(m_back_color))); },
        [&] { SetMousePointer(m_orientamento == 0 ? forms::vbSizeNS : forms::vbSizeWE); },
        [&] {
            // Clearing comes after the new back colour is set and before the ridge is drawn, which
            // it would otherwise wipe out.
            Cls();
            DisegnaBordo();
        },
    });
}

// Draws a ridge of three lines one pixel apart, light, dark, light, centred across the bar. With
// 15 twips per pixel and a vertical bar 105 twips wide, c = (105 - 45) / 2 = 30, so the lines
// stand at 30, 45 and 60. Any orientation other than 1 is drawn as horizontal.
void SplitterZEL2001::DisegnaBordo() {
    RunStep("DisegnaBordo", [&] {
        const double tx = ArrotondaPari(Tpp()), ty = ArrotondaPari(Tpp());
        const double w = Width(), h = Height();
        const gfx::Color chiaro = gfx::Rgb(187, 187, 187), scuro = gfx::Rgb(85, 85, 85);
        if (m_orientamento == 1) {
            const double c = ArrotondaPari((w - 3 * tx) / 2);
            Line(c, 0, c, h - ty, chiaro);
            Line(c + tx, 0, c + tx, h - ty, scuro);
            Line(c + 2 * tx, 0, c + 2 * tx, h - ty, chiaro);
        } else {
            const double c = ArrotondaPari((h - 3 * ty) / 2);
            Line(0, c, w - tx, c, chiaro);
            Line(0, c + ty, w - tx, c + ty, scuro);
            Line(0, c + 2 * ty, w - tx, c + 2 * ty, chiaro);
        }
    });
}

// False disables the host's controls, true restores them. m_disabilitati carries the state between
// the two calls, so they belong in pairs; the bar passes itself along to both.
void SplitterZEL2001::AbilitaODisabilitaOggettiSullaForm(bool abilita) {
    forms::Form* host = ParentForm();
    if (!host) return;
    if (abilita) {
        m_disabilitati.Ripristina(*host, *this);
    } else {
        m_disabilitati.Disabilita(*host, *this);
    }
}

void SplitterZEL2001::MouseDownEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseDownEvent(e);
    // The control's own event: on a stop nothing more is done.
    if (!Trascina(e.button)) return;
}

Avanti SplitterZEL2001::Trascina(int button) {
    // Bit 1 is the left button; any other press leaves the caller free to go on.
    if (!(button & 1)) return true;
    forms::Form* host = ParentForm();
    if (!host) return true;
    // The raw host pointer may dangle once the loop has run other code. The weak reference tells,
    // and must be tested before host is dereferenced.
    std::weak_ptr<forms::Control> host_ref = host->weak_from_this();
    auto& app = forms::Application::Get();
    const double tpp = Tpp();

    AbilitaODisabilitaOggettiSullaForm(false);
    const gfx::Point start = forms::win::GetCursorPos();
    // The bar's position on the screen and its size, pixels.
    const gfx::Point s = forms::win::ClientToScreen(
        host->hWnd(), {DivisioneIntera(Left(), tpp), DivisioneIntera(Top(), tpp)});
    const std::int32_t w = DivisioneIntera(Width(), tpp), h = DivisioneIntera(Height(), tpp);
    // Starting from -1, -1 makes the first pass draw the outline even if the cursor has not moved.
    std::int32_t lx = -1, ly = -1;
    bool disegnato = false;
    gfx::Rect outline = gfx::Rect::FromXYWH(s.x, s.y, w, h);

    // The drag answers whether the road goes on: not once the host is gone or the program's
    // end was asked.
    const bool trascinato = RunStep("UserControl_MouseDown", [&]() -> Avanti {
        bool giu = TastoSinistroGiu();
        while (giu) {
            EseguiPassoTrascinamento();
            if (host_ref.expired() || !host->IsLoaded()) return false;
            const gfx::Point p = forms::win::GetCursorPos();
            std::int32_t cx, cy;
            // The coordinate along the bar is pinned to the start, so moving the cursor that way
            // neither shifts nor redraws the outline. An orientation other than 0 or 1 ends the
            // drag with nothing drawn.
            if (m_orientamento == 0) {
                cx = start.x;
                cy = p.y;
            } else if (m_orientamento == 1) {
                cx = p.x;
                cy = start.y;
            } else {
                return true;
            }
            if (cx != lx || cy != ly) {
                // Drawing the same focus rectangle twice removes it, so the old outline must be
                // drawn again before its coordinates change.
                if (disegnato) app.DrawFocusRect(outline);
                disegnato = false;
                lx = cx;
                ly = cy;
                std::int32_t dx = cx - start.x, dy = cy - start.y;
                if (m_orientamento == 0) {
                    dy = LimitaSpostamentoSplitter(dy, s.y, host->Top(), m_limite_minimo, m_limite_massimo, tpp);
                } else {
                    dx = LimitaSpostamentoSplitter(dx, s.x, host->Left(), m_limite_minimo, m_limite_massimo, tpp);
                }
                // Only the far edge moves. For a horizontal bar with s.y = 200, h = 6 and dy = 30,
                // bottom becomes 236 and the outline runs from 236 to 238.
                int left = s.x, top = s.y, right = s.x + w + dx, bottom = s.y + h + dy;
                if (m_orientamento == 0) {
                    top = bottom;
                    bottom = bottom + 2;
                } else {
                    left = right;
                    right = right + 2;
                }
                outline = {left, top, right, bottom};
                app.DrawFocusRect(outline);
                disegnato = true;
            }
            giu = TastoSinistroGiu();
            // At the program's end the drag ends; the host is checked below.
            if (!PassaggioDelLoop()) return false;
        }
        return true;
    }) == Flow::Next;
    // Every way out takes the outline away and gives the host its controls back.
    if (disegnato) app.DrawFocusRect(outline);
    if (host_ref.expired() || !host->IsLoaded()) return false;
    AbilitaODisabilitaOggettiSullaForm(true);
    if (!trascinato || FineDelProgrammaRichiesta()) return false;
    // The button was up before the first pass, so there is no position to report.
    if (!disegnato) return true;
    RunStep("UserControl_MouseDown", [&] {
        // Screen pixels become twips less the host's own position: top 236 at 15 twips per pixel
        // is 3540, and with the host's Top at 1500 the handler gets 2040.
        const std::int32_t x = ArrotondaPari(outline.left * tpp - host->Left());
        const std::int32_t y = ArrotondaPari(outline.top * tpp - host->Top());
        if (EseguitoSpostamento) EseguitoSpostamento(x, y);
    });
    return true;
}

// Reading from an empty bag gives a new control the defaults written in ReadProperties, which
// differ from the field initialisers.
void SplitterZEL2001::InitProperties() {
    forms::PropertyBag vuota;
    ReadProperties(vuota);
}

// Fields are set directly, without notifying or redrawing. The two position limits are not kept in
// the bag.
void SplitterZEL2001::ReadProperties(forms::PropertyBag& bag) {
    RunSteps("UserControl_ReadProperties", {
        [&] { m_auto_refresh = forms::CBool(bag.ReadProperty("AutoRefresh", true)); },
        [&] {
            m_dimensione_minima =
                static_cast<std::int32_t>(forms::CLng(bag.ReadProperty("DimensioneMinimaInPixel", std::int64_t{-1})));
        },
        [&] {
            m_dimensione_massima =
                static_cast<std::int32_t>(forms::CLng(bag.ReadProperty("DimensioneMassimaInPixel", std::int64_t{-1})));
        },
        [&] { m_back_color = forms::CDbl(bag.ReadProperty("BackColor", double{0x808080})); },
        [&] { m_orientamento = static_cast<std::int32_t>(forms::CLng(bag.ReadProperty("Orientamento", std::int64_t{0}))); },
    });
}

// Each default here must equal the one in ReadProperties: a property bag leaves out a value equal
// to its default, and reading then supplies its own.
void SplitterZEL2001::WriteProperties(forms::PropertyBag& bag) {
    RunSteps("UserControl_WriteProperties", {
        [&] { bag.WriteProperty("AutoRefresh", m_auto_refresh, true); },
        [&] { bag.WriteProperty("DimensioneMinimaInPixel", std::int64_t{m_dimensione_minima}, std::int64_t{-1}); },
        [&] { bag.WriteProperty("DimensioneMassimaInPixel", std::int64_t{m_dimensione_massima}, std::int64_t{-1}); },
        [&] { bag.WriteProperty("BackColor", m_back_color, double{0x808080}); },
        [&] { bag.WriteProperty("Orientamento", std::int64_t{m_orientamento}, std::int64_t{0}); },
    });
}

}  // namespace vek
