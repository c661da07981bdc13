/*
 * Checks the message box helpers against a scripted user: answers are queued first, the helpers
 * are called, and the recorded showings tell which title, text and button type were asked for.
 */
#include "common/ModMsgBox.h"

#include "common/MessagePresenter.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(ModMsgBoxTest, RichiestaConfermaAsksYesNoAndAnswersOnlyAPressedButton) {
    test::TestProgram program;
    ScriptedMessagePresenter& user = program.user;
    user.Answer(vbYes);
    user.Answer(vbNo);
    // An empty answer stands for a box that ends with no button pressed; the helper turns it into
    // 0, which is neither vbYes nor vbNo.
    user.Answer(std::nullopt);
    EXPECT_EQ(MSGBOX_RichiestaConferma("Chiudere l'atlante?", "Atlante"), vbYes);
    EXPECT_EQ(MSGBOX_RichiestaConferma("Chiudere l'atlante?", "Atlante"), vbNo);
    EXPECT_EQ(MSGBOX_RichiestaConferma("Chiudere l'atlante?", "Atlante"), 0);
    ASSERT_EQ(user.showings.size(), 3u);
    EXPECT_EQ(user.showings[0].richiesta.titolo, "Atlante");
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Chiudere l'atlante?");
    // 4 is the Visual Basic value of vbYesNo.
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, 4);
}

TEST(ModMsgBoxTest, AvvisoShowsOneOkButtonUnderAvviso) {
    test::TestProgram program;
    ScriptedMessagePresenter& user = program.user;
    user.Answer(vbOK);
    MSGBOX_Avviso("Nessun risultato");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.titolo, "AVVISO");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, 0);
}

}  // namespace
}  // namespace vek
