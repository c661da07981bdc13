// Opening databases by bare file name, and the rich-text header.
#include "startup/CfgDatabase.h"

#include "StartupFixture.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Covers the header put before rich text and the opening of databases by bare file name. The
// fixture creates a password-protected database in the installation and puts the same password in
// the settings, so opening it tests that the connection string is built from them. Failures are
// judged by the messages shown to the user and by the return value.
TEST(IntestazioneRTFLemma, TextSizeReplacesTheSizeWordAndKeepsTheLength) {
    const struct {
        std::int16_t dimensione;
        const char* fine;
    } casi[] = {{24, "\\plain\\fs24\\f0 "}, {28, "\\plain\\fs28\\f0 "}, {20, "\\plain\\fs20\\f0 "}};
    for (const auto& c : casi) {
        const std::string testo = CostruisciIntestazioneRTFLemma(c.dimensione);
        // The sizes used all have two digits, so replacing one with another cannot change the
        // length.
        EXPECT_EQ(testo.size(), 529u) << c.dimensione;
        EXPECT_TRUE(testo.ends_with(c.fine)) << testo.substr(500);
        EXPECT_TRUE(testo.starts_with("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Arial;}"));
        EXPECT_NE(testo.find("{\\f21\\fnil ZELACER;}}  \\plain"), std::string::npos);
    }
}

class CfgDatabaseTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        MakeDisc("CD2", 2);
        WriteSettings("C=Install,fixed\nD=CD2,cdrom\n", "", true, "DatabasePassword=Segreta\n");
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 2;
        std::filesystem::create_directories(dir / "Install" / "Mdb");
        auto db = jet::Database::Create((dir / "Install" / "Mdb" / "0_Cronol.mdb").string(), "MS Access;pwd=Segreta");
        // Closed here so that each test opens the file itself, through the function under test.
        db->Close();
    }
};

TEST_F(CfgDatabaseTest, InstallationDatabasesOpenForWritingWithThePasswordOfTheSettings) {
    EXPECT_EQ(StringaDiConnessione(), "MS Access;pwd=Segreta");
    std::unique_ptr<jet::Database> db;
    // Starts at the opposite of the expected result, so the check below fails if the call leaves
    // it alone.
    bool sola_lettura = true;
    ASSERT_TRUE(ApriDatabase(db, "0_Cronol.mdb", sola_lettura));
    EXPECT_FALSE(sola_lettura);
    EXPECT_FALSE(db->IsReadOnly());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CfgDatabaseTest, MissingFileIsSaidWithItsPath) {
    std::unique_ptr<jet::Database> db;
    bool sola_lettura = true;
    // The first name leads to a folder on the disc in drive D, so the message can give the full
    // path; the second matches no rule and the path stays empty.
    EXPECT_FALSE(ApriDatabase(db, "2_Lemmario.mdb", sola_lettura));
    EXPECT_TRUE(sola_lettura);
    EXPECT_FALSE(ApriDatabase(db, "nessuna.mdb", sola_lettura));
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovato file <D:\\Dati\\Lib\\2_Lemmario.mdb>");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, vbOKOnly);
    EXPECT_EQ(user.showings[1].richiesta.messaggio, "Non trovato file <>");
}

TEST_F(CfgDatabaseTest, WrongPasswordFailsEveryAttemptAndOnlyTheLastIsReported) {
    // The file keeps the password given at its creation; only the settings change, so the two no
    // longer agree.
    WriteSettings("C=Install,fixed\nD=CD2,cdrom\n", "", true, "DatabasePassword=Altra\n");
    // The answer is queued before the call because the failure message comes up while ApriDatabase
    // is still running.
    user.Answer(6);  // go on without the database
    std::unique_ptr<jet::Database> db;
    bool sola_lettura = false;
    EXPECT_FALSE(ApriDatabase(db, "0_Cronol.mdb", sola_lettura));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("RitornaDatabaseDaFile"), std::string::npos);
    // The password never reaches the user.
    EXPECT_EQ(user.showings[0].richiesta.messaggio.find("Altra"), std::string::npos);
}

TEST_F(CfgDatabaseTest, ClosingWhatIsNotOpenIsNoFailure) {
    ChiudiDatabaseSulCD();
    ChiudiDatabaseSulCD();
    ChiudiDatabaseSuHD();
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
