// The search words coloured red without disturbing the reader's selection, and the scroll
// that brings a text position to the top of the view.
#include <gtest/gtest.h>

#include "TagFixture.h"
#include "platform/gfx/Gfx.h"

namespace vek::test {
namespace {

// Colours search words and scrolls to positions, then checks that the reader's selection and the
// redraw mode come back as they were. SetUp gives each colouring test the same short text, and
// ColoreA reads one character's colour by selecting it, so it runs after the selection checks. The
// scroll test uses TagFixture directly because it parses a long body of its own.
class HilightFixture : public TagFixture {
protected:
    void SetUp() override {
        TagFixture::SetUp();
        vista->SetTestoRTF("{\\rtf1\\ansi Roma e Parigi; poi {\\field roma} ancora ROMA.}");
    }
    gfx::Color ColoreA(int pos) {
        E().SetSelStart(pos);
        E().SetSelLength(1);
        return E().SelColor();
    }
};

TEST_F(HilightFixture, ColoraOgniOccorrenzaEConservaLaSelezione) {
    struct Caso {
        int inizio, lunghezza, modo;
    };
    // The cases cover a bare caret, a selection inside the text and a redraw mode that was already
    // 0, which must stay 0 and not be switched on.
    for (const Caso c : {Caso{0, 0, -1}, Caso{5, 3, -1}, Caso{2, 7, 0}}) {
        // The text is set anew for each case, otherwise the red of the case before would hide a
        // failure to colour.
        vista->SetTestoRTF("{\\rtf1\\ansi Roma e Parigi; poi roma ancora ROMA.}");
        E().SetSelStart(c.inizio);
        E().SetSelLength(c.lunghezza);
        E().SetRedrawMode(c.modo);
        lemma.DoHilight(E(), "roma");
        EXPECT_EQ(E().SelStart(), c.inizio);
        EXPECT_EQ(E().SelLength(), c.lunghezza);
        EXPECT_EQ(E().RedrawMode(), c.modo);
        const std::string t = Testo();
        for (int p = 0; p < static_cast<int>(t.size()); ++p) {
            // The three words start at 0, 19 and 31 and are four characters long, in three
            // different spellings of upper and lower case.
            const bool parola = (p < 4) || (p >= 19 && p < 23) || (p >= 31 && p < 35);
            EXPECT_EQ(ColoreA(p), parola ? gfx::Rgb(255, 0, 0) : gfx::Rgb(0, 0, 0)) << p << " " << t;
        }
    }
}

TEST_F(HilightFixture, NessunaParolaNessunCambio) {
    const std::string prima = E().FText();
    E().SetSelStart(3);
    E().SetSelLength(2);
    lemma.DoHilight(E(), "");
    // An empty search and a word that is not in the text must both leave the formatted text
    // identical and show no message.
    lemma.DoHilight(E(), "Londra");
    EXPECT_EQ(E().FText(), prima);
    EXPECT_EQ(E().SelStart(), 3);
    EXPECT_EQ(E().SelLength(), 2);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(HilightFixture, RicercaFallitaMostraLErroreERipristina) {
    user.Answer(1);
    const std::string prima = E().FText();
    E().SetSelStart(4);
    E().SetSelLength(1);
    E().SetRedrawMode(-1);
    // These search words make the search itself fail, unlike "Londra", which is merely not found;
    // one message appears and the state is restored all the same.
    lemma.DoHilight(E(), "-- ( ...");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Errore nell'inserimento dei colori di highlight.");
    EXPECT_EQ(E().FText(), prima);
    EXPECT_EQ(E().SelStart(), 4);
    EXPECT_EQ(E().SelLength(), 1);
    EXPECT_EQ(E().RedrawMode(), -1);
}

TEST_F(TagFixture, ScorrimentoAllaPosizione) {
    std::string corpo;
    for (int i = 0; i < 120; ++i) corpo += "Riga " + std::to_string(i) + "\\par ";
    corpo += "@@1003001001000000####Ultimo@-1\\par fine";
    ASSERT_TRUE(Parse(corpo));
    // The view's formatting is applied before positions are measured, since it can change where
    // the lines fall.
    vista->FormattaTesto();
    const int meta = Pos("Riga 60");
    lemma.ScrollAtxToOffset(*vista, meta);
    EXPECT_EQ(E().SelStart(), meta);
    EXPECT_EQ(E().SelLength(), 0);
    EXPECT_EQ(E().RedrawMode(), -1);
    EXPECT_GT(E().ScrollTop(), 0);
    EXPECT_EQ(E().PointFromPosition(meta).y, 0);
    // Near the end the line stands lower: the text's end is at the bottom.
    const int ultimo = lemma.Struttura().at(0).Posizione;
    lemma.ScrollAtxToOffset(*vista, ultimo);
    EXPECT_GT(E().PointFromPosition(ultimo).y, 0);
    lemma.ScrollAtxToOffset(*vista, 0);
    EXPECT_EQ(E().ScrollTop(), 0);
}

}  // namespace
}  // namespace vek::test
