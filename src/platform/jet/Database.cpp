// Opening databases: SQLite files directly, real Jet files through their SQLite cache;
// and the database-level members (recordsets, Execute, transactions, schema).
#include "platform/jet/Database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/base/RegularFile.h"

#include "platform/jet/JetErrors.h"
#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/JetSql.h"
#include "platform/jet/detail/MdbImport.h"
#include "platform/jet/detail/Recordsets.h"

namespace vek::jet {
namespace {

// Tells a database file's kind from its first bytes, opens it, and forwards the database-level
// calls to one shared connection. Open hands SQLite files straight to the connection and Jet files
// through a cached import, then checks the password before a Database exists. OpenRecordset,
// Execute and CreateQuery pass Jet SQL through the translator with a name resolver bound to that
// connection. Failures found here leave as VbError with a DAO number and an Italian message.
constexpr const char* kSource = "DAO.Workspace";

[[noreturn]] void Raise(int number, const std::string& what) { throw VbError(number, kSource, what); }

enum class FileKind { Missing, NotRegular, SQLite, Jet, Other };

// Looked at through a file opened without waiting: a FIFO or a device in a database's place
// is told at once, never waited on.
FileKind KindOf(const std::string& path) {
    RegularFile file;
    // errno is read right after the failed Open, before another call can change it. An open
    // failure that NotARegularFile does not recognise counts as Missing, which Open reports as
    // file not found.
    if (!file.Open(path)) return NotARegularFile(errno) ? FileKind::NotRegular : FileKind::Missing;
    char head[32] = {};
    ssize_t got = -1;
    // A signal can interrupt the read with EINTR, so that case is tried again. Another failure
    // leaves got at -1, which passes neither length test below and ends as Other.
    do {
        got = ::pread(file.Descriptor(), head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    // The 16 bytes are the 15 visible characters plus the literal's closing zero byte, which an
    // SQLite header also has. The length test keeps a short or empty file from being judged on the
    // zeros that fill head.
    if (got >= 16 && std::memcmp(head, "SQLite format 3", 16) == 0) return FileKind::SQLite;
    // The signature starts at offset 4 and has 15 characters, so 4 + 15 = 19 bytes must have been
    // read.
    if (got >= 19 && (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 ||
                      std::memcmp(head + 4, "Standard ACE DB", 15) == 0))
        return FileKind::Jet;
    return FileKind::Other;
}

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    // Past this test a non-blank character exists, so the length below cannot underflow. For "  ab
    // " the first is at 2 and the last at 3, giving 3 - 2 + 1 = 2 characters.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Strips brackets only when one pair encloses the whole text: "[Order Details]" loses them, while
// "[a].[b]" stays because its first ] is not its last character. "[]" stays too, as the size must
// exceed 2.
std::string Unbracket(const std::string& s) {
    if (s.size() > 2 && s.front() == '[' && s.back() == ']' && s.find(']') == s.size() - 1)
        return s.substr(1, s.size() - 2);
    return s;
}

// A word, or text in brackets, that can only be a name and never a statement.
bool IsOnlyAName(const std::string& s) {
    if (s.empty()) return false;
    if (Unbracket(s) != s) return true;
    return std::none_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// The lambda holds its own shared_ptr, so the connection lives at least as long as the resolver.
detail::NameResolver ResolverOf(const std::shared_ptr<detail::Connection>& conn) {
    return [conn](const std::string& name) { return conn->StoredName(name); };
}

}  // namespace

Database::Database(std::shared_ptr<detail::Connection> conn) : m_conn(std::move(conn)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::Open(const std::string& path, Exclusive exclusive, ReadOnly read_only,
                                         const std::string& connect) {
    const bool excl = exclusive == Exclusive::Yes, ro = read_only == ReadOnly::Yes;
    std::shared_ptr<detail::Connection> conn;
    // Raise does not return, so control leaves this switch only through the two cases that set
    // conn.
    switch (KindOf(path)) {
    case FileKind::Missing:
        Raise(err::kFileNotFound, "Impossibile trovare il file '" + path + "'.");
    case FileKind::NotRegular:
        Raise(err::kDiskOrNetworkError, "Errore del disco o della rete: '" + path + "' non è un file leggibile.");
    case FileKind::Other:
        Raise(err::kCantOpenDatabase, "Impossibile aprire il database '" + path +
                                          "'. Il file non è un database riconosciuto o è danneggiato.");
    case FileKind::SQLite:
        conn = detail::Connection::Open(path, path, path, excl, ro, false);
        break;
    case FileKind::Jet: {
        // The source is only ever read; changes go to its cache.
        const std::string cache = detail::CachedImport(path);
        // The cache takes the source's place as the first argument; the next two remain the
        // caller's path, as in the SQLite case.
        conn = detail::Connection::Open(cache, path, path, excl, ro, false);
        break;
    }
    }
    // The check needs an open connection, so it comes after the switch. On a mismatch the
    // exception drops this reference to the connection and the caller gets no Database.
    if (!conn->CheckPassword(detail::PasswordFromConnect(connect)))
        Raise(err::kInvalidPassword, "Password non valida.");
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Database>(new Database(std::move(conn)));
}

std::unique_ptr<Database> Database::Create(const std::string& path, const std::string& connect) {
    // Whatever can be opened at this path, and a FIFO or device too, blocks creation, whether or
    // not it is a database.
    if (KindOf(path) != FileKind::Missing) Raise(err::kDatabaseExists, "Il database '" + path + "' esiste già.");
    auto conn = detail::Connection::Open(path, path, path, false, false, true);
    conn->EnsureCatalogue();
    conn->SetPassword(detail::PasswordFromConnect(connect));
    return std::unique_ptr<Database>(new Database(std::move(conn)));
}

const std::string& Database::Name() const {
    // The returned handle is dropped; the call is made for the closed check, which gives callers
    // the 3420 the header promises.
    m_conn->db();
    return m_conn->name();
}

bool Database::IsOpen() const { return !m_conn->closed(); }
bool Database::IsReadOnly() const { return m_conn->read_only(); }
void Database::Close() { m_conn->Close(); }

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& source, RecordsetType type) {
    return OpenRecordset(source, {}, type);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& source, const std::vector<Value>& params,
                                                   RecordsetType type) {
    m_conn->db();
    const std::string text = Trim(source);
    // The text names a table or query first, bare or in brackets, blanks and all; only
    // else is it a statement.
    const std::string name = Unbracket(text);
    if (const auto table = m_conn->TableName(name)) {
        // A table opened as Default or Table goes to the table recordset. Another type falls
        // through to a select over the same table, with the name quoted because it may hold
        // blanks. Neither path uses params, as a bare table name has no placeholders.
        if (type == RecordsetType::Default || type == RecordsetType::Table)
            return detail::OpenTableRecordset(m_conn, *table);
        return detail::OpenQueryRecordset(m_conn, "SELECT * FROM " + detail::QuoteIdentifier(*table), {}, type);
    }
    if (const auto query = m_conn->QueryName(name))
        return detail::OpenQueryRecordset(m_conn, "SELECT * FROM " + detail::QuoteIdentifier(*query), params, type);
    // No table or query matched, so "Clienti" or "[Order Details]" is reported as an unknown name
    // here instead of reaching the translator and failing as bad SQL.
    if (IsOnlyAName(text))
        Raise(err::kCantFindTable, "Impossibile trovare la tabella o la query di input '" + name + "'.");
    // What remains is a statement, and a table-type recordset needs a table.
    if (type == RecordsetType::Table) Raise(err::kInvalidArgument, "Argomento non valido.");
    const detail::TranslatedSql t = detail::TranslateSql(text, ResolverOf(m_conn));
    return detail::OpenQueryRecordset(m_conn, t.sql, params, type);
}

std::int64_t Database::Execute(const std::string& sql, const std::vector<Value>& params) {
    m_conn->db();
    const detail::TranslatedSql t = detail::TranslateSql(sql, ResolverOf(m_conn));
    // Compared before anything is prepared or bound: two "?" with one value raises 3061 and
    // reports 2 as expected. Too many values raise the same error.
    if (t.parameters != static_cast<int>(params.size()))
        Raise(err::kTooFewParameters, "Parametri insufficienti. Previsto " + std::to_string(t.parameters) + ".");
    detail::Statement st = m_conn->Prepare(t.sql, false);
    // Both tests are needed. A statement can be read-only to SQLite without returning rows, as
    // BEGIN is, and one that writes can return rows through RETURNING. This also comes before the
    // read-only check, so a select on a read-only database gets 3065, not 3027.
    if (sqlite3_stmt_readonly(st.get()) && sqlite3_column_count(st.get()) > 0)
        Raise(3065, "Impossibile eseguire una query di selezione.");
    if (m_conn->read_only()) Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    st.BindAll(params);
    // Rows are discarded; stepping to the end is what completes the statement.
    while (st.Step()) {
    }
    m_conn->Touch();
    // SQLite counts the rows changed directly by the latest INSERT, UPDATE or DELETE on the
    // connection, leaving out changes made by triggers.
    return sqlite3_changes64(m_conn->db());
}

void Database::BeginTrans() { m_conn->Begin(); }
void Database::CommitTrans() { m_conn->Commit(); }
void Database::Rollback() { m_conn->Rollback(); }

void Database::CreateTable(const TableDef& table) {
    if (m_conn->read_only()) Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    m_conn->CreateTable(table);
}

void Database::CreateIndex(const std::string& table, const IndexDef& index) {
    if (m_conn->read_only()) Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    m_conn->CreateIndex(table, index);
}

void Database::CreateQuery(const std::string& name, const std::string& jet_sql) {
    if (m_conn->read_only()) Raise(err::kReadOnly, "Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    // Tables and views share one set of names in SQLite, so both kinds are searched.
    if (m_conn->TableName(name) || m_conn->QueryName(name)) Raise(err::kTableExists, "L'oggetto '" + name + "' esiste già.");
    const detail::TranslatedSql t = detail::TranslateSql(jet_sql, ResolverOf(m_conn));
    // An SQLite view cannot contain bound parameters.
    if (t.parameters) Raise(err::kInvalidArgument, "Una query salvata non può avere parametri.");
    // The translated text is what the view runs; the Jet text goes along because QuerySql answers
    // with the wording the caller wrote.
    m_conn->CreateView(name, t.sql, jet_sql);
}

std::vector<std::string> Database::TableNames() const {
    std::vector<std::string> out;
    // GLOB is used because it treats the underscore as an ordinary character, where LIKE would
    // take it as a wildcard. The first pattern hides the layer's own tables, the second SQLite's.
    detail::Statement st = m_conn->Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'vek_jet_*' "
        "AND name NOT GLOB 'sqlite_*' ORDER BY name");
    while (st.Step()) out.push_back(st.Column(0).AsString());
    return out;
}

std::vector<std::string> Database::QueryNames() const {
    std::vector<std::string> out;
    detail::Statement st = m_conn->Prepare("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name");
    while (st.Step()) out.push_back(st.Column(0).AsString());
    return out;
}

std::string Database::QuerySql(const std::string& name) const {
    const auto query = m_conn->QueryName(name);
    if (query) {
        // Preparing a select on a table that does not exist would fail, so the presence of
        // vek_jet_info is asked first. Without it the lookup ends in the same 3265 as an unknown
        // query.
        detail::Statement exists = m_conn->Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name='vek_jet_info'", false);
        if (exists.Step()) {
            detail::Statement st = m_conn->Prepare("SELECT Value FROM vek_jet_info WHERE Key = ?1", false);
            // The key is built from the name QueryName returned, not from the caller's spelling.
            st.Bind(1, Value("query:" + *query));
            if (st.Step()) return st.Column(0).AsString();
        }
    }
    throw VbError(err::kItemNotFound, "DAO.QueryDefs", "Elemento non trovato nell'insieme: '" + name + "'.");
}

std::vector<FieldDef> Database::Fields(const std::string& table) const {
    const auto name = m_conn->TableName(table);
    // A table is looked for first, then a query, so the columns of a saved query can be listed as
    // well.
    const auto query = name ? name : m_conn->QueryName(table);
    if (!query) Raise(err::kCantFindTable, "Impossibile trovare la tabella o la query di input '" + table + "'.");
    std::vector<FieldDef> out;
    detail::Statement st = m_conn->Prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(?1)");
    st.Bind(1, Value(*query));
    while (st.Step()) {
        FieldDef f;
        f.name = st.Column(0).AsString();
        const std::string decl = st.Column(1).AsString();
        // A declaration that is not recognised, as an expression column of a view may have, is
        // shown as Text.
        f.type = detail::TypeFromDeclaration(decl).value_or(DataType::Text);
        const std::size_t open = decl.find('(');
        // "TEXT(50)" gives 50, since atoi stops at the closing parenthesis; a text declaration
        // without a length gives 255. Other types keep the size FieldDef starts with.
        if (f.type == DataType::Text) f.size = open == std::string::npos ? 255 : std::atoi(decl.c_str() + open + 1);
        f.required = st.ColumnInt(2) != 0;
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<IndexDef> Database::Indexes(const std::string& table) const {
    std::vector<IndexDef> out;
    for (const detail::IndexInfo& i : m_conn->Indexes(table)) out.push_back({i.jet_name, i.keys, i.primary, i.unique});
    return out;
}

}  // namespace vek::jet
