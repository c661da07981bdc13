// Extraction of an article from a tiny library made by the test: the bytes written, the
// failures on damaged or lying index data, the "\f0 " replacement, the library of the
// current disc, and which files of the scratch folder go.
#include "articles/ModLemma.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../startup/StartupFixture.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "sample/Tables.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIntestazione = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\fs24 ";

std::string Comprimi(const std::string& testo) {
    uLongf n = compressBound(testo.size());
    std::string out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(testo.data()), testo.size());
    out.resize(n);
    return out;
}

struct Voce {
    std::string prefisso;
    std::string codice;
    std::int32_t inizio;  // 1-based
    std::int32_t compresso;
    std::int32_t decompresso;
};

class EstrazioneTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        PreparaInstallazione();
        MakeDisc("CD5", 5);
        MakeDisc("DVD", 9);
        WriteSettings("C=Install,fixed\nD=CD5,cdrom\n", "");
        gNumeroCDCorrente = 5;
        IntestazioneRTFLemma = kIntestazione;
    }
    void TearDown() override {
        gRsLemmario.reset();
        m_db.reset();
        StartupFixture::TearDown();
    }

    // Appends a block to the library of disc n and answers its index entry.
    Voce Aggiungi(int disco, const std::string& codice, const std::string& corpo) {
        std::string& lib = m_librerie[disco];
        if (lib.empty()) lib = "INTESTAZIONE LIBRERIA";
        const std::string blocco = Comprimi(corpo);
        Voce v{"L", codice, static_cast<std::int32_t>(lib.size() + 1), static_cast<std::int32_t>(blocco.size()),
               static_cast<std::int32_t>(corpo.size())};
        lib += blocco;
        return v;
    }
    void ScriviLibreria(int disco) {
        const std::string cartella = disco == 9 ? "DVD" : "CD" + std::to_string(disco);
        test::WriteText(dir / cartella / "Dati" / "Lib" / (std::to_string(disco) + "_Lib.lib"), m_librerie[disco]);
    }
    // The article index holding `voci`, open as start-up leaves it.
    void Indice(const std::vector<Voce>& voci) {
        gRsLemmario.reset();
        m_db.reset();
        const fs::path file = dir / ("indice" + std::to_string(++m_indici) + ".mdb");
        m_db = jet::Database::Create(file.string(), "");
        m_db->CreateTable(sample::JetTable(*sample::ArticleIndexSchema().Find("Lemmario")));
        for (const Voce& v : voci) {
            m_db->Execute("INSERT INTO Lemmario VALUES (?, ?, ?, ?, ?)",
                          {jet::Value(v.prefisso), jet::Value(v.codice), jet::Value::Long(v.inizio),
                           jet::Value::Long(v.compresso), jet::Value::Long(v.decompresso)});
        }
        gRsLemmario = m_db->OpenRecordset("Lemmario", jet::RecordsetType::Table);
        gRsLemmario->SetIndex("CodiceConPrefisso");
    }
    fs::path Scratch() const { return dir / "Install" / "ZLemmi"; }

    std::map<int, std::string> m_librerie;
    std::unique_ptr<jet::Database> m_db;
    int m_indici = 0;
};

TEST_F(EstrazioneTest, TheFileIsTheHeaderTheBodyWithItalicsOffAndOneBrace) {
    struct Riga {
        const char* corpo;
        const char* atteso;
    };
    const Riga righe[] = {
        {"Testo \\f0 semplice", "Testo \\f0 \\i0 semplice"},
        {"\\f0 \\f0 x\\f0 ", "\\f0 \\i0 \\f0 \\i0 x\\f0 \\i0 "},
        // Only the exact four bytes change.
        {"\\f0\\b x", "\\f0\\b x"},
        {"\\F0 x", "\\F0 x"},
        {"\\f01 x", "\\f01 x"},
        {"senza font", "senza font"},
        {"\\f0 \\i0 gia", "\\f0 \\i0 \\i0 gia"},
        {"caff\xe8 {\\b n}", "caff\xe8 {\\b n}"},
        {"", ""},
    };
    int k = 0;
    for (const Riga& r : righe) {
        const std::string codice = "00000" + std::to_string(++k) + "000000000";
        const Voce v = Aggiungi(5, codice, r.corpo);
        ScriviLibreria(5);
        Indice({v});
        std::string nome = "prima";
        EXPECT_EQ(Lemma_ExtractLemma("L", codice, nome), r.atteso) << r.corpo;
        EXPECT_EQ(nome, "C:\\ZLemmi\\" + codice + ".rtf");
        EXPECT_EQ(test::ReadText(Scratch() / (codice + ".rtf")), std::string(kIntestazione) + r.atteso + "}");
    }
}

TEST_F(EstrazioneTest, DamagedOrLyingIndexDataGiveNothing) {
    const std::string corpo = "Un corpo \\f0 qualunque, abbastanza lungo da comprimersi bene bene bene bene.";
    const Voce buona = Aggiungi(5, "100000000000000", corpo);
    std::string& lib = m_librerie[5];
    // A damaged copy of the block at the end.
    std::string guasto = lib.substr(buona.inizio - 1, buona.compresso);
    for (std::size_t i = 2; i < guasto.size(); i += 3) guasto[i] = static_cast<char>(guasto[i] ^ 0x5a);
    const std::int32_t inizio_guasto = static_cast<std::int32_t>(lib.size() + 1);
    lib += guasto;
    ScriviLibreria(5);
    const std::int32_t fine = static_cast<std::int32_t>(lib.size());

    struct Riga {
        const char* caso;
        Voce voce;
        bool trovato;
    };
    const auto con = [&](std::int32_t inizio, std::int32_t compresso, std::int32_t decompresso) {
        return Voce{"L", "200000000000000", inizio, compresso, decompresso};
    };
    const std::int32_t n = static_cast<std::int32_t>(corpo.size());
    const Riga righe[] = {
        {"the block as stored", con(buona.inizio, buona.compresso, n), true},
        {"a larger inflated length is accepted", con(buona.inizio, buona.compresso, n + 1000), true},
        {"one byte more than stated still fits", con(buona.inizio, buona.compresso, n - 1), true},
        {"compressed length 0", con(buona.inizio, 0, n), false},
        {"inflates past the stated length", con(buona.inizio, buona.compresso, n - 2), false},
        {"block cut short", con(buona.inizio, buona.compresso - 5, n), false},
        {"damaged block", con(inizio_guasto, buona.compresso, n), false},
        {"offset 0", con(0, buona.compresso, n), false},
        {"negative offset", con(-100, buona.compresso, n), false},
        {"offset past the file", con(fine + 1, 10, n), false},
        {"length past the file", con(buona.inizio, fine, n), false},
        {"range ending one byte past the file", con(fine - 9, 11, n), false},
        {"largest offset", con(INT32_MAX, INT32_MAX, n), false},
        {"negative compressed length", con(buona.inizio, -1, n), false},
        {"negative inflated length", con(buona.inizio, buona.compresso, -1), false},
        {"absurd inflated length", con(buona.inizio, buona.compresso, INT32_MAX), false},
    };
    for (const Riga& r : righe) {
        Indice({r.voce});
        std::string nome;
        const std::string corpo_letto = Lemma_ExtractLemma("L", "200000000000000", nome);
        if (r.trovato) {
            EXPECT_EQ(corpo_letto, "Un corpo \\f0 \\i0 qualunque, abbastanza lungo da comprimersi bene bene bene bene.")
                << r.caso;
        } else {
            EXPECT_EQ(corpo_letto, "") << r.caso;
            EXPECT_FALSE(fs::exists(Scratch() / "200000000000000.rtf")) << r.caso;
        }
    }
}

TEST_F(EstrazioneTest, AMissingEntryOrLibraryGivesNothingAndTheLastFileIsGone) {
    Indice({Aggiungi(5, "100000000000000", "uno")});
    ScriviLibreria(5);
    std::string nome;
    ASSERT_EQ(Lemma_ExtractLemma("L", "100000000000000", nome), "uno");
    ASSERT_TRUE(fs::exists(Scratch() / "100000000000000.rtf"));

    std::string invariato = "invariato";
    EXPECT_EQ(Lemma_ExtractLemma("L", "999999000000000", invariato), "");
    EXPECT_EQ(invariato, "invariato");
    EXPECT_EQ(Lemma_ExtractLemma("PERC", "100000000000000", invariato), "");
    EXPECT_EQ(invariato, "invariato");
    EXPECT_FALSE(fs::exists(Scratch() / "100000000000000.rtf"));

    // The library of the current disc is missing.
    gNumeroCDCorrente = 9;
    EXPECT_EQ(Lemma_ExtractLemma("L", "100000000000000", invariato), "");
    EXPECT_TRUE(fs::is_empty(Scratch()));
}

TEST_F(EstrazioneTest, TheLibraryIsTheCurrentDiscsWhateverThePrefix) {
    // The same index entry points at different texts on disc 5 and on the DVD.
    const Voce v5 = Aggiungi(5, "123456000000000", "dal disco 5");
    const Voce v9 = Aggiungi(9, "123456000000000", "dal disco 9");
    ASSERT_EQ(v5.inizio, v9.inizio);
    ASSERT_EQ(v5.compresso, v9.compresso);
    ScriviLibreria(5);
    ScriviLibreria(9);
    Voce perc = v5;
    perc.prefisso = "PERC";
    perc.codice = "0012";
    Indice({v5, perc});
    struct Riga {
        std::int16_t disco;
        const char* prefisso;
        const char* codice;
        const char* atteso;
    };
    const Riga righe[] = {
        {5, "L", "123456000000000", "dal disco 5"},
        {9, "L", "123456000000000", "dal disco 9"},
        {5, "PERC", "0012", "dal disco 5"},
        {9, "PERC", "0012", "dal disco 9"},
    };
    for (const Riga& r : righe) {
        // The user puts the disc in drive D:.
        WriteSettings(r.disco == 9 ? "C=Install,fixed\nD=DVD,cdrom\n" : "C=Install,fixed\nD=CD5,cdrom\n", "");
        gNumeroCDCorrente = r.disco;
        std::string nome;
        EXPECT_EQ(Lemma_ExtractLemma(r.prefisso, r.codice, nome), r.atteso) << r.disco << " " << r.prefisso;
        // A short code names the file just the same.
        EXPECT_EQ(nome, std::string("C:\\ZLemmi\\") + r.codice + ".rtf");
    }
}

TEST_F(EstrazioneTest, ACodeThatWouldLeaveTheScratchFolderIsRefused) {
    const char* codici[] = {"..\\..\\Vek2002", "../fuori", "a\\b", "a/b", "C:x", ".."};
    std::vector<Voce> voci;
    for (const char* c : codici) {
        Voce v = Aggiungi(5, c, "corpo");
        voci.push_back(v);
    }
    ScriviLibreria(5);
    Indice(voci);
    for (const char* c : codici) {
        std::string nome = "prima";
        EXPECT_EQ(Lemma_ExtractLemma("L", c, nome), "") << c;
        EXPECT_EQ(nome, "prima") << c;
    }
    EXPECT_EQ(test::ReadText(dir / "Install" / "Vek2002.exe"), "MZ");
    EXPECT_FALSE(fs::exists(dir / "Install" / "fuori.rtf"));
    EXPECT_FALSE(fs::exists(dir / "Install" / "Vek2002.rtf"));
}

TEST_F(EstrazioneTest, OnlyTheProgramsOwnScratchFilesAreCleared) {
    Indice({Aggiungi(5, "100000000000000", "uno")});
    ScriviLibreria(5);
    test::WriteText(Scratch() / "vecchio.rtf", "x");
    test::WriteText(Scratch() / "tmp.bmp", "x");
    test::WriteText(Scratch() / "appunti.txt", "dell'utente");
    std::string nome;
    ASSERT_EQ(Lemma_ExtractLemma("L", "100000000000000", nome), "uno");
    EXPECT_FALSE(fs::exists(Scratch() / "vecchio.rtf"));
    EXPECT_FALSE(fs::exists(Scratch() / "tmp.bmp"));
    EXPECT_EQ(test::ReadText(Scratch() / "appunti.txt"), "dell'utente");
    EXPECT_TRUE(fs::exists(Scratch() / "100000000000000.rtf"));
}

TEST_F(EstrazioneTest, TheScratchFolderIsMadeWhenMissing) {
    ASSERT_FALSE(fs::exists(Scratch()));
    Indice({Aggiungi(5, "100000000000000", "uno")});
    ScriviLibreria(5);
    std::string nome;
    EXPECT_EQ(Lemma_ExtractLemma("L", "100000000000000", nome), "uno");
    EXPECT_TRUE(fs::exists(Scratch() / "100000000000000.rtf"));
}

}  // namespace
}  // namespace vek
