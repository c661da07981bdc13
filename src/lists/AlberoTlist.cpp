// The tree list's outline: items, node opening and closing, rows shown and selection.
#include "lists/AlberoTlist.h"

#include <algorithm>

#include "platform/base/VbError.h"

namespace vek::lists {
namespace {

// Keeps a tree as a flat run of items in outline order, where a node's subtree is the stretch of
// deeper levels right after it and ends at the first item of the node's own level or a lower one.
// Changes mark items through Visible, StatoSottolivello and stato; the rows are a separate table
// derived from Visible by Ricostruisci. Riorganizza joins the two: it applies the per-item change,
// then rebuilds if AutoRefresh is on or a rebuild is asked for. Until then row lookups answer from
// the last rebuild.
[[noreturn]] void FuoriIntervallo() { throw VbError(9, "TlistZEL2001", "Subscript out of range"); }

}  // namespace

// The bound is the slots made, not the count: after ten items and a Clear, Item(7) still answers a
// slot.
void AlberoTlist::Verifica(std::int32_t index) const {
    if (index < 1 || static_cast<std::size_t>(index) > m_items.size()) FuoriIntervallo();
}

DatoItemTlist& AlberoTlist::Item(std::int32_t index) {
    Verifica(index);
    return m_items[static_cast<std::size_t>(index) - 1];
}

const DatoItemTlist& AlberoTlist::Item(std::int32_t index) const {
    Verifica(index);
    return m_items[static_cast<std::size_t>(index) - 1];
}

// Lowering the count keeps the slots and what they hold, and a negative count becomes 0. The rows
// are not rebuilt here.
void AlberoTlist::SetNumItem(std::int32_t n) {
    m_num_item = std::max(0, n);
    if (m_items.size() < static_cast<std::size_t>(m_num_item)) m_items.resize(static_cast<std::size_t>(m_num_item));
}

std::int32_t AlberoTlist::Aggiungi(const DatoItemTlist& item) {
    SetNumItem(m_num_item + 1);
    Item(m_num_item) = item;
    Riorganizza(m_num_item, kCollega);
    return m_num_item;
}

void AlberoTlist::Modifica(std::int32_t index, const DatoItemTlist& item) {
    Item(index) = item;
    // No relinking happens for kModificato: a changed level leaves the parent's node state as it
    // was.
    Riorganizza(index, kModificato);
}

void AlberoTlist::Clear() {
    m_prima_riga = 1;
    m_riga_corrente = 1;
    m_num_item = 0;
    m_num_visibili = 0;
    for (DatoItemTlist& slot : m_items) {
        slot.testo.clear();
        slot.stato = 3;
        slot.IndiceIconaAggiuntiva = 0;
        slot.CDCollegati.clear();
    }
    std::fill(m_righe.begin(), m_righe.end(), 0);
}

// A new item of level L is shown when the nearest item one level up is open, and turns
// that item from a leaf into a closed node. A deeper item met first ends the walk: a
// sibling that follows a deeper subtree keeps the visibility its owner gave it.
void AlberoTlist::CollegaAlPadre(std::int32_t index) {
    DatoItemTlist& nuovo = Item(index);
    const auto livello = static_cast<std::int16_t>(nuovo.Livello);
    if (livello < 2) return;
    for (std::int32_t k = index; k >= 1; --k) {
        DatoItemTlist& item = Item(k);
        if (item.Livello == livello - 1) {
            // Under a closed node or a leaf the new item keeps the Visible it was given; an open
            // parent is what sets it.
            if (item.StatoSottolivello == 1) nuovo.Visible = true;
            else if (item.StatoSottolivello == 0) item.StatoSottolivello = 2;
            return;
        }
        if (item.Livello > livello) return;
    }
}

void AlberoTlist::Riorganizza(std::int32_t index, std::int32_t codice) {
    if (index >= 1) {
        switch (codice) {
            case kCollega: CollegaAlPadre(index); break;
            case kApri: CambioStatoVisibilitaSottoLivello(index, true); break;
            case kChiudi: CambioStatoVisibilitaSottoLivello(index, false); break;
            default: break;
        }
    }
    // A rebuild walks the whole outline, so a long load can keep AutoRefresh off and finish with
    // one kRicostruisci.
    if (codice == kRicostruisci || m_auto_refresh) Ricostruisci();
}

// The current row follows the last pressed visible item; with none pressed it keeps its
// number. The top row is left to the painting, which keeps the last page full.
void AlberoTlist::Ricostruisci() {
    // One entry per item, shown ones first and zeros after: with items 1 and 3 visible out of
    // three the table is 1, 3, 0, and Riga(3) answers 0.
    m_righe.assign(static_cast<std::size_t>(m_num_item), 0);
    m_num_visibili = 0;
    for (std::int32_t j = 1; j <= m_num_item; ++j) {
        const DatoItemTlist& item = Item(j);
        if (!item.Visible) continue;
        m_righe[static_cast<std::size_t>(m_num_visibili)] = j;
        ++m_num_visibili;
        if (item.stato == 2) m_riga_corrente = m_num_visibili;
    }
}

void AlberoTlist::CambioStatoVisibilitaSottoLivello(std::int32_t index, bool visibile) {
    DatoItemTlist& nodo = Item(index);
    const std::int32_t livello = nodo.Livello;
    nodo.StatoSottolivello = visibile ? 1 : 2;
    for (std::int32_t j = index + 1; j <= m_num_item; ++j) {
        DatoItemTlist& item = Item(j);
        if (item.Livello <= livello) break;
        // Opening item 1 of levels 1, 2, 3, 2, 1 shows items 2 and 4; item 3 waits for its own
        // parent to open, and item 5 ends the walk.
        if (visibile) {
            if (item.Livello == livello + 1) item.Visible = true;
        } else {
            // Closing hides the whole subtree and leaves every node inside it closed.
            item.Visible = false;
            if (item.StatoSottolivello == 1) item.StatoSottolivello = 2;
        }
    }
}

void AlberoTlist::SetStatoSottolivello(std::int32_t index, std::int32_t valore) {
    DatoItemTlist& nodo = Item(index);
    const std::int32_t livello = nodo.Livello;
    nodo.StatoSottolivello = valore;
    for (std::int32_t j = index + 1; j <= m_num_item; ++j) {
        DatoItemTlist& item = Item(j);
        if (item.Livello <= livello) break;
        if (item.Livello == livello + 1) item.Visible = valore == 1;
    }
}

std::int32_t AlberoTlist::NumItemVisibili() const {
    if (m_num_visibili != 0) return m_num_visibili;
    std::int32_t n = 0;
    for (std::int32_t j = 1; j <= m_num_item; ++j) {
        if (Item(j).Visible) ++n;
    }
    return n;
}

std::int32_t AlberoTlist::Riga(std::int32_t riga) const {
    if (riga < 1) FuoriIntervallo();
    if (static_cast<std::size_t>(riga) > m_righe.size()) return 0;
    return m_righe[static_cast<std::size_t>(riga) - 1];
}

std::int32_t AlberoTlist::RigaDiItem(std::int32_t index) const {
    const auto limite = std::min<std::size_t>(m_righe.size(), static_cast<std::size_t>(m_num_item));
    for (std::size_t r = 0; r < limite; ++r) {
        if (m_righe[r] == index) return static_cast<std::int32_t>(r + 1);
    }
    return 0;
}

bool AlberoTlist::SelezionaDaItemDataNumerico(std::int32_t codice, std::int32_t indice_diretto,
                                              std::int32_t righe_visualizzabili) {
    std::int32_t trovato = m_num_item + 1;
    if (indice_diretto == -1) {
        for (std::int32_t j = 1; j <= m_num_item; ++j) {
            if (Item(j).ItemDataNumerico == static_cast<double>(codice)) {
                trovato = j;
                break;
            }
        }
    } else {
        trovato = indice_diretto;
    }
    if (trovato > m_num_item) return false;
    // A direct index of 0 or below -1 passes the test above and raises VbError 9 here, before any
    // item is released.
    Verifica(trovato);
    for (std::int32_t j = 1; j <= m_num_item; ++j) {
        if (Item(j).stato == 2) Item(j).stato = 0;
    }
    Item(trovato).stato = 2;
    std::int32_t livello = Item(trovato).Livello;
    for (std::int32_t k = trovato - 1; k >= 1; --k) {
        const DatoItemTlist& item = Item(k);
        if (item.Livello != livello - 1) continue;
        // Inner nodes open first: for a level 3 item under two closed nodes, the level 2 one
        // opens, then the search turns to level 1. An open ancestor ends the walk, those above it
        // being taken as open.
        if (item.StatoSottolivello == 2) {
            Riorganizza(k, kApri);
            livello -= 1;
        } else if (item.StatoSottolivello == 1) {
            break;
        }
    }
    const std::int32_t riga = RigaDiItem(trovato);
    if (riga > 0) {
        const std::int32_t scarto = riga - m_prima_riga;
        if (scarto < 0 || scarto > righe_visualizzabili) {
            m_prima_riga = riga;
            // The last page starts here: with 30 visible rows and 10 on screen, a jump from row 1
            // to row 28 puts row 21 on top. A shorter list gives a value below 1 and goes back to
            // 1.
            const std::int32_t ultima_pagina = NumItemVisibili() - righe_visualizzabili + 1;
            if (m_prima_riga > ultima_pagina) m_prima_riga = ultima_pagina;
            if (m_prima_riga < 1) m_prima_riga = 1;
        }
        m_riga_corrente = riga;
    }
    Riorganizza(-1, kRicostruisci);
    return true;
}

std::int32_t AlberoTlist::CercaItemDataStringa(const std::string& testo) const {
    for (std::int32_t j = 1; j <= m_num_item; ++j) {
        if (Item(j).ItemDataStringa == testo) return j;
    }
    return 0;
}

void AlberoTlist::PremiItem(std::int32_t index) {
    // The current row goes to the last visible pressed item, which may be another one.
    Item(index).stato = 2;
    Riorganizza(-1, kRicostruisci);
}

void AlberoTlist::ModificaStatoItemMultiSelect(std::int32_t index, std::int32_t stato) {
    const std::int32_t livello = Item(index).Livello;
    Item(index).stato = stato;
    for (std::int32_t j = index + 1; j <= m_num_item; ++j) {
        if (Item(j).Livello <= livello) break;
        Item(j).stato = stato;
    }
    if (stato == 2 || livello < 2) return;
    std::int32_t minimo = livello;
    for (std::int32_t k = index - 1; k >= 1; --k) {
        DatoItemTlist& item = Item(k);
        // Siblings are passed over because the level must keep falling: from item 5 of levels 1,
        // 2, 3, 2, 3 the state reaches items 4 and 1, not item 2.
        if (item.Livello < minimo) {
            minimo = item.Livello;
            item.stato = stato;
            if (minimo <= 1) break;
        }
    }
}

}  // namespace vek::lists
