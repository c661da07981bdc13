// The tree list control: clicks, keys, the scroll bar, resizing and the hover.
#include "lists/TlistZEL2001.h"

#include <algorithm>
#include <cmath>

#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "windows/ModFinestre.h"

namespace vek::lists {
namespace {

// Turns pointer position, clicks, keys, scrolling and resizing into changes of the current row,
// the top row and the item states held in m_albero, then repaints. Clicks and Enter meet in
// EseguitoClickODoppioClick, while the other keys are worked out in UserControl_KeyDown. Rows are
// positions among the shown rows and go through Riga to become item indexes. The hover borrows
// state 1 for its highlight and gives it back when the pointer moves on. An owner's handler or the
// tooltip may run the event loop, so a false Avanti must travel up and stop the work.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t Arrotonda(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

// ---- Input -------------------------------------------------------------------------

bool TlistZEL2001::HaItem(std::int32_t riga) const { return riga >= 1 && m_albero.Riga(riga) >= 1; }

// Gives a position among the shown rows, 0 when no row lies under the pointer, or -1 when there is
// no parent or another window is there. Callers treat both as no row.
std::int32_t TlistZEL2001::ItemSottoIlCursoreInRigheVisibili(bool& sull_icona) {
    sull_icona = false;
    if (m_albero.NumItem() == 0) return 0;
    if (!Parent()) return -1;
    const gfx::Point p = forms::win::GetCursorPos();
    if (forms::win::WindowFromPoint(p) != hWnd()) return -1;
    const gfx::Point c = forms::win::ScreenToClient(hWnd(), p);
    const int tpp = Tpp();
    const std::int32_t x = c.x * tpp;
    const std::int32_t y = c.y * tpp;
    const std::int32_t h = AltezzaItem();
    if (h <= 0) return 0;
    // With rows 300 twips high, y = 650 gives row 3 of the view; if the top row is 5, the position
    // is 7.
    const std::int32_t riga = y / h + 1;
    if (riga > NumItemVisualizzabili() || riga > NumItemVisibili()) return 0;
    const std::int32_t posizione = m_albero.PrimaRigaVisibile() + riga - 1;
    const std::int32_t item = m_albero.Riga(posizione);
    if (item < 1) return 0;
    // Each level indents by 10 pixels: level 3 at 15 twips per pixel starts its icon at 300 twips.
    // Both edges of the icon are excluded.
    const std::int32_t rientro = Arrotonda((m_albero.Item(item).Livello - 1) * 10.0 * tpp);
    sull_icona = rientro < x && x < rientro + LarghezzaPulsanti();
    return posizione;
}

void TlistZEL2001::ClickEvent(forms::ControlEvent& e) {
    forms::UserControl::ClickEvent(e);
    if (!EseguitoClickODoppioClick(0, -1)) return;
}

void TlistZEL2001::DblClickEvent(forms::ControlEvent& e) {
    forms::UserControl::DblClickEvent(e);
    if (!EseguitoClickODoppioClick(1, -1)) return;
}

// tipo_click is 0 for a click and 1 for a double click. A posizione of -1 asks for the row under
// the pointer; Enter passes its row, so icona stays false.
Avanti TlistZEL2001::EseguitoClickODoppioClick(std::int32_t tipo_click, std::int32_t posizione) {
    Avanti avanti = true;
    RunStep("EseguitoClickODoppioClick", [&] {
        bool icona = false;
        if (posizione == -1) posizione = ItemSottoIlCursoreInRigheVisibili(icona);
        if (posizione <= 0 || !HaItem(posizione)) return;
        const std::int32_t cliccato = m_albero.Riga(posizione);
        DatoItemTlist& item = m_albero.Item(cliccato);
        // An item with no sublevel has nothing to open or close, so a click on its icon counts as
        // a click on the text.
        if (icona && item.StatoSottolivello == 0) icona = false;
        // Closing a node can hide a selected row below it, so in single selection state 2 is
        // cleared from the next item to the end of the list.
        if (icona && !m_multi_select && item.StatoSottolivello == 1) {
            for (std::int32_t j = cliccato + 1; j <= m_albero.NumItem(); ++j) {
                if (m_albero.Item(j).stato == 2) m_albero.Item(j).stato = 0;
            }
        }
        const bool doppio = tipo_click == 1;
        // A double click on the row already current skips this block, so it does not alter the
        // selection again. An icon click leaves the current row alone.
        if (!(doppio && posizione == m_albero.RigaCorrente()) && !icona) {
            if (!m_multi_select && HaItem(m_albero.RigaCorrente())) {
                m_albero.Item(m_albero.ItemCorrente()).stato = 0;
            }
            m_albero.SetRigaCorrente(posizione);
            // State 3 is kept: the row becomes current without being marked as selected.
            if (item.stato == 3) {
            } else if (item.stato == 2) {
                if (!doppio) m_albero.ModificaStatoItemMultiSelect(cliccato, 0);
            } else if (m_multi_select) {
                m_albero.ModificaStatoItemMultiSelect(cliccato, 2);
            } else {
                item.stato = 2;
            }
        }
        if (tipo_click == 0 && !icona) {
            if (HaItem(m_albero.RigaCorrente())) avanti = ApriOggettoCollegato(m_albero.ItemCorrente(), false);
        } else {
            bool conferma = false;
            // 1 is an open node and 2 a closed one. A node is confirmed only off its icon and with
            // m_apri_padri set; an item without a sublevel needs the double click.
            if (item.StatoSottolivello == 1 || item.StatoSottolivello == 2) {
                m_albero.Riorganizza(cliccato, item.StatoSottolivello == 1 ? AlberoTlist::kChiudi : AlberoTlist::kApri);
                conferma = !icona && m_apri_padri;
            } else {
                conferma = doppio;
            }
            if (conferma && HaItem(m_albero.RigaCorrente())) avanti = ApriOggettoCollegato(m_albero.ItemCorrente(), true);
        }
        if (!avanti) return;
        Repaint();
    });
    return avanti;
}

void TlistZEL2001::KeyDownEvent(forms::ControlEvent& e) {
    forms::UserControl::KeyDownEvent(e);
    if (!UserControl_KeyDown(e.key)) return;
}

// The shift state is never examined.
Avanti TlistZEL2001::PremutoTastoCursore(int& KeyCode, int& /*Shift*/) {
    Avanti avanti = true;
    RunStep("PremutoTastoCursore", [&] { avanti = UserControl_KeyDown(KeyCode); });
    return avanti;
}

// In multiple selection the movement keys scroll the view and leave the current row as it is. With
// the bar hidden nothing happens.
void TlistZEL2001::ScorriDi(std::int32_t passo) {
    if (!m_scrollbar->Visible()) return;
    m_scrollbar->SetValue(m_scrollbar->Value() + passo);
    ScrollbarZelV_UserScroll(m_scrollbar->Value());
}

Avanti TlistZEL2001::UserControl_KeyDown(int key_code) {
    Avanti avanti = true;
    RunStep("UserControl_KeyDown", [&] {
        const std::int32_t R = NumItemVisualizzabili();
        const std::int32_t V = NumItemVisibili();
        std::int32_t P = m_albero.RigaCorrente();
        std::int32_t T = m_albero.PrimaRigaVisibile();
        // Both lambdas see P by reference: rilascia must run before P changes, to free the old
        // row, and premi after it, to mark the new one.
        auto rilascia = [&] {
            if (HaItem(P)) m_albero.Item(m_albero.Riga(P)).stato = 0;
        };
        auto premi = [&] {
            if (HaItem(P)) m_albero.Item(m_albero.Riga(P)).stato = 2;
        };
        // The new rows are stored before Refresh, which draws from them, and the event comes last
        // because its handler may run the loop.
        auto concludi = [&] {
            m_albero.SetRigaCorrente(P);
            m_albero.SetPrimaRigaVisibile(T);
            Refresh();
            if (HaItem(m_albero.RigaCorrente())) avanti = ApriOggettoCollegato(m_albero.ItemCorrente(), false);
        };
        switch (key_code) {
            case forms::vbKeyDown:
                if (m_multi_select) return ScorriDi(1);
                rilascia();
                if (P < V) ++P;
                // Scrolls just enough to keep P in view: with R = 10 and T = 1, moving to P = 11
                // makes T = 2. On the last row P stays, but the event is still raised.
                if (P >= T + R) T = P - R + 1;
                premi();
                concludi();
                break;
            case forms::vbKeyUp:
                if (m_multi_select) return ScorriDi(-1);
                if (P <= 1 || !HaItem(P)) return;
                rilascia();
                --P;
                premi();
                if (P < T) T = P;
                concludi();
                break;
            case forms::vbKeyPageDown:
                if (m_multi_select) return ScorriDi(V);
                if (V <= 0 || R <= 0) return;
                rilascia();
                // The first press goes to the bottom row of the view, the next a page further.
                // With T = 1, R = 10, V = 15, P = 10 becomes 19, is cut to 15, and T becomes 6.
                P = P == T + R - 1 ? P + R - 1 : T + R - 1;
                if (P > V) P = V;
                premi();
                if (T < P - R + 1) T = P - R + 1;
                concludi();
                break;
            case forms::vbKeyPageUp:
                if (m_multi_select) return ScorriDi(-V);
                if (V <= 0 || R <= 0) return;
                rilascia();
                // Mirrors page down: first to the top row, then back by R - 1 rows, not below 1.
                // From P = T = 11 with R = 10, both become 2.
                P = P == T ? std::max(1, P - R + 1) : T;
                premi();
                if (P < T) T = P;
                concludi();
                break;
            case forms::vbKeyLeft:
            case forms::vbKeyRight: {
                if (!HaItem(P)) return;
                const std::int32_t item = m_albero.Riga(P);
                const bool sinistra = key_code == forms::vbKeyLeft;
                const std::int32_t stato_nodo = m_albero.Item(item).StatoSottolivello;
                if (sinistra && stato_nodo == 1) {
                    m_albero.Riorganizza(item, AlberoTlist::kChiudi);
                    Repaint();
                } else if (!sinistra && stato_nodo == 2) {
                    m_albero.Riorganizza(item, AlberoTlist::kApri);
                    Repaint();
                } else {
                    // With nothing to close or open, Left acts as Up and Right as Down, including
                    // their scrolling in multiple selection.
                    avanti = UserControl_KeyDown(sinistra ? forms::vbKeyUp : forms::vbKeyDown);
                }
                break;
            }
            case forms::vbKeyReturn:
                // The test also keeps -1 from being passed, which would mean the row under the
                // pointer.
                if (P >= 1) avanti = EseguitoClickODoppioClick(1, P);
                break;
            default: break;
        }
    });
    return avanti;
}

void TlistZEL2001::ScrollbarZelV_UserScroll(std::int32_t value) {
    RunStep("ScrollbarZelV_UserScroll", [&] {
        // The bar's value runs R ahead of the top row: value 15 with 10 rows fitting puts row 5 on
        // top, and values up to R give row 1.
        m_albero.SetPrimaRigaVisibile(std::max(1, value - NumItemVisualizzabili()));
        Repaint();
    });
}

void TlistZEL2001::RaiseResize() {
    RunStep("UserControl_Resize", [&] {
        m_ridimensionato = true;
        if (AutoRefresh()) Refresh();
    });
    forms::UserControl::RaiseResize();
}

// The hover follows the pointer's own events: each move over the rows highlights the row
// under the pointer and puts the previous one back, and leaving the control ends it. No
// loop runs while the pointer rests.
void TlistZEL2001::MouseMoveEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseMoveEvent(e);
    if (m_disabilita_hilight) return;
    RunStep("UserControl_MouseMove", [&] { return PassoHover(); });
}

void TlistZEL2001::HoverEvent(forms::ControlEvent& e) {
    if (e.type == forms::ControlEvent::Type::MouseLeave) RunStep("UserControl_MouseMove", [&] { FineHover(); });
    forms::UserControl::HoverEvent(e);
}

Avanti TlistZEL2001::PassoHover() {
    bool icona = false;
    const std::int32_t posizione = ItemSottoIlCursoreInRigheVisibili(icona);
    if (posizione <= 0 || !HaItem(posizione)) {
        FineHover();
        return true;
    }
    const std::int32_t item = m_albero.Riga(posizione);
    if (m_hover_item != 0 && m_hover_item != item) {
        // The list may have shrunk since the highlight, hence the bound. A state other than 1
        // means the item was changed meanwhile, for instance selected by a click, and must not be
        // reset.
        if (m_hover_item <= m_albero.NumItem() && m_albero.Item(m_hover_item).stato == 1) {
            m_albero.Item(m_hover_item).stato = 0;
            DisegnaItemDaIndice(m_hover_item, m_hover_riga);
            AggiornaSuperficie();
        }
        m_hover_item = 0;
        m_hover_riga = 0;
    }
    if (IsTestoItemContenutoCompletamenteNelControllo(item)) {
        NascondiTooltip();
    } else {
        // Showing the tooltip runs the loop, so on false nothing more of this control is touched.
        if (!MostraToolTip(m_albero.Item(item).testo)) return false;
        m_tooltip_mostrato = true;
    }
    // Only state 0 takes the highlight, so selected items keep their look, and further moves over
    // the same highlighted row redraw nothing.
    if (m_albero.Item(item).stato == 0) {
        m_albero.Item(item).stato = 1;
        DisegnaItemDaIndice(item, posizione);
        m_hover_item = item;
        m_hover_riga = posizione;
        AggiornaSuperficie();
    }
    return true;
}

void TlistZEL2001::FineHover() {
    // Without a parent nothing is redrawn, but the remembered item and row are still forgotten.
    if (m_hover_item != 0 && Parent()) {
        if (m_hover_item <= m_albero.NumItem() && m_albero.Item(m_hover_item).stato == 1) {
            m_albero.Item(m_hover_item).stato = 0;
            DisegnaItemDaIndice(m_hover_item, m_hover_riga);
            AggiornaSuperficie();
        }
    }
    m_hover_item = 0;
    m_hover_riga = 0;
    NascondiTooltip();
}

void TlistZEL2001::NascondiTooltip() {
    // The tooltip form is a single shared instance, so it is hidden only if this control showed
    // it.
    if (!m_tooltip_mostrato) return;
    m_tooltip_mostrato = false;
    FrmTooltip& tip = FrmTooltip::Instance();
    if (tip.IsLoaded() && tip.Visible()) tip.SetVisible(false);
}

}  // namespace vek::lists
