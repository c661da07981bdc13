// The chronology's rules without a window: the text of a row, the year a typed text asks
// for, the events a window of the list reads by position, and where a year lands (the
// number index put back in every case).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "timeline/RegoleCronologia.h"

namespace vek::test {
namespace {

TEST(RegoleCronologia, ARowIsTheYearAColonABlankAndTheTextOnOneLine) {
    EXPECT_EQ(TestoRigaCronologia(-753, "Fondazione di Roma."), "-753: Fondazione di Roma.");
    EXPECT_EQ(TestoRigaCronologia(1492, "Prima riga.\r\nSeconda riga.\r\n"), "1492: Prima riga. Seconda riga. ");
    EXPECT_EQ(TestoRigaCronologia(5, "  con spazi \r resta\n"), "5:   con spazi \r resta\n") << "only CR LF pairs go";
    EXPECT_EQ(TestoRigaCronologia(0, ""), "0: ");
}

TEST(RegoleCronologia, TheTypedYearIsReadRoundedAndSignedByTheToggle) {
    const struct {
        const char* testo;
        bool avanti_cristo;
        std::optional<std::int32_t> anno;
    } casi[] = {
        {"1492", false, 1492},
        {"753", true, -753},
        {"-753", false, 753},  // a typed minus never makes a year before Christ
        {"-753", true, -753},
        {"", false, 0},
        {"abc", false, 0},
        {" 1 4 9 2", false, 1492},  // blanks are skipped anywhere
        {"12.5", false, 12},        // halves go to the even neighbour
        {"13.5", false, 14},
        {"1e3", false, 1000},
        {"&H7D0", false, 2000},
        {"99999", false, 99999},
        {"1e10", false, std::nullopt},  // beyond 32 bits: no search at all
        {"1E10", true, std::nullopt},
        {"9e999", false, std::nullopt},  // beyond what the runtime reads at all
        {"300x", true, -300},
    };
    for (const auto& c : casi) EXPECT_EQ(AnnoDaCercare(c.testo, c.avanti_cristo), c.anno) << c.testo;
}

// A chronology as the installation holds it, after start-up deleted a doubled event: its
// numbers have a gap, and two events of one year were stored out of their numbers' order.
class CronologiaInMemoria : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::Create((cartella / "cronol.mdb").string(), "");
        db->CreateTable({"Cronologia",
                         {{"Contatore", jet::DataType::Long}, {"Anno", jet::DataType::Long},
                          {"Testo_Evento", jet::DataType::Memo}},
                         {{"Contatore", {{"Contatore"}}, true, true}, {"Anno", {{"Anno"}}}}});
        const struct {
            int contatore, anno;
            const char* testo;
        } eventi[] = {
            {1, -753, "Roma."}, {2, -44, "Cesare."}, {4, 1176, "Legnano."},  // 3 was deleted
            {6, 1492, "Colombo, secondo."}, {5, 1492, "Colombo, primo."}, {7, 1861, "Italia."},
        };
        for (const auto& e : eventi) {
            db->Execute("INSERT INTO Cronologia (Contatore, Anno, Testo_Evento) VALUES (?, ?, ?)",
                        {e.contatore, e.anno, e.testo});
        }
        rs = ApriTabellaCronologia(*db);
    }

    TempDir cartella;
    std::unique_ptr<jet::Database> db;
    std::unique_ptr<jet::Recordset> rs;
};

TEST_F(CronologiaInMemoria, PositionsFollowTheNumbersWithoutLosingAnEventToTheGap) {
    EXPECT_EQ(EventiDallaPosizione(*rs, 1, 3), (std::vector<EventoCronologia>{
                                                   {1, -753, "Roma."}, {2, -44, "Cesare."}, {3, 1176, "Legnano."}}));
    // Position 3 is number 4; the last window stops at the end of the table.
    EXPECT_EQ(EventiDallaPosizione(*rs, 5, 10),
              (std::vector<EventoCronologia>{{5, 1492, "Colombo, secondo."}, {6, 1861, "Italia."}}));
    EXPECT_TRUE(EventiDallaPosizione(*rs, 7, 3).empty()) << "beyond the table: nothing";
    EXPECT_TRUE(EventiDallaPosizione(*rs, 0, 3).empty());
}

TEST_F(CronologiaInMemoria, AYearLandsOnTheFirstEventByNumberOfTheLatestYearNotAfterIt) {
    const struct {
        std::int32_t anno;
        std::optional<std::int32_t> posizione;
    } casi[] = {
        {1492, 4},           // two events of 1492: the lower number, 5, is at position 4
        {1500, 4},           // no event in 1500: the latest year before it
        {-753, 1},
        {-100, 1},
        {-44, 2},
        {99999, 6},          // after every event: the last year
        {-1000, std::nullopt},  // before every event: nothing
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PosizioneDellAnno(*rs, c.anno), c.posizione) << c.anno;
        EXPECT_EQ(rs->Index(), "Contatore") << c.anno;
    }
}

TEST_F(CronologiaInMemoria, ATableOfAnotherShapeIsRefusedAtOnce) {
    auto altro = jet::Database::Create((cartella / "altro.mdb").string(), "");
    altro->CreateTable({"Cronologia", {{"Contatore", jet::DataType::Long}, {"Anno", jet::DataType::Long}},
                        {{"Contatore", {{"Contatore"}}, true, true}, {"Anno", {{"Anno"}}}}});
    EXPECT_THROW(ApriTabellaCronologia(*altro), VbError);
}

}  // namespace
}  // namespace vek::test
