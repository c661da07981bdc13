// One open SQLite database as the layer holds it: the handle, the lock that stands for
// Jet's shared and exclusive modes, cached statements, the catalogue of Jet indexes and
// the mapping of SQLite's result codes to Jet's error numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/jet/Schema.h"
#include "platform/jet/Value.h"
#include "platform/base/VbError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vek::jet::detail {

struct ColumnInfo {
    std::string name;
    DataType type = DataType::Text;
    bool known_type = true;  // false: the value's own storage class decides
    bool required = false;
};

struct IndexInfo {
    std::string jet_name;
    std::string sqlite_name;
    std::vector<IndexKey> keys;
    bool primary = false;
    bool unique = false;
};

class Connection;

// A prepared statement borrowed from the connection's cache; reset when released.
class Statement {
public:
    Statement(Connection* conn, sqlite3_stmt* stmt, bool* in_use) : m_conn(conn), m_stmt(stmt), m_in_use(in_use) {}
    Statement(Statement&& o) noexcept : m_conn(o.m_conn), m_stmt(o.m_stmt), m_in_use(o.m_in_use) { o.m_stmt = nullptr; }
    Statement(const Statement&) = delete;
    ~Statement();

    void Bind(int index, const Value& v);  // 1-based
    void BindInt64(int index, std::int64_t v);
    void BindAll(const std::vector<Value>& values, int first = 1);
    bool Step();                           // true: a row is ready
    void Reset();                          // ready to run again, bindings kept
    int ColumnCount() const;
    Value Column(int i, const ColumnInfo* info = nullptr) const;
    std::int64_t ColumnInt(int i) const;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    Connection* m_conn;
    sqlite3_stmt* m_stmt;
    bool* m_in_use;  // null: not cached, finalized when released
};

class Connection {
public:
    // Opens an SQLite file. `lock_path` is the file whose lock stands for the open mode
    // (the source .mdb for an imported cache). `display_name` is what Name answers.
    static std::shared_ptr<Connection> Open(const std::string& sqlite_path, const std::string& lock_path,
                                            const std::string& display_name, bool exclusive,
                                            bool read_only, bool create);
    ~Connection();

    sqlite3* db() const;  // 3420 once closed
    bool closed() const { return m_db == nullptr; }
    void Close();
    const std::string& name() const { return m_name; }
    bool read_only() const { return m_read_only; }

    Statement Prepare(const std::string& sql, bool cache = true);
    void Exec(const std::string& sql);
    [[noreturn]] void Fail(int rc, const std::string& context = {}) const;

    // Bumped by every change made through the layer, so recordsets know when the
    // order of a table they cached is stale.
    std::uint64_t generation() const { return m_generation; }
    void Touch() { ++m_generation; }

    // Catalogue.
    std::optional<std::string> TableName(const std::string& name) const;  // as stored
    std::optional<std::string> QueryName(const std::string& name) const;
    // The stored spelling of a table, query or field name written with other capitals;
    // nothing for a name SQLite matches itself (plain ASCII) or that is unknown.
    std::optional<std::string> StoredName(const std::string& name) const;
    std::vector<ColumnInfo> Columns(const std::string& table) const;
    std::vector<IndexInfo> Indexes(const std::string& table) const;
    void EnsureCatalogue();
    void CreateTable(const TableDef& def);
    void CreateIndex(const std::string& table, const IndexDef& def);
    // A view running `sql` (SQLite SQL), kept with the Jet SQL it came from; it must
    // prepare, or nothing is made and the error comes back.
    void CreateView(const std::string& name, const std::string& sql, const std::string& jet_sql);

    // Transactions, nested as savepoints.
    void Begin();
    void Commit();
    void Rollback();

    // Password kept with the database: SHA-256 (fixed salt) in the info table.
    void SetPassword(const std::string& password);
    bool CheckPassword(const std::string& password) const;

private:
    Connection() = default;
    std::optional<std::string> ObjectName(const char* type, const std::string& name) const;
    void BeginRead();
    void EndRead();
    void BeforeWrite();
    sqlite3* m_db = nullptr;
    int m_lock_fd = -1;
    std::string m_name;
    bool m_read_only = false;
    std::uint64_t m_generation = 0;
    int m_depth = 0;
    bool m_reading = false;
    std::pair<std::uint64_t, std::uint64_t> m_file{0, 0};
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool in_use = false;
    };
    std::unordered_map<std::string, Cached> m_cache;
    friend class Statement;
};

// Type of a declared SQLite column type as the layer writes them ("VARCHAR(50)", ...).
std::optional<DataType> TypeFromDeclaration(const std::string& decl);
std::string DeclarationOf(const FieldDef& f);

std::string PasswordFromConnect(const std::string& connect);
std::string Sha256Hex(const std::string& data);

}  // namespace vek::jet::detail
