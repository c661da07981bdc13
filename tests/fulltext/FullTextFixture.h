// Documents of the tests' own, and a configuration folder with one disc whose CAT line
// points at an index in a temporary folder standing for drive E:.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fulltext/FullText.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"
#include "support/VectorSource.h"

namespace vek::test {

// Gives the full-text tests a small set of documents and a fixture that runs searches inside a
// temporary folder. The constructor writes a disc configuration with E: paths, and the resolver in
// Settings() turns those into paths under Root()/E. BuildDiscIndex writes an index straight to
// that place, and Open reaches it through the engine and the configuration. A test of the lazy
// build leaves that index out and fills source_docs instead, before the search that needs it.
inline std::vector<fulltext::Document> SampleDocuments() {
    return {
        {"100", "L", "010000", "Abaco: strumento di calcolo usato nella città antica."},
        {"101", "L", "020000", "Arte: la storia dell'arte italiana e della città di Firenze."},
        {"102", "M1", "", "Barocco, l\u2019uomo e l'arte del Seicento; rock and roll."},
        {"103", "L", "", "Città del Vaticano, stato indipendente. SELECT AND OR"},
        {"104", "APOE", "030100", "Zeno e il calcolatore: una poesia sulla citta moderna."},
    };
}

// A disc 3 whose configuration names E:\Dati\Fulcrum\Vekcd3.cat; drive E is
// `Root()/E`. The cache lives in `Root()/cache`.
class FullTextTest : public ::testing::Test {
protected:
    FullTextTest()
        : m_cache("XDG_CACHE_HOME", (m_dir.Path() / "cache").string()) {
        WriteText(ConfigFolder() / "Vekcd3.cfg",
                  "CAT = E:\\Dati\\Fulcrum\\Vekcd3.cat\r\nCIX = E:\\Dati\\Fulcrum\\Vekcd3.cix\r\n"
                  "PTH = E:\\Dati\\Fulcrum\r\n");
        // Makes just the folder, so a test starts with no index on the disc until it writes one.
        std::filesystem::create_directories(IndexPath().parent_path());
    }

    std::filesystem::path Root() const { return m_dir.Path(); }
    std::filesystem::path ConfigFolder() const { return m_dir.Path() / "Fultext"; }
    std::filesystem::path IndexPath() const { return m_dir.Path() / "E" / "Dati" / "Fulcrum" / "Vekcd3.cat"; }
    std::filesystem::path CacheFolder() const { return m_dir.Path() / "cache" / "vek2002" / "fulltext"; }

    fulltext::EngineSettings Settings() {
        fulltext::EngineSettings s;
        s.config_folder = ConfigFolder();
        const std::filesystem::path root = m_dir.Path();
        s.resolve = [root](std::string_view path) -> std::optional<std::filesystem::path> {
            if (path.size() < 3 || (path[0] != 'E' && path[0] != 'e') || path[1] != ':') return std::nullopt;
            // Skipping three characters drops the backslash after the colon too. Left in, it would
            // become a leading slash, and joining an absolute path would discard root.
            // E:\Dati\Fulcrum\Vekcd3.cat thus becomes E/Dati/Fulcrum/Vekcd3.cat under root, which
            // is IndexPath().
            std::string rest(path.substr(3));
            for (char& c : rest)
                if (c == '\\') c = '/';
            return root / "E" / rest;
        };
        // Captures the fixture, so source_docs and on_next are read when a source is asked for. A
        // test can change them after the engine exists.
        s.sources = [this](int disc) -> std::unique_ptr<fulltext::DocumentSource> {
            ++source_requests;
            if (!source_docs || disc != 3) return nullptr;
            auto src = std::make_unique<VectorSource>(*source_docs, Root() / "library.lib");
            src->on_next = on_next;
            return src;
        };
        return s;
    }

    void BuildDiscIndex(std::vector<fulltext::Document> docs = SampleDocuments()) {
        VectorSource src(std::move(docs), Root() / "library.lib");
        fulltext::BuildIndex(src, IndexPath());
    }

    std::unique_ptr<fulltext::Database> Open() {
        // One engine serves the whole test, while each call opens a new database on it.
        if (!m_engine) m_engine = fulltext::MakeEngine(Settings());
        return m_engine->Default().OpenSSDatabase("RH3.8", "Ybs4715");
    }

    // The queries as the search window writes them, apostrophes doubled.
    static std::string Quoted(const std::string& words) {
        // An apostrophe would end the SQL literal, so dell'arte goes in as dell''arte.
        std::string out;
        for (char c : words) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out;
    }
    static std::string CountSql(const std::string& words) {
        return "Select count(*) as TOTALE From Vekcd3  Where TESTO CONTAINS ( '" + Quoted(words) + "' ) ";
    }
    static std::string RowsSql(const std::string& words) {
        return "Select CodiceOggetto, TipoOggetto, Temi From Vekcd3  Where TESTO CONTAINS ( '" + Quoted(words) + "' ) ";
    }

    // The codes of every hit of a search, in order; the state on failure as "#state".
    std::vector<std::string> HitCodes(fulltext::Database& db, const std::string& words) {
        auto rs = db.OpenResultSet(RowsSql(words), std::string(), false);
        if (!rs) return {"#" + db.LastError().sql_state};
        std::vector<std::string> codes;
        for (long r = 1; r <= rs->RowCount(); ++r) {
            // Rows count from 1. A failed move drops the codes gathered so far, so a partial list
            // can't pass for a result.
            if (!rs->GoToRow(r)) return {"#" + db.LastError().sql_state};
            codes.push_back(rs->Value("CodiceOggetto"));
        }
        return codes;
    }

    std::optional<std::vector<fulltext::Document>> source_docs;
    std::function<void(std::size_t)> on_next;
    int source_requests = 0;

private:
    // Declared before m_cache, whose initialiser needs its path. Destruction runs in reverse, so
    // the engine goes before the variable and the folder.
    TempDir m_dir;
    ScopedVariable m_cache;
    std::unique_ptr<fulltext::Engine> m_engine;
};

}  // namespace vek::test
