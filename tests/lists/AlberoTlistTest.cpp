// The tree list's outline without a window: linking new items to their parents, opening
// and closing nodes, the rows shown and the selection by datum.
#include <gtest/gtest.h>

#include <vector>

#include "lists/AlberoTlist.h"
#include "platform/base/VbError.h"

namespace vek::lists {
namespace {

// `nodo` is 0 for an item without children, 1 for an open node and 2 for a closed one. `stato` is
// 0 for a released item and 2 for a pressed one.
DatoItemTlist Item(std::int32_t livello, std::int32_t nodo, bool visibile, std::int32_t stato = 0,
                   double numero = 0, std::string stringa = "") {
    DatoItemTlist d;
    d.Livello = livello;
    d.StatoSottolivello = nodo;
    d.Visible = visibile;
    d.stato = stato;
    d.testo = "voce";
    d.ItemDataNumerico = numero;
    d.ItemDataStringa = std::move(stringa);
    return d;
}

// Collects the item index shown on each row. Rows count from 1 and Riga returns 0 past the last
// one, which ends the loop. The result reflects the rows as last built, so it can lag behind the
// items' Visible flags.
std::vector<std::int32_t> Righe(const AlberoTlist& a) {
    std::vector<std::int32_t> righe;
    for (std::int32_t r = 1; a.Riga(r) != 0; ++r) righe.push_back(a.Riga(r));
    return righe;
}

// An item is added first so that Clear has something to remove. The counts drop to 0, yet slot 1
// can still be read and carries stato 3.
TEST(AlberoTlistTest, EmptyOutlineHasNoRows) {
    AlberoTlist a;
    a.Aggiungi(Item(1, 0, true));
    a.Clear();
    a.Riorganizza(-1, AlberoTlist::kRicostruisci);
    EXPECT_EQ(a.NumItem(), 0);
    EXPECT_EQ(a.NumItemVisibili(), 0);
    EXPECT_EQ(a.ItemCorrente(), 0);
    EXPECT_EQ(a.Riga(1), 0);
    EXPECT_EQ(a.Item(1).stato, 3);  // the emptied slot
}

// Linking a new item to its parent, for fill scripts as owners write them.
TEST(AlberoTlistTest, NewItemsAreLinkedToTheirParent) {
    struct Case {
        const char* nome;
        std::vector<DatoItemTlist> items;
        std::vector<std::int32_t> nodi;   // StatoSottolivello after filling
        std::vector<bool> visibili;      // Visible after filling
    };
    // In the sibling case the levels are 1, 2, 3, 2. Item 3 turns item 2 from 0 into a closed node
    // and stays hidden. Item 4 follows a deeper item, so it is not linked to item 1 and keeps its
    // false flag although item 1 is open.
    const Case cases[] = {
        {"leaf parent becomes closed, child keeps the owner's flag",
         {Item(1, 0, true), Item(2, 0, false)}, {2, 0}, {true, false}},
        {"open parent shows the child whatever was given",
         {Item(1, 1, true), Item(2, 0, false)}, {1, 0}, {true, true}},
        {"closed parent changes nothing", {Item(1, 2, true), Item(2, 0, false)}, {2, 0}, {true, false}},
        {"a sibling after a deeper subtree is not linked",
         {Item(1, 1, true), Item(2, 0, false), Item(3, 0, false), Item(2, 0, false)}, {1, 2, 0, 0},
         {true, true, false, false}},
        {"top-level items keep the owner's flag", {Item(1, 0, false), Item(1, 0, true)}, {0, 0}, {false, true}},
    };
    for (const Case& c : cases) {
        AlberoTlist a;
        a.SetAutoRefresh(true);
        for (const DatoItemTlist& d : c.items) a.Aggiungi(d);
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            // Items are numbered from 1, the expected vectors from 0.
            const auto index = static_cast<std::int32_t>(i + 1);
            EXPECT_EQ(a.Item(index).StatoSottolivello, c.nodi[i]) << c.nome << " item " << index;
            EXPECT_EQ(a.Item(index).Visible, c.visibili[i]) << c.nome << " item " << index;
        }
    }
}

// A(1) B(2, open) C(3) D(2) E(1): the outline the next tests open and close.
AlberoTlist Esempio() {
    AlberoTlist a;
    a.SetAutoRefresh(true);
    a.Aggiungi(Item(1, 1, true));
    a.Aggiungi(Item(2, 1, true));
    a.Aggiungi(Item(3, 0, true));
    // D follows the deeper C, so it is not linked to A while filling and shows because it is given
    // as visible.
    a.Aggiungi(Item(2, 0, true));
    a.Aggiungi(Item(1, 0, true));
    return a;
}

// Closing A hides B, C and D and also closes B. Opening A again shows its direct children B and D;
// C waits until B is opened.
TEST(AlberoTlistTest, ClosingHidesTheSubtreeAndOpeningShowsOneLevel) {
    AlberoTlist a = Esempio();
    EXPECT_EQ(Righe(a), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    a.Riorganizza(1, AlberoTlist::kChiudi);
    EXPECT_EQ(Righe(a), (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(a.Item(1).StatoSottolivello, 2);
    EXPECT_EQ(a.Item(2).StatoSottolivello, 2);  // the open child was closed with it
    a.Riorganizza(1, AlberoTlist::kApri);
    EXPECT_EQ(Righe(a), (std::vector<std::int32_t>{1, 2, 4, 5}));  // the grandchild stays hidden
    a.Riorganizza(2, AlberoTlist::kApri);
    EXPECT_EQ(Righe(a), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

// Setting A to closed this way hides B and D but leaves C's own flag alone, unlike Riorganizza
// with kChiudi, which hides the whole subtree.
TEST(AlberoTlistTest, OwnerNodeStateTouchesOnlyDirectChildren) {
    AlberoTlist a = Esempio();
    a.SetStatoSottolivello(1, 2);
    EXPECT_EQ(Righe(a), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));  // rows stale until a rebuild
    a.Riorganizza(-1, AlberoTlist::kRicostruisci);
    EXPECT_EQ(Righe(a), (std::vector<std::int32_t>{1, 3, 5}));  // the grandchild shows below the node
}

TEST(AlberoTlistTest, WithoutAutoRefreshRowsWaitForARebuild) {
    AlberoTlist a = Esempio();
    a.SetAutoRefresh(false);
    a.Riorganizza(1, AlberoTlist::kChiudi);
    // The closing has changed the items, but the recorded count is still the five rows of the last
    // build. The rebuild below brings it to two, A and E.
    EXPECT_EQ(a.NumItemVisibiliRegistrati(), 5);
    a.Riorganizza(-1, AlberoTlist::kRicostruisci);
    EXPECT_EQ(a.NumItemVisibili(), 2);
}

TEST(AlberoTlistTest, CurrentRowFollowsTheLastPressedVisibleItem) {
    AlberoTlist a = Esempio();
    a.PremiItem(2);
    a.PremiItem(4);
    EXPECT_EQ(a.RigaCorrente(), 4);
    EXPECT_EQ(a.ItemCorrente(), 4);
    // Hiding the pressed items keeps the row number, which now shows another item.
    a.Riorganizza(1, AlberoTlist::kChiudi);
    EXPECT_EQ(a.RigaCorrente(), 4);
    // Two rows are left, so row 4 is past the end and gives 0.
    EXPECT_EQ(a.ItemCorrente(), 0);
}

// A deep item under closed nodes: every closed ancestor opens, other pressed items are
// released and the top row moves to the item (or to the last full page).
TEST(AlberoTlistTest, NumericSelectionOpensAncestorsAndScrolls) {
    struct Case {
        bool auto_refresh;
        std::int32_t righe_visualizzabili;
        std::int32_t prima_attesa;
        std::int32_t corrente_attesa;
    };
    // Once both ancestors are open there are five rows and item 4 is on row 4. With a page of 2
    // the last full page starts at 5 - 2 + 1 = 4, so the top becomes 4. With a page of 10
    // everything fits and the top stays 1. Without auto refresh the top row does not move, but the
    // current row is still 4.
    const Case cases[] = {{true, 2, 4, 4}, {true, 10, 1, 4}, {false, 2, 1, 4}};
    for (const Case& c : cases) {
        AlberoTlist a;
        a.SetAutoRefresh(true);
        a.Aggiungi(Item(1, 0, true, 2));
        a.Aggiungi(Item(1, 2, true));
        a.Aggiungi(Item(2, 2, false));
        a.Aggiungi(Item(3, 0, false, 0, 77));
        a.Aggiungi(Item(1, 0, true));
        // Switched after filling, so the rows are built in each case before the selection starts.
        a.SetAutoRefresh(c.auto_refresh);
        ASSERT_TRUE(a.SelezionaDaItemDataNumerico(77, -1, c.righe_visualizzabili));
        EXPECT_EQ(a.Item(1).stato, 0);
        EXPECT_EQ(a.Item(4).stato, 2);
        EXPECT_EQ(a.Item(2).StatoSottolivello, 1);
        EXPECT_EQ(a.Item(3).StatoSottolivello, 1);
        EXPECT_EQ(a.PrimaRigaVisibile(), c.prima_attesa) << c.auto_refresh << " " << c.righe_visualizzabili;
        EXPECT_EQ(a.RigaCorrente(), c.corrente_attesa);
        EXPECT_EQ(a.ItemCorrente(), 4);
    }
}

// With 20 rows and a page of 10, selecting row 12 moves the top to 11 and not to 12, because the
// last full page starts at 20 - 10 + 1 = 11.
TEST(AlberoTlistTest, SelectionOneRowBelowThePageKeepsTheTopRow) {
    AlberoTlist a;
    a.SetAutoRefresh(true);
    for (int i = 1; i <= 20; ++i) a.Aggiungi(Item(1, 0, true, 0, i));
    a.SelezionaDaItemDataNumerico(11, -1, 10);  // row 11 = top 1 + 10 rows
    EXPECT_EQ(a.PrimaRigaVisibile(), 1);
    a.SelezionaDaItemDataNumerico(12, -1, 10);
    EXPECT_EQ(a.PrimaRigaVisibile(), 11);
}

// A failed numeric search must leave the pressed item pressed. The text search returns an item
// index, or 0 when nothing matches. It tells "a" from "A", and an empty text is a valid key that
// finds item 2.
TEST(AlberoTlistTest, SelectionByDataFindsOrNothingChanges) {
    AlberoTlist a;
    a.SetAutoRefresh(true);
    a.Aggiungi(Item(1, 0, true, 2, 1, "A"));
    a.Aggiungi(Item(1, 0, true, 0, 2, ""));
    a.Aggiungi(Item(1, 0, true, 0, 3, "a"));
    EXPECT_FALSE(a.SelezionaDaItemDataNumerico(99, -1, 10));
    EXPECT_EQ(a.Item(1).stato, 2);
    EXPECT_EQ(a.CercaItemDataStringa("a"), 3);  // exact case
    EXPECT_EQ(a.CercaItemDataStringa(""), 2);
    EXPECT_EQ(a.CercaItemDataStringa("b"), 0);
}

// PremiItem adds to the pressed items, whereas selection by numeric datum releases the others
// first. The current row belongs to the item pressed last.
TEST(AlberoTlistTest, PressingLeavesOtherPressedItems) {
    AlberoTlist a = Esempio();
    a.PremiItem(2);
    a.PremiItem(5);
    EXPECT_EQ(a.Item(2).stato, 2);
    EXPECT_EQ(a.RigaCorrente(), 5);
}

// Pressing spreads down to the descendants, while releasing also spreads up to the ancestors.
TEST(AlberoTlistTest, RelativesGetTheStateTogether) {
    AlberoTlist a = Esempio();
    a.ModificaStatoItemMultiSelect(2, 2);  // B presses its subtree C, not its parent
    EXPECT_EQ((std::vector<std::int32_t>{a.Item(1).stato, a.Item(2).stato, a.Item(3).stato, a.Item(4).stato}),
              (std::vector<std::int32_t>{0, 2, 2, 0}));
    // A is pressed directly through the returned reference, so that the release of C has a pressed
    // ancestor at the top level to reach.
    a.Item(1).stato = 2;
    a.ModificaStatoItemMultiSelect(3, 0);  // releasing C releases B and A too
    EXPECT_EQ((std::vector<std::int32_t>{a.Item(1).stato, a.Item(2).stato, a.Item(3).stato}),
              (std::vector<std::int32_t>{0, 0, 0}));
}

TEST(AlberoTlistTest, StoreGrowsPastAThousandItems) {
    AlberoTlist a;
    for (int i = 1; i <= 1500; ++i) a.Aggiungi(Item(1, 0, true, 0, i));
    a.Riorganizza(-1, AlberoTlist::kRicostruisci);
    EXPECT_EQ(a.NumItem(), 1500);
    EXPECT_EQ(a.NumItemVisibili(), 1500);
    EXPECT_EQ(a.Item(1500).ItemDataNumerico, 1500);
}

// Callers may hold a reference from Item while the list grows, so the store must not move existing
// items. A plain vector of items would break this when it reallocates.
TEST(AlberoTlistTest, ReferencesToItemsSurviveAppending) {
    AlberoTlist a;
    a.Aggiungi(Item(1, 0, true));
    DatoItemTlist& primo = a.Item(1);
    for (int i = 0; i < 5000; ++i) a.Aggiungi(Item(1, 0, true));
    primo.testo = "cambiato";
    EXPECT_EQ(a.Item(1).testo, "cambiato");
}

// Covers 0, a negative index and the first index past the single item. Error 9 is Visual Basic's
// "Subscript out of range".
TEST(AlberoTlistTest, IndexOutsideTheSlotsIsASubscriptError) {
    AlberoTlist a;
    a.Aggiungi(Item(1, 0, true));
    for (std::int32_t index : {0, -1, 2}) {
        try {
            (void)a.Item(index);
            // Reached when Item returns instead of throwing; the message gives the index
            // concerned.
            ADD_FAILURE() << index;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, 9);
        }
    }
}

}  // namespace
}  // namespace vek::lists
