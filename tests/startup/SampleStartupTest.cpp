// Start-up on a private copy of the sample edition: settings, the DVD in D:, databases,
// full-text files, corrections; and every medium found through the file locator.
#include "HeadlessDriver.h"
#include "sample/Content.h"
#include "sample/SampleEdition.h"
#include "StartupFixture.h"
#include "EdizioneCampione.h"
#include "support/AvvioNuovo.h"
#include "support/ProgramFixture.h"
#include "common/PathHelpers.h"
#include "platform/jet/Database.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/PatchDatabase.h"
#include "startup/StartupGlobals.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Runs the whole start-up on a private copy of the sample edition and checks the state it leaves
// in the globals, the databases and the full-text settings files. The cases vary what drive D:
// holds, the switches or the database contents, then call AvvioFinoAllaFinestraPrincipale and look
// at the result. Such changes must come after SetUp, which first resets the start-up state, and
// before the start they are meant for. Later cases cover the corrections written into the
// databases and the search for media files.
class SampleStartupTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override {
        test::StatoDiAvvioNuovo();
        copy = testsupport::CopiaEdizioneCampione(env);
    }
    void TearDown() override {
        // The databases are held in globals and opened from this case's own copy, so they are
        // closed here before another case starts on a different copy.
        ChiudiDatabaseSulCD();
        ChiudiDatabaseSuHD();
        SetFinestraInserisciCD({});
        system::SetDrives(nullptr);
        registry::ResetDefault();
        test::StatoDiAvvioNuovo();
    }
    // Points drive D: at another folder of the installation ("CdImages/CD3", ...).
    void DriveD(const std::string& folder) { testsupport::ImpostaDrive(copy, 'D', folder); }
    // Works on the file directly through SQLite, past the program's own database layer, so a case
    // can plant or remove a fault while the program has the database closed.
    static void RunSql(const fs::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT leaves only this helper; the case that called it goes on.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* errore = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "");
        // The error text is allocated by SQLite and has to be released with its own function,
        // which accepts a null pointer when there was no error.
        sqlite3_free(errore);
        sqlite3_close(db);
    }
    std::int64_t Count(jet::Database& db, const std::string& sql) {
        auto rs = db.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        // Reads the first column of the first row without testing for an end, so the query must
        // yield a row, as COUNT(*) does even when nothing matches.
        return rs->GetField(0).AsLong();
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(SampleStartupTest, StartsOnTheDvdAndOpensEverything) {
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    // The text after the check is evaluated only when the check fails, that is when the list has
    // an element, so front() is not reached on an empty list.
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    EXPECT_EQ(gNumeroCDCorrente, 9);
    EXPECT_EQ(gBaseDir, "C:\\");
    EXPECT_EQ(gDimensioneTesto, 24);
    ASSERT_TRUE(gDatabaseSuHD);
    EXPECT_FALSE(gDatabaseSuHD->IsReadOnly());
    for (auto* rs : {&gRsMediMediateca, &gRsOggeTabellaPivot, &gRsOggeRelazioni, &gRsAtlaStrutturaPagina}) {
        ASSERT_TRUE(*rs);
        EXPECT_GT((*rs)->RecordCount(), 0);
    }
    ASSERT_TRUE(gRsLemmario);
    EXPECT_EQ(gRsLemmario->Index(), "CodiceConPrefisso");
    EXPECT_EQ(IntestazioneRTFLemma.size(), 529u);
    // The size in the RTF header is the 24 found in gDimensioneTesto above. RTF counts in half
    // points, so this is 12-point text.
    EXPECT_TRUE(IntestazioneRTFLemma.ends_with("\\plain\\fs24\\f0 "));
    // 34 is the length of the first line: 32 characters up to ".cat" and two for the line end.
    EXPECT_EQ(test::ReadText(copy.root / "Fultext" / "Vekcd9.cfg").substr(0, 34), "CAT = D:\\Dati\\Fulcrum\\Vekcd9.cat\r\n");
    EXPECT_TRUE(fs::exists(copy.root / "Fultext" / "Vekcod.cfg"));
    EXPECT_TRUE(fs::exists(copy.root / "Fultext" / "Vekupd.cfg"));
}

TEST_F(SampleStartupTest, WaitsForADiscWhenNoneIsInADrive) {
    // This folder of the installation is no disc, so the search of the drives finds none and the
    // insert-disc window is called for.
    DriveD("ZLemmi");
    int mostrata = 0;
    // The window is replaced by a function that changes the drive and answers true, after which
    // the start looks again. One call is enough, because the second look finds disc 3.
    SetFinestraInserisciCD([&] {
        ++mostrata;
        DriveD("CdImages/CD3");  // the user puts disc 3 in
        return true;
    });
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    EXPECT_EQ(mostrata, 1);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    ASSERT_TRUE(gRsLemmario);
    EXPECT_TRUE(fs::exists(copy.root / "Fultext" / "Vekcd3.cfg"));
}

TEST_F(SampleStartupTest, CdSuHdTakesDiscFiveWithoutLooking) {
    // Set here and not earlier because SetUp clears the switches; TearDown clears this one again.
    gCDSuHD = true;
    DriveD("ZLemmi");
    SetFinestraInserisciCD([] {
        ADD_FAILURE() << "no insert-disc window with CDSUHD";
        return false;
    });
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    EXPECT_EQ(gNumeroCDCorrente, 5);
    // With this switch the discs are folders on drive C:, so what D: holds plays no part.
    EXPECT_EQ(PathCd(5), "C:\\CdImages\\CD5");
    ASSERT_TRUE(gRsLemmario);
    // Settings files are expected for all nine discs, not just for the current one.
    for (int n = 1; n <= 9; ++n) EXPECT_TRUE(fs::exists(copy.root / "Fultext" / ("Vekcd" + std::to_string(n) + ".cfg")));
}

TEST_F(SampleStartupTest, MissingArticleIndexIsSaidAndStartUpGoesOn) {
    DriveD("CdImages/CD6");
    fs::create_directories(env.Root() / "disc6");
    // A disc 6 of our own, without its article index.
    test::WriteText(env.Root() / "disc6" / "Ico" / "VEK2002_6.ICO", "");
    // The folder holds a single empty file, so the name VEK2002_6.ICO is enough to make it disc 6.
    // The drive is given an absolute path here, since the folder lies outside the CdImages
    // folders.
    DriveD((env.Root() / "disc6").string());
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    EXPECT_EQ(gNumeroCDCorrente, 6);
    // A missing index leaves the recordset unset while the start still answers true, so code that
    // uses gRsLemmario after a start has to test it.
    EXPECT_FALSE(gRsLemmario);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovato file <D:\\Dati\\Lib\\6_Lemmario.mdb>");
    EXPECT_TRUE(gDatabaseSuHD);
}

TEST_F(SampleStartupTest, CorrectionsAreAppliedOnce) {
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    jet::Database& db = *gDatabaseSuHD;
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM ATLA_OggettiCollegati WHERE PrefissoAtlante='AMUS' AND "
                        "CodiceAtlante='0169' AND PrefissoOggetto='M' AND CodiceOggetto='30044'"),
              1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM TLIN_Immagini WHERE Prefisso='TDSP'"), 2);
    // In the PresenzaCD values a position holds either N or its own number: 'NNNNN6N89' has 6, 8
    // and 9 in the sixth, eighth and ninth places.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM OGGE_TabellaPivot WHERE Prefisso='TSTO' AND PresenzaCD='NNNNN6N89'"), 10);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM OGGE_TabellaPivot WHERE Prefisso='M' AND Codice='40062' AND "
                        "PresenzaCD='NN34N6NN9'"),
              1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM MEDI_Mediateca WHERE Codice='33861' AND ImmagineDiSupporto='23429'"), 1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Mediateche WHERE Id=23 AND Titolo='Cattedrale di Salisbury'"), 1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Mediateche WHERE Id=85 AND CodiceAutore='497873000000000'"), 1);
    // BETWEEN includes both ends, so ten numbers are looked at and eight of them must carry
    // 'ASMD'.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Mediateche WHERE Id BETWEEN 155 AND 164 AND PrefissoAmbiente='ASMD'"), 8);
    // Items whose titles name persons keep the titles the discs hold.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Mediateche WHERE Id=14 AND Titolo='Ritratto di giovane donna'"), 1);
    {
        // The block closes this second database before its file is read as plain bytes below.
        bool ro = false;
        std::unique_ptr<jet::Database> cronologia;
        ASSERT_TRUE(ApriDatabase(cronologia, "0_Cronol.mdb", ro));
        // This correction removes a record, so the right count is zero.
        EXPECT_EQ(Count(*cronologia, "SELECT COUNT(*) FROM Cronologia WHERE Contatore=22188"), 0);
    }
    // A corrected database is left untouched.
    const std::string prima = test::ReadText(copy.root / "Mdb" / "0_VEK2002.mdb");
    // Comparing whole files is stricter than counting rows: values written again unchanged would
    // pass the counts, yet could still alter the file.
    const std::string prima_cronologia = test::ReadText(copy.root / "Mdb" / "0_Cronol.mdb");
    ApplicaPatchDellUltimoMinutoAlDatabase();
    EXPECT_EQ(test::ReadText(copy.root / "Mdb" / "0_VEK2002.mdb"), prima);
    EXPECT_EQ(test::ReadText(copy.root / "Mdb" / "0_Cronol.mdb"), prima_cronologia);
    // A second run that added the pictures again would raise this count above 2.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM TLIN_Immagini WHERE Prefisso='TDSP'"), 2);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SampleStartupTest, AListWhoseFirstEntryIsCorrectIsNotEntered) {
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    jet::Database& db = *gDatabaseSuHD;
    // The first supporting picture is right, a later one is wrong again: left alone.
    db.Execute("UPDATE MEDI_Mediateca SET ImmagineDiSupporto='1' WHERE Codice='33874'");
    // Only the first entry, code 33873, decides whether the list is written. It is still right, so
    // the '1' put into 33874 must survive this call.
    ApplicaPatchDellUltimoMinutoAlDatabase();
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM MEDI_Mediateca WHERE Codice='33874' AND ImmagineDiSupporto='1'"), 1);
    // The first one wrong again (a Null reads as the empty text): the whole list is written.
    db.Execute("UPDATE MEDI_Mediateca SET ImmagineDiSupporto=NULL WHERE Codice='33873'");
    // Now 33873 itself is wrong, so the list is written through to its later entries and 33874
    // goes from '1' to '29637'.
    ApplicaPatchDellUltimoMinutoAlDatabase();
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM MEDI_Mediateca WHERE Codice='33874' AND ImmagineDiSupporto='29637'"), 1);
}

TEST_F(SampleStartupTest, AFailedGroupLeavesNothingHalfWritten) {
    // The fourth new media-library item cannot be added (a full disc, a crash...).
    RunSql(copy.root / "Mdb" / "0_VEK2002.mdb",
           "CREATE TRIGGER guasto BEFORE INSERT ON Mediateche WHEN NEW.Id = 158 "
           "BEGIN SELECT RAISE(ABORT, 'guasto'); END;");
    // The answer is laid ready before the start, because the question comes up while the start is
    // running.
    user.Answer(6);  // continue after the failure
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    ASSERT_EQ(user.showings.size(), 1u);
    jet::Database& db = *gDatabaseSuHD;
    // The whole group was rolled back: titles and new items alike; other groups are written.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Mediateche WHERE Id=23 AND Titolo='Cattedrale di Salisbury'"), 0);
    // RAISE(ABORT) undoes only the statement that failed, so the items inserted before number 158
    // would remain. That none is left shows that the program rolled back the transaction around
    // the whole group.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Mediateche WHERE Id >= 155"), 0);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM TLIN_Immagini WHERE Prefisso='TDSP'"), 2);
    // So the next start, with the fault gone, still finds the first entry to correct.
    ChiudiDatabaseSulCD();
    // Both databases are closed before the trigger is dropped, so the change is made with no
    // connection of the program open and the next start opens the file afresh.
    ChiudiDatabaseSuHD();
    RunSql(copy.root / "Mdb" / "0_VEK2002.mdb", "DROP TRIGGER guasto;");
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    // The reference `db` belongs to the database closed above, so the checks after the second
    // start go through the global again.
    EXPECT_EQ(Count(*gDatabaseSuHD, "SELECT COUNT(*) FROM Mediateche WHERE Id=23 AND Titolo='Cattedrale di Salisbury'"), 1);
    EXPECT_EQ(Count(*gDatabaseSuHD, "SELECT COUNT(*) FROM Mediateche WHERE Id >= 155 AND PrefissoAmbiente='ASMD'"), 8);
    // Still the one message of the first start: the second ran without a complaint.
    EXPECT_EQ(user.showings.size(), 1u);
}

// A medium the sample edition holds without its file.
bool SenzaFile(const std::string& codice) {
    return std::find(std::begin(sample::kMediaWithoutFiles), std::end(sample::kMediaWithoutFiles), codice) !=
           std::end(sample::kMediaWithoutFiles);
}

TEST_F(SampleStartupTest, EveryMediumIsFoundThroughTheLocator) {
    ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
    auto rs = gDatabaseSuHD->OpenRecordset("SELECT * FROM MEDI_Mediateca", jet::RecordsetType::Snapshot);
    int media = 0;
    while (!rs->Eof()) {
        const std::string codice = rs->GetField("Codice").AsString();
        const std::string tipo = rs->GetField("TipoLivello1").AsString();
        const std::string sotto = rs->GetField("SottoTipoLivello1").AsString();
        // The locator takes types as character codes, with a blank for an empty field. The cast to
        // unsigned char keeps a byte above 127 from turning negative.
        const std::int32_t t = tipo.empty() ? ' ' : static_cast<unsigned char>(tipo[0]);
        const std::int32_t s = sotto.empty() ? ' ' : static_cast<unsigned char>(sotto[0]);
        const std::string supporto = rs->GetField("ImmagineDiSupporto").AsString();
        // Media catalogued on purpose without a file (their previews stand in).
        if (SenzaFile(codice) || SenzaFile(supporto)) {
            // The record must be advanced before `continue`, or the loop would look at the same
            // one for ever.
            rs->MoveNext();
            continue;
        }
        // The last argument selects the file: 1 gives the extension of the medium itself, 2 that
        // of its supporting picture, both from the same pair of types.
        const auto estensione = RitornaEstensioneDaTipoFile(t, s, 1);
        // An ASSERT, because the extension is dereferenced in the next statement.
        ASSERT_TRUE(estensione) << codice << " type " << tipo;
        const std::string path = RitornaPathNameCompletoDaNomeFile(codice + *estensione);
        EXPECT_TRUE(IsFile(path)) << codice << " -> " << path;
        if (!supporto.empty()) {
            const std::string path_supporto =
                RitornaPathNameCompletoDaNomeFile(supporto + *RitornaEstensioneDaTipoFile(t, s, 2));
            EXPECT_TRUE(IsFile(path_supporto)) << codice << " support -> " << path_supporto;
        }
        ++media;
        rs->MoveNext();
    }
    // Skipped media are not counted, so this floor keeps the case from passing when the table is
    // empty or nearly all of it was skipped.
    EXPECT_GT(media, 50);
}

}  // namespace
}  // namespace vek
