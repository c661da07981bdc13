// The full-text path of the program on a disc of 60,000 synthetic articles of 200 words:
// its documents read from the article store (catalogue, article index and library), the
// index built from them lazily by the program's engine, and the search window's queries
// through that engine (count, rows, the first 200 rows), each beside the floor in the same
// run: raw FTS5 count(*) and the first 200 rowids on the same index file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>

#include "HeadlessDriver.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "platform/forms/MessageBox.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "startup/CfgSettings.h"
#include "platform/jet/Database.h"
#include "sample/ArticleLibrary.h"
#include "EdizioneCampione.h"
#include "common/MessagePresenter.h"
#include "lists/ListaZEL2001.h"
#include "search/FrmRicerca2002.h"
#include "search/MotoreFulcrum.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/StartupGlobals.h"
#include "search/SorgenteDocumentiFulcrum.h"

namespace {

using namespace vek;
namespace fs = std::filesystem;

constexpr int kArticoli = 60000;
constexpr int kParole = 200;

// Article i: "comune" in every one, "raro" in one in a hundred, "unico" in one, the rest
// drawn from 20,000 words, in paragraphs, with a link tag and an accented word.
std::string Corpo(int i, std::mt19937& caso) {
    std::string t = "{\\b Articolo " + std::to_string(i) + "}\\par comune";
    if (i % 100 == 0) t += " raro";
    if (i == kArticoli / 2) t += " unico";
    for (int w = 2; w < kParole; ++w) {
        if (w % 40 == 0) t += "\\par ";
        if (w == 17) {
            t += " vedi @x2L#" + std::to_string(100000 + (i * 7) % kArticoli) + "#citt\\'e0 antica@-2";
            continue;
        }
        t += " w" + std::to_string(caso() % 20000);
    }
    return t;
}

struct Disco {
    vek::test::TempDir cartella;
    PercorsiSorgenteFulcrum percorsi;
    fs::path cfg, cat;

    Disco() {
        percorsi = {cartella / "0_VEK2002.mdb", cartella / "1_Lemmario.mdb", cartella / "1_Lib.lib", ""};
        std::mt19937 caso(2002);
        sample::ArticleLibrary libreria;
        for (int i = 0; i < kArticoli; ++i) libreria.Add("L", std::to_string(100000 + i), Corpo(i, caso));
        {
            std::ofstream f(percorsi.libreria, std::ios::binary);
            f.write(reinterpret_cast<const char*>(libreria.Bytes().data()), static_cast<std::streamsize>(libreria.Bytes().size()));
        }
        auto lem = jet::Database::Create(percorsi.lemmario.string(), "");
        lem->CreateTable({"Lemmario",
                          {{"Prefisso", jet::DataType::Text, 10}, {"Codice", jet::DataType::Text, 15},
                           {"StartOffset", jet::DataType::Long}, {"LenTestoCompresso", jet::DataType::Long},
                           {"LenTestoDecompresso", jet::DataType::Long}},
                          {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        lem->BeginTrans();
        for (const auto& e : libreria.Entries()) {
            lem->Execute("INSERT INTO Lemmario VALUES (?, ?, ?, ?, ?)",
                         {jet::Value::Text(e.prefix), jet::Value::Text(e.code), jet::Value::Long(e.start_offset),
                          jet::Value::Long(e.compressed_length), jet::Value::Long(e.decompressed_length)});
        }
        lem->CommitTrans();
        lem->Close();
        auto cat_db = jet::Database::Create(percorsi.catalogo.string(), "");
        cat_db->CreateTable({"OGGE_TabellaPivot",
                             {{"Prefisso", jet::DataType::Text, 10}, {"Codice", jet::DataType::Text, 15},
                              {"Titolo", jet::DataType::Text}, {"TitoloNormalizzato", jet::DataType::Text}},
                             {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true},
                              {"TitoloNormalizzato", {{"TitoloNormalizzato"}}, false, false}}});
        cat_db->CreateTable({"OGGE_Temi",
                             {{"Prefisso", jet::DataType::Text, 10}, {"Codice", jet::DataType::Text, 15},
                              {"Livello1", jet::DataType::Text, 3}, {"Livello2", jet::DataType::Text, 3},
                              {"Livello3", jet::DataType::Text, 3}},
                             {}});
        cat_db->BeginTrans();
        for (int i = 0; i < kArticoli; ++i) {
            const std::string codice = std::to_string(100000 + i);
            // Titles in another order than the codes.
            const std::string titolo = "voce " + std::to_string((i * 7919) % kArticoli);
            cat_db->Execute("INSERT INTO OGGE_TabellaPivot VALUES (?, ?, ?, ?)",
                            {jet::Value::Text("L"), jet::Value::Text(codice), jet::Value::Text(titolo),
                             jet::Value::Text(titolo)});
            cat_db->Execute("INSERT INTO OGGE_Temi VALUES (?, ?, ?, ?, ?)",
                            {jet::Value::Text("L"), jet::Value::Text(codice),
                             jet::Value::Text(std::to_string(10 + i % 9)), jet::Value::Text("00"),
                             jet::Value::Text("00")});
        }
        cat_db->CommitTrans();
        cat_db->Close();
        cfg = cartella / "Fultext";
        fs::create_directories(cfg);
        std::ofstream(cfg / "Vekcd1.cfg") << "CAT = E:\\Dati\\Fulcrum\\Vekcd1.cat\r\n";
        cat = cartella / "E" / "Vekcd1.cat";  // missing: the engine builds the index
        fs::create_directories(cat.parent_path());
    }
};

// The installation the wait window needs: the program folder and its picture.
struct Installazione {
    vek::test::TempDir dir;
    Installazione() {
        vek::test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        fs::create_directories(dir / "Install" / "Bmp");
        gfx::SaveBmp(gfx::Bitmap(202, 111, gfx::Rgb(62, 72, 94)), (dir / "Install" / "Bmp" / "0_attendere.bmp").string());
        vek::test::WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\n[Settings]\n");
        vek::test::WriteText(dir / "mounts", "");
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(system::DriveMap::OverDefaultSettings(dir / "mounts"));
        gBaseDir = "C:\\";
    }
    ~Installazione() {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
};

struct Ambiente {
    testsupport::TestEnvironment env;  // the cache folder of the lazy build
    Installazione installazione;
    testsupport::HeadlessDriver driver;  // the wait window's screen
    Disco disco;
    std::unique_ptr<fulltext::Engine> motore;
    std::unique_ptr<fulltext::Database> db;
    sqlite3* raw = nullptr;
    double secondi_costruzione = 0;
    fs::path costruito;  // the index the first query built

    Ambiente() {
        driver.SetScriptedUser(testsupport::HeadlessDriver::AnswerMessageBoxes([](const forms::MessageBoxForm& m) {
            std::fprintf(stderr, "messaggio: %s\n", m.Prompt().c_str());
            return forms::vbOK;
        }));
        fulltext::EngineSettings s;
        s.config_folder = disco.cfg;
        const fs::path cat = disco.cat;
        s.resolve = [cat](std::string_view) { return std::optional<fs::path>(cat); };
        const PercorsiSorgenteFulcrum percorsi = disco.percorsi;
        s.sources = [percorsi](int) -> std::unique_ptr<fulltext::DocumentSource> {
            return std::make_unique<SorgenteDocumentiFulcrum>(percorsi);
        };
        motore = MotoreFulcrumConAttesa(std::move(s));
        db = motore->Default().OpenSSDatabase("RH3.8", "Ybs4715");
        // The first query finds no index and builds it under the wait window.
        const auto inizio = std::chrono::steady_clock::now();
        auto conta = db->OpenResultSet("Select count(*) as TOTALE From Vekcd1  Where TESTO CONTAINS ( 'comune' ) ");
        secondi_costruzione = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        if (!conta) {
            std::fprintf(stderr, "costruzione non riuscita: %s\n", db->LastError().text.c_str());
            std::abort();
        }
        for (const auto& e : fs::directory_iterator(env.CacheDir() / "vek2002" / "fulltext")) costruito = e.path();
        sqlite3_open_v2(costruito.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Ambiente() { sqlite3_close(raw); }
};

Ambiente& Condiviso() {
    static Ambiente a;
    return a;
}

std::string Where(const std::string& parole) { return "  Where TESTO CONTAINS ( '" + parole + "' ) "; }

// Reading every document of the disc (open, order, inflate, visible text), no index.
void Sorgente(benchmark::State& state) {
    Ambiente& a = Condiviso();
    for (auto _ : state) {
        SorgenteDocumentiFulcrum s(a.disco.percorsi);
        fulltext::Document d;
        long n = 0;
        while (s.Next(d)) ++n;
        state.counters["documenti"] = static_cast<double>(n);
    }
}

// The lazy build, as the first query after a disc change meets it.
void CostruzionePigra(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(Condiviso().secondi_costruzione);
}

// What the search window asks of the engine: the count query, the rows query and its
// first rows (200, or the 25 of a first screen of the list). Each round is a new search,
// as typing makes: rounds alternate the words' letter case.
void Motore(benchmark::State& state, const char* parole, long quante) {
    Ambiente& a = Condiviso();
    const std::string minuscole = parole;
    std::string maiuscole = parole;
    for (char& c : maiuscole) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool alterna = false;
    for (auto _ : state) {
        alterna = !alterna;
        const std::string& p = alterna ? maiuscole : minuscole;
        auto conta = a.db->OpenResultSet("Select count(*) as TOTALE From Vekcd1" + Where(p));
        conta->GoToRow(1);
        benchmark::DoNotOptimize(conta->Value("TOTALE"));
        auto righe = a.db->OpenResultSet("Select CodiceOggetto, TipoOggetto, Temi From Vekcd1" + Where(p), "", false);
        const long ultima = std::min(righe->RowCount(), quante);
        for (long r = 1; r <= ultima; ++r) {
            righe->GoToRow(r);
            benchmark::DoNotOptimize(righe->Value("CodiceOggetto"));
            benchmark::DoNotOptimize(righe->Value("TipoOggetto"));
        }
        state.counters["hits"] = static_cast<double>(righe->RowCount());
    }
}

// The floor: raw FTS5 count(*) and the first 200 rowids.
void Grezzo(benchmark::State& state, const char* match) {
    Ambiente& a = Condiviso();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(a.raw, "SELECT count(*) FROM indice WHERE indice MATCH ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, match, -1, SQLITE_STATIC);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(a.raw, "SELECT rowid FROM indice WHERE indice MATCH ?1 ORDER BY rowid LIMIT 200", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, match, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
}

// The program started on a copy of the sample edition (the DVD current), in the same
// environment, its search window connected to an engine whose disc 9 table is the index
// built above.
struct Programma {
    Ambiente& a = Condiviso();
    ScriptedMessagePresenter utente;
    sample::SampleCopy copia;

    Programma() {
        SetMessagePresenter(&utente);
        copia = testsupport::CopiaEdizioneCampione(a.env);
        if (!AvvioFinoAllaFinestraPrincipale()) std::abort();  // no main window to search from
        SetMessagePresenter(&utente);
        FrmPrincipale::Instance().Show();
        a.driver.Pump();
        std::ofstream(a.disco.cfg / "Vekcd9.cfg") << "CAT = X:\\Vekcd9.cat\r\n";
        ImpostaCreatoreMotoreFulcrum([this] {
            fulltext::EngineSettings s;
            s.config_folder = a.disco.cfg;
            const fs::path cat = a.costruito;
            s.resolve = [cat](std::string_view) { return std::optional<fs::path>(cat); };
            return MotoreFulcrumConAttesa(std::move(s));
        });
        if (!FrmRicerca2002::Instance().CambioCD()) std::abort();
        FrmRicerca2002::Instance().Show();
        a.driver.Pump();
    }
};

Programma& IlProgramma() {
    static Programma p;
    return p;
}

// CercaTestoInFulcrum until the first screen of hits is filled, through the search
// window: the queries, then the list's rows with their catalogue lookups and icons.
void Finestra(benchmark::State& state, const char* parole) {
    Programma& p = IlProgramma();
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    lists::ListaZEL2001& lista = *ricerca.ListaZELFulcrum();
    const std::string minuscole = parole;
    std::string maiuscole = parole;
    for (char& c : maiuscole) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool alterna = false;
    for (auto _ : state) {
        alterna = !alterna;
        if (!ricerca.CercaTestoInFulcrum(alterna ? maiuscole : minuscole)) {
            state.SkipWithError("the search window went");
            break;
        }
        benchmark::DoNotOptimize(lista.ItemDataStringa(1));
        state.counters["hits"] = lista.VirtualMode() ? lista.vNumrecordTotali() : 0;
        state.counters["righe"] = lista.NumItem();
    }
    if (!p.utente.showings.empty()) state.SkipWithError(p.utente.showings.front().richiesta.messaggio.c_str());
}

BENCHMARK(CostruzionePigra)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Sorgente)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Motore, ogni_articolo_200, "comune", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, ogni_articolo_schermata, "comune", 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finestra, ogni_articolo, "comune")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grezzo, ogni_articolo, "\"comune\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, un_per_cento_200, "raro", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, un_per_cento_schermata, "raro", 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finestra, un_per_cento, "raro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grezzo, un_per_cento, "\"raro\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, un_articolo_200, "unico", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, un_articolo_schermata, "unico", 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finestra, un_articolo, "unico")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grezzo, un_articolo, "\"unico\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, due_parole_200, "comune raro", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, due_parole_schermata, "comune raro", 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finestra, due_parole, "comune raro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grezzo, due_parole, "\"comune\" \"raro\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, prefisso_200, "w123*", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Motore, prefisso_schermata, "w123*", 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finestra, prefisso, "w123*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grezzo, prefisso, "\"w123\"*")->Unit(benchmark::kMillisecond);

}  // namespace
