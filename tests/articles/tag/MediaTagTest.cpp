// Media tags: the icon glyphs, which discs leave a medium out, the media line written in
// the tag's place with its link and bookmark, and the line breaks round headings.
#include <gtest/gtest.h>

#include <vector>

#include "TagFixture.h"
#include "articles/ModLemmaHelpers.h"
#include "articles/RegoleTag.h"
#include "platform/gfx/Gfx.h"

namespace vek::test {
namespace {

// Checks the rules for media tags first as plain functions and then through whole parses.
// MediaFixture fills the catalogue with presence strings and the media table with types; a parse
// looks up both, and the disc number decides whether the line is written. A medium that is shown
// leaves a line in the text, an entry in Struttura and a bookmark, tied together by their indexes.
// The last test covers the helper that sets line breaks round a heading, working on a marked
// caret.
TEST(RegoleTag, GlifoPerTipoMedia) {
    // The first character alone decides, as "Qx" shows, and "L" shares its glyph with "H". An
    // empty type gives a blank.
    const std::vector<std::pair<std::string, char>> casi = {
        {"1", '1'}, {"3", '3'}, {"9", '9'}, {"A", 'a'}, {"B", 'b'}, {"H", 'h'}, {"I", 'i'},
        {"L", 'h'}, {"M", 'g'}, {"Q", 'j'}, {"Qx", 'j'}, {"", ' '},
    };
    for (const auto& [tipo, glifo] : casi) EXPECT_EQ(GlifoTipoMedia(tipo), glifo) << tipo;
}

TEST(RegoleTag, EsclusionePerDiscoEPresenza) {
    struct Presenza {
        std::string valore;
        std::string dischi_che_la_tengono;  // discs 1..7 that show it
    };
    const std::vector<Presenza> presenze = {
        {"123456789", "1234567"}, {"N2NNNNNNN", "2"}, {"NNNNNNNN9", ""}, {"NNNNNNNNN", ""}, {"1N3NNNNNN", "13"},
    };
    for (const Presenza& p : presenze) {
        for (int disco = 1; disco <= 9; ++disco) {
            bool escluso;
            if (disco < 8) {
                // On discs 1 to 7 a medium is kept when its string contains the disc's digit:
                // "N2NNNNNNN" is kept on disc 2 and left out on the other six.
                escluso = p.dischi_che_la_tengono.find(static_cast<char>('0' + disco)) == std::string::npos;
            } else if (disco == 8) {
                // Disc 8 leaves out only a medium with nine N, so "NNNNNNNN9" is kept there
                // although it has no 8.
                escluso = p.valore == "NNNNNNNNN";
            } else {
                escluso = false;
            }
            EXPECT_EQ(MediaEsclusoDalDisco(disco, p.valore), escluso) << p.valore << " disco " << disco;
        }
    }
}

// Headings and captions go into the text through this escaping.
TEST(RegoleTag, TestoPianoInRTF) {
    // Braces and backslashes would be read as RTF, so they are escaped; characters beyond ASCII
    // become their Windows-1252 code, such as \'e0 for "à" and \'80 for the euro sign.
    const std::vector<std::pair<std::string, std::string>> casi = {
        {"semplice", "semplice"},
        {"a{b}\\c", "a\\{b\\}\\\\c"},
        {"citt\xc3\xa0 \xe2\x82\xac", "citt\\'e0 \\'80"},
    };
    for (const auto& [testo, rtf] : casi) EXPECT_EQ(TestoPianoInRTF(testo), rtf) << testo;
}

TEST(RegoleTag, FormulaRTFAccettabile) {
    // Groups must never close before they open and must be balanced at the end, with escaped
    // braces left out of the count. A null byte or a body of more than a mebibyte is refused even
    // when its braces balance. The explicit length 5 is needed because a plain literal would stop
    // at the null byte.
    const std::vector<std::pair<std::string, bool>> casi = {
        {"{\\i x}^2", true},
        {"a \\{ b", true},
        {"", true},
        {"}{\\rtf1 altro", false},
        {"{\\b non chiuso", false},
        {std::string("{a\0b}", 5), false},
        {"{" + std::string((1 << 20), 'x') + "}", false},
        {"fine\\", true},
    };
    for (const auto& [rtf, ok] : casi) EXPECT_EQ(FormulaRTFAccettabile(rtf), ok) << rtf.substr(0, 20);
}

class MediaFixture : public TagFixture {
protected:
    void SetUp() override {
        TagFixture::SetUp();
        // M009 is marked for disc 9 alone and M00N has an empty presence. M0XX appears only in the
        // media table below, without a catalogue entry.
        Catalogo({Oggetto("M", "M001", "Foto", "123456789"), Oggetto("M", "M002", "Suono", "123456789"),
                  Oggetto("M", "M003", "Film", "123456789"), Oggetto("M", "M009", "Solo DVD", "NNNNNNNN9"),
                  Oggetto("M", "M00N", "Vuoto", ""), Oggetto("M", "M00F", "Foto", "123456789")});
        Media({{"M001", jet::Value("Q")},
               {"M002", jet::Value("L")},
               {"M003", jet::Value("3")},
               {"M009", jet::Value("M")},
               {"M00N", jet::Value("A")},
               {"M0XX", jet::Value("B")},
               {"M00F", jet::Value("1")}});
    }
};

TEST_F(MediaFixture, RigaMediaTraDueRigheVuote) {
    gNumeroCDCorrente = 5;
    ASSERT_TRUE(Parse("Testo\\par\\par @@2M#M001#Didascalia@-2\\par\\par Dopo"));
    // Of the two breaks after the tag one remains, while both before it are kept. The section sign
    // is two bytes here but one position in the text.
    EXPECT_EQ(Testo(), "Testo\r\n\r\n\xc2\xa7j Didascalia\r\nDopo");
    ASSERT_EQ(lemma.Struttura().size(), 1u);
    const ArticleStructureEntry& v = lemma.Struttura()[0];
    EXPECT_EQ(v.Testo, "Didascalia");
    EXPECT_EQ(v.Livello, 1);
    // "Testo" takes 5 positions and the two line breaks take 2 each, so the media line starts at
    // 9.
    EXPECT_EQ(v.Posizione, 9);
    EXPECT_EQ(v.TipoVoce, "M");
    EXPECT_EQ(v.PresenzaCD, "123456789");
    EXPECT_EQ(v.TipoMedia, "Q");
    EXPECT_EQ(v.CodiceMedia, "M001");
    EXPECT_EQ(v.IndiceBookmark, 0);
    ASSERT_EQ(vista->MaxIndexMediaBookmark(), 0);
    EXPECT_EQ(vista->MediaBookmarks()[0].lBookmark, 9);
    EXPECT_EQ(vista->MediaBookmarks()[0].IndiceArrayStrutturaLemma, 0);
    // The link covers marker, glyph, blank and caption, and nothing more.
    for (int p = 9; p < 9 + 13; ++p) EXPECT_EQ(E().LinkAtPosition(p), 1000) << p;
    // The line takes 13 positions, three for marker, glyph and blank and ten for the caption, so
    // it covers 9 to 21; 8 and 22 belong to the line breaks.
    EXPECT_EQ(E().LinkAtPosition(8), 0);
    EXPECT_EQ(E().LinkAtPosition(22), 0);
    // Media have link numbers from 1000 up and stay out of Links, which holds the text references.
    EXPECT_TRUE(lemma.Links().empty());

    E().SetSelStart(9);
    E().SetSelLength(1);
    EXPECT_EQ(E().SelFontName(), "Wingdings");
    EXPECT_EQ(E().SelColor(), gfx::Color(kColoreIconaMediaNormale));
    E().SetSelStart(10);
    E().SetSelLength(1);
    EXPECT_EQ(E().SelFontName(), "Vuvoro2001");
    EXPECT_DOUBLE_EQ(E().SelFontSize(), 11);
    EXPECT_DOUBLE_EQ(E().SelVerticalOffset(), -2);
    E().SetSelStart(12);
    E().SetSelLength(10);
    EXPECT_EQ(E().SelText(), "Didascalia");
    EXPECT_EQ(E().SelFontName(), "Times New Roman");
    EXPECT_DOUBLE_EQ(E().SelFontSize(), 8);
    EXPECT_DOUBLE_EQ(E().SelVerticalOffset(), 0);
    // The text after the line must be back at size 10, or the caption's smaller type would run on.
    E().SetSelStart(Pos("Dopo"));
    E().SetSelLength(4);
    EXPECT_DOUBLE_EQ(E().SelFontSize(), 10);
}

// A picture's line, copied: the plain text has its marker and caption, not the icon's "1",
// which is a picture of the medium's kind, not a digit.
TEST_F(MediaFixture, UnaRigaDiImmagineCopiataNonHaL1DellIcona) {
    gNumeroCDCorrente = 5;
    ASSERT_TRUE(Parse("Testo\\par\\par @@2M#M00F#L'Etna innevato@-2\\par\\par Dopo"));
    // The literal is split because a hexadecimal escape takes all the hex digits that follow, so
    // the "1" would become part of it.
    EXPECT_EQ(Testo(), "Testo\r\n\r\n\xc2\xa7" "1 L'Etna innevato\r\nDopo") << "the icon is in the text";
    struct Appunti : richtext::ClipboardTarget {
        void SetText(const std::string& utf8) override { testo = utf8; }
        void SetRtf(const std::string&) override {}
        std::string testo;
    } appunti;
    E().SetSelStart(0);
    E().SetSelLength(E().TextLength());
    E().Copy(appunti);
    // In the copied text the marker becomes a small square, the icon's character is dropped and
    // the blank stays.
    EXPECT_EQ(appunti.testo, "Testo\r\n\r\n\xe2\x96\xaa L'Etna innevato\r\nDopo");
}

TEST_F(MediaFixture, UnClicSullaRigaSegnaIlMedia) {
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Parse("@@2M#M001#Uno@-2\\par @@2M#M002#Due@-2\\par fine"));
    ASSERT_EQ(vista->MaxIndexMediaBookmark(), 1);
    const int seconda = vista->MediaBookmarks()[1].lBookmark;
    // Three positions past the bookmark is the first letter of the caption. The link is 1001, that
    // is 1000 plus the bookmark's index 1.
    EXPECT_EQ(E().LinkAtPosition(seconda + 3), 1001);
    std::vector<std::pair<std::int32_t, std::string>> eventi;
    vista->ClickSuLink = [&](std::int32_t tag, const std::string& tipo) { eventi.emplace_back(tag, tipo); };
    EXPECT_TRUE(vista->SelectMediaIcon(E().LinkAtPosition(seconda + 3) - kPrimoLinkMedia));
    ASSERT_EQ(eventi.size(), 1u);
    // The reported tag is the medium's index in Struttura, here 1 because no heading comes before
    // the two media.
    EXPECT_EQ(eventi[0], std::make_pair(std::int32_t{1}, std::string("M")));
    E().SetSelStart(seconda);
    E().SetSelLength(1);
    EXPECT_EQ(E().SelColor(), gfx::Color(kColoreIconaMediaSegnata));
}

TEST_F(MediaFixture, MediaSeguitoDaTesto) {
    gNumeroCDCorrente = 5;
    ASSERT_TRUE(Parse("a\\par @@2M#M002#Cap@-2testo"));
    // The tag is followed directly by text, so a line break has to be added after the caption; the
    // one before the tag is already there.
    EXPECT_EQ(Testo(), "a\r\n\xc2\xa7h Cap\r\ntesto");
}

TEST_F(MediaFixture, DiscoSenzaIlMedia) {
    gNumeroCDCorrente = 3;
    ASSERT_TRUE(Parse("Prima\\par\\par @@2M#M009#Solo DVD@-2\\par\\par Dopo @@2L#1#link@-2"));
    // When the medium is left out, its line goes with it: the four breaks round the tag shrink to
    // two, and the link after it still gets the number 1.
    EXPECT_EQ(Testo(), "Prima\r\n\r\nDopo link");
    EXPECT_TRUE(lemma.Struttura().empty());
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    EXPECT_EQ(E().LinkAtPosition(Pos("link")), 1);
}

TEST_F(MediaFixture, MediaEsclusoInApertura) {
    gNumeroCDCorrente = 3;
    ASSERT_TRUE(Parse("@@2M#M009#x@-2\\par\\par testo"));
    // With nothing before the tag, one of the two breaks that followed it is removed.
    EXPECT_EQ(Testo(), "\r\ntesto");
    EXPECT_TRUE(lemma.Struttura().empty());
}

TEST_F(MediaFixture, RigheMediaPerDisco) {
    // The four media differ in what is known of them: M001 is on every disc, M009 on disc 9, M00N
    // has an empty presence and M0ZZ is in neither table, so it never appears.
    const std::string corpo = "@@2M#M001#a@-2\\par @@2M#M009#b@-2\\par @@2M#M00N#c@-2\\par @@2M#M0ZZ#d@-2\\par fine";
    const std::vector<std::pair<int, std::vector<std::string>>> casi = {
        {5, {"M001"}}, {8, {"M001", "M009"}}, {9, {"M001", "M009", "M00N"}}};
    for (const auto& [disco, codici] : casi) {
        gNumeroCDCorrente = static_cast<std::int16_t>(disco);
        ASSERT_TRUE(Parse(corpo));
        std::vector<std::string> visti;
        for (const auto& v : lemma.Struttura()) visti.push_back(v.CodiceMedia);
        EXPECT_EQ(visti, codici) << "disco " << disco;
        EXPECT_EQ(vista->MaxIndexMediaBookmark(), static_cast<std::int32_t>(codici.size()) - 1);
    }
}

TEST_F(MediaFixture, PresenzaVuotaOMancanteNelCatalogo) {
    Media({{"M0NC", jet::Value("B")}});
    // Disc 9 is needed here, because the value that replaces an empty or missing presence, nine N,
    // would leave both media out on discs 1 to 8.
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Parse("@@2M#M00N#vuota@-2\\par @@2M#M0NC#assente@-2\\par fine"));
    ASSERT_EQ(lemma.Struttura().size(), 2u);
    EXPECT_EQ(lemma.Struttura()[0].PresenzaCD, "NNNNNNNNN");
    EXPECT_EQ(lemma.Struttura()[1].PresenzaCD, "NNNNNNNNN");
    // The gap is written to the log and not shown to the reader, with the type first and the
    // medium's code last.
    EXPECT_NE(Log().find("Campo PresenzaCd Nullo: tipoMedia, ogg1, ogg2 = A,M,M00N"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Campo PresenzaCd Nullo: tipoMedia, ogg1, ogg2 = B,M,M0NC"), std::string::npos) << Log();
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(MediaFixture, LivelliDeiMedia) {
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Parse("@@2M#M001#primo@-2\\par x\\par @@1003001001000000####Cap@-1\\par "
                      "@@2M#M001#a@-2\\par @@2M#M002#b@-2\\par @@2M#M003#c@-2\\par "
                      "@@1003001001001000####Sotto@-1\\par @@2M#M001#d@-2\\par fine"));
    std::vector<std::pair<std::string, int>> visti;
    for (const auto& v : lemma.Struttura()) visti.emplace_back(v.TipoVoce, v.Livello);
    // A medium stands one level below the heading before it: 1 before any heading, 2 after the
    // chapter at level 1 and 3 after the section at level 2.
    const std::vector<std::pair<std::string, int>> attesi = {{"M", 1}, {"C", 1}, {"M", 2}, {"M", 2},
                                                             {"M", 2}, {"S", 2}, {"M", 3}};
    EXPECT_EQ(visti, attesi);
    EXPECT_EQ(lemma.LivelloCorrente(), 3);
}

TEST_F(MediaFixture, DidascaliaConCaratteriRTF) {
    gNumeroCDCorrente = 9;
    // The caption's escaped backslash before "par" must remain the visible text "\par"; the \par
    // after the closing mark is the real line break.
    ASSERT_TRUE(Parse("@@2M#M001#a\\{b\\}\\\\c \\'e8 \\\\par@-2\\par fine"));
    EXPECT_EQ(Testo(), "\xc2\xa7j a{b}\\c \xc3\xa8 \\par\r\nfine");
    EXPECT_EQ(lemma.Struttura().at(0).Testo, "a{b}\\c \xc3\xa8 \\par");
    for (int p = 0; p < 3 + 12; ++p) EXPECT_EQ(E().LinkAtPosition(p), 1000) << p;
}

TEST_F(MediaFixture, LinkDiTestoDopoIMedia) {
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Parse("@@2M#M001#m@-2\\par Vedi @@2L#7#Roma@-2"));
    // Text links count from 1 on their own, so a medium earlier in the article does not shift the
    // number.
    EXPECT_EQ(E().LinkAtPosition(Pos("Roma")), 1);
    ASSERT_EQ(lemma.Links().size(), 1u);
    EXPECT_EQ(lemma.Links()[0].Codice, "7");
}

// SistemaCrLfPrimaEDopoITag on a text with the caret at "|".
struct CasoCrLf {
    std::string prima, dopo;
};

TEST_F(TagFixture, LineeAttornoAllIntestazione) {
    // A break is added before the caret at offset 8 but not at offset 3, nor when another break
    // stands one character back. A run of breaks before the caret is cut to one in the third case,
    // while the two that open the text in the last case stay. After the caret exactly one break
    // always remains.
    const std::vector<CasoCrLf> casi = {
        {"abc|def", "abc|\r\ndef"},
        {"abcdefgh|ijkl", "abcdefgh\r\n|\r\nijkl"},
        {"abcdefgh\r\n\r\n\r\n\r\n|\r\n\r\n\r\nijkl", "abcdefgh\r\n|\r\nijkl"},
        {"abcdefgh\r\n|\r\nijkl", "abcdefgh\r\n|\r\nijkl"},
        {"abcdefg\r\nh|ijkl", "abcdefg\r\nh|\r\nijkl"},
        {"abcdefgh|", "abcdefgh\r\n|\r\n"},
        {"\r\n\r\n|\r\n\r\nx", "\r\n\r\n|\r\nx"},
    };
    for (const CasoCrLf& c : casi) {
        const std::size_t cursore = c.prima.find('|');
        std::string testo = c.prima;
        // Once the bar is removed, its index is the offset of the caret in the clean text.
        testo.erase(cursore, 1);
        std::string rtf = "{\\rtf1\\ansi ";
        for (std::size_t i = 0; i < testo.size(); ++i) {
            if (testo.compare(i, 2, "\r\n") == 0) {
                rtf += "\\par ";
                // The pair takes two characters, so one more is skipped here besides the step of
                // the loop.
                ++i;
            } else {
                rtf += testo[i];
            }
        }
        vista->SetTestoRTF(rtf + "}");
        // The caret's offset is valid only if the engine gives back the same characters, with each
        // \par as two positions.
        ASSERT_EQ(Testo(), testo);
        E().SetSelStart(static_cast<int>(cursore));
        lemma.SistemaCrLfPrimaEDopoITag(*vista);
        std::string risultato = Testo();
        // The samples are plain ASCII, so a position in the engine is also a byte index in the
        // string.
        risultato.insert(static_cast<std::size_t>(E().SelStart()), "|");
        EXPECT_EQ(risultato, c.dopo) << c.prima;
        EXPECT_EQ(E().SelLength(), 0);
    }
}

}  // namespace
}  // namespace vek::test
