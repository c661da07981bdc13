// The database layer's hot paths: a seek on a composite index, the related-objects
// query, opening the main database, importing a real Jet file in process and in the
// bounded child.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/jet/Database.h"
#include "platform/jet/detail/MdbImport.h"

namespace vek::jet {
namespace {

// The folder is made on the first call and shared by the whole process. The process id in its name
// keeps two bench runs going at once out of each other's files.
const std::string& BenchFolder() {
    static const std::string dir = [] {
        const auto p = std::filesystem::temp_directory_path() / ("vek-jet-bench-" + std::to_string(getpid()));
        // An earlier process with the same id may have left a folder behind; Create and the import
        // must start from an empty one.
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        // atexit takes a plain function pointer, so the lambda can't capture p and builds the path
        // again. It can't read dir either: the handler is registered before dir is initialized, so
        // dir is destroyed before the handler runs.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("vek-jet-bench-" + std::to_string(getpid()))); });
        return p.string();
    }();
    return dir;
}

// Pads with zeros to six digits, so 42 gives "000042". For the numbers used here, 0 to 99999, the
// width is constant and text order equals numeric order.
std::string Code(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", n);
    return buf;
}

// The main database: the catalogue of 100,000 objects and 100,000 relations among them.
const std::string& MainDatabase() {
    // Built once, on the first call. Callers reach it before their timed loop, so the cost of
    // filling the tables stays out of the results.
    static const std::string path = [] {
        const std::string p = BenchFolder() + "/0_VEK2002.mdb";
        auto db = Database::Create(p, "MS Access;pwd=bench");
        // One transaction spans the tables and all 200,000 rows; nothing is committed until the
        // end of the load.
        db->BeginTrans();
        db->CreateTable({"OGGE_TabellaPivot",
                         {{"Prefisso", DataType::Text, 4}, {"Codice", DataType::Text, 12}, {"Titolo", DataType::Text, 100},
                          {"TitoloNormalizzato", DataType::Text, 100}, {"PresenzaCD", DataType::Text, 9}},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}, {"TitoloNormalizzato", {{"TitoloNormalizzato"}}, false, false}}});
        // Each index pairs a prefix with a parent code, the same two columns that one half of the
        // related-objects query filters on.
        db->CreateTable({"OGGE_Relazioni",
                         {{"PrefissoOggettoContenitore", DataType::Text, 4}, {"CodiceOggettoContenitore", DataType::Text, 12},
                          {"PrefissoOggettoContenuto", DataType::Text, 4}, {"CodiceOggettoContenuto", DataType::Text, 12},
                          {"CodicePadreContenitore", DataType::Text, 12}, {"CodicePadreContenuto", DataType::Text, 12}},
                         {{"CodicePadreContenitore", {{"PrefissoOggettoContenitore"}, {"CodicePadreContenitore"}}, false, false},
                          {"CodicePadreContenuto", {{"PrefissoOggettoContenuto"}, {"CodicePadreContenuto"}}, false, false}}});
        // These tables stay empty; they only add definitions to the database being opened.
        for (int t = 0; t < 20; ++t)
            db->CreateTable({"Tabella" + std::to_string(t), {{"Id", DataType::Counter}, {"Testo", DataType::Text, 50}},
                             {{"PrimaryKey", {{"Id"}}, true, true}}});
        auto pivot = db->OpenRecordset("OGGE_TabellaPivot");
        const char* prefixes[] = {"L", "M", "A", "PERC"};
        // The prefix follows from the number: 5 gives "M" and "000005". The seek and the query
        // rebuild their keys by the same rule, so it must stay the same in all of them.
        for (int i = 0; i < 100000; ++i) {
            pivot->AddNew();
            pivot->SetField(0, prefixes[i % 4]);
            pivot->SetField(1, Code(i));
            pivot->SetField(2, "Titolo " + std::to_string(i));
            pivot->SetField(3, "titolo " + std::to_string(i));
            pivot->SetField(4, "NNNNNNNN9");
            pivot->Update();
        }
        // The fixed seed gives the same relations on every run, which keeps timings comparable.
        std::mt19937 rng(7);
        for (int i = 0; i < 100000; ++i) {
            const int a = static_cast<int>(rng() % 100000), b = static_cast<int>(rng() % 100000);
            // Each code is written twice, as the object and as its own parent, so the joins on the
            // parent columns lead back to rows of the pivot table.
            db->Execute("INSERT INTO OGGE_Relazioni VALUES (?, ?, ?, ?, ?, ?)",
                        {prefixes[a % 4], Code(a), prefixes[b % 4], Code(b), Code(a), Code(b)});
        }
        db->CommitTrans();
        return p;
    }();
    return path;
}

// Argument 1 opens the database exclusively, 0 shared; both are read-only.
void BM_SeekEqualCompositeKey(benchmark::State& state) {
    auto db = Database::Open(MainDatabase(), state.range(0) ? Exclusive::Yes : Exclusive::No, ReadOnly::Yes, "MS Access;pwd=bench");
    auto rs = db->OpenRecordset("OGGE_TabellaPivot");
    rs->SetIndex("CodiceConPrefisso");
    std::mt19937 rng(1);
    // Keys are prepared here so that formatting them isn't timed. There are 1024, a power of two,
    // so the mask in the loop wraps the index: 1024 & 1023 is 0.
    std::vector<std::vector<Value>> keys;
    const char* prefixes[] = {"L", "M", "A", "PERC"};
    for (int i = 0; i < 1024; ++i) {
        const int n = static_cast<int>(rng() % 100000);
        keys.push_back({prefixes[n % 4], Code(n)});
    }
    std::size_t i = 0, misses = 0;
    for (auto _ : state) {
        rs->Seek("=", keys[i++ & 1023]);
        misses += rs->NoMatch();
        benchmark::DoNotOptimize(rs->GetField(2));
    }
    // Every key exists in the table, so a single miss makes the timing meaningless and is reported
    // as an error.
    if (misses) state.SkipWithError("seek missed");
}
BENCHMARK(BM_SeekEqualCompositeKey)->Arg(0)->Arg(1);

void BM_RelatedObjectsUnion(benchmark::State& state) {
    auto db = Database::Open(MainDatabase(), Exclusive::No, ReadOnly::Yes, "MS Access;pwd=bench");
    // The first half finds the objects that contain the given one, the second those it contains.
    // UNION drops objects found by both, and the ORDER BY sorts the combined result.
    const std::string sql =
        "SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.TitoloNormalizzato,OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.PresenzaCD "
        " FROM OGGE_TabellaPivot INNER JOIN OGGE_Relazioni ON (OGGE_TabellaPivot.Codice = OGGE_Relazioni.CodicePadreContenitore) AND (OGGE_TabellaPivot.Prefisso = OGGE_Relazioni.PrefissoOggettoContenitore) "
        " WHERE (((OGGE_Relazioni.PrefissoOggettoContenuto) = ?) And ((OGGE_Relazioni.CodicePadreContenuto) = ?)) "
        " UNION "
        " SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.TitoloNormalizzato,OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.PresenzaCD "
        " FROM OGGE_TabellaPivot INNER JOIN OGGE_Relazioni ON (OGGE_TabellaPivot.Codice = OGGE_Relazioni.CodicePadreContenuto) AND (OGGE_TabellaPivot.Prefisso = OGGE_Relazioni.PrefissoOggettoContenuto) "
        " WHERE (((OGGE_Relazioni.PrefissoOggettoContenitore) = ?) And ((OGGE_Relazioni.CodicePadreContenitore) = ?))"
        " ORDER BY OGGE_TabellaPivot.TitoloNormalizzato";
    const char* prefixes[] = {"L", "M", "A", "PERC"};
    int n = 0;
    for (auto _ : state) {
        const int k = (n++ * 7919) % 100000;
        // The same prefix and code are bound twice, once for each half of the union.
        auto rs = db->OpenRecordset(sql, {prefixes[k % 4], Code(k), prefixes[k % 4], Code(k)});
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}
BENCHMARK(BM_RelatedObjectsUnion)->Unit(benchmark::kMicrosecond);

void BM_OpenMainDatabase(benchmark::State& state) {
    // Builds the database before the loop; otherwise the first iteration would time its creation.
    MainDatabase();
    for (auto _ : state) {
        // Both handles leave scope within the iteration, rs before db, so releasing them is timed
        // too.
        auto db = Database::Open(MainDatabase(), Exclusive::No, ReadOnly::No, "MS Access;pwd=bench");
        auto rs = db->OpenRecordset("OGGE_TabellaPivot");
        benchmark::DoNotOptimize(rs->Eof());
    }
}
BENCHMARK(BM_OpenMainDatabase)->Unit(benchmark::kMicrosecond);

void BM_ImportLargestFixture(benchmark::State& state) {
    const char* named = std::getenv("VEK2002_FIXTURES");
    // An empty variable counts as unset and falls back to the folder beside the sources.
    const std::string folder = named && *named ? named : std::string(VEK_SOURCE_DIR) + "/../shared/fixtures";
    const std::string source = folder + "/jet/DateTestDatabase.mdb";
    if (!std::filesystem::exists(source)) {
        state.SkipWithError(("shared fixtures folder not found: " + folder).c_str());
        return;
    }
    const std::string target = BenchFolder() + "/import.sqlite";
    const bool in_child = state.range(0) != 0;
    for (auto _ : state) {
        // Each import starts without a target file. The removal is part of the measured time in
        // both modes, so it cancels out in their difference.
        std::filesystem::remove(target);
        if (in_child) detail::ImportJetFileInChild(source, target);
        else detail::ImportJetFile(source, target);
    }
    state.SetLabel(in_child ? "in a bounded child" : "in process");
}
// Arg 0 imports in this process, 1 through the bounded child the program uses: the
// child's cost is their difference.
BENCHMARK(BM_ImportLargestFixture)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek::jet
