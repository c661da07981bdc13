// The list control: the virtual window, the linked text box, mouse, keys, hover and the
// selection events.
#include "lists/ListaZEL2001.h"

#include <algorithm>

#include "common/FrmTooltip.h"
#include "common/SollevaEvento.h"
#include "common/TextHelpers.h"
#include "lists/Protocollo.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "windows/ModFinestre.h"

namespace vek::lists {
namespace {

int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// Strips spaces only, so tabs stay. "  ab " gives start 2 and last 3, so two characters are kept.
// A string of spaces returns empty early, because substr would throw on npos.
std::string Trim(const std::string& s) {
    const auto inizio = s.find_first_not_of(' ');
    if (inizio == std::string::npos) return {};
    return s.substr(inizio, s.find_last_not_of(' ') - inizio + 1);
}

// Keys the list takes from the linked box. Left, Right and Enter are absent, so they remain the
// box's own even though GestisciTasto handles them when the list itself receives them.
bool TastoDellaLista(int key) {
    return key == forms::vbKeyDown || key == forms::vbKeyUp || key == forms::vbKeyPageDown ||
           key == forms::vbKeyPageUp;
}

}  // namespace

// ---- Virtual window ----------------------------------------------------------------

std::int32_t ListaZEL2001::RigheRichieste() { return std::min(NumItemVisualizzabili(), m_v_totali); }

// The owner fills the rows inside the event. A move it makes from inside its own handler
// is stored but raises no nested request: the rows it is writing belong to the request
// under way.
void ListaZEL2001::Richiedi(std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
    // With no handler, or inside one, the request is dropped silently. The callers have already
    // stored the new window in the fields, so only the filling is skipped.
    if (!vRichiestaItem || m_in_richiesta) return;
    // Holds a reference while the owner's code runs. If the handler lets go of the list, the flag
    // below is still written to a live object.
    std::shared_ptr<forms::Control> protezione = weak_from_this().lock();
    m_in_richiesta = true;
    try {
        vRichiestaItem(primo, numero, premuto);
    } catch (...) {
        // The flag must fall on failure too, or later requests would all be dropped by the test at
        // the top.
        m_in_richiesta = false;
        throw;
    }
    m_in_richiesta = false;
}

void ListaZEL2001::SetVirtualMode(bool on) {
    RunStep("VirtualMode", [&] {
        // Setting the same mode again costs nothing. A real change asks the owner for no rows; it
        // repaints at most.
        if (on == m_virtual_mode) return;
        m_virtual_mode = on;
        if (m_auto_refresh) Repaint();
    });
}

void ListaZEL2001::SetvNumrecordTotali(std::int32_t value) {
    RunStep("vNumrecordTotali", [&] {
        m_v_totali = value;
        // A short record set leaves fewer rows than fit: 3 records in a 10-row control give 3. No
        // rows are requested here; moving the window or vRepaint does that.
        m_num_item = std::min(value, RigheCheStanno());
        if (m_auto_refresh && m_virtual_mode) Repaint();
    });
}

Avanti ListaZEL2001::SetvPrimoItemVisibile(std::int32_t value) {
    Avanti avanti = true;
    RunStep("vPrimoItemVisibile", [&] {
        // An unchanged start returns before the request. To have the same window filled again
        // after the records changed, use vRepaint.
        if (value == m_v_primo) return;
        m_v_primo = value;
        // The slots hold just the window, so the first row shown is slot 1 again whatever record
        // it stands for.
        m_primo = 1;
        if (m_virtual_mode) {
            const bool auto_refresh = m_auto_refresh;
            // Switched off so that the nested SetvItemCorrente does not paint; the one paint comes
            // at the end, after the setting is restored.
            m_auto_refresh = false;
            Richiedi(m_v_primo, RigheRichieste(), m_v_premuto);
            // Current record 0 means none has been chosen yet, so the first window also selects
            // record 1 and raises its event.
            if (m_v_corrente == 0) avanti = SetvItemCorrente(1);
            m_auto_refresh = auto_refresh;
            if (!avanti) return;
        }
        if (m_auto_refresh && m_virtual_mode) Repaint();
    });
    return avanti;
}

void ListaZEL2001::vRepaint() {
    RunStep("vRepaint", [&] {
        if (m_virtual_mode) Richiedi(m_v_primo, RigheRichieste(), m_v_premuto);
        if (m_auto_refresh && m_virtual_mode) Repaint();
    });
}

Avanti ListaZEL2001::SetvItemCorrente(std::int32_t value) {
    Avanti avanti = true;
    RunStep("vItemCorrente", [&] {
        // The record becomes current in one of two ways. Inside the window, the row states are
        // changed here without a request; outside it, the window moves and the owner presses the
        // row while filling it.
        m_v_corrente = value;
        const std::int32_t n = RigheRichieste();
        const std::int32_t scarto = m_v_corrente - m_v_primo;
        // A start of 0 means no window has been requested yet. With window 11 and 10 rows, record
        // 14 has offset 3 and is row 4.
        if (m_v_primo != 0 && scarto >= 0 && scarto < n) {
            const std::int32_t r = scarto + 1;
            SpegniItemCorrente();
            ScriviStato(r, IsDisabilitato(Leggi(r).stato) ? 5 : 2);
            m_corrente = r;
            avanti = SelezioneOggettoCollegato(r, false);
            if (!avanti) return;
        } else {
            m_v_primo = m_v_corrente;
            // Keeps the last window full. For record 98 of 100 with 10 rows, 98 + 10 exceeds 100,
            // so the window starts at 91 and the record is row 8.
            if (m_v_corrente + n > m_v_totali) m_v_primo = std::max(1, m_v_totali - n + 1);
            Richiedi(m_v_primo, n, m_v_corrente);
            // Worked out from the fields after the request, so a window move stored by the handler
            // is taken into account.
            const std::int32_t r = m_v_corrente - m_v_primo + 1;
            if (r >= 1) {
                m_corrente = r;
                avanti = SelezioneOggettoCollegato(r, false);
                if (!avanti) return;
            }
        }
        if (m_auto_refresh && m_virtual_mode) Repaint();
    });
    return avanti;
}

void ListaZEL2001::SpegniItemCorrente() {
    // Looks for the pressed row by its state, not through m_corrente, and stops at the first one
    // found. State 2 goes back to 0 and 5 to 3; hover states are left alone.
    const std::int32_t righe = RigheCheStanno();
    for (std::int32_t r = 1; r <= righe; ++r) {
        DatoItemLista& slot = Slot(r);
        if (slot.stato == 2) {
            slot.stato = 0;
            return;
        }
        if (slot.stato == 5) {
            slot.stato = 3;
            return;
        }
    }
}

Avanti ListaZEL2001::SelezioneOggettoCollegato(std::int32_t index, bool scrivi_testo) {
    Avanti avanti = true;
    RunStep("SelezioneOggettoCollegato", [&] {
        // A copy, because changing the box's text below can run owner code that rewrites the rows.
        const DatoItemLista item = Leggi(index);
        std::shared_ptr<forms::TextBox> box = m_text_box.lock();
        if (m_virtual_mode && box) {
            // The comparison ignores case and the spaces around the box's text, so " rossi" stays
            // as typed when the row says "Rossi". Callers that set the current record from code
            // pass false and leave the text alone.
            if (scrivi_testo && UCase(Trim(box->Text())) != UCase(item.testo)) {
                // The owner's change handler sees the box disabled and does not search.
                box->SetEnabled(false);
                box->SetText(item.testo);
                box->SetEnabled(true);
                // Selects the whole text, so the next character typed replaces it.
                box->SetSelStart(0);
                box->SetSelLength(static_cast<int>(box->Text().size()));
            }
            // Focus is a convenience: a failure here must not stop the selection event that
            // follows.
            IgnoraErrori([&] {
                if (box->hWnd() > 0) SettaIlFocus(*box);
            });
        }
        // A row without text raises nothing, and the answer stays true so the caller goes on.
        if (!item.testo.empty()) avanti = SollevaSelezioneItem(index);
    });
    return avanti;
}

void ListaZEL2001::SettaIlFocus(forms::Control& control) {
    IgnoraErrori([&] {
        if (control.IsShown() && control.IsEnabledInTree() && control.CanFocus()) control.SetFocus();
    });
}

// The item events hand copies of the row's fields.
Avanti ListaZEL2001::SollevaSelezioneItem(std::int32_t index) {
    if (!SelezioneItem) return true;
    // The handler may run the loop and release the list, so a reference is held until the event
    // returns.
    std::shared_ptr<forms::Control> protezione = weak_from_this().lock();
    // Copied before the call, as the handler may refill the slot. The index handed over is the
    // row's; in virtual mode the record number is in vItemCorrente.
    const DatoItemLista item = Leggi(index);
    return SollevaEvento(*this, SelezioneItem, index, item.stato, item.testo, item.IndiceIconaAggiuntiva,
                         item.CDCollegati, item.ItemDataNumerico, item.ItemDataStringa);
}

Avanti ListaZEL2001::SollevaConfermaSelezione(std::int32_t index) {
    if (!ConfermaSelezione) return true;
    std::shared_ptr<forms::Control> protezione = weak_from_this().lock();
    // As for the selection event, the handler gets a copy that its own changes to the rows cannot
    // alter.
    const DatoItemLista item = Leggi(index);
    return SollevaEvento(*this, ConfermaSelezione, index, item.stato, item.testo, item.IndiceIconaAggiuntiva,
                         item.CDCollegati, item.ItemDataNumerico, item.ItemDataStringa);
}

Avanti ListaZEL2001::ApriOggettoCollegato(std::int32_t index) {
    Avanti avanti = true;
    RunStep("ApriOggettoCollegato", [&] {
        // Empty rows cannot be confirmed, matching the rule for selection.
        if (!Leggi(index).testo.empty()) avanti = SollevaConfermaSelezione(index);
    });
    return avanti;
}

// ---- Linked text box ---------------------------------------------------------------

// The list hooks the box's key-down handler in front of whatever handler the box had.
// Unlinking leaves the hook in place but turns it into a plain pass-through, so handlers
// that others chained after it keep working.
void ListaZEL2001::SetvTextBoxCollegato(const std::shared_ptr<forms::TextBox>& box) {
    RunStep("vTextBoxCollegato", [&] {
        // The old hook shares this flag, so it must be set to false before the pointer is dropped;
        // resetting alone would leave the hook live. Passing a null box stops here, which is how
        // to unlink.
        if (m_aggancio_attivo) *m_aggancio_attivo = false;
        m_aggancio_attivo.reset();
        m_text_box = box;
        if (!box) return;
        auto attivo = std::make_shared<bool>(true);
        m_aggancio_attivo = attivo;
        AgganciaTasti(*box, attivo);
    });
}

void ListaZEL2001::AgganciaTasti(forms::TextBox& box, const std::shared_ptr<bool>& attivo) {
    // The hook captures the list as a bare pointer and uses it only while the flag holds. The flag
    // must therefore be cleared before the list goes away, since the box can outlive it.
    box.KeyDown = [this, attivo, precedente = box.KeyDown](int& key, int shift) {
        // The earlier handler runs first and gets the key by reference: if it zeroes the key, the
        // list ignores it.
        if (precedente) precedente(key, shift);
        if (*attivo && !TastoDaTextBox(key, shift)) return;
    };
}

Avanti ListaZEL2001::TastoDaTextBox(int& key_code, int /*shift*/) {
    if (!TastoDellaLista(key_code)) return true;
    const Avanti avanti = GestisciTasto(key_code);
    // Zeroing the key marks it as used, so the box does not act on it as well.
    key_code = 0;
    return avanti;
}

// ---- Mouse and keys ----------------------------------------------------------------

std::int32_t ListaZEL2001::ItemSottoIlCursore() {
    if (!Parent()) return -1;
    const gfx::Point p = forms::win::GetCursorPos();
    // If another window lies over the list at that point, or a child with its own handle does, no
    // row counts as hit.
    if (forms::win::WindowFromPoint(p) != hWnd()) return -1;
    const gfx::Point c = forms::win::ScreenToClient(hWnd(), p);
    const std::int32_t h = AltezzaItem();
    if (h <= 0) return -1;
    // Pixels become twips before the division. At 15 twips per pixel and rows 240 high, y = 50
    // gives 750 / 240 = 3, so row 4.
    const std::int32_t riga = c.y * Tpp() / h + 1;
    if (riga > NumItemVisualizzabili() || riga > m_num_item) return -1;
    if (riga > RigheConRecord(m_num_item)) return -1;
    // Turns the position on screen into a slot: the third row shown with m_primo 5 is slot 7.
    const std::int32_t item = riga + m_primo - 1;
    if (Leggi(item).testo.empty()) return -1;
    return item;
}

void ListaZEL2001::ClickEvent(forms::ControlEvent& e) {
    forms::UserControl::ClickEvent(e);
    if (!EseguitoClickODoppioClick(0, -1)) return;
}

void ListaZEL2001::DblClickEvent(forms::ControlEvent& e) {
    forms::UserControl::DblClickEvent(e);
    if (!EseguitoClickODoppioClick(1, -1)) return;
}

Avanti ListaZEL2001::EseguitoClickODoppioClick(std::int32_t TipoClick, std::int32_t lItemSottoIlCursore) {
    Avanti avanti = true;
    RunStep("EseguitoClickODoppioClick", [&] {
        std::int32_t item = lItemSottoIlCursore == -1 ? ItemSottoIlCursore() : lItemSottoIlCursore;
        if (item < 1) return;
        // A double click on the current row leaves its state alone. Toggling it would release the
        // row that the first click had pressed.
        if (!(TipoClick == 1 && item == m_corrente)) {
            // With single selection the current row is released before the toggle. In stored mode
            // a click on a pressed row thus goes 2, 0, 2 and stays pressed, while with multiple
            // selection it goes 2, 0.
            if (!m_multi_select && m_corrente > 0) {
                avanti = CambiaStatoItem(IsDisabilitato(Leggi(m_corrente).stato) ? 3 : 0, 0);
                if (!avanti) return;
            }
            m_corrente = item;
            DatoItemLista& slot = Slot(item);
            // A disabled row that may not be clicked still becomes current and goes on to the
            // events below; only its state is kept.
            if (!(slot.stato == 3 && !m_permetti_disabilitati)) {
                // Hovered rows press like plain ones: 0 and 1 become 2, 3 and 4 become 5. A
                // pressed row returns to 0 or 3.
                switch (slot.stato) {
                    case 2: slot.stato = 0; break;
                    case 5: slot.stato = 3; break;
                    case 3:
                    case 4: slot.stato = 5; break;
                    default: slot.stato = 2; break;
                }
                // Row to record: row 4 of a window starting at 21 is record 24.
                if ((slot.stato == 2 || slot.stato == 5) && m_virtual_mode) m_v_corrente = m_v_primo + item - 1;
            }
            // Painted whatever AutoRefresh says, and before the events, whose handlers may run the
            // loop for a long time.
            Repaint();
        }
        if (TipoClick == 0 || TipoClick == 1) {
            avanti = SelezioneOggettoCollegato(m_corrente, true);
            if (!avanti) return;
        }
        if (TipoClick == 1) avanti = ApriOggettoCollegato(m_corrente);
    });
    return avanti;
}

Avanti ListaZEL2001::CambiaStatoItem(std::int32_t operazione, std::int32_t passo) {
    Avanti avanti = true;
    RunStep("CambiaStatoItem", [&] {
        const std::int32_t F = RigheCheStanno();
        // Operations 0 and 3 both release the pressed row and return without an event; other
        // values move by passo. This method does not paint at the end, so callers follow it with
        // Repaint.
        if (operazione == 0 || operazione == 3) {
            if (m_virtual_mode) {
                // The pressed record may have been scrolled out of the window; then there is no
                // slot to release and the fields stay as they are.
                const std::int32_t r = m_v_premuto - m_v_primo + 1;
                if (m_v_premuto >= 1 && r >= 1 && r <= F) {
                    DatoItemLista& slot = Slot(r);
                    slot.stato = IsDisabilitato(slot.stato) ? 3 : 0;
                    // The coming move starts from the record just released. Setting m_v_premuto to
                    // -1 keeps a second release from acting on it.
                    m_v_corrente = m_v_premuto;
                    m_v_premuto = -1;
                }
            } else if (m_corrente > 0) {
                DatoItemLista& slot = Slot(m_corrente);
                slot.stato = IsDisabilitato(slot.stato) ? 3 : 0;
            }
            return;
        }
        if (m_virtual_mode) {
            const std::int32_t c = m_v_corrente;
            m_v_corrente = c + passo;
            if (passo > 0) {
                // The window was scrolled away below the current record: with window 50, moving
                // from 10 to 11 lands on 50, the first row shown.
                if (m_v_corrente < m_v_primo) {
                    avanti = SetvItemCorrente(m_v_primo);
                } else if (c - m_v_primo + 1 < F) {
                    // A long step stops at the last visible row before the window moves. With
                    // window 21 and 10 rows, Page Down from 25 gives 30, not 35.
                    if (m_v_corrente - m_v_primo + 1 > F) avanti = SetvItemCorrente(m_v_primo + F - 1);
                    // Covers sets shorter than the window: with 4 records from 1, a step down from
                    // 4 is brought back to 4.
                    if (avanti && m_v_corrente - m_v_primo + 1 > m_v_totali) {
                        avanti = SetvItemCorrente(m_v_primo + m_v_totali - 1);
                    }
                } else {
                    // From the last row the window itself moves. With 100 records, 10 rows and
                    // window 85, a step of 10 gives start 95, current 100, and then start 91 so
                    // the window stays full. The pressed record is set before the request, which
                    // passes it to the owner.
                    m_v_primo += passo;
                    m_v_corrente = std::min(m_v_primo + F - 1, m_v_totali);
                    m_v_primo = std::max(1, std::min(m_v_primo, m_v_totali - F + 1));
                    m_v_premuto = m_v_corrente;
                    Richiedi(m_v_primo, F, m_v_premuto);
                }
            } else {
                // Moving up mirrors moving down: snap to the last row shown, stop at the first
                // one, then move the window. From window 5 a step of -10 gives -5, which is raised
                // to 1.
                if (m_v_corrente > m_v_primo + F - 1) {
                    avanti = SetvItemCorrente(m_v_primo + F - 1);
                } else if (c > m_v_primo) {
                    if (m_v_corrente < m_v_primo) avanti = SetvItemCorrente(m_v_primo);
                } else {
                    m_v_primo = std::max(1, m_v_primo + passo);
                    m_v_corrente = m_v_primo;
                    m_v_premuto = m_v_primo;
                    Richiedi(m_v_primo, F, m_v_premuto);
                }
            }
            if (!avanti) return;
            // The row is worked out again because the branches above may have moved the window,
            // then written as pressed whichever branch ran.
            const std::int32_t r = m_v_corrente - m_v_primo + 1;
            ScriviStato(r, IsDisabilitato(Leggi(r).stato) ? 5 : 2);
            m_corrente = r;
            avanti = SelezioneOggettoCollegato(r, true);
            return;
        }
        // Stored mode follows the same three cases on slots, with no request. With 50 rows, 10
        // shown from 1 and row 10 current, Page Down gives current 20 and first row 11.
        const std::int32_t c = m_corrente;
        const std::int32_t n = m_num_item;
        const std::int32_t f = std::min(F, n);
        m_corrente = c + passo;
        if (passo > 0) {
            if (m_corrente < m_primo) {
                m_corrente = m_primo;
            } else if (c - m_primo + 1 < f) {
                if (m_corrente - m_primo + 1 > f) m_corrente = m_primo + f - 1;
            } else {
                m_primo += passo;
                m_corrente = std::min(m_corrente, n);
                // n - f + 1 is the start of the last full window: 41 for 50 rows with 10 shown.
                // Since f is at most n, it is at least 1.
                m_primo = std::min(m_primo, n - f + 1);
            }
        } else {
            if (m_corrente > n) {
                m_corrente = n;
            } else if (c > m_primo) {
                if (m_corrente < m_primo) m_corrente = m_primo;
            } else {
                m_primo += passo;
                m_corrente = std::max(m_corrente, 1);
                m_primo = std::max(1, std::min(m_primo, n - f + 1));
            }
        }
        ScriviStato(m_corrente, IsDisabilitato(Leggi(m_corrente).stato) ? 5 : 2);
        avanti = SelezioneOggettoCollegato(m_corrente, true);
    });
    return avanti;
}

void ListaZEL2001::KeyDownEvent(forms::ControlEvent& e) {
    forms::UserControl::KeyDownEvent(e);
    if (!GestisciTasto(e.key)) return;
}

// The shift state is passed on, never examined.
Avanti ListaZEL2001::PremutoTastoCursore(int KeyCode, int /*Shift*/) { return GestisciTasto(KeyCode); }

Avanti ListaZEL2001::GestisciTasto(int key_code) {
    Avanti avanti = true;
    RunStep("UserControl_KeyDown", [&] {
        // With no rows or no records the moves below would have nothing to land on, so keys are
        // ignored.
        if (m_num_item == 0 || (m_virtual_mode && m_v_totali == 0)) return;
        const std::int32_t F = m_virtual_mode ? RigheCheStanno() : NumItemVisualizzabili();
        auto muovi = [&](std::int32_t passo) {
            // With multiple selection the keys scroll and leave the pressed rows as they are; when
            // the bar is hidden they do nothing.
            if (m_multi_select) {
                if (!m_scrollbar->Visible()) return;
                m_scrollbar->SetValue(m_scrollbar->Value() + passo);
                // Uses the value read back from the bar, not the one asked for.
                avanti = ScrollbarZelV_UserScroll(m_scrollbar->Value());
                return;
            }
            // Release comes first, since in virtual mode it also sets the record the move starts
            // from. Either call may answer that the list must not be touched any more, hence the
            // returns before the paint.
            avanti = CambiaStatoItem(0, 0);
            if (!avanti) return;
            avanti = CambiaStatoItem(2, passo);
            if (!avanti) return;
            Repaint();
        };
        switch (key_code) {
            case forms::vbKeyDown:
            case forms::vbKeyRight: muovi(1); break;
            case forms::vbKeyUp:
            case forms::vbKeyLeft: muovi(-1); break;
            case forms::vbKeyPageDown: muovi(F); break;
            case forms::vbKeyPageUp: muovi(-F); break;
            case forms::vbKeyReturn:
                // Enter is a double click on the current row: its state is kept, and selection
                // then confirmation are raised.
                if (m_corrente > 0) avanti = EseguitoClickODoppioClick(1, m_corrente);
                break;
            default: break;
        }
    });
    return avanti;
}

Avanti ListaZEL2001::ScrollbarZelV_UserScroll(std::int32_t value) {
    Avanti avanti = true;
    RunStep("ScrollbarZelV_UserScroll", [&] {
        const std::int32_t F = RigheCheStanno();
        if (m_virtual_mode) {
            // The bar's value stands for the last row shown, not the first: value 30 with 10 rows
            // starts the window at 21. Values smaller than a page start at 1.
            avanti = SetvPrimoItemVisibile(std::max(1, value - F + 1));
        } else {
            m_primo = std::max(1, value - std::min(F, m_num_item) + 1);
            Repaint();
        }
    });
    return avanti;
}

void ListaZEL2001::RaiseResize() {
    RunStep("UserControl_Resize", [&] {
        m_ridisponi = true;
        if (m_virtual_mode) {
            // Hidden while the rows are requested and painted, then put back to the visibility it
            // had, so a list that was already hidden stays hidden.
            const bool visibile = Visible();
            SetVisible(false);
            const std::int32_t F = RigheCheStanno();
            m_num_item = F;
            // A taller control can leave the window running past the end. With 100 records,
            // growing to 10 rows at window 93 moves the start to 91.
            if (m_v_primo + F > m_v_totali) m_v_primo = std::max(1, m_v_totali - F + 1);
            // Before the first window there is no record to start the request from.
            if (m_v_primo >= 1) Richiedi(m_v_primo, F, m_v_premuto);
            if (m_auto_refresh) Repaint();
            SetVisible(visibile);
        } else if (m_auto_refresh) {
            Repaint();
        }
    });
    forms::UserControl::RaiseResize();
}

// ---- Hover -------------------------------------------------------------------------

// The hover follows the pointer's events: each move highlights the row under the pointer
// and puts the previous one back; leaving the rows or the control, or pressing the left
// button, ends it. Nothing runs while the pointer rests.
void ListaZEL2001::MouseMoveEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseMoveEvent(e);
    if (!m_hilight) return;
    if (e.button & forms::vbLeftButton) {
        // Dragging with the left button ends the highlight but leaves the tooltip, as pressing the
        // button does.
        RunStep("UserControl_MouseMove", [&] { FineHover(false); });
        return;
    }
    RunStep("UserControl_MouseMove", [&] { return PassoHover(); });
}

void ListaZEL2001::MouseDownEvent(forms::ControlEvent& e) {
    // The highlight is removed before the base class handles the press, so what runs there finds
    // the row in its plain state.
    if (e.button & forms::vbLeftButton) RunStep("UserControl_MouseMove", [&] { FineHover(false); });
    forms::UserControl::MouseDownEvent(e);
}

void ListaZEL2001::HoverEvent(forms::ControlEvent& e) {
    if (e.type == forms::ControlEvent::Type::MouseLeave) RunStep("UserControl_MouseMove", [&] { FineHover(true); });
    forms::UserControl::HoverEvent(e);
}

Avanti ListaZEL2001::PassoHover() {
    const std::int32_t item = ItemSottoIlCursore();
    if (item <= 0) {
        FineHover(true);
        return true;
    }
    // The previous row goes back first, because m_hover_item can remember just one highlighted
    // row.
    if (m_hover_item > 0 && m_hover_item != item) {
        TogliHover(m_hover_item);
        m_hover_item = 0;
    }
    DatoItemLista& slot = Slot(item);
    bool cambiato = false;
    // Pressed rows keep their state and are not recorded as hovered. Moving within a row already
    // highlighted changes nothing, so it is not drawn again.
    if (slot.stato == 0) {
        slot.stato = 1;
        cambiato = true;
    } else if (slot.stato == 3 && m_permetti_disabilitati) {
        slot.stato = 4;
        cambiato = true;
    }
    if (cambiato) {
        DisegnaItemDaIndice(item, item);
        m_hover_item = item;
        AggiornaSuperficie();
    }
    // The tooltip shows the full text only for rows that are cut off; a row that fits hides the
    // one left by another row.
    if (IsTestoItemContenutoCompletamenteNelControllo(item)) {
        NascondiTooltip();
    } else {
        // On false the method leaves at once without touching a member, because showing the
        // tooltip runs the loop.
        if (!MostraToolTip(Leggi(item).testo)) return false;
        m_tooltip_mostrato = true;
    }
    return true;
}

// Puts a highlighted row (state 1, or 4 when disabled rows may highlight) back to its
// plain state and repaints it.
void ListaZEL2001::TogliHover(std::int32_t item) {
    DatoItemLista& riga = Slot(item);
    if (riga.stato == 1) {
        riga.stato = 0;
    } else if (riga.stato == 4 && m_permetti_disabilitati) {
        riga.stato = 3;
    } else {
        // A row pressed since it was highlighted is in another state by now and must keep it.
        return;
    }
    DisegnaItemDaIndice(item, item);
    AggiornaSuperficie();
}

void ListaZEL2001::FineHover(bool nascondi_tooltip) {
    // Without a parent the row is not restored or drawn, but the hover is still forgotten below.
    if (m_hover_item > 0 && Parent()) TogliHover(m_hover_item);
    m_hover_item = 0;
    if (nascondi_tooltip) NascondiTooltip();
}

void ListaZEL2001::NascondiTooltip() {
    // The tooltip window is a single shared instance, so the list hides it only if it showed it
    // itself.
    if (!m_tooltip_mostrato) return;
    m_tooltip_mostrato = false;
    FrmTooltip& tip = FrmTooltip::Instance();
    if (tip.IsLoaded() && tip.Visible()) tip.SetVisible(false);
}

}  // namespace vek::lists
