// The full-text indexes of the sample edition and the running program's engine on a private
// copy of it: every disc carries its index at its CAT path, built by the document source
// byte for byte alike on every run; the program queries it in place; a disc without its
// index file gets one built once, which later engines reuse.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "DiscoFulcrumDiProva.h"
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "common/MessagePresenter.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "search/MotoreFulcrum.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

fs::path Edizione() { return sample::SharedSampleEdition(VEK_BINARY_DIR); }

PercorsiSorgenteFulcrum PercorsiDelDisco(const fs::path& edizione, int n) {
    const fs::path lib = edizione / "CdImages" / ("CD" + std::to_string(n)) / "Dati" / "Lib";
    return {edizione / "Mdb" / "0_VEK2002.mdb", lib / (std::to_string(n) + "_Lemmario.mdb"),
            lib / (std::to_string(n) + "_Lib.lib"), ""};
}

fs::path CatDelDisco(const fs::path& edizione, int n) {
    return edizione / "CdImages" / ("CD" + std::to_string(n)) / "Dati" / "Fulcrum" /
           ("Vekcd" + std::to_string(n) + ".cat");
}

TEST(IndiciCampione, EveryDiscsIndexIsTheSourcesBuildByteForByte) {
    TempDir cartella;
    const fs::path edizione = Edizione();
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        std::vector<std::string> scartate;
        for (const char* nome : {"a.cat", "b.cat"}) {
            SorgenteDocumentiFulcrum sorgente(PercorsiDelDisco(edizione, n),
                                              [&](const std::string& r) { scartate.push_back(r); });
            fulltext::BuildIndex(sorgente, cartella / nome);
        }
        EXPECT_TRUE(scartate.empty());
        const std::string costruito = ReadText(cartella / "a.cat");
        EXPECT_FALSE(costruito.empty());
        EXPECT_EQ(costruito, ReadText(cartella / "b.cat"));
        EXPECT_EQ(costruito, ReadText(CatDelDisco(edizione, n)));
    }
}

TEST(IndiciCampione, TheDiscsIndexHoldsEveryArticleOfTheDisc) {
    const fs::path edizione = Edizione();
    for (int n : {1, 9}) {
        SCOPED_TRACE(n);
        std::vector<std::string> scartate;
        SorgenteDocumentiFulcrum sorgente(PercorsiDelDisco(edizione, n), [&](const std::string& r) { scartate.push_back(r); });
        const auto documenti = TuttiIDocumenti(sorgente);
        EXPECT_EQ(scartate, std::vector<std::string>{});
        EXPECT_EQ(documenti.size(), sorgente.Totale());
        EXPECT_GT(documenti.size(), 10u);
        std::set<std::string> codici;
        for (const auto& d : documenti) {
            codici.insert(d.prefix + " " + d.code);
            EXPECT_FALSE(d.text.empty()) << d.code;
            // Tags never reach the index: what is indexed is what the reader sees.
            EXPECT_EQ(d.text.find("@-2"), std::string::npos) << d.code;
        }
        EXPECT_EQ(codici.size(), documenti.size());
    }
}

// The program started on a private copy, with drive D holding disc 9 or a copy of it whose
// index folder is empty.
class FulcrumCampioneTest : public ::testing::Test {
protected:
    void Avvia(bool senza_indice) {
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        if (senza_indice) {
            // Disc 9 as it is, but for its index folder.
            const fs::path disco = copia.root / "CdImages" / "CD9";
            const fs::path specchio = copia.root / "SenzaIndice" / "CD9";
            fs::create_directories(specchio / "Dati" / "Fulcrum");
            for (const auto& e : fs::directory_iterator(disco)) {
                if (e.path().filename() != "Dati") fs::create_directory_symlink(fs::canonical(e.path()), specchio / e.path().filename());
            }
            for (const auto& e : fs::directory_iterator(disco / "Dati")) {
                if (e.path().filename() != "Fulcrum")
                    fs::create_symlink(fs::canonical(e.path()), specchio / "Dati" / e.path().filename());
            }
            testsupport::ImpostaDrive(copia, 'D', "SenzaIndice/CD9");
        }
        ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
        ASSERT_EQ(gNumeroCDCorrente, 9);
    }
    void TearDown() override {
        ChiudiDatabaseSulCD();
        ChiudiDatabaseSuHD();
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }

    // The hit codes of a search, through a new engine as the search window makes one.
    static std::vector<std::string> Trova(const std::string& parole) {
        auto db = CreaMotoreFulcrum()->Default().OpenSSDatabase("RH3.8", "Ybs4715");
        auto conta = db->OpenResultSet("Select count(*) as TOTALE From Vekcd9  Where TESTO CONTAINS ( '" + parole + "' ) ");
        if (!conta || db->ErrorPending()) return {"#" + db->LastError().sql_state};
        auto rs = db->OpenResultSet("Select CodiceOggetto, TipoOggetto, Temi From Vekcd9  Where TESTO CONTAINS ( '" +
                                        parole + "' ) ",
                                    "", false);
        if (!rs) return {"#" + db->LastError().sql_state};
        std::vector<std::string> codici;
        for (long r = 1; r <= rs->RowCount(); ++r) {
            rs->GoToRow(r);
            codici.push_back(rs->Value("TipoOggetto") + " " + rs->Value("CodiceOggetto"));
        }
        return codici;
    }

    // The same search on the edition's own index of disc 9, straight through the layer.
    static std::vector<std::string> TrovaNellIndiceDelDisco(const std::string& parole) {
        TempDir cfg;
        WriteText(cfg / "Vekcd9.cfg", "CAT = X:\\Vekcd9.cat\r\n");
        fulltext::EngineSettings s;
        s.config_folder = cfg.Path();
        const fs::path cat = CatDelDisco(Edizione(), 9);
        s.resolve = [cat](std::string_view) { return std::optional<fs::path>(cat); };
        auto db = fulltext::MakeEngine(s)->Default().OpenSSDatabase("", "");
        auto rs = db->OpenResultSet("Select CodiceOggetto, TipoOggetto, Temi From Vekcd9 Where TESTO CONTAINS ('" +
                                    parole + "')");
        std::vector<std::string> codici;
        for (long r = 1; rs && r <= rs->RowCount(); ++r) {
            rs->GoToRow(r);
            codici.push_back(rs->Value("TipoOggetto") + " " + rs->Value("CodiceOggetto"));
        }
        return codici;
    }

    fs::path Cache() const { return programma.env.CacheDir() / "vek2002" / "fulltext"; }
    std::vector<std::string> FileInCache() const {
        std::vector<std::string> nomi;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Cache(), ec)) nomi.push_back(e.path().filename().string());
        return nomi;
    }
    static std::string Identita(const fs::path& p) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return {};
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
};

TEST_F(FulcrumCampioneTest, TheDiscsOwnIndexIsQueriedInPlace) {
    Avvia(false);
    const auto atteso = TrovaNellIndiceDelDisco("roma");
    ASSERT_FALSE(atteso.empty());
    EXPECT_EQ(Trova("roma"), atteso);
    EXPECT_TRUE(FileInCache().empty());
}

TEST_F(FulcrumCampioneTest, ADiscWithoutItsIndexBuildsItOnceThenReusesIt) {
    Avvia(true);
    const auto atteso = TrovaNellIndiceDelDisco("roma");
    ASSERT_FALSE(atteso.empty());
    EXPECT_EQ(Trova("roma"), atteso);
    const auto costruiti = FileInCache();
    ASSERT_EQ(costruiti.size(), 1u);
    const std::string identita = Identita(Cache() / costruiti[0]);
    // The cached index holds what the disc's own index holds.
    EXPECT_EQ(ReadText(Cache() / costruiti[0]), ReadText(CatDelDisco(Edizione(), 9)));
    // Later engines (a disc change makes a new one) find it and build nothing.
    EXPECT_EQ(Trova("citt\xc3\xa0"), TrovaNellIndiceDelDisco("citt\xc3\xa0"));
    EXPECT_EQ(FileInCache(), costruiti);
    EXPECT_EQ(Identita(Cache() / costruiti[0]), identita);
    EXPECT_EQ(programma.Log().find("esclusa"), std::string::npos);
}

// Two articles say "km²": the word as they write it finds them, alone or with another.
TEST_F(FulcrumCampioneTest, TheWordsAsTheArticlesWriteThemFindThem) {
    Avvia(false);
    constexpr const char* kMediterraneo = "L 301402000000000";
    constexpr const char* kSicilia = "L 301405000000000";
    EXPECT_EQ(Trova("km\xc2\xb2"), (std::vector<std::string>{kMediterraneo, kSicilia}));
    EXPECT_EQ(Trova("superficie km\xc2\xb2"), std::vector<std::string>{kMediterraneo});
}

TEST_F(FulcrumCampioneTest, AnotherDiscThanTheCurrentOneIsNotBuilt) {
    Avvia(true);
    EXPECT_EQ(SorgenteFulcrumDelDisco(3), nullptr);
    EXPECT_NE(SorgenteFulcrumDelDisco(9), nullptr);
}

}  // namespace
}  // namespace vek::test
