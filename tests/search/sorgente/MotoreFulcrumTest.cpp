// The program's full-text engine around a lazy build: a disc whose index file is missing or
// not ours gets one built once, under the wait window's bar; a damaged index of ours is
// reported; a query made during the build is answered without touching it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "DiscoFulcrumDiProva.h"
#include "HeadlessDriver.h"
#include "common/FrmAttendere.h"
#include "platform/base/VbError.h"
#include "search/MotoreFulcrum.h"
#include "support/ProgramFixture.h"

namespace vek::test {
namespace {

// Runs queries through engines over a generated disc of 600 articles and checks when an index is
// built, reused or refused. Apri makes a new engine each time, and the first query, not the
// opening, starts the build. The source's report of the one unreadable article then calls back
// into the test, which counts the build and runs durante_la_costruzione inside it. Through that
// hook the tests look at the wait window, ask nested queries, throw, or quit halfway. The
// unreadable article never gets in, so a full index answers 599, not 600.
constexpr int kArticoli = 600;

std::string CountSql(const std::string& parole) {
    return "Select count(*) as TOTALE From Vekcd3  Where TESTO CONTAINS ( '" + parole + "' ) ";
}
std::string RowsSql(const std::string& parole) {
    return "Select CodiceOggetto, TipoOggetto, Temi From Vekcd3  Where TESTO CONTAINS ( '" + parole + "' ) ";
}

class MotoreFulcrumTest : public ::testing::Test {
protected:
    MotoreFulcrumTest() {
        // The cfg names the index by a path on drive E; the resolve function in Impostazioni turns
        // it into the path that Cat returns.
        WriteText(Radice() / "Fultext" / "Vekcd3.cfg",
                  "CAT = E:\\Dati\\Fulcrum\\Vekcd3.cat\r\nPTH = E:\\Dati\\Fulcrum\r\n");
        std::filesystem::create_directories(Cat().parent_path());
        std::vector<ArticoloDiProva> articoli;
        for (int i = 1; i <= kArticoli; ++i) {
            const std::string n = std::to_string(i);
            // The zero-padded title makes title order equal number order, as in titolo 000042, so
            // article 300 is also the 300th entry read. Only number 42 holds the word unico.
            articoli.push_back({"L", n, "titolo " + std::string(6 - n.size(), '0') + n,
                                "articolo comune numero " + n + (i == 42 ? " unico" : ""), {"010000"}});
        }
        // The 300th entry cannot be read: the source reports it in the middle of the build.
        disco.Scrivi(articoli, [](std::vector<RigaLemmario>& righe) { righe[299].inizio = 0; });
    }

    std::filesystem::path Radice() const { return programma.env.Root(); }
    std::filesystem::path Cat() const { return Radice() / "E" / "Dati" / "Fulcrum" / "Vekcd3.cat"; }
    std::filesystem::path Cache() const { return programma.env.CacheDir() / "vek2002" / "fulltext"; }

    fulltext::EngineSettings Impostazioni() {
        fulltext::EngineSettings s;
        s.config_folder = Radice() / "Fultext";
        const std::filesystem::path e = Radice() / "E";
        // Drops the first three characters and turns the separators: E:\Dati\Fulcrum\Vekcd3.cat
        // becomes Dati/Fulcrum/Vekcd3.cat under the test's own E folder. Another drive, or a path
        // shorter than three characters, gives no path.
        s.resolve = [e](std::string_view p) -> std::optional<std::filesystem::path> {
            if (p.size() < 3 || (p[0] != 'E' && p[0] != 'e')) return std::nullopt;
            std::string resto(p.substr(3));
            for (char& c : resto)
                if (c == '\\') c = '/';
            return e / resto;
        };
        // Disc 3 alone has a source. The callback runs at the unreadable entry and counts before
        // calling the hook, so a build whose hook throws is counted too.
        s.sources = [this](int disc) -> std::unique_ptr<fulltext::DocumentSource> {
            if (disc != 3) return nullptr;
            return std::make_unique<SorgenteDocumentiFulcrum>(disco.Percorsi(), [this](const std::string&) {
                ++costruzioni;
                if (durante_la_costruzione) durante_la_costruzione();
            });
        };
        return s;
    }

    std::unique_ptr<fulltext::Database> Apri() {
        motori.push_back(MotoreFulcrumConAttesa(Impostazioni()));
        return motori.back()->Default().OpenSSDatabase("RH3.8", "Ybs4715");
    }

    // The count the engine gives, or "#state".
    static std::string Conta(fulltext::Database& db, const std::string& parole) {
        // A null result set and a pending error both count as failure; the # keeps a state such as
        // #80900 from passing for a count.
        auto rs = db.OpenResultSet(CountSql(parole));
        if (!rs || db.ErrorPending()) return "#" + db.LastError().sql_state;
        rs->GoToRow(1);
        return rs->Value("TOTALE");
    }

    static bool AttesaVisibile() { return FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded(); }

    // Must precede disco, whose folder lies under this program's root: members are built in the
    // order of declaration and destroyed in reverse.
    TestProgram programma;
    testsupport::HeadlessDriver driver;
    DiscoFulcrumDiProva disco{programma.env.Root() / "disco"};
    std::vector<std::unique_ptr<fulltext::Engine>> motori;
    int costruzioni = 0;  // builds that reached the 300th entry
    std::function<void()> durante_la_costruzione;
};

TEST_F(MotoreFulcrumTest, MissingIndexIsBuiltOnceUnderTheWaitBarThenReused) {
    bool visibile = false, in_costruzione = false;
    double massimo = 0, valore = 0;
    durante_la_costruzione = [&] {
        visibile = AttesaVisibile();
        in_costruzione = IndiceFulcrumInCostruzione();
        massimo = FrmAttendere::Instance().MaxValoreFloodFill();
        valore = FrmAttendere::Instance().ValoreFloodFill();
    };
    EXPECT_FALSE(AttesaVisibile());
    EXPECT_EQ(Conta(*Apri(), "comune"), std::to_string(kArticoli - 1));
    EXPECT_EQ(costruzioni, 1);
    EXPECT_TRUE(visibile);
    EXPECT_TRUE(in_costruzione);
    EXPECT_EQ(massimo, kArticoli);
    // The maximum counts all 600 entries, but the bar moves in steps: with 299 entries passed it
    // still shows 250.
    EXPECT_EQ(valore, 250);
    EXPECT_FALSE(AttesaVisibile());
    EXPECT_FALSE(IndiceFulcrumInCostruzione());
    // The built index is kept away from the configured path, even when that path is free.
    EXPECT_FALSE(std::filesystem::exists(Cat()));

    // A new engine, as every disc change makes, and the rows query: the index is reused.
    auto db = Apri();
    EXPECT_EQ(Conta(*db, "unico"), "1");
    auto righe = db->OpenResultSet(RowsSql("unico"), "", false);
    ASSERT_TRUE(righe);
    ASSERT_TRUE(righe->GoToRow(1));
    EXPECT_EQ(righe->Value("CodiceOggetto"), "42");
    EXPECT_EQ(righe->Value("TipoOggetto"), "L");
    EXPECT_EQ(righe->Value("Temi"), "010000");
    EXPECT_EQ(costruzioni, 1);
}

TEST_F(MotoreFulcrumTest, AForeignFileAtTheCatPathIsLeftAloneAndBuiltAround) {
    WriteText(Cat(), "indice di un altro programma");
    // The text is not recognised as an index, so the engine builds its own elsewhere; the second
    // Apri below finds that one, and the count of builds stays at 1.
    EXPECT_EQ(Conta(*Apri(), "comune"), std::to_string(kArticoli - 1));
    EXPECT_EQ(costruzioni, 1);
    EXPECT_EQ(ReadText(Cat()), "indice di un altro programma");
    EXPECT_EQ(Conta(*Apri(), "numero"), std::to_string(kArticoli - 1));
    EXPECT_EQ(costruzioni, 1);
}

TEST_F(MotoreFulcrumTest, ADamagedIndexOfOursIsReportedAndNotRebuilt) {
    {
        // No callback is passed, so this preparatory build leaves costruzioni at 0, which the test
        // checks later.
        SorgenteDocumentiFulcrum sorgente(disco.Percorsi());
        fulltext::BuildIndex(sorgente, Cat());
    }
    // The header stays ours; the schema behind it is gone.
    std::string bytes = ReadText(Cat());
    ASSERT_GT(bytes.size(), 4096u);
    std::fill(bytes.begin() + 100, bytes.begin() + 4096, '\xff');
    WriteText(Cat(), bytes);
    auto db = Apri();
    EXPECT_EQ(Conta(*db, "comune"), "#80900");
    EXPECT_EQ(db->OpenResultSet(RowsSql("comune"), "", false), nullptr);
    EXPECT_EQ(db->LastError().sql_state, "80900");
    EXPECT_EQ(costruzioni, 0);
    EXPECT_FALSE(AttesaVisibile());
    // Passes when the cache folder is absent or empty; is_empty is asked only of a folder that
    // exists.
    EXPECT_FALSE(std::filesystem::exists(Cache()) && !std::filesystem::is_empty(Cache()));
}

TEST_F(MotoreFulcrumTest, AQueryDuringTheBuildAnswersNoHitsAndBuildsNothing) {
    auto db = Apri();
    auto altro = Apri();
    // The starting values are ones no correct answer has, so a hook that never ran fails the
    // checks.
    struct Risposta {
        long righe_conteggio = -1;
        std::string totale;
        long righe = -1;
        bool errore = true;
    };
    Risposta stesso, diverso;
    auto chiedi = [](fulltext::Database& d, Risposta& r) {
        auto c = d.OpenResultSet(CountSql("comune"));
        r.righe_conteggio = c->RowCount();
        c->GoToRow(1);
        r.totale = c->Value("totale");
        d.Execute("SET SHOW_MATCHES TRUE");
        auto rs = d.OpenResultSet(RowsSql("comune"), "", false);
        r.righe = rs->RowCount();
        r.errore = d.ErrorPending();
    };
    // One query comes through the database whose own query is building, the other through a
    // separate engine; both must get a total of 0 and no rows instead of starting a second build.
    durante_la_costruzione = [&] {
        chiedi(*db, stesso);
        chiedi(*altro, diverso);
    };
    EXPECT_EQ(Conta(*db, "comune"), std::to_string(kArticoli - 1));
    EXPECT_FALSE(db->ErrorPending());
    EXPECT_EQ(costruzioni, 1);
    for (const Risposta* r : {&stesso, &diverso}) {
        EXPECT_EQ(r->righe_conteggio, 1);
        EXPECT_EQ(r->totale, "0");
        EXPECT_EQ(r->righe, 0);
        EXPECT_FALSE(r->errore);
    }
    // The empty answer given during the build was not kept: the same database now finds all 599.
    EXPECT_EQ(Conta(*altro, "comune"), std::to_string(kArticoli - 1));
    EXPECT_EQ(costruzioni, 1);
}

TEST_F(MotoreFulcrumTest, AFailedBuildTakesTheWaitWindowDownAndTheNextQueryTriesAgain) {
    durante_la_costruzione = [] { throw VbError(57, "prova", "Errore di I/O sul dispositivo"); };
    auto db = Apri();
    EXPECT_EQ(Conta(*db, "comune"), "#80900");
    EXPECT_NE(db->LastError().text.find("Errore di I/O sul dispositivo"), std::string::npos);
    EXPECT_FALSE(AttesaVisibile());
    EXPECT_FALSE(IndiceFulcrumInCostruzione());
    durante_la_costruzione = nullptr;
    // The same database is used again, so the failure must not stick; the count below reaches 2
    // because the failed build was counted before its hook threw.
    EXPECT_EQ(Conta(*db, "comune"), std::to_string(kArticoli - 1));
    EXPECT_EQ(costruzioni, 2);
}

// The program's end begins in the middle of the build: the build fails rather than keep an
// index of the documents read so far as complete (a later run would search it), and the
// query that ran it is told to stop.
TEST_F(MotoreFulcrumTest, ABuildStoppedByTheProgramsEndLeavesNoIndexAndTellsTheQuery) {
    durante_la_costruzione = [&] { driver.App().Quit(); };
    auto db = Apri();
    EXPECT_EQ(Conta(*db, "comune"), "#80900");
    EXPECT_FALSE(CostruzioneFulcrumProsegue());
    EXPECT_FALSE(AttesaVisibile());
    EXPECT_FALSE(IndiceFulcrumInCostruzione());
    std::error_code ec;
    // With the error code given, a missing cache folder makes the loop empty instead of throwing;
    // any entry found, even a partial file, fails the test.
    for (const auto& voce : std::filesystem::directory_iterator(Cache(), ec)) {
        ADD_FAILURE() << "left in the cache: " << voce.path().filename();
    }
}

TEST_F(MotoreFulcrumTest, TheConnectionTextsAreCheckedByNothing) {
    // A one-byte file stands at the index path, so the engine must also cope with a file this
    // short.
    WriteText(Cat(), "x");
    auto db = MotoreFulcrumConAttesa(Impostazioni())->Default().OpenSSDatabase("qualsiasi", "");
    EXPECT_FALSE(db->ErrorPending());
    EXPECT_EQ(Conta(*db, "comune"), std::to_string(kArticoli - 1));
}

}  // namespace
}  // namespace vek::test
