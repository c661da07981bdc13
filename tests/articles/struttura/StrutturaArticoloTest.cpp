// The structure window beside an article: a heading scrolls the article's text, a medium
// marks its icon, and without the article window a message names the element.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "StrutturaFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"

namespace vek::test {
namespace {

// An article long enough to scroll: forty numbered paragraphs of about sixty characters.
std::string ArticoloLungo() {
    // Opens the structure window with or without an article window as its owner and clicks its
    // rows. A row's number travels to the article view, as a text offset for a heading or as a
    // bookmark index for a medium. The outcome is read back from the view's scroll and marked
    // icon, from the `link` list that ClickSuLink fills, or from the recorded messages. Both
    // windows are reached through Instance(), and the article has to be open and filled before the
    // structure window is placed beside it.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 40; ++i) {
        rtf += "Paragrafo " + std::to_string(i) + ": il testo dell'articolo continua ancora per un poco.\\par ";
    }
    return rtf + "}";
}

// The number's meaning depends on the string: with an empty string it is a text offset, with a
// media code it is a bookmark index counted from 0. "Il ponte" therefore leads to the second
// bookmark, at 900, and "La piazza" to the first, at 200.
const std::vector<VoceStruttura> kVociArticolo = {
    {1, "Introduzione", 0, ""},
    {1, "Storia", 1250, ""},
    {2, "Il ponte", 1, "M1002"},
    {2, "La piazza", 0, "M1001"},
    {1, "Bibliografia", 2400, ""},
};

class StrutturaArticoloTest : public StrutturaTest {
protected:

    // The article window with a long text and two media icons, and the structure window
    // beside it, filled and configured as an owner does.
    FrmFinestraStruttura& ApriArticolo() {
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        forms::Form* owner = nullptr;
        EXPECT_TRUE(ApriFinestra(lemma, 2, -1, owner, nullptr, 2, true, 4500, 900, 9000, 6000));
        VekTextCtrl& vista = *lemma.VekText();
        vista.SetTestoRTF(ArticoloLungo());
        // The order of these two calls fixes the indexes used in kVociArticolo. The second
        // argument is the tag that ClickSuLink later hands back, so a click on bookmark 1 reports
        // 2.
        vista.AddMediaBookmark(200, 3);
        vista.AddMediaBookmark(900, 2);
        vista.ClickSuLink = [this](std::int32_t tag, const std::string& tipo) { link.emplace_back(tag, tipo); };
        FrmFinestraStruttura& s = ApriAccanto(&lemma);
        EXPECT_TRUE(user.showings.empty());
        return s;
    }
    // The pointer serves as owner and as a switch: when it is not null, the container comes from
    // the article singleton and not from the pointer, so pass that window or null.
    FrmFinestraStruttura& ApriAccanto(forms::Form* lemma) {
        FrmFinestraStruttura& s = FrmFinestraStruttura::Instance();
        FrmFinestraLemma2002* l = lemma ? &FrmFinestraLemma2002::Instance() : nullptr;
        EXPECT_TRUE(ApriFinestra(s, 5, -1, lemma, l ? l->FinestraZEL() : nullptr, 5, true, 75, 900, 3930, 6000));
        Riempi(s, kVociArticolo);
        s.SetPulsanteCollegato(nullptr);
        return s;
    }

    std::vector<std::pair<std::int32_t, std::string>> link;
};

TEST_F(StrutturaArticoloTest, HeadingScrollsTheArticleAndAMediumMarksItsIcon) {
    FrmFinestraStruttura& s = ApriArticolo();
    VekTextCtrl& vista = *FrmFinestraLemma2002::Instance().VekText();
    driver.Click(Riga(s, 2));
    EXPECT_GT(vista.alltext().ScrollTop(), 0);
    // A paragraph takes 66 or 67 positions with its line break, so the text has about 2,670 and
    // offset 1250 falls in paragraph 19. Enough text must remain below it, or the line could not
    // reach the top.
    EXPECT_LE(vista.alltext().PointFromPosition(1250).y, 2) << "offset 1250 at the top";
    EXPECT_TRUE(link.empty());
    EXPECT_EQ(s.ActiveControl(), s.TlistZEL()) << "the focus goes back to the tree";
    driver.AdvanceClock(1000);
    driver.Click(Riga(s, 3));
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0], std::make_pair(std::int32_t{2}, std::string("M")));
    EXPECT_EQ(vista.IconaSegnata(), 900);
    // The go-to button does the same with the current item.
    driver.AdvanceClock(1000);
    driver.Click(Riga(s, 4));
    EXPECT_EQ(vista.IconaSegnata(), 200);
    driver.AdvanceClock(1000);
    // The selection ends on row 3, as the 900 below shows, although that row's number is 1; the
    // number 0 belongs to two other rows.
    s.TlistZEL()->SelezionaItemDaItemDataNumerico(0, 3);
    driver.Click(*s.PulsanteZelVaiA());
    EXPECT_EQ(vista.IconaSegnata(), 900);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(StrutturaArticoloTest, WithoutTheArticleWindowTheElementIsNamed) {
    FrmFinestraStruttura& s = ApriAccanto(nullptr);
    driver.Click(Riga(s, 2));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Selezionato Storia");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, vbOKOnly);
    EXPECT_EQ(s.ActiveControl(), s.TlistZEL());
    driver.AdvanceClock(1000);
    driver.DoubleClick(Riga(s, 3));
    // The count is a lower bound because a double click may show more than one message; the last
    // one is what names the row.
    ASSERT_GE(user.showings.size(), 2u);
    EXPECT_EQ(user.showings.back().richiesta.messaggio, "Selezionato Il ponte");
}

TEST_F(StrutturaArticoloTest, ScreenshotBesideTheArticle) {
    FrmFinestraStruttura& s = ApriArticolo();
    driver.Click(Riga(s, 2));
    driver.AdvanceClock(1000);
    driver.Click(Riga(s, 3));
    driver.Pump();
    EXPECT_EQ(FrmFinestraLemma2002::Instance().VekText()->IconaSegnata(), 900);
    EXPECT_TRUE(std::filesystem::exists(driver.SaveScreenshotNamed("struttura-articolo-con-testo")));
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::test
