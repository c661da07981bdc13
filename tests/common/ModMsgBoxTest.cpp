#include "common/ModMsgBox.h"

#include "common/MessagePresenter.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(ModMsgBoxTest, RichiestaConfermaAsksYesNoAndAnswersOnlyAPressedButton) {
    ScriptedMessagePresenter user;
    SetMessagePresenter(&user);
    user.Answer(vbYes);
    user.Answer(vbNo);
    user.Answer(std::nullopt);
    EXPECT_EQ(MSGBOX_RichiestaConferma("Chiudere l'atlante?", "Atlante"), vbYes);
    EXPECT_EQ(MSGBOX_RichiestaConferma("Chiudere l'atlante?", "Atlante"), vbNo);
    EXPECT_EQ(MSGBOX_RichiestaConferma("Chiudere l'atlante?", "Atlante"), 0);
    ASSERT_EQ(user.showings.size(), 3u);
    EXPECT_EQ(user.showings[0].richiesta.titolo, "Atlante");
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Chiudere l'atlante?");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, 4);
    SetMessagePresenter(nullptr);
}

TEST(ModMsgBoxTest, AvvisoShowsOneOkButtonUnderAvviso) {
    ScriptedMessagePresenter user;
    SetMessagePresenter(&user);
    user.Answer(vbOK);
    MSGBOX_Avviso("Nessun risultato");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.titolo, "AVVISO");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, 0);
    SetMessagePresenter(nullptr);
}

}  // namespace
}  // namespace vek
