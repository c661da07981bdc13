// Opening an index file and telling ours from anything else.
#include "platform/fulltext/detail/IndexFile.h"
#include "platform/fulltext/detail/RowTable.h"
#include "platform/fulltext/detail/Stmt.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/RegularFile.h"

namespace vek::fulltext::detail {

namespace {

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The database header names the file's owner (application id at 68) and our format
// version (user version at 60); read directly, so a file damaged past its header is
// still known as ours.
bool HeaderIsOurs(const RegularFile& file) {
    std::string header;
    if (!file.ReadAt(0, 100, header)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    return std::memcmp(bytes, "SQLite format 3", 16) == 0 &&
           BigEndian(bytes + 68) == static_cast<std::uint32_t>(kApplicationId) &&
           BigEndian(bytes + 60) == static_cast<std::uint32_t>(kFormatVersion);
}

}  // namespace

sqlite3* IndexFile::Connect(const std::filesystem::path& path, SqliteFailure& failure) {
    // SQLite opens by name, and waits on a FIFO: the name is first opened here without
    // waiting, and must be a regular file.
    RegularFile checked;
    if (!checked.Open(path)) {
        failure = SqliteFailure{SQLITE_CANTOPEN, "non è un file leggibile: " + path.string()};
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failure = SqliteFailure{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return db;
}

IndexFile::IndexFile(sqlite3* db, std::filesystem::path path)
    : m_db(db), m_path(std::move(path)), m_identity(IdentityAt(m_path)) {}

bool IndexFile::StillSame() const { return m_identity.found && IdentityAt(m_path) == m_identity; }

std::unique_ptr<IndexFile> IndexFile::Open(const std::filesystem::path& path, Kind& kind, SqliteFailure& failure) {
    // Opened without waiting: what is no regular file (a FIFO, a device) is no index here.
    RegularFile looked_at;
    if (!looked_at.Open(path)) {
        kind = Kind::Missing;
        return nullptr;
    }
    kind = Kind::NotOurs;
    if (!HeaderIsOurs(looked_at)) return nullptr;
    kind = Kind::Damaged;
    sqlite3* db = Connect(path, failure);
    if (!db) return nullptr;
    std::unique_ptr<IndexFile> file(new IndexFile(db, path));
    // Nothing writes an index in place (a build renames a finished file over it, which
    // StillSame sees), so the first read's shared lock is kept: no query locks, unlocks
    // and checks the header again.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    // Both tables must be there: this reads the schema.
    for (const char* sql : {"SELECT id FROM oggetti LIMIT 0", "SELECT rowid FROM indice LIMIT 0"}) {
        sqlite3_stmt* st = nullptr;
        const int prc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_finalize(st);
        if (prc != SQLITE_OK) {
            failure = SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
            return nullptr;
        }
    }
    kind = Kind::Ours;
    return file;
}

namespace {

constexpr const char* kSql[] = {
    "SELECT count(*) FROM indice WHERE indice MATCH ?1",
    "SELECT rowid FROM indice WHERE indice MATCH ?1 ORDER BY rowid LIMIT 1 OFFSET ?2",
    // The hits drive the join (CROSS JOIN keeps that order), each looking up its row.
    ("SELECT o.CodiceOggetto, o.TipoOggetto, o.Temi FROM indice CROSS JOIN oggetti o"
     " ON o.id = indice.rowid WHERE indice MATCH ?1 AND indice.rowid > ?2 ORDER BY indice.rowid"),
    "SELECT rowid FROM indice WHERE indice MATCH ?1 AND rowid > ?2 ORDER BY rowid",
};

}  // namespace

sqlite3_stmt* IndexFile::Prepare(Query query, SqliteFailure& failure) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(m_db, kSql[static_cast<int>(query)], -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
        failure = SqliteFailure{sqlite3_extended_errcode(m_db), sqlite3_errmsg(m_db)};
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

sqlite3_stmt* IndexFile::Prepared(Query query, SqliteFailure& failure) {
    sqlite3_stmt*& st = m_prepared[static_cast<int>(query)];
    if (!st) st = Prepare(query, failure);
    return st;
}

sqlite3_stmt* IndexFile::TakeRun(Query query, SqliteFailure& failure) {
    sqlite3_stmt*& kept = m_kept_runs[static_cast<int>(query)];
    sqlite3_stmt* st = kept;
    kept = nullptr;
    return st ? st : Prepare(query, failure);
}

void IndexFile::GiveBackRun(Query query, sqlite3_stmt* st) {
    if (!st) return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_stmt*& kept = m_kept_runs[static_cast<int>(query)];
    if (kept) {
        sqlite3_finalize(st);
    } else {
        kept = st;
    }
}

const RowTable* IndexFile::Rows() {
    if (!m_rows_tried) {
        m_rows_tried = true;
        SqliteFailure ignored;  // the joining searches report what is wrong
        m_rows = RowTable::Shared(m_identity, m_path, ignored);
    }
    return m_rows.get();
}

IndexFile::~IndexFile() {
    for (sqlite3_stmt* st : m_prepared) sqlite3_finalize(st);
    for (sqlite3_stmt* st : m_kept_runs) sqlite3_finalize(st);
    sqlite3_close(m_db);
}

Stmt::~Stmt() { sqlite3_finalize(st); }

}  // namespace vek::fulltext::detail
