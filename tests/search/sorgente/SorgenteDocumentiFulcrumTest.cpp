// The full-text document source over one disc's article store and the catalogue: order,
// types, themes, the visible text, entries that cannot be read, and files that are missing.
#include <gtest/gtest.h>

#include "DiscoFulcrumDiProva.h"
#include "FifoSenzaScrittore.h"
#include "platform/base/VbError.h"

namespace vek::test {
namespace {

// Checks what the document source yields from small discs written by the tests: which articles, in
// what order and with what text. A test fills solo_catalogo if it needs objects without articles,
// calls disco.Scrivi, then reads the source to its end, often through Documenti, which gathers the
// reported reasons in segnalate. A single bad entry is reported and passed over, while a missing
// or unusable file makes the first Next throw. Riassunto holds the fields compared when the text
// does not matter.
struct Riassunto {
    std::string codice, prefisso, temi;
    bool operator==(const Riassunto&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Riassunto& r) {
    return os << "{" << r.codice << " " << r.prefisso << " [" << r.temi << "]}";
}

std::vector<Riassunto> Riassumi(const std::vector<fulltext::Document>& documenti) {
    std::vector<Riassunto> out;
    for (const auto& d : documenti) out.push_back({d.code, d.prefix, d.themes});
    return out;
}

class SorgenteTest : public ::testing::Test {
protected:
    TempDir cartella;
    DiscoFulcrumDiProva disco{cartella.Path() / "disco"};
    std::vector<std::string> segnalate;

    std::vector<fulltext::Document> Documenti() {
        SorgenteDocumentiFulcrum sorgente(disco.Percorsi(), [this](const std::string& r) { segnalate.push_back(r); });
        return TuttiIDocumenti(sorgente);
    }
};

TEST_F(SorgenteTest, ArticlesComeInCatalogueTitleOrderThenTheUncataloguedByCode) {
    // Its title would sort first, so the lack of 777 in the expected codes shows that an object
    // without an article yields nothing.
    disco.solo_catalogo = {{"M", "777", "aaa media senza articolo", "", {}}};
    disco.Scrivi({
        {"L", "0300", "zenone", "z", {}},
        {"L", "0900", std::nullopt, "fuori catalogo 900", {}},
        {"L", "0100", "Ancora", "a", {}},
        {"L", "0200", "\xe0ncora", "b", {}},  // Windows-1252 a grave: after its base letter
        {"L", "0050", std::nullopt, "fuori catalogo 50", {}},
        {"APOE", "0001", "barca", "c", {}},
        {"L", "0060", "ancora", "d", {}},     // equal titles keep the catalogue's own order
    });
    std::vector<std::string> codici;
    for (const auto& d : Documenti()) codici.push_back(d.code);
    // Ancora and ancora count as equal, so 0100 stays ahead of 0060 because it was written first;
    // prefixes play no part, as APOE 0001 falls between L entries. The two without a title come
    // last, 0050 before 0900 although written after it.
    EXPECT_EQ(codici, (std::vector<std::string>{"0100", "0060", "0200", "0001", "0300", "0050", "0900"}));
    EXPECT_TRUE(segnalate.empty());
}

TEST_F(SorgenteTest, TypeIsThePrefixAndThemesAreTheObjectsThemeCodes) {
    disco.Scrivi({
        {"L", "1", "a", "uno", {"030100", "010000", "010203"}},
        {"AGEO", "2", "b", "due", {"050000"}},
        {"M", "3", "c", "tre", {}},
        {"L", "4", std::nullopt, "quattro", {"020000"}},
    });
    // Theme codes come out sorted and joined by spaces, whatever order they were written in;
    // article 4 keeps its theme though it has no catalogue title.
    EXPECT_EQ(Riassumi(Documenti()), (std::vector<Riassunto>{{"1", "L", "010000 010203 030100"},
                                                             {"2", "AGEO", "050000"},
                                                             {"3", "M", ""},
                                                             {"4", "L", "020000"}}));
}

TEST_F(SorgenteTest, TextIsWhatTheReaderSeesInUtf8) {
    disco.Scrivi({{"L", "1", "a",
                   "{\\b Roma}\\par la citt\\'e0 @x2L#0002#eterna@-2 e @x2F1#12#formula@-2la@x2M#30044#Il Colosseo@-2",
                   {}}});
    const auto documenti = Documenti();
    ASSERT_EQ(documenti.size(), 1u);
    // Braces and the bold mark vanish, par becomes a line break and the code e0 becomes the two
    // UTF-8 bytes c3 a0. The L reference keeps its words, the F one is dropped whole, and the M
    // one puts its words on a line of their own.
    EXPECT_EQ(documenti[0].text, "Roma\nla citt\xc3\xa0 eterna e la\nIl Colosseo\n");
}

TEST_F(SorgenteTest, EntriesThatCannotBeReadAreLeftOutAndReported) {
    struct Caso {
        const char* nome;
        std::function<void(RigaLemmario&)> guasto;
        const char* motivo;
    };
    // The cases reach different checks. In the last one, moving the start by 2 and cutting the
    // length by 2 leaves the block's end where it was, so the range check passes and only
    // decompression can notice. A declared length of 0x7fffffff is refused for its size.
    const Caso casi[] = {
        {"oltre la fine", [](RigaLemmario& r) { *r.inizio += 100000; }, "blocco oltre la fine della libreria"},
        {"lunghezza oltre la fine", [](RigaLemmario& r) { *r.compresso += 100000; }, "blocco oltre la fine della libreria"},
        {"inizio zero", [](RigaLemmario& r) { r.inizio = 0; }, "posizione o lunghezze mancanti"},
        {"inizio Null", [](RigaLemmario& r) { r.inizio.reset(); }, "posizione o lunghezze mancanti"},
        {"compresso negativo", [](RigaLemmario& r) { r.compresso = -5; }, "posizione o lunghezze mancanti"},
        {"decompresso Null", [](RigaLemmario& r) { r.decompresso.reset(); }, "posizione o lunghezze mancanti"},
        {"decompresso enorme", [](RigaLemmario& r) { r.decompresso = 0x7fffffff; }, "lunghezza decompressa eccessiva"},
        {"decompresso corto", [](RigaLemmario& r) { r.decompresso = 3; }, "testo compresso danneggiato (-5)"},
        {"blocco spostato", [](RigaLemmario& r) { *r.inizio += 2; *r.compresso -= 2; }, "testo compresso danneggiato"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The list is shared by all the cases, and each must add exactly one reason of its own.
        segnalate.clear();
        disco.Scrivi({{"L", "1", "a", "primo articolo", {}},
                      {"L", "2", "b", "secondo articolo guasto", {}},
                      {"L", "3", "c", "terzo articolo", {}}},
                     [&](std::vector<RigaLemmario>& righe) { c.guasto(righe[1]); });
        SorgenteDocumentiFulcrum sorgente(disco.Percorsi(), [this](const std::string& r) { segnalate.push_back(r); });
        const auto documenti = TuttiIDocumenti(sorgente);
        // Totale counts the entries in the index, the spoiled one included, so it is 3 while two
        // documents come out.
        EXPECT_EQ(sorgente.Totale(), 3u);
        ASSERT_EQ(documenti.size(), 2u);
        EXPECT_EQ(documenti[0].text, "primo articolo");
        EXPECT_EQ(documenti[1].text, "terzo articolo");
        ASSERT_EQ(segnalate.size(), 1u);
        EXPECT_NE(segnalate[0].find("voce L 2 esclusa: "), std::string::npos) << segnalate[0];
        EXPECT_NE(segnalate[0].find(c.motivo), std::string::npos) << segnalate[0];
    }
}

TEST_F(SorgenteTest, NothingIsOpenedBeforeTheFirstDocument) {
    // The constructor must accept paths that do not exist, and the total is still 0 at this point.
    SorgenteDocumentiFulcrum sorgente({cartella / "manca.mdb", cartella / "manca.mdb", cartella / "manca.lib", ""});
    EXPECT_EQ(sorgente.LibraryPath(), cartella / "manca.lib");
    EXPECT_EQ(sorgente.Totale(), 0u);
}

TEST_F(SorgenteTest, MissingFilesFailTheBuild) {
    disco.Scrivi({{"L", "1", "a", "uno", {}}});
    struct Caso {
        const char* nome;
        std::function<void(PercorsiSorgenteFulcrum&)> togli;
    };
    const Caso casi[] = {
        {"catalogo", [&](PercorsiSorgenteFulcrum& p) { p.catalogo = cartella / "manca.mdb"; }},
        {"lemmario", [&](PercorsiSorgenteFulcrum& p) { p.lemmario = cartella / "manca.mdb"; }},
        {"libreria", [&](PercorsiSorgenteFulcrum& p) { p.libreria = cartella / "manca.lib"; }},
        {"lemmario non e' un database", [&](PercorsiSorgenteFulcrum& p) { p.lemmario = disco.Libreria(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        PercorsiSorgenteFulcrum percorsi = disco.Percorsi();
        c.togli(percorsi);
        SorgenteDocumentiFulcrum sorgente(percorsi);
        fulltext::Document d;
        // The source is built outside this check, so the error has to come from Next and not from
        // the constructor.
        EXPECT_THROW(sorgente.Next(d), VbError);
    }
}

// A FIFO nobody writes to in the article library's place: the build fails at once, nothing
// waiting for a writer.
TEST_F(SorgenteTest, AFifoInPlaceOfTheLibraryFailsTheBuildAtOnce) {
    disco.Scrivi({{"L", "1", "a", "uno", {}}});
    FifoSenzaScrittore fifo(cartella / "fifo.lib");
    PercorsiSorgenteFulcrum percorsi = disco.Percorsi();
    percorsi.libreria = fifo.Percorso();
    SorgenteDocumentiFulcrum sorgente(percorsi);
    bool rifiutata = false;
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Returning is
    // not enough, since a source that simply ended would return too; rifiutata shows that it
    // threw.
    EXPECT_TRUE(fifo.Ritorna([&] {
        fulltext::Document d;
        try {
            sorgente.Next(d);
        } catch (const VbError&) {
            rifiutata = true;
        }
    })) << "the build waited for a writer";
    EXPECT_TRUE(rifiutata);
}

TEST_F(SorgenteTest, AnEmptyArticleIndexGivesNoDocuments) {
    // The catalogue is not empty, so the absence of documents comes from the article index alone;
    // the source ends normally instead of throwing.
    disco.solo_catalogo = {{"L", "1", "uno", "", {"010000"}}};
    disco.Scrivi({});
    EXPECT_TRUE(Documenti().empty());
}

}  // namespace
}  // namespace vek::test
