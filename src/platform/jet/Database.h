// The database layer: Jet databases as DAO 3.5 showed them (Database, Recordset, Field),
// stored in SQLite. Callers write Jet SQL; the layer translates it in one place, binds
// outside values through `?` placeholders, and keeps Jet's text order (case ignored,
// accented letters beside their base letter) in its own collation, so only databases
// opened or built through this layer can be used. A real Jet file is imported once into
// an SQLite cache under $XDG_CACHE_HOME/vek2002/ and read from there; an SQLite file
// under an .mdb name opens directly. Every failure is a VbError with Jet's number
// (JetErrors.h). All databases and recordsets of one file belong to one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/jet/JetErrors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Value.h"

namespace vek::jet {

namespace detail {
class Connection;
}

// Every SQLite file of the process (the databases, the full-text index) reads and writes as the
// drive's calls are made from now on (platform/base/DriveCalls.h): once the process's end is
// decided, SQLite begins no call on a drive. At the start, before any file is opened; once.
void CheckSqliteDriveCalls();

enum class Exclusive { No, Yes };
enum class ReadOnly { No, Yes };

class Database {
public:
    // OpenDatabase. `connect` is the DAO connect string ("MS Access;pwd=..."); a file
    // made with a password opens only with that password. Errors: 3024 missing file,
    // 3049 damaged or no database, 3045 locked (opened exclusively elsewhere, or
    // exclusive asked while it is open), 3031 wrong password. The password never
    // appears in an error or the log.
    static std::unique_ptr<Database> Open(const std::string& path, Exclusive exclusive,
                                          ReadOnly read_only, const std::string& connect);

    // A new, empty SQLite database at `path` (3204 when the file exists). A password in
    // `connect` is kept (hashed) and asked for by every later Open. The same calls build
    // the same bytes. Each change outside BeginTrans/CommitTrans is its own durable
    // transaction: wrap bulk loading in one.
    static std::unique_ptr<Database> Create(const std::string& path, const std::string& connect);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The path it was opened with; 3420 once closed (the program's liveness test).
    const std::string& Name() const;
    bool IsOpen() const;
    bool IsReadOnly() const;
    // Closes the database; recordsets still held raise 3420 from then on. Idempotent.
    void Close();

    // A table name opens a table-type recordset (Type::Default or Type::Table); the name
    // of a saved query, or SQL text, a dynaset (Default) or a snapshot. The text is tried
    // as a name first, bare or in brackets, blanks included ("Order Details"); names
    // match without regard to case, accented capitals too. `params` fill the `?`
    // placeholders of the SQL text in order.
    std::unique_ptr<Recordset> OpenRecordset(const std::string& source,
                                             RecordsetType type = RecordsetType::Default);
    std::unique_ptr<Recordset> OpenRecordset(const std::string& sql,
                                             const std::vector<Value>& params,
                                             RecordsetType type = RecordsetType::Default);

    // Runs an action query (INSERT, UPDATE, DELETE); returns the records affected.
    std::int64_t Execute(const std::string& sql, const std::vector<Value>& params = {});

    // One level of transaction, as the program uses them. 3034 for Commit or Rollback
    // without BeginTrans.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // Schema. Index names are Jet's: per table, matched without regard to case.
    void CreateTable(const TableDef& table);  // with its indexes; 3010 when it exists
    void CreateIndex(const std::string& table, const IndexDef& index);
    // A saved query, read afterwards as a table (an SQLite view over translated SQL). It
    // must run: one naming a missing table (3078) or function (3075) is not kept.
    void CreateQuery(const std::string& name, const std::string& jet_sql);

    std::vector<std::string> TableNames() const;  // tables, without queries or catalogue
    std::vector<std::string> QueryNames() const;
    // The Jet SQL of a saved query (DAO's QueryDef.SQL); 3265 when there is none.
    std::string QuerySql(const std::string& name) const;
    std::vector<FieldDef> Fields(const std::string& table) const;   // 3078 unknown table
    std::vector<IndexDef> Indexes(const std::string& table) const;  // from the catalogue

    // The layer's connection; for recordsets and tests of the layer itself.
    const std::shared_ptr<detail::Connection>& connection() const { return m_conn; }

private:
    explicit Database(std::shared_ptr<detail::Connection> conn);
    std::shared_ptr<detail::Connection> m_conn;
};

// Where the import of real Jet files reports what it skipped or could not rebuild, one
// line at a time (by default standard error). Lines never hold a password.
void SetImportLog(std::function<void(const std::string&)> sink);

// Jet's text comparison as the layer's collation does it: case ignored, accented
// letters sorted just after their base letter and equal only to themselves.
int CompareText(std::string_view a, std::string_view b);

}  // namespace vek::jet
