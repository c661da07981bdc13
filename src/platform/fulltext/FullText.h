// The full-text layer: the search engine the search window queries for the objects whose
// text holds some words, over one SQLite FTS5 index file per disc. An engine object's
// entry "Default" opens a database object; the database takes a few SET statements
// (kept, without effect) and two queries on the table "Vekcd<n>" of disc n:
//
//   Select count(*) as TOTALE From Vekcd<n> Where TESTO CONTAINS ( '<words>' )
//   Select CodiceOggetto, TipoOggetto, Temi From Vekcd<n> Where TESTO CONTAINS ( '<words>' )
//
// in any letter case and spacing. The words are read by the one word rule (Words.h), as the
// index and the highlighter read theirs: blank-separated, all must occur; "..." is a
// phrase; a final "*" makes a prefix; letter case and accents do not count; a word with an
// apostrophe or hyphen is the phrase of its parts; AND, OR, NOT and NEAR between two terms
// are dropped. A text of no words finds nothing.
//
// Failures are never exceptions: the database object keeps an error record (SQL state,
// native code, text) and reports an error pending until the next operation. States:
// "37000" a statement or search text that cannot be parsed, "80923" a search too generic
// (a prefix under three letters), "80946" the disc's data cannot be reached (no cfg, no
// drive, no usable index and nothing to build one from), "80900" a damaged index, an I/O
// failure or a row outside the result.
//
// Each query reads "Vekcd<n>.cfg" in the configuration folder given at creation; its CAT
// line names the index file, resolved through the drives. Where that file is missing or
// not one of ours, the engine asks the source provider for the disc's documents and
// builds an index once into the cache folder, keyed by the library's path, size and time.
// Everything runs on the caller's thread; objects must not be shared between threads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vek::fulltext {

struct ErrorRecord {
    std::string sql_state;  // five characters, empty when nothing failed
    long native_code = 0;   // SQLite's result code where SQLite failed, else 0
    std::string text;
};

// The rows of one query. Holds what it needs of its database and outlives it safely.
class ResultSet {
public:
    virtual ~ResultSet() = default;
    virtual long RowCount() = 0;
    // 1-based. A row outside the result leaves the set where it was and puts "80900"
    // in the database's error record; answers whether the move was made.
    virtual bool GoToRow(long row) = 0;
    // The current row's value of a column, by name without regard to case; an unknown
    // column or no current row gives empty text and "80900".
    virtual std::string Value(std::string_view column) = 0;
};

class Database {
public:
    virtual ~Database() = default;
    // Runs a statement that returns no rows; failures go to the error record.
    virtual void Execute(std::string_view statement) = 0;
    // Opens a result set; nullptr with the error record set on failure. The two optional
    // arguments are accepted and change nothing.
    virtual std::shared_ptr<ResultSet> OpenResultSet(std::string_view sql,
                                                     std::optional<std::string> text = std::nullopt,
                                                     std::optional<bool> flag = std::nullopt) = 0;
    virtual bool ErrorPending() const = 0;
    virtual ErrorRecord LastError() const = 0;
};

// The engine collection's entry "Default".
class EngineEntry {
public:
    virtual ~EngineEntry() = default;
    // The two connection texts are accepted as they come.
    virtual std::unique_ptr<Database> OpenSSDatabase(std::string_view first, std::string_view second) = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual EngineEntry& Default() = 0;
};

// One indexed object, in the order the index keeps (title order).
struct Document {
    std::string code;    // CodiceOggetto
    std::string prefix;  // TipoOggetto
    std::string themes;  // Temi
    std::string text;    // UTF-8
};

// The documents of one disc, read once from start to end.
class DocumentSource {
public:
    virtual ~DocumentSource() = default;
    // The next document; false at the end. May throw VbError, which fails the build.
    virtual bool Next(Document& document) = 0;
    // The file the documents come from: the cache key of a lazily built index.
    virtual std::filesystem::path LibraryPath() const = 0;
};

// The documents of disc n, or nullptr when there is nothing to build from.
using SourceProvider = std::function<std::unique_ptr<DocumentSource>(int disc)>;
// Called after every 1,000 documents and at the end, with the number written so far.
using BuildProgress = std::function<void(long documents)>;
// A Windows-form path ("E:\Dati\Fulcrum\Vekcd3.cat") to a Linux path; nullopt when no
// drive holds it.
using PathResolver = std::function<std::optional<std::filesystem::path>(std::string_view)>;

struct EngineSettings {
    std::filesystem::path config_folder;  // the "Fultext" folder
    SourceProvider sources;               // may be empty
    PathResolver resolve;                 // empty: the system layer's drives
};

std::unique_ptr<Engine> MakeEngine(EngineSettings settings);

// Writes an index of the documents to `target`: through a temporary file beside it,
// renamed once complete, so a failed build leaves nothing. The same documents give the
// same bytes with the same SQLite. Throws VbError (number 75) on failure.
void BuildIndex(DocumentSource& source, const std::filesystem::path& target, const BuildProgress& progress = {});

}  // namespace vek::fulltext
