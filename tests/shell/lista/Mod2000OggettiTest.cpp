// Titles and list icons of catalogued objects, the window of a control, and the standard
// set-up of the Link button and of a stand-alone button.
#include <gtest/gtest.h>

#include "CatalogoFixture.h"
#include "common/ColoriCD.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/Mod2000Oggetti.h"

namespace vek {
namespace {

// Checks the icon, title and owner-window helpers on small tables and controls, then the set-up of
// a real button on a form. The icon and title lookups read the resident tables gRsMediMediateca
// and gRsOggeTabellaPivot, so a test fills them before asking. A code not found gives a quiet zero
// or empty string, while a missing table gives the same result plus a message. The button tests
// set gColoriCD first, since the set-up takes its colours from there.
class Mod2000OggettiTest : public test::CatalogoFixture {};

// M goes through the media table: 30001 has type "3" and gives icon 1, while types "1" and "2"
// share icon 2. Any prefix here that begins with A gives 14, but T must stand alone: T gives 15,
// TSTO and TGEN give 0. Case matters for prefix and type alike, so type "a" does not pass for "A".
TEST_F(Mod2000OggettiTest, IconOfEveryPrefixAndMediaType) {
    Media({{"10001", jet::Value("1")}, {"20001", jet::Value("2")}, {"30001", jet::Value("3")},
           {"40001", jet::Value("4")}, {"50001", jet::Value("5")}, {"60001", jet::Value("6")},
           {"70001", jet::Value("7")}, {"90001", jet::Value("9")}, {"A0001", jet::Value("A")},
           {"B0001", jet::Value("B")}, {"Q0001", jet::Value("Q")}, {"80001", jet::Value("8")},
           {"L0001", jet::Value("a")}, {"N0001", jet::Value::Null()}, {"E0001", jet::Value("")}});
    struct Caso {
        const char* prefisso;
        const char* codice;
        std::int16_t icona;
    };
    const Caso casi[] = {
        {"M", "30001", 1},  {"M", "10001", 2},  {"M", "20001", 2},  {"M", "Q0001", 3},  {"M", "40001", 4},
        {"M", "50001", 5},  {"M", "60001", 8},  {"M", "70001", 9},  {"M", "A0001", 10}, {"M", "B0001", 11},
        {"M", "90001", 12},
        // No icon: a type outside the table, a missing or empty type, a code not in the table.
        {"M", "80001", 0},  {"M", "L0001", 0},  {"M", "N0001", 0},  {"M", "E0001", 0},  {"M", "99999", 0},
        // Articles are not looked up.
        {"L", "000001000000000", 13}, {"L", "nessuno", 13},
        {"T", "x", 15},     {"TSTO", "0001", 0}, {"TGEN", "0001", 0}, {"PERC", "000001", 16},
        {"ATEA", "0001", 14}, {"AT", "0001", 14}, {"AMUS", "0001", 14}, {"A", "1", 14},
        {"a", "0001", 0},   {"perc", "000001", 0}, {"l", "000001000000000", 0}, {"m", "10001", 0},
        {"", "", 0},        {"X", "1", 0},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(RitornaIconaDaPrefissoECodiceOggetto(c.prefisso, c.codice), c.icona)
            << "\"" << c.prefisso << "\" " << c.codice;
    }
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

// Prefix and code must match together, and the misses come back as an empty string without a
// message.
TEST_F(Mod2000OggettiTest, TitleByPrefixAndCode) {
    // The last flag of the third row marks its title as missing, which must read as "" just like
    // an unknown code.
    Catalogo({{"L", "000001000000000", "Acqua"},
              {"M", "10001", "Cascata"},
              {"M", "10002", "", "123456789", true}});
    struct Caso {
        const char* prefisso;
        const char* codice;
        const char* titolo;
    };
    const Caso casi[] = {
        {"L", "000001000000000", "Acqua"},
        {"M", "10001", "Cascata"},
        {"L", "10001", ""},  // the code is catalogued under another prefix
        {"M", "99999", ""},
        {"M", "10002", ""},  // a title missing in the data
    };
    for (const auto& c : casi) EXPECT_EQ(RitornaNomeOggettoDaPrefissoECodice(c.prefisso, c.codice), c.titolo) << c.codice;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(Mod2000OggettiTest, MissingResidentTableIsReportedAndGivesNothing) {
    gRsOggeTabellaPivot.reset();
    gRsMediMediateca.reset();
    // The two calls below show one message each, so two answers wait in the queue, given
    // beforehand because a message appears inside its call.
    user.Answer(vbIgnore);
    user.Answer(vbIgnore);
    EXPECT_EQ(RitornaNomeOggettoDaPrefissoECodice("L", "000001000000000"), "");
    EXPECT_EQ(RitornaIconaDaPrefissoECodiceOggetto("M", "10001"), 0);
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("RitornaNomeOggettoDaPrefissoECodice"), std::string::npos);
    EXPECT_NE(user.showings[1].richiesta.messaggio.find("RitornaIconaDaPrefissoECodiceOggetto"), std::string::npos);
}

// The search climbs from container to container, button to picture box to form, and a form is its
// own answer.
TEST_F(Mod2000OggettiTest, WindowOfAControlFollowsItsContainers) {
    auto form = std::make_shared<forms::Form>("FrmProva");
    form->Load();
    auto box = form->Add<forms::PictureBox>("Pic");
    auto pulsante = box->Add<controls::PulsanteZel2001>("PulsanteLink");
    EXPECT_EQ(FormParentDiUnOggetto(pulsante.get()), form.get());
    EXPECT_EQ(FormParentDiUnOggetto(box.get()), form.get());
    EXPECT_EQ(FormParentDiUnOggetto(form.get()), form.get());
    EXPECT_TRUE(user.showings.empty());

    // Never added to a container, so the climb ends without a form: null and one message.
    auto sciolto = std::make_shared<controls::PulsanteZel2001>();
    user.Answer(vbIgnore);
    EXPECT_EQ(FormParentDiUnOggetto(sciolto.get()), nullptr);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("FormParentDiUnOggetto"), std::string::npos);
}

class PulsanteLinkTest : public test::CatalogoFixture {
protected:
    void SetUp() override {
        CatalogoFixture::SetUp();
        // Three different colours, so that the asserts on background, pressed background and text
        // would show two of them exchanged.
        gColoriCD[5].ColorePrincipale = RGB(10, 20, 30);
        gColoriCD[5].ColoreSecondario = RGB(200, 100, 50);
        gColoriCD[5].ColoreTesto2 = RGB(250, 240, 230);
        form = std::make_shared<forms::Form>("FrmProva");
        form->Load();
        pulsante = form->Add<controls::PulsanteZel2001>("PulsanteLink");
        pulsante->SetLarghezzaInPixel(55);
        form->Show();
    }
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<controls::PulsanteZel2001> pulsante;
};

TEST_F(PulsanteLinkTest, LinkButtonTakesTheStandardSettingsAndPaintsOnce) {
    // Taken after the form is shown, so that only repaints caused by the set-up count: many
    // properties change, yet the difference must be 1.
    const int prima = pulsante->RepaintCount();
    InizializzaPulsanteLink(*pulsante);
    EXPECT_EQ(pulsante->RepaintCount() - prima, 1);
    EXPECT_EQ(pulsante->Caption(), "Link");
    EXPECT_EQ(pulsante->FontSize(), 10);
    EXPECT_EQ(pulsante->LarghezzaBordoInPixel(), 3);
    EXPECT_EQ(pulsante->AltezzaInPixel(), 21);
    EXPECT_EQ(pulsante->LarghezzaInPixel(), 55);  // the designed width stays
    EXPECT_TRUE(pulsante->Modo3D());
    EXPECT_EQ(pulsante->TipoPulsante(), 1);
    EXPECT_TRUE(pulsante->GestioneDirettaMouse());
    EXPECT_TRUE(pulsante->AutoRefresh());
    EXPECT_EQ(pulsante->ColoreSfondo(), RGB(10, 20, 30));
    EXPECT_EQ(pulsante->ColoreSfondoPremuto(), RGB(200, 100, 50));
    EXPECT_EQ(pulsante->ColoreTesto(), RGB(250, 240, 230));
    EXPECT_TRUE(user.showings.empty());
}

// The click handler runs once, and a button of type 1 then stays in stato 2 instead of springing
// back.
TEST_F(PulsanteLinkTest, LinkButtonLatchesOnAPress) {
    InizializzaPulsanteLink(*pulsante);
    int clicks = 0;
    pulsante->Click = [&] { ++clicks; };
    driver.Click(*pulsante);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pulsante->stato(), 2);
}

// Differs from the Link button in its type, 0, and in taking its caption from the caller, outer
// spaces included; the height and the single repaint are the same.
TEST_F(PulsanteLinkTest, StandAloneButtonIsAPushButtonWithItsCaption) {
    const int prima = pulsante->RepaintCount();
    InizializzaPulsanteSingolo(*pulsante, "  Autore  ");
    EXPECT_EQ(pulsante->RepaintCount() - prima, 1);
    EXPECT_EQ(pulsante->Caption(), "  Autore  ");
    EXPECT_EQ(pulsante->TipoPulsante(), 0);
    EXPECT_EQ(pulsante->AltezzaInPixel(), 21);
    EXPECT_TRUE(pulsante->GestioneDirettaMouse());
}

}  // namespace
}  // namespace vek
