// The outline behind the tree list, with no window: the items in outline order, the
// opening and closing of nodes, the list of rows shown (the items not hidden inside a
// closed node), the top and current rows and the selection by index or by owner datum.
//
// Items and rows are numbered from 1. The store grows as items are appended; item
// references stay valid while items are appended (a deque), so the tree list can hand
// its event handlers references to a stored item. An index below 1, or past the slots
// the store holds, raises VbError 9.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lists/DatoItemTlist.h"

namespace vek::lists {

class AlberoTlist {
public:
    // Change codes of Riorganizza.
    static constexpr std::int32_t kCollega = 0;     // link a new item to its parent
    static constexpr std::int32_t kModificato = 3;  // nothing (after a modification)
    static constexpr std::int32_t kApri = 4;        // open the node
    static constexpr std::int32_t kChiudi = 5;      // close the node
    static constexpr std::int32_t kRicostruisci = 6;  // rebuild the rows only

    std::int32_t NumItem() const { return m_num_item; }
    // Stores the count; slots up to it are made (empty) so every item in use exists.
    void SetNumItem(std::int32_t n);
    bool AutoRefresh() const { return m_auto_refresh; }
    void SetAutoRefresh(bool on) { m_auto_refresh = on; }

    DatoItemTlist& Item(std::int32_t index);
    const DatoItemTlist& Item(std::int32_t index) const;

    // Appends one item: links it to its parent and rebuilds the rows when AutoRefresh is on.
    // Answers the new item's index.
    std::int32_t Aggiungi(const DatoItemTlist& item);
    // Overwrites item `index` (1..NumItem) and rebuilds when AutoRefresh is on.
    void Modifica(std::int32_t index, const DatoItemTlist& item);
    // Empties the outline: no items, top and current row 1; every slot keeps its level,
    // node state, visibility and data but loses text, discs and icon and goes to state 3.
    void Clear();

    // The per-change step for `index` (when it is 1 or more), then the rebuild of the rows
    // when `codice` is kRicostruisci or AutoRefresh is on.
    void Riorganizza(std::int32_t index, std::int32_t codice);
    // Opens (True) or closes (False) node `index`; rebuilds nothing.
    void CambioStatoVisibilitaSottoLivello(std::int32_t index, bool visibile);
    // The node state as the owner sets it: direct children shown for 1, hidden otherwise.
    void SetStatoSottolivello(std::int32_t index, std::int32_t valore);

    // Rows.
    std::int32_t NumItemVisibiliRegistrati() const { return m_num_visibili; }
    // The count of the last rebuild, or, when that is 0, the visible items counted now.
    std::int32_t NumItemVisibili() const;
    // Item index shown at row `riga`; 0 past the last row. Raises VbError 9 below 1.
    std::int32_t Riga(std::int32_t riga) const;
    std::int32_t PrimaRigaVisibile() const { return m_prima_riga; }
    void SetPrimaRigaVisibile(std::int32_t riga) { m_prima_riga = riga; }
    std::int32_t RigaCorrente() const { return m_riga_corrente; }
    void SetRigaCorrente(std::int32_t riga) { m_riga_corrente = riga; }
    std::int32_t ItemCorrente() const { return Riga(m_riga_corrente); }
    // The row that shows `index`, or 0 when it is not among the rows.
    std::int32_t RigaDiItem(std::int32_t index) const;

    // Selection. `righe_visualizzabili` is the number of rows that fit on screen.
    // Releases every pressed item, presses the item (the first whose numeric datum is
    // `codice`, or `indice_diretto` when that is not -1), opens its closed ancestors and
    // brings it into view. Answers false when no item matched (nothing changed).
    bool SelezionaDaItemDataNumerico(std::int32_t codice, std::int32_t indice_diretto,
                                     std::int32_t righe_visualizzabili);
    // The first item whose string datum equals `testo` (exact), or 0.
    std::int32_t CercaItemDataStringa(const std::string& testo) const;
    // Presses the item (others keep their states) and rebuilds the rows.
    void PremiItem(std::int32_t index);
    // Gives `stato` to the item and its subtree; a state other than 2 also reaches its
    // ancestors.
    void ModificaStatoItemMultiSelect(std::int32_t index, std::int32_t stato);

private:
    void CollegaAlPadre(std::int32_t index);
    void Ricostruisci();
    void Verifica(std::int32_t index) const;

    std::deque<DatoItemTlist> m_items;  // slot i at m_items[i - 1]
    std::vector<std::int32_t> m_righe;  // row r at m_righe[r - 1]
    std::int32_t m_num_item = 0;
    std::int32_t m_num_visibili = 0;
    std::int32_t m_prima_riga = 1;
    std::int32_t m_riga_corrente = 1;
    bool m_auto_refresh = false;
};

}  // namespace vek::lists
