// The map areas bound to the atlas tables: showing a map, hit tests, tooltips, releases,
// the rows that cannot be used, and the bindings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/Forms.h"
#include "platform/gfx/Gfx.h"
#include "maps/ModAree.h"
#include "platform/jet/Database.h"

namespace vek {
namespace {

using jet::Value;

// Checks the AREAVB_ functions against a small database that the fixture builds anew for each
// test, with one table of maps and one of clickable areas. SetUp fills both tables and binds them
// with AREAVB_Init; a test then picks a map with AREAVB_AreaJump and asks by point what lies
// there. Those functions keep the bindings and the current areas between calls, so the order of
// init, jump, query and de-init decides the answers. Points and outlines are written in pixels
// here and asked in twips, 15 to the pixel. Columns that a test may leave Null are held as jet
// Values.
struct Area {
    int mappa;
    Value codice;
    Value vertici;
    Value descrizione;
    Value tipo;
    Value bersaglio;
};

// A box as a vertex text (pixels).
std::string Box(int x1, int y1, int x2, int y2) {
    // The corners run round the box from the top left: Box(0, 0, 100, 50) gives
    // "0,0,100,0,100,50,0,50". Another order of the same corners could make a self-crossing
    // outline.
    auto s = [](int v) { return std::to_string(v); };
    return s(x1) + "," + s(y1) + "," + s(x2) + "," + s(y1) + "," + s(x2) + "," + s(y2) + "," + s(x1) + "," + s(y2);
}

// Twips of a pixel.
std::int32_t T(int pixel) { return pixel * 15; }

// Owns the database that the bindings point at, so a test may close it but must leave it alive
// until TearDown.
class AreeTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        db = jet::Database::Create((env.Root() / "AGeo.mdb").string(), "");
        db->CreateTable({"Immagini",
                         {{"Codice", jet::DataType::Long},
                          {"Descrizione", jet::DataType::Text, 100},
                          {"NomeFileImmagine", jet::DataType::Text, 50},
                          {"Livello", jet::DataType::Text, 50},
                          {"LinkTarget", jet::DataType::Text, 30}},
                         {{"Codice", {{"Codice"}}, true, true}}});
        // No index covers CodiceArea, so the table takes repeated, zero and Null area codes, which
        // the tests below rely on.
        db->CreateTable({"LinkSuImmagini",
                         {{"CodiceImmagine", jet::DataType::Long},
                          {"CodiceArea", jet::DataType::Long},
                          {"CoordinateVertici", jet::DataType::Memo},
                          {"DescrizioneLink", jet::DataType::Text, 100},
                          {"LinkType", jet::DataType::Long},
                          {"LinkTarget", jet::DataType::Text, 30}},
                         {{"descrizione", {{"DescrizioneLink"}}, false, false}}});
        Mappa(1, "Mondo", "AGEO0001.jpg");
        Mappa(2, "Europa", "AGEO0002.jpg");
        Mappa(3, "Senza aree", "AGEO0003.jpg");
        Mappa(4, "Senza immagine", "");
        Mappa(-7, "Negativa", "AGEO0007.jpg");
        // Insertion order matters where boxes or codes clash: areas 1 and 2 overlap between pixels
        // 50 and 100, code 7 comes twice, and the row of code 0 stands before area 8 on the same
        // box.
        Aree({
            {1, 1, Box(0, 0, 100, 100), "Primo", 1, "2"},
            {1, 2, Box(50, 50, 150, 150), "Sovrapposto", 2, "30101"},
            {1, 3, Box(200, 0, 300, 100), "Testo", 3, "Un testo"},
            {1, 4, Box(400, 0, 500, 100), "Nessun link", 0, "9"},
            {1, 5, Box(600, 0, 700, 100), "Tipo 4", 4, "9"},
            {1, 6, Box(800, 0, 900, 100), "Senza bersaglio", 1, ""},
            {1, 7, Box(0, 200, 100, 300), "Doppio A", 1, "11"},
            {1, 7, Box(200, 200, 300, 300), "Doppio B", 1, "12"},
            {1, 0, Box(400, 200, 500, 300), "Codice zero", 1, "13"},
            {1, 8, Box(400, 200, 500, 300), "Nascosto", 1, "14"},
            {1, 9, Box(600, 200, 700, 300), Value(), 2, Value()},
            {1, 10, Box(800, 200, 900, 300), "Tipo vuoto", Value(), "15"},
            {2, 1, Box(0, 0, 100, 100), "Europa 1", 1, "1"},
            {-7, 1, Box(0, 0, 10, 10), "Negativa 1", 1, "1"},
        });
        // An empty first argument binds no map control, so most tests work on the areas alone,
        // without a form.
        AREAVB_Init({}, db.get(), "Immagini", "LinkSuImmagini", 16777215);
    }
    void TearDown() override {
        // The bindings were given a bare pointer to the database, so they are dropped before it is
        // destroyed. Some tests have already called AREAVB_DeInit by then, so a second call must
        // do no harm.
        AREAVB_DeInit();
        db.reset();
    }

    // An empty file name is stored as it is; AREAVB_AreaJump refuses such a map.
    void Mappa(int codice, const std::string& titolo, const std::string& file) {
        db->Execute("INSERT INTO Immagini (Codice, Descrizione, NomeFileImmagine, Livello, LinkTarget) VALUES (?, ?, ?, ?, ?)",
                    {Value::Long(codice), Value(titolo), Value(file), Value("1"), Value("")});
    }
    void Aree(const std::vector<Area>& aree) {
        for (const Area& a : aree) {
            // The values go in as parameters, so a default Value() lands in its column as Null and
            // not as a text.
            db->Execute("INSERT INTO LinkSuImmagini (CodiceImmagine, CodiceArea, CoordinateVertici, DescrizioneLink, "
                        "LinkType, LinkTarget) VALUES (?, ?, ?, ?, ?, ?)",
                        {Value::Long(a.mappa), a.codice, a.vertici, a.descrizione, a.tipo, a.bersaglio});
        }
    }
    // Takes pixels and releases at the same point in twips. Whole numbers this small are exact in
    // a float, so rounding plays no part: pixel 75 is 1125.
    static std::string Rilascio(int x, int y) {
        return AREAVB_mouseUp(1, 0, static_cast<float>(T(x)), static_cast<float>(T(y)));
    }

    std::unique_ptr<jet::Database> db;
};

// AREAVB_Init binds the tables but chooses no map. Until a jump, a hit test gives 0, a release
// gives "0" and a tooltip is empty, all without a message.
TEST_F(AreeTest, NothingAnswersBeforeAMapIsShown) {
    EXPECT_TRUE(AREAVB_IsInit());
    EXPECT_EQ(AREAVB_AreaFind(T(10), T(10)), 0);
    EXPECT_EQ(Rilascio(10, 10), "0");
    EXPECT_EQ(AREAVB_GetDescrizioneByID(1), "");
    EXPECT_TRUE(user.showings.empty());
}

// A release answers with the target, "#" and the link kind, such as "30101#2" for area 2. Kinds 0,
// 4 and Null give "0", while an empty or Null target with a valid kind still gives "#1" or "#2".
TEST_F(AreeTest, HitsTooltipsAndLinksOfTheMapShown) {
    AREAVB_AreaJump(1);
    const struct {
        int x, y;
        std::int16_t area;
        const char* tooltip;
        const char* link;
    } casi[] = {
        {10, 10, 1, "Primo", "2#1"},
        {75, 75, 1, "Primo", "2#1"},  // inside both: the first row wins
        {120, 120, 2, "Sovrapposto", "30101#2"},
        {250, 50, 3, "Testo", "Un testo#3"},
        {450, 50, 4, "Nessun link", "0"},
        {650, 50, 5, "Tipo 4", "0"},
        {850, 50, 6, "Senza bersaglio", "#1"},
        {250, 250, 7, "Doppio A", "11#1"},  // a second row of code 7: the first one's text and link
        {450, 250, 0, "", "0"},             // code 0 comes first and hides the later area
        {650, 250, 9, "", "#2"},            // no text, no target
        {850, 250, 10, "Tipo vuoto", "0"},  // no kind
        {1000, 1000, 0, "", "0"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(AREAVB_AreaFind(T(c.x), T(c.y)), c.area) << c.x << "," << c.y;
        // Area 0 stands for no hit, so no tooltip is asked for it and the empty text in those rows
        // is not compared.
        if (c.area > 0) {
            EXPECT_EQ(AREAVB_GetDescrizioneByID(c.area), c.tooltip) << c.x << "," << c.y;
        }
        EXPECT_EQ(Rilascio(c.x, c.y), c.link) << c.x << "," << c.y;
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(AreeTest, ReleasesRoundTheirPointHalvesToEven) {
    AREAVB_AreaJump(1);
    // 1499.5 twips rounds to 1500, the right edge of area 1: outside; 1498.5 to 1498: inside.
    EXPECT_EQ(AREAVB_mouseUp(1, 0, 1499.5f, 10.0f), "0");
    // 1498.5 lies halfway between two whole twips and goes to the even one, 1498, which is below
    // the edge at 1500.
    EXPECT_EQ(AREAVB_mouseUp(1, 0, 1498.5f, 10.0f), "2#1");
    // 1e20 does not fit a 32-bit coordinate; the release must count it as a miss and not fail.
    EXPECT_EQ(AREAVB_mouseUp(1, 0, 1e20f, 10.0f), "0");
}

TEST_F(AreeTest, AJumpThatFindsNoMapOrNoPictureNameChangesNothing) {
    AREAVB_AreaJump(1);
    // Code 99 has no row and map 4 has an empty picture name. After either jump the areas of map 1
    // must still answer.
    for (std::int32_t codice : {99, 4}) {
        AREAVB_AreaJump(codice);
        EXPECT_EQ(AREAVB_AreaFind(T(10), T(10)), 1) << codice;
        EXPECT_EQ(Rilascio(10, 10), "2#1") << codice;
    }
    AREAVB_AreaJump(2);
    // The same pixel gives "2#1" on map 1 and "1#1" on map 2, which shows that the areas were
    // exchanged.
    EXPECT_EQ(Rilascio(10, 10), "1#1");
    // Map 3 has a picture name but no areas, so this jump does succeed and leaves an empty list,
    // unlike the two refused above.
    AREAVB_AreaJump(3);
    EXPECT_EQ(AREAVB_AreaFind(T(10), T(10)), 0);
    EXPECT_EQ(Rilascio(10, 10), "0");
    EXPECT_TRUE(AREAVB_Aree().empty());
    AREAVB_AreaJump(-7);
    EXPECT_EQ(Rilascio(5, 5), "1#1");
}

// Titles are read from the bound table by code, with no jump before. An unknown code gives an
// empty text and no message.
TEST_F(AreeTest, TitlesByMapCode) {
    EXPECT_EQ(AREAVB_DescrizioneDaCodice(2), "Europa");
    EXPECT_EQ(AREAVB_DescrizioneDaCodice(-7), "Negativa");
    EXPECT_EQ(AREAVB_DescrizioneDaCodice(99), "");
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(AreeTest, UnusableRowsAreLeftOutWithALogLine) {
    Aree({
        {5, 1, "", "Vuoto", 1, "1"},
        {5, 2, "abc", "Nessun numero", 1, "1"},
        {5, 3, "1,2,3,4,5", "Dispari", 1, "1"},
        {5, 4, "0,0,200000000,0,0,10", "Troppo grande", 1, "1"},
        {5, 5, Value(), "Senza vertici", 1, "1"},
        {5, Value(), Box(0, 0, 10, 10), "Senza codice", 1, "1"},
        {5, 40000, Box(0, 0, 10, 10), "Codice grande", 1, "1"},
        {5, 6, Box(0, 0, 100, 100), "Buona", 1, "2"},
    });
    // The map row needs a picture name, or the jump would be refused before its areas were read.
    Mappa(5, "Difettosa", "AGEO0005.jpg");
    AREAVB_AreaJump(5);
    ASSERT_EQ(AREAVB_Aree().size(), 1u);
    EXPECT_EQ(AREAVB_AreaFind(T(5), T(5)), 6);
    // This point lies on the top edge of area 4's outline. A miss shows that the row was dropped
    // whole: 200000000 pixels make 3000000000 twips, more than a 32-bit integer holds.
    EXPECT_EQ(AREAVB_AreaFind(T(500), T(0)), 0);
    EXPECT_EQ(Rilascio(5, 5), "2#1");
    EXPECT_TRUE(user.showings.empty());
    const std::string log = Log();
    // "abc" counts as one value of 0, so it is reported as an odd count, while an empty text and a
    // Null have no number at all. A Null area code prints as nothing after "area". 40000 is above
    // 32767, the limit of a 16-bit code.
    for (const char* riga : {"(mappa 5, area 1): vertici illeggibili, nessun numero",
                             "(mappa 5, area 2): vertici illeggibili, numero dispari di valori",
                             "(mappa 5, area 3): vertici illeggibili, numero dispari di valori",
                             "(mappa 5, area 4): vertici illeggibili, valore fuori intervallo",
                             "(mappa 5, area 5): vertici illeggibili, nessun numero",
                             "(mappa 5, area ): codice area mancante o fuori intervallo",
                             "(mappa 5, area 40000): codice area mancante o fuori intervallo"}) {
        EXPECT_NE(log.find(riga), std::string::npos) << riga << "\n" << log;
    }
}

TEST_F(AreeTest, AReleaseWhileAnotherIsAnsweredAnswersEmpty) {
    AREAVB_AreaJump(1);
    // A closed database makes the release fail at the selection; while its report is on
    // screen a second release comes.
    db->Close();
    // The optional tells a second release that never ran from one that answered with an empty
    // text.
    std::optional<std::string> seconda;
    user.WhileShown([&] { seconda = Rilascio(10, 10); });
    // The answer is set before the release, because the report comes up inside that call and waits
    // for it.
    user.Answer(vbIgnore);
    Rilascio(10, 10);
    ASSERT_TRUE(seconda);
    // An empty text means that the release was turned away, unlike "0", which means that no link
    // was hit.
    EXPECT_EQ(*seconda, "");
    EXPECT_FALSE(user.showings.empty());
}

TEST_F(AreeTest, DeInitDropsTheAreasAndTheBindings) {
    AREAVB_AreaJump(1);
    AREAVB_DeInit();
    EXPECT_FALSE(AREAVB_IsInit());
    EXPECT_EQ(AREAVB_AreaFind(T(10), T(10)), 0);
    EXPECT_EQ(Rilascio(10, 10), "0");
    // With the bindings gone a jump has no table to read, so it loads nothing and stays silent.
    AREAVB_AreaJump(2);
    EXPECT_EQ(AREAVB_AreaFind(T(10), T(10)), 0);
    EXPECT_EQ(AREAVB_DescrizioneDaCodice(2), "");
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(AreeTest, AClosedDatabaseIsNotInitialised) {
    EXPECT_TRUE(AREAVB_IsInit());
    db->Close();
    // Being initialised depends on the bound database being open, not only on an earlier
    // AREAVB_Init.
    EXPECT_FALSE(AREAVB_IsInit());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(AreeTest, AMapWhosePictureIsMissingShowsAnEmptyPictureUnderItsAreas) {
    testsupport::HeadlessDriver driver;
    auto form = std::make_shared<forms::Form>("FrmProva");
    form->Move(0, 0, 600 * 15, 400 * 15);
    form->Show();
    auto carta = std::make_shared<CartaInterattivaZEL2>();
    form->AddChild(carta);
    carta->Move(0, 0, 500 * 15, 300 * 15);
    const auto vecchia = env.Root() / "vecchia.bmp";
    gfx::SaveBmp(gfx::Bitmap(120, 80, gfx::Rgb(10, 200, 10)), vecchia.string());
    // Loads a plain green picture as the old map, so that its removal can be seen in one pixel.
    carta->ApriImmagineNonTrasparente(vecchia.string(), true, true);
    driver.Pump();
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(carta->PicPanning());
    ASSERT_EQ(driver.PixelAt(centro.x, centro.y), gfx::Rgb(10, 200, 10));
    // Binds again over SetUp's bindings, this time with a map control, so that the jump also
    // changes the picture.
    AREAVB_Init(carta, db.get(), "Immagini", "LinkSuImmagini", 16777215);
    AREAVB_AreaJump(2);  // no disc here: its picture is nowhere
    driver.Pump();
    EXPECT_NE(driver.PixelAt(centro.x, centro.y), gfx::Rgb(10, 200, 10)) << "the old map is gone";
    EXPECT_EQ(carta->NomeFileImmagineCorrenteNonTrasparente(), "");
    // A picture file that is not found does not stop the jump, unlike an empty picture name: the
    // areas are still those of map 2.
    EXPECT_EQ(Rilascio(10, 10), "1#1") << "the new map's areas";
    EXPECT_NE(Log().find("Immagine della mappa 2 non trovata: AGEO0002.jpg"), std::string::npos) << Log();
    EXPECT_TRUE(user.showings.empty());
    // The bindings let go of the control before its form is unloaded.
    AREAVB_DeInit();
    form->Unload();
}

TEST_F(AreeTest, StringToCoordRaisesOnAnUnreadableText) {
    // Pixels become twips here too, so the 1 in "1,2" reads as 15.
    EXPECT_EQ(AREAVB_StringToCoord("1,2").X, std::vector<std::int32_t>{15});
    // A direct caller gets an error for an odd count, whereas a jump logs the row and goes on.
    EXPECT_THROW(AREAVB_StringToCoord("1,2,3"), VbError);
}

}  // namespace
}  // namespace vek
