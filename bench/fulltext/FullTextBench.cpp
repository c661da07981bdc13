// The engine's queries on 60,000 synthetic articles of 200 words, beside raw FTS5 on the
// same index: count(*) and the first 200 rowids. And the build itself.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/fulltext/FullText.h"
#include "platform/fulltext/detail/RowTable.h"

namespace {

constexpr int kArticles = 60000;
constexpr int kWords = 200;

class SyntheticSource : public vek::fulltext::DocumentSource {
public:
    bool Next(vek::fulltext::Document& d) override {
        if (m_next == kArticles) return false;
        const int i = m_next++;
        d.code = std::to_string(100000 + i);
        d.prefix = "L";
        d.themes = "";
        d.text = "comune";
        if (i % 100 == 0) d.text += " raro";
        if (i == kArticles / 2) d.text += " unico";
        for (int w = 2; w < kWords; ++w) d.text += " w" + std::to_string(m_random() % 20000);
        return true;
    }
    std::filesystem::path LibraryPath() const override { return "synthetic"; }

private:
    int m_next = 0;
    std::mt19937 m_random{2002};
};

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<vek::fulltext::Engine> engine;
    std::unique_ptr<vek::fulltext::Database> db;
    sqlite3* raw = nullptr;
    double build_seconds = 0;

    Fixture() {
        folder = std::filesystem::temp_directory_path() / ("vek-bench-fulltext-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Fultext");
        SyntheticSource source;
        const auto start = std::chrono::steady_clock::now();
        vek::fulltext::BuildIndex(source, folder / "Vekcd1.cat");
        build_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ofstream(folder / "Fultext" / "Vekcd1.cfg") << "CAT = X:\\Vekcd1.cat\r\n";
        vek::fulltext::EngineSettings settings;
        settings.config_folder = folder / "Fultext";
        const std::filesystem::path index = folder / "Vekcd1.cat";
        settings.resolve = [index](std::string_view) { return std::optional<std::filesystem::path>(index); };
        engine = vek::fulltext::MakeEngine(settings);
        db = engine->Default().OpenSSDatabase("RH3.8", "Ybs4715");
        sqlite3_open_v2(index.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Fixture() {
        sqlite3_close(raw);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

std::string Where(const char* words) { return " Where TESTO CONTAINS ( '" + std::string(words) + "' ) "; }

// What the search window does: the count query, then the rows query and its first 200 rows.
// A database object counts a search once, so rounds alternate the words' letter case:
// each round is a new search on the open index, as typing makes.
void Engine(benchmark::State& state, const char* words) {
    Fixture& f = Shared();
    const std::string lower = words;
    std::string upper = words;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const std::string& typed = flip ? upper : lower;
        auto count = f.db->OpenResultSet("Select count(*) as TOTALE From Vekcd1 " + Where(typed.c_str()));
        count->GoToRow(1);
        benchmark::DoNotOptimize(count->Value("TOTALE"));
        auto rows = f.db->OpenResultSet("Select CodiceOggetto, TipoOggetto, Temi From Vekcd1 " + Where(typed.c_str()), "", false);
        const long last = std::min(rows->RowCount(), 200L);
        for (long r = 1; r <= last; ++r) {
            rows->GoToRow(r);
            benchmark::DoNotOptimize(rows->Value("CodiceOggetto"));
        }
        state.counters["hits"] = static_cast<double>(rows->RowCount());
    }
}

// Raw FTS5: count(*) and the first 200 rowids.
void Raw(benchmark::State& state, const char* match) {
    Fixture& f = Shared();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.raw, "SELECT count(*) FROM indice WHERE indice MATCH ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, match, -1, SQLITE_STATIC);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(f.raw, "SELECT rowid FROM indice WHERE indice MATCH ?1 ORDER BY rowid LIMIT 200", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, match, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
}

// A finer split of the engine's time: raw FTS5 count(*), then the first 200 hits joined
// with their rows, as the engine's query reads them, without the engine's objects.
void RawJoin(benchmark::State& state, const char* match) {
    Fixture& f = Shared();
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(f.raw, "SELECT count(*) FROM indice WHERE indice MATCH ?1", -1, &count, nullptr);
    sqlite3_prepare_v2(f.raw,
                       "SELECT o.CodiceOggetto, o.TipoOggetto, o.Temi FROM indice CROSS JOIN oggetti o"
                       " ON o.id = indice.rowid WHERE indice MATCH ?1 AND indice.rowid > 0 ORDER BY indice.rowid LIMIT 200",
                       -1, &rows, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(count, 1, match, -1, SQLITE_STATIC);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        sqlite3_bind_text(rows, 1, match, -1, SQLITE_STATIC);
        while (sqlite3_step(rows) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(rows, 0));
        sqlite3_reset(rows);
    }
    sqlite3_finalize(count);
    sqlite3_finalize(rows);
}

// Going to the last of 60,000 rows of an open result set (and back to the first, cheap).
void EngineLastRow(benchmark::State& state) {
    Fixture& f = Shared();
    auto rows = f.db->OpenResultSet("Select CodiceOggetto, TipoOggetto, Temi From Vekcd1 " + Where("comune"), "", false);
    for (auto _ : state) {
        rows->GoToRow(rows->RowCount());
        benchmark::DoNotOptimize(rows->Value("CodiceOggetto"));
        rows->GoToRow(1);
    }
}

void RawCount(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.raw, "SELECT count(*) FROM indice WHERE indice MATCH '\"comune\"'", -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
}

// Reading the row table of the 60,000 articles into memory, as the first rows query of
// an opened index does once.
void RowTableLoad(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        vek::fulltext::detail::SqliteFailure failure;
        auto table = vek::fulltext::detail::RowTable::Load(f.raw, failure);
        benchmark::DoNotOptimize(table->size());
    }
}

void Build(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(Shared().build_seconds);
}

BENCHMARK(Build)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Engine, every_article, "comune")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw, every_article, "\"comune\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, one_percent, "raro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw, one_percent, "\"raro\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawJoin, one_percent, "\"raro\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, one_article, "unico")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw, one_article, "\"unico\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, two_words, "comune raro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw, two_words, "\"comune\" \"raro\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, prefix, "w123*")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Raw, prefix, "\"w123\"*")->Unit(benchmark::kMillisecond);
BENCHMARK(EngineLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCount)->Unit(benchmark::kMillisecond);
BENCHMARK(RowTableLoad)->Unit(benchmark::kMillisecond);

}  // namespace
