// Failures of the list controls go through the failure protocol under the member's name;
// the user's "go on" leaves the control as it was.
#include <gtest/gtest.h>

#include "ListeProva.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Application.h"
#include "support/ProgramFixture.h"

namespace vek::lists {
namespace {

using testsupport::HeadlessDriver;

// Each test queues the user's answer before the failing call, because the message is shown during
// that call. The shown messages then pile up in user.showings, so the sizes checked are running
// totals.
class FallimentiProva : public test::ProgramFixture {
protected:
    void SetUp() override {
        form = prova::NuovaForm(320, 240);
    }
    HeadlessDriver driver{gfx::Size{320, 240}};
    std::shared_ptr<forms::Form> form;
};

TEST_F(FallimentiProva, ListRowZeroIsReportedAndReadsEmpty) {
    auto lista = form->Add<ListaZEL2001>("ListaZEL");
    lista->AggiungiDatoItem(0, "Uno", 0, "", 1, "");
    user.Answer(forms::vbIgnore);
    EXPECT_EQ(lista->testo(0), "");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("<testo> - Codice problema = <9>"), std::string::npos);
    user.Answer(forms::vbIgnore);
    // The row is refused before its state counts: state 2 would make a valid row current, yet
    // ItemCorrente stays 1.
    lista->ModificaDatoItem(-3, 2, "x", 0, "", 0, "");  // reported once; nothing stored
    EXPECT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(lista->NumItem(), 1);
    EXPECT_EQ(lista->ItemCorrente(), 1);
}

// Here the control shows a system message box with its own text, not the report that names the
// member.
TEST_F(FallimentiProva, TreeModifyPastTheItemsShowsTheMessageAndChangesNothing) {
    auto tlist = form->Add<TlistZEL2001>("TlistZEL");
    tlist->AggiungiDatoItem(1, 0, true, 0, "Uno", 0, "", 0, "");
    user.Answer(forms::vbOK);
    tlist->ModificaDatoItem(2, 1, 0, true, 0, "Due", 0, "", 0, "");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Dato 2 Non inizializzato. Usare prima la AggiungiDatoItem");
    EXPECT_EQ(tlist->NumItem(), 1);
    // Item 1 exists, so the same call now stores its text and needs no answer.
    tlist->ModificaDatoItem(1, 1, 0, true, 0, "Primo", 0, "", 0, "");
    EXPECT_EQ(tlist->testo(1), "Primo");
}

// The tree is empty, so index 5 has no item; after the user goes on, the caller gets 0.0.
TEST_F(FallimentiProva, TreeIndexOutsideTheItemsIsReported) {
    auto tlist = form->Add<TlistZEL2001>("TlistZEL");
    user.Answer(forms::vbIgnore);
    EXPECT_EQ(tlist->ItemDataNumerico(5), 0.0);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("<ItemDataNumerico>"), std::string::npos);
}

// Neither control has been given its strip, so Refresh returns without counting a repaint and
// without showing a message. Setting the cell size to 17 and adding a row is not enough to start
// drawing.
TEST_F(FallimentiProva, NothingIsDrawnWithoutAStrip) {
    auto lista = form->Add<ListaZEL2001>("ListaZEL");
    lista->SetLarghezzaPulsantiInPixel(17);
    lista->AggiungiDatoItem(0, "Uno", 0, "", 1, "");
    lista->Refresh();
    EXPECT_EQ(lista->RepaintCount(), 0);
    auto tlist = form->Add<TlistZEL2001>("TlistZEL");
    tlist->Refresh();
    EXPECT_EQ(tlist->RepaintCount(), 0);
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::lists
