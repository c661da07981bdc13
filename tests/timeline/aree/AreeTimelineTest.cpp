// A timeline strip's sensitive areas built from the areas table for the pair it shows: the
// corners taken from a row's vertex text, the second picture's areas moved 2000 px right,
// titles from the catalogue, broken rows logged and passed over without asking anyone, and
// a click on an area opening the article through the main window 200 ms later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "support/ProgramFixture.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "startup/CfgDatabase.h"
#include "timeline/AreeTimeline.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

// The text lists x,y pairs. Numbers 1 and 2 are the first corner, 5 and 6 the third, which lies
// opposite it in a rectangle: "100,50,300,50,300,120" gives (100,50) and (300,120). Six numbers
// are therefore enough, and the fourth corner may be missing.
TEST(LeggiAngoliArea, TakesTheFirstAndThirdCornersOfTheVertexText) {
    const struct {
        const char* testo;
        std::optional<AngoliArea> angoli;
    } casi[] = {
        {"100,50,300,50,300,120,100,120", AngoliArea{100, 50, 300, 120}},
        {"100,50,300,50,300,120", AngoliArea{100, 50, 300, 120}},
        {" 7 , 8 ,0,0, 9 ,10,zz", AngoliArea{7, 8, 9, 10}},  // what follows the sixth number is not read
        {"2.5,3.5,0,0,-4,100", AngoliArea{2, 4, -4, 100}},    // halves to the even neighbour
        {"100,50,300,50,300", std::nullopt},                  // five numbers
        {"", std::nullopt},
        {"1,2,3,4,x,6", std::nullopt},
        {"1,2,3,4,99999999999,6", std::nullopt},  // beyond 32 bits
        {"1;2;3;4;5;6", std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(LeggiAngoliArea(c.testo), c.angoli) << c.testo;
}

// Builds the areas straight on a map control, without opening the timeline window. Riga puts rows
// into the areas table, Costruisci builds the areas for a pair of pictures, and Aree gives the
// result to check.
class AreeTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy of the sample has to be ready before the program is started on it. Starting
        // also sets up the globals that Riga and Costruisci use, such as gDatabaseSuHD.
        copia = PreparaCopiaCampione(programma.env, utente, std::nullopt);
        AvviaFinoAllaPrincipale(utente, driver);
        bool sola_lettura = false;
        ASSERT_TRUE(ApriDatabase(striscia_db, "0_Vek2002.mdb", sola_lettura));
        carta = std::make_shared<CartaInterattivaZEL2>();
    }
    void TearDown() override {
        // The recordset goes before the database that was handed to the call that filled it, and
        // both go before the program is put back.
        rs_link.reset();
        striscia_db.reset();
        ScaricaFinestre();
        RipristinaProgramma();
        SetApertoreAmbienti({});  // a recorder would outlive the list it records into
    }

    // Adds one row to the areas table. A null vertici is stored as a database Null, which is a
    // different case from an empty text; the defaults suit tests that do not care about link type
    // or target prefix.
    void Riga(const std::string& prefisso, const std::string& codice, int area, const char* vertici,
              const std::string& bersaglio, int tipo = 2, const std::string& prefisso_bersaglio = "L") {
        gDatabaseSuHD->Execute(
            "INSERT INTO TLIN_Link (Prefisso, Codice, CodiceArea, CoordinateVertici, LinkTarget, PrefissoLinkTarget, "
            "LinkType) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {jet::Value(prefisso), jet::Value(codice), jet::Value(area),
             vertici ? jet::Value(std::string(vertici)) : jet::Value::Null(), jet::Value(bersaglio),
             jet::Value(prefisso_bersaglio), jet::Value(tipo)});
    }
    // codice is the first picture of the pair, and the second is codice + 1: 7 covers the rows
    // coded "0007" and "0008". The recordset of the rows is left in rs_link, where tests look at
    // it afterwards.
    void Costruisci(const std::string& prefisso, std::int32_t codice) {
        InizializzaAreeStriscia(*carta, *striscia_db, prefisso, codice, gRsOggeTabellaPivot.get(), rs_link);
    }
    const maps::ListaAree& Aree() const { return carta->Aree(); }
    // The corners run round from the top left, so index 0 is the top left and index 2 the bottom
    // right. The overlap test below relies on this order.
    static std::vector<gfx::Point> Rettangolo(int x1, int y1, int x2, int y2) {
        return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    }
    // Every log written since the copy was started.
    std::string Log() const {
        // The whole tree of the copy is searched and the logs found are joined, so a check does
        // not depend on the folder a log was written to.
        std::string out;
        for (const auto& e : fs::recursive_directory_iterator(programma.env.Root())) {
            if (e.path().filename() != "Vek2002.LOG") continue;
            std::ifstream f(e.path(), std::ios::binary);
            std::ostringstream s;
            s << f.rdbuf();
            out += s.str();
        }
        return out;
    }

    // Members are destroyed in reverse order, so the recordset goes before its database and the
    // program last, even if a test leaves them set.
    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
    std::unique_ptr<jet::Database> striscia_db;
    std::unique_ptr<jet::Recordset> rs_link;
    std::shared_ptr<CartaInterattivaZEL2> carta;
};

const std::string kRoma = "301301000000000";    // "Impero romano"
const std::string kCesare = "301302000000000";  // "Giulio Cesare"

TEST_F(AreeTimelineTest, ThePairsSecondPictureLiesTwoThousandPixelsToTheRight) {
    // Rows 1 to 3 belong to the pair 7 and 8, while rows 4 and 5 miss it by picture and by prefix.
    // The exact count of 3 also needs the sample to hold no TPRV rows of its own for these two
    // pictures.
    Riga("TPRV", "0007", 1, "100,50,300,50,300,120,100,120", kRoma);
    Riga("TPRV", "0008", 2, "100,50,300,50,300,120,100,120", kCesare, 1);
    Riga("TPRV", "0007", 3, "0,0,10,0,10,10,0,10", kCesare);
    Riga("TPRV", "0009", 4, "0,0,10,0,10,10,0,10", kRoma);  // not in the pair
    Riga("TPRX", "0007", 5, "0,0,10,0,10,10,0,10", kRoma);  // another timeline
    Costruisci("TPRV", 7);
    ASSERT_EQ(Aree().Numero(), 3u);
    const maps::AreaSensibile& a1 = Aree().Area(1);
    EXPECT_EQ(a1.CodiceImmagine, 7);
    EXPECT_EQ(a1.CodiceArea, 1);
    EXPECT_EQ(a1.Vertici, Rettangolo(100, 50, 300, 120));
    EXPECT_EQ(a1.DescrizioneLink, "Impero romano");
    EXPECT_EQ(a1.LinkTarget, kRoma);
    EXPECT_EQ(a1.LinkType, 2);
    const maps::AreaSensibile& a2 = Aree().Area(2);
    EXPECT_EQ(a2.CodiceImmagine, 7) << "the pair's first code for both pictures";
    // Row 2 has the same corners as row 1 but belongs to picture 8, so 100 and 300 become 2100 and
    // 2300 while the y values stay.
    EXPECT_EQ(a2.Vertici, Rettangolo(2100, 50, 2300, 120));
    EXPECT_EQ(a2.DescrizioneLink, "Giulio Cesare");
    EXPECT_EQ(a2.LinkType, 1);
    // Areas are numbered from 1 in one run over both pictures: row 3, of picture 7, comes after
    // row 2, of picture 8.
    EXPECT_EQ(Aree().Area(3).CodiceArea, 3);
    ASSERT_NE(rs_link, nullptr);
    EXPECT_EQ(rs_link->RecordCount(), 3);
}

TEST_F(AreeTimelineTest, ThePrefixIsComparedWithoutRegardToCase) {
    Riga("TPRV", "0001", 1, "1,2,3,4,5,6", kRoma);
    // The window's own prefixes can be in mixed case, such as "TArt", while the table's rows are
    // in capitals.
    Costruisci("TPrv", 1);
    EXPECT_EQ(Aree().Numero(), 1u);
}

TEST_F(AreeTimelineTest, BrokenRowsAreLoggedAndPassedOverWithoutAskingAnyone) {
    Riga("TPRV", "0001", 1, "10,10,0,0,20,20", "301999000000000");  // not in the catalogue
    Riga("TPRV", "0001", 2, "10,10,0,0,20", kRoma);                 // five numbers
    Riga("TPRV", "0001", 3, nullptr, kRoma);                         // no vertex text
    Riga("TPRV", "0002", 4, "10,10,0,0,x,20", kRoma);                // a piece that is no number
    Riga("TPRV", "0002", 5, "30,30,0,0,40,40", kCesare);
    Costruisci("TPRV", 1);
    // Rows 2, 3 and 4 have no usable corners and are dropped. Row 1 keeps its area because a
    // missing title does not stop it from being drawn or clicked, and row 5 becomes area 2, so the
    // numbering has no gaps.
    ASSERT_EQ(Aree().Numero(), 2u);
    EXPECT_EQ(Aree().Area(1).CodiceArea, 1);
    EXPECT_EQ(Aree().Area(1).DescrizioneLink, "") << "a target the catalogue lacks gets an empty title";
    EXPECT_EQ(Aree().Area(1).LinkTarget, "301999000000000");
    EXPECT_EQ(Aree().Area(2).CodiceArea, 5);
    EXPECT_EQ(Aree().Area(2).Vertici, Rettangolo(2030, 30, 2040, 40));
    // The text after << is evaluated only when the check fails, and then there is a first showing
    // to print.
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    const std::string log = Log();
    EXPECT_NE(log.find("Area senza titolo (linea del tempo TPRV, immagine 0001, area 1)"), std::string::npos) << log;
    EXPECT_NE(log.find("Area tralasciata (linea del tempo TPRV, immagine 0001, area 2)"), std::string::npos);
    EXPECT_NE(log.find("Area tralasciata (linea del tempo TPRV, immagine 0001, area 3)"), std::string::npos);
    // The log names the row's own picture, 0002, and not the pair's first code that the areas
    // carry.
    EXPECT_NE(log.find("Area tralasciata (linea del tempo TPRV, immagine 0002, area 4)"), std::string::npos);
}

TEST_F(AreeTimelineTest, APairWithoutRowsLeavesTheStripWithoutAreas) {
    Riga("TPRV", "0001", 1, "1,2,3,4,5,6", kRoma);
    Costruisci("TPRV", 1);
    ASSERT_EQ(Aree().Numero(), 1u);
    // The areas belong to the pair shown: a rebuild for another pair drops them.
    Costruisci("TPRV", 5);
    // A list without areas still counts as existing; Esiste and Numero answer different questions.
    EXPECT_TRUE(Aree().Esiste());
    EXPECT_EQ(Aree().Numero(), 0u);
    // The point lies inside the area of the earlier pair, which ran from (1,2) to (5,6), so a
    // leftover area would be hit. Areas count from 1, which leaves 0 free to mean no hit.
    EXPECT_EQ(Aree().Trova({4, 5}), 0u);
    ASSERT_NE(rs_link, nullptr);
    EXPECT_TRUE(rs_link->Eof());
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(AreeTimelineTest, OverTheOverlapOfTheSamplesTwoAreasTheLowerCodeAnswers) {
    // The history timeline's second picture holds two overlapping boxes.
    Costruisci("TSTO", 2);
    const maps::ListaAree& aree = Aree();
    ASSERT_GT(aree.Numero(), 2u);
    bool trovata = false;
    for (std::size_t i = 1; i <= aree.Numero() && !trovata; ++i) {
        for (std::size_t j = i + 1; j <= aree.Numero() && !trovata; ++j) {
            const auto& p = aree.Area(i).Vertici;
            const auto& q = aree.Area(j).Vertici;
            // Picture 2 is the first of this pair, so its boxes start left of x 2000. Areas of
            // both pictures carry code 2, and only the position tells them apart.
            if (aree.Area(i).CodiceImmagine != 2 || p[0].x >= 2000) continue;
            const gfx::Rect rp{p[0].x, p[0].y, p[2].x, p[2].y}, rq{q[0].x, q[0].y, q[2].x, q[2].y};
            const gfx::Rect comune = rp.Intersect(rq);
            if (comune.IsEmpty()) continue;
            trovata = true;
            // One pixel inside the shared rectangle, so the result does not hang on which edges
            // belong to an area.
            const gfx::Point dentro{comune.left + 1, comune.top + 1};
            const std::size_t n = aree.Trova(dentro);
            ASSERT_NE(n, 0u);
            EXPECT_EQ(aree.Area(n).CodiceArea, std::min(aree.Area(i).CodiceArea, aree.Area(j).CodiceArea));
            EXPECT_FALSE(aree.Area(n).DescrizioneLink.empty());
        }
    }
    // Without this the test would pass with nothing checked if the sample lost its overlapping
    // boxes.
    EXPECT_TRUE(trovata);
}

TEST_F(AreeTimelineTest, AClickOpensTheArticle200MillisecondsLaterWhateverTheAreasPrefixAndType) {
    std::vector<RichiestaAmbiente> aperture;
    // The recorder takes the place of the real opener, so the request is noted in the list and no
    // article window is needed.
    RegistraAperture(aperture);
    // The call takes the target code alone, so the prefix and type stored with a row cannot reach
    // the request; the "L" and the 1 expected below do not come from the table.
    ApriLinkAreaTimeline(kCesare);
    // 199 ms and then 1 ms pin the delay to exactly 200. Pump lets whatever is due by then run.
    driver.AdvanceClock(199);
    driver.Pump();
    EXPECT_TRUE(aperture.empty()) << "nothing opens inside the strip's event";
    driver.AdvanceClock(1);
    driver.Pump();
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].sotto_ambiente, 1);
    EXPECT_EQ(aperture[0].prefisso, "L");
    EXPECT_EQ(aperture[0].codice, kCesare);
    EXPECT_TRUE(aperture[0].aggiungi_history);
}

}  // namespace
}  // namespace vek::test
