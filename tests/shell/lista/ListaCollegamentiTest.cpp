// Whether an object has related objects, the rows of its related-objects list, the query
// behind them and where the pop-up goes.
#include <gtest/gtest.h>

#include "CatalogoFixture.h"
#include "shell/ListaCollegamenti.h"

namespace vek {
namespace {

using test::Relazione;

// Fills the fixture's tables with catalogue, media and relation rows, asks the list functions
// about one object and compares the answers with worked-out expectations. The rows have to be in
// place before the call. Messages to the user land in user.showings, so its emptiness tells a
// quiet "nothing found" from a query that failed. The query test looks only at the SQL text and
// its parameters, and the pop-up test is plain arithmetic on twips.
class UtileTest : public test::CatalogoFixture {};

// With threshold 0 a single relation on either side is enough. With threshold 1 the first row must
// be followed by three more of the same object that count: two give false, three give true. ACOR
// answers false even with a row present.
TEST_F(UtileTest, RelatedObjectsByThreshold) {
    // The object: the music atlas page AMUS 0001; "follower" rows are further rows of the
    // same object in index order.
    const Relazione primo{"AMUS", "0001", "L", "000001000000000"};
    auto seguito = [](const char* altro, const char* codice) { return Relazione{"AMUS", "0001", altro, codice}; };
    // Follows AMUS 0001 in index order, where a count that ran past its own object would pick it
    // up: that case has one true follower and three rows of 0002, four in all, enough to turn the
    // answer to true.
    const Relazione altro_oggetto{"AMUS", "0002", "L", "000009000000000"};
    struct Caso {
        const char* nome;
        std::vector<Relazione> righe;
        const char* prefisso;
        std::int32_t soglia;
        bool utile;
    };
    // With ATGE and ATMU among five followers, L, M and M remain, three, hence true. With three
    // cards and one M, one remains, hence false.
    const std::vector<Caso> casi = {
        {"no relation, threshold 0", {}, "AMUS", 0, false},
        {"no relation, threshold 1", {}, "AMUS", 1, false},
        {"one row, threshold 0", {primo}, "AMUS", 0, true},
        {"as content only, threshold 0", {{"L", "000002000000000", "AMUS", "0001"}}, "AMUS", 0, true},
        {"human body never", {{"ACOR", "0001", "L", "000001000000000"}}, "ACOR", 0, false},
        {"first and two more", {primo, seguito("L", "000002000000000"), seguito("M", "10001")}, "AMUS", 1, false},
        {"first and three more",
         {primo, seguito("L", "000002000000000"), seguito("M", "10001"), seguito("M", "10002")}, "AMUS", 1, true},
        {"text cards passed over",
         {primo, seguito("ATGE", "0001"), seguito("L", "000002000000000"), seguito("ATMU", "0002"),
          seguito("M", "10001"), seguito("M", "10002")},
         "AMUS", 1, true},
        {"text cards do not count",
         {primo, seguito("ATGE", "0001"), seguito("ATMU", "0002"), seguito("ATST", "0003"), seguito("M", "10001")},
         "AMUS", 1, false},
        {"theatre pages count",
         {primo, seguito("ATEA", "0001"), seguito("ATEA", "0002"), seguito("ATEA", "0003")}, "AMUS", 1, true},
        {"another object's row ends the count",
         {primo, seguito("L", "000002000000000"), altro_oggetto, {"AMUS", "0002", "M", "1"}, {"AMUS", "0002", "M", "2"}},
         "AMUS", 1, false},
    };
    // Rows left from an earlier case would change the count, so the loop relies on Relazioni
    // leaving just those of the current case.
    for (const auto& c : casi) {
        Relazioni(c.righe);
        EXPECT_EQ(IsListaCollegamentiUtile(c.prefisso, "0001", c.soglia), c.utile) << c.nome;
    }
    EXPECT_TRUE(user.showings.empty());
}

// Article 0005 has relations on both sides. The data includes a pair linked both ways, two
// paragraphs of one article, an article and a path with the same number, and two media with the
// same title: the places where merging rows can go wrong.
class RigheTest : public test::CatalogoFixture {
protected:
    void SetUp() override {
        CatalogoFixture::SetUp();
        Catalogo({
            {"L", "000500000000000", "Articolo Cinque"},
            {"L", "000100000000000", "Articolo Uno"},
            {"L", "000100001000000", "Paragrafo Uno A"},
            {"L", "000100002000000", "Paragrafo Uno B"},
            {"L", "000200000000000", "Articolo Due"},
            {"L", "000400001000000", "Paragrafo Quattro"},  // its article has no catalogue row
            {"M", "10001", "Foto", "NN3NNNNN9", false, "foto a"},
            {"M", "40001", "Foto", "NNNN5NNN9", false, "foto b"},
            {"AMUS", "0001", "Bach"},
            {"ATMU", "0001", "Scheda Bach"},
            {"PERC", "000300000000000", "Percorso Tre"},
            {"PERC", "000300001000000", "Percorso Tre Tappa"},
            {"PERC", "000100000000000", "Percorso Uno"},
            {"PERC", "000100005000000", "Percorso Uno Tappa"},
        });
        Media({{"10001", jet::Value("1")}, {"40001", jet::Value("4")}});
        const std::string x = "000500000000000";
        Relazioni({
            {"L", x, "L", "000100001000000"},
            {"L", x, "L", "000100002000000"},
            {"L", x, "M", "10001"},
            {"L", x, "M", "40001"},
            {"AMUS", "0001", "L", x},
            {"ATMU", "0001", "L", x},
            {"L", x, "L", "000200000000000"},
            {"L", "000200000000000", "L", x},
            {"L", x, "PERC", "000300001000000"},
            {"L", x, "L", "000400001000000"},
            {"L", x, "PERC", "000100005000000"},
        });
    }
};

// The order follows the titles of the related catalogue rows, before a paragraph gives way to its
// article: "Articolo Uno" stands after "Paragrafo Quattro" because its place comes from "Paragrafo
// Uno A". Rows merge on prefix and code together, not on the title, so both "Foto" rows stay.
TEST_F(RigheTest, ContainersAndContentsOfAParagraphArticle) {
    // A paragraph of the article lists the article's relations.
    const auto righe = RigheCollegamenti("L", "000500007000000", 5);
    struct Attesa {
        std::int32_t stato;
        const char* testo;
        std::int16_t icona;
        const char* prefisso;
        const char* codice;
    };
    const Attesa attese[] = {
        {0, "Articolo Due", 13, "L", "000200000000000"},  // container and content: once
        {0, "Bach - Atlante della Musica", 14, "AMUS", "0001"},
        {3, "Foto", 2, "M", "10001"},  // on disc 3 only: disabled look
        {0, "Foto", 4, "M", "40001"},  // same title, another object: listed
        {0, "Paragrafo Quattro", 13, "L", "000400000000000"},  // no article row: the query's title
        {0, "Articolo Uno", 13, "L", "000100000000000"},  // two paragraphs, one row, the article's title
        {0, "Percorso Tre", 16, "PERC", "000300000000000"},
        {0, "Percorso Uno", 16, "PERC", "000100000000000"},  // shares its number with an article listed
        // "Scheda Bach" (ATMU) is not listed.
    };
    // Stops on a different length, since the loop below indexes attese with the row number.
    ASSERT_EQ(righe.size(), std::size(attese));
    for (std::size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(righe[i].stato, attese[i].stato) << i;
        EXPECT_EQ(righe[i].testo, attese[i].testo) << i;
        EXPECT_EQ(righe[i].icona, attese[i].icona) << i;
        EXPECT_EQ(righe[i].prefisso, attese[i].prefisso) << i;
        EXPECT_EQ(righe[i].codice, attese[i].codice) << i;
    }
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

// Medium 10001 was catalogued with the digits 3 and 9 in its disc string. With disc 3 or 9 it gets
// stato 0; with 1 or 5 it gets 3 but stays in the list, so absence changes the look and not the
// rows.
TEST_F(RigheTest, DiscPresenceDecidesTheLook) {
    struct Caso {
        std::int32_t disco;
        std::int32_t stato_m10001;
    };
    for (const Caso c : {Caso{3, 0}, Caso{5, 3}, Caso{9, 0}, Caso{1, 3}}) {
        const auto righe = RigheCollegamenti("L", "000500000000000", c.disco);
        auto it = std::find_if(righe.begin(), righe.end(), [](const auto& r) { return r.codice == "10001"; });
        ASSERT_NE(it, righe.end());
        EXPECT_EQ(it->stato, c.stato_m10001) << "disc " << c.disco;
    }
}

TEST_F(RigheTest, ObjectWithoutRelationsGivesNoRows) {
    EXPECT_TRUE(RigheCollegamenti("L", "000900000000000", 5).empty());
    EXPECT_TRUE(RigheCollegamenti("M", "99999", 5).empty());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(RigheTest, ApostrophesInCodesAreData) {
    Catalogo({{"M", "O'1", "Con apostrofo"}});
    Relazioni({{"L", "000100000000000", "M", "O'1"}, {"L", "000200000000000", "M", "10001"}});
    const auto righe = RigheCollegamenti("M", "O'1", 5);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].testo, "Articolo Uno");
    // A code shaped to widen the condition finds nothing instead of everything.
    EXPECT_TRUE(RigheCollegamenti("M", "x') OR ('1'='1", 5).empty());
    EXPECT_TRUE(RigheCollegamenti("M' OR '1'='1", "10001", 5).empty());
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

// The SQL text holds no quoted literal: prefix and code are bound as parameters, the same pair
// twice. L and PERC codes go to article level first, keeping six digits and filling with zeros to
// fifteen, so 001101 becomes 001101000000000. M and AMUS codes stay as they are.
TEST_F(RigheTest, QueryBindsPrefixAndArticleLevelCode) {
    EXPECT_EQ(QueryCollegamenti().find('\''), std::string::npos);
    struct Caso {
        const char* prefisso;
        const char* codice;
        const char* livello;
    };
    const Caso casi[] = {
        {"L", "000500007000000", "000500000000000"},
        {"PERC", "000300001000000", "000300000000000"},
        {"PERC", "001101", "001101000000000"},
        {"M", "10001", "10001"},
        {"AMUS", "0001", "0001"},
    };
    for (const auto& c : casi) {
        const auto p = ParametriQueryCollegamenti(c.prefisso, c.codice);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0].AsString(), c.prefisso);
        EXPECT_EQ(p[1].AsString(), c.livello);
        EXPECT_EQ(p[2].AsString(), c.prefisso);
        EXPECT_EQ(p[3].AsString(), c.livello);
    }
}

// Zero-padded numbers make title order and number order agree, so the last row shows which end the
// cap cuts: Z0000 to Z0499 stay, the last ten go.
TEST_F(RigheTest, FiveHundredRowsAtMost) {
    std::vector<test::Oggetto> oggetti;
    std::vector<Relazione> relazioni;
    for (int i = 0; i < 510; ++i) {
        char codice[8];
        std::snprintf(codice, sizeof codice, "Z%04d", i);
        oggetti.push_back({"M", codice, std::string("Oggetto ") + codice});
        relazioni.push_back({"L", "000700000000000", "M", codice});
    }
    gDatabaseSuHD->BeginTrans();
    Catalogo(oggetti);
    Relazioni(relazioni);
    gDatabaseSuHD->CommitTrans();
    const auto righe = RigheCollegamenti("L", "000700000000000", 5);
    EXPECT_EQ(righe.size(), 500u);
    EXPECT_EQ(righe.back().codice, "Z0499");
    EXPECT_TRUE(user.showings.empty());
}

// A failing query also ends in an empty list, but with one message, which carries the name
// ApriListaCollegamenti although RigheCollegamenti was called.
TEST_F(RigheTest, QueryThatCannotRunIsReported) {
    gDatabaseSuHD->Execute("DROP TABLE OGGE_Relazioni");
    // Queued beforehand, because the message wants its answer while RigheCollegamenti is still
    // running.
    user.Answer(vbIgnore);
    EXPECT_TRUE(RigheCollegamenti("L", "000500000000000", 5).empty());
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("ApriListaCollegamenti"), std::string::npos);
}

// The near edges win when both cannot fit. Right edge: 14000 + 4000 passes 15360, so left becomes
// 15360 - 4000 = 11360. Width 16000 would give -640, raised to 0; height 11400 gives 11520 - 11400
// = 120, under the menu bar, raised to 600.
TEST(PosizioneListaCollegamentiTest, StaysOnTheMainWindow) {
    // Main window 15360 x 11520 twips (1024 x 768), menu bar 600 twips.
    struct Caso {
        const char* nome;
        std::int32_t left, top, w, h;
        PosizionePopup attesa;
    };
    const Caso casi[] = {
        {"fits", 3000, 2000, 4000, 3000, {3000, 2000}},
        {"right edge", 14000, 2000, 4000, 3000, {11360, 2000}},
        {"bottom edge", 3000, 10000, 4000, 3000, {3000, 8520}},
        {"both edges", 15000, 11000, 4000, 3000, {11360, 8520}},
        {"wider than the window", 3000, 2000, 16000, 3000, {0, 2000}},
        {"taller than under the bar", 3000, 2000, 4000, 11400, {3000, 600}},
        {"left of the screen", -300, 2000, 4000, 3000, {0, 2000}},
        {"above the bar", 3000, 100, 4000, 3000, {3000, 600}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PosizioneListaCollegamenti(c.left, c.top, c.w, c.h, 15360, 11520, 600), c.attesa) << c.nome;
    }
}

}  // namespace
}  // namespace vek
