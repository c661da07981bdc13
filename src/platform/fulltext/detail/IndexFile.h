// One disc's index file: a contentless FTS5 table "indice" over TESTO and the row table
// "oggetti" (CodiceOggetto, TipoOggetto, Temi), rowids in the source's order. The file
// header carries our application id and format version.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/FileIdentity.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vek::fulltext::detail {

class RowTable;

inline constexpr int kApplicationId = 0x56454B46;
inline constexpr int kFormatVersion = 1;

struct SqliteFailure {
    int code = 0;
    std::string text;
};

// An index opened read-only with SQLite's defensive settings.
class IndexFile {
public:
    enum class Kind { Ours, Missing, NotOurs, Damaged };

    // Kind::Ours gives an open file. A file whose header is not an SQLite header with our
    // application id and version is NotOurs; one whose header is ours but whose schema
    // SQLite cannot read is Damaged, with SQLite's code and text in `failure`.
    static std::unique_ptr<IndexFile> Open(const std::filesystem::path& path, Kind& kind, SqliteFailure& failure);
    ~IndexFile();
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    sqlite3* Handle() const { return m_db; }

    // The statements every search runs, prepared once per open file. A user binds, steps
    // and resets one within a single call, so the searches of the file can share them.
    // HitRows joins each hit with its row; HitRowids gives the hits alone, for a search
    // that finds the rows in the table held in memory.
    enum class Query { Count, RowidAt, HitRows, HitRowids, kCount };
    // Count or RowidAt, or nullptr with the failure.
    sqlite3_stmt* Prepared(Query query, SqliteFailure& failure);
    // A HitRows or HitRowids statement, which a search keeps stepping between calls:
    // taken for as long as it is used (one of each is kept for the next taker), or
    // nullptr with the failure.
    sqlite3_stmt* TakeRun(Query query, SqliteFailure& failure);
    void GiveBackRun(Query query, sqlite3_stmt* st);

    // The row table held in memory, read on the first ask and shared with every open of
    // the same file; nullptr when it cannot be read whole, and then the searches of this
    // open join their rows in SQL, which meets any damage where the rows lie, as ever.
    const RowTable* Rows();

    // Whether the file at Path() is still the one opened (same inode, size and time).
    bool StillSame() const;
    const std::filesystem::path& Path() const { return m_path; }

    // What tells one file at a path from another: device, inode, size and times.
    using Identity = FileIdentity;
    static Identity IdentityAt(const std::filesystem::path& path) { return FileIdentity::At(path); }
    const Identity& OpenedIdentity() const { return m_identity; }

    // A read-only connection with SQLite's defensive settings, or nullptr with the failure.
    static sqlite3* Connect(const std::filesystem::path& path, SqliteFailure& failure);

private:
    IndexFile(sqlite3* db, std::filesystem::path path);
    sqlite3_stmt* Prepare(Query query, SqliteFailure& failure);
    sqlite3* m_db;
    std::filesystem::path m_path;
    Identity m_identity;
    sqlite3_stmt* m_prepared[static_cast<int>(Query::kCount)] = {};
    sqlite3_stmt* m_kept_runs[static_cast<int>(Query::kCount)] = {};
    std::shared_ptr<const RowTable> m_rows;
    bool m_rows_tried = false;
};

}  // namespace vek::fulltext::detail
