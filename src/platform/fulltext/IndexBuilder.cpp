// Writing an index file from a document source. One transaction, then "optimize" and
// VACUUM, so the same documents give the same bytes; written under a temporary name and
// renamed once complete.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/TemporaryFiles.h"
#include "platform/base/VbError.h"
#include "platform/fulltext/FullText.h"
#include "platform/fulltext/Words.h"
#include "platform/fulltext/detail/IndexFile.h"
#include "platform/fulltext/detail/Stmt.h"
#include "platform/fulltext/detail/Tokenizer.h"

namespace vek::fulltext {

namespace {

using detail::Stmt;

// Turns a stream of documents into a finished index file. BuildIndex has Write fill a temporary
// file beside the target, then renames it into place. Write puts each document into two tables
// under one row number: its words into `indice`, its columns into `oggetti`. SQLite and rename
// failures go through Fail, which names the target and not the temporary file.
constexpr const char* kSource = "vek_fulltext";
constexpr long kProgressEvery = 1000;

[[noreturn]] void Fail(const std::filesystem::path& target, const std::string& why) {
    throw VbError(vberr::kPathFileAccessError, kSource, "Impossibile creare l'indice '" + target.string() + "': " + why);
}

struct Db {
    sqlite3* db = nullptr;
    // Runs after a failed open too, since SQLite may still hand back a handle then; closing null
    // does nothing.
    ~Db() { sqlite3_close(db); }
};

void Exec(sqlite3* db, const std::string& sql, const std::filesystem::path& target) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the free, which must itself come before Fail throws.
        std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        Fail(target, why);
    }
}

void Write(DocumentSource& source, const std::filesystem::path& temp, const std::filesystem::path& target,
           const BuildProgress& progress) {
    Db db;
    if (sqlite3_open_v2(temp.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Fail(target, db.db ? sqlite3_errmsg(db.db) : "memoria esaurita");
    // With no journal a failed write cannot be rolled back, which is acceptable only because
    // BuildIndex deletes the file. The two ids are what IndexFile::Open looks for in the header.
    // content='' keeps no text in `indice`, so the row number is the only link to a document's
    // columns.
    Exec(db.db,
         "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
         "PRAGMA application_id=" + std::to_string(detail::kApplicationId) + ";"
         "PRAGMA user_version=" + std::to_string(detail::kFormatVersion) + ";"
         "BEGIN;"
         "CREATE VIRTUAL TABLE indice USING fts5(TESTO, content='', prefix='3', " +
             detail::TokenizeOption() + ");"
         "CREATE TABLE oggetti(id INTEGER PRIMARY KEY, CodiceOggetto TEXT, TipoOggetto TEXT, Temi TEXT);",
         target);
    // Declared after `db`, so the statements are finalized first; sqlite3_close refuses a
    // connection that still has some.
    Stmt text, row;
    if (sqlite3_prepare_v2(db.db, "INSERT INTO indice(rowid, TESTO) VALUES(?1, ?2)", -1, &text.st, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db.db, "INSERT INTO oggetti VALUES(?1, ?2, ?3, ?4)", -1, &row.st, nullptr) != SQLITE_OK)
        Fail(target, sqlite3_errmsg(db.db));
    Document doc;
    std::string normal;
    long count = 0;
    while (source.Next(doc)) {
        // Numbers start at 1 and follow the source's order, so hits sorted by rowid come out in
        // that order.
        ++count;
        // The words are read from the text in normalization form C, as the search text's are.
        normal = ToNfc(doc.text);
        sqlite3_bind_int64(text.st, 1, count);
        // SQLITE_STATIC makes no copy: `normal` and `doc` must stay unchanged until both steps
        // have run.
        sqlite3_bind_text(text.st, 2, normal.data(), static_cast<int>(normal.size()), SQLITE_STATIC);
        sqlite3_bind_int64(row.st, 1, count);
        sqlite3_bind_text(row.st, 2, doc.code.data(), static_cast<int>(doc.code.size()), SQLITE_STATIC);
        sqlite3_bind_text(row.st, 3, doc.prefix.data(), static_cast<int>(doc.prefix.size()), SQLITE_STATIC);
        sqlite3_bind_text(row.st, 4, doc.themes.data(), static_cast<int>(doc.themes.size()), SQLITE_STATIC);
        if (sqlite3_step(text.st) != SQLITE_DONE || sqlite3_step(row.st) != SQLITE_DONE) Fail(target, sqlite3_errmsg(db.db));
        sqlite3_reset(text.st);
        sqlite3_reset(row.st);
        if (progress && count % kProgressEvery == 0) progress(count);
    }
    // VACUUM cannot run inside a transaction, so COMMIT comes first.
    Exec(db.db, "INSERT INTO indice(indice) VALUES('optimize'); COMMIT; VACUUM;", target);
    // 2,500 documents report 1000, 2000 and 2500; an empty source reports 0.
    if (progress) progress(count);
}

}  // namespace

void BuildIndex(DocumentSource& source, const std::filesystem::path& target, const BuildProgress& progress) {
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    const TemporaryFileName named(temp.string());
    std::error_code ec;
    // A leftover file of this name would be opened as it is, and creating the tables would then
    // fail.
    std::filesystem::remove(temp, ec);
    try {
        Write(source, temp, target, progress);
    } catch (...) {
        // Also reached when the source or the progress callback throws; Write's connection is
        // already closed by then.
        std::filesystem::remove(temp, ec);
        throw;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Fail(target, ec.message());
    }
}

}  // namespace vek::fulltext
