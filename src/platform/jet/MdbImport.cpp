// Import of real Jet files through libmdb: tables with their column types and rows,
// and indexes; saved select queries are rebuilt as views in QueryImport.cpp. Dates are taken from the raw
// 8-byte value (libmdb's own formatting breaks on years before 1900 or at 9999); text
// arrives as UTF-8 from libmdb, which reads Jet 3 text as Windows-1252. A damaged file
// fails the whole import: libmdb reads what it can and says little, so the pages the file
// names are first checked to lie inside it, the rows read are checked against the counts
// the file states, and the import runs in a bounded child.
#include "platform/jet/detail/MdbImport.h"

#include <mdbtools.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/base/CacheKey.h"
#include "platform/base/RegularFile.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/detail/BoundedChild.h"
#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/JetSql.h"
#include "platform/jet/detail/PageCheck.h"
#include "platform/jet/detail/QueryImport.h"

namespace vek::jet {

namespace {
std::function<void(const std::string&)>& LogSink() {
    static std::function<void(const std::string&)> sink = [](const std::string& line) {
        std::fprintf(stderr, "vek_jet: %s\n", line.c_str());
    };
    return sink;
}
}  // namespace

void SetImportLog(std::function<void(const std::string&)> sink) { LogSink() = std::move(sink); }

namespace detail {
namespace {

constexpr const char* kSource = "DAO.Workspace";
constexpr std::size_t kBindSize = 256 * 1024;

void Log(const std::string& line) {
    if (LogSink()) LogSink()(line);
}

[[noreturn]] void RaiseUnreadable(const std::string& source) {
    throw VbError(err::kCantOpenDatabase, kSource,
                  "Impossibile aprire il database '" + source + "'. Il file non è un database riconosciuto o è danneggiato.");
}

// Thrown inside the import where the file proves damaged; the import logs the line and
// raises 3049 for the whole file.
struct Damage {
    std::string what;
};

[[noreturn]] void RaiseDamage(std::string what) { throw Damage{std::move(what)}; }

std::optional<ChildBounds>& BoundsSet() {
    static std::optional<ChildBounds> bounds;
    return bounds;
}

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Indexes the program seeks on, for files whose index pages libmdb cannot read. An
// entry applies to a table that has every column it names.
struct KnownIndex {
    const char* table;
    const char* name;
    std::vector<const char*> columns;
    bool primary;
};
const std::vector<KnownIndex>& KnownIndexes() {
    static const std::vector<KnownIndex> k = {
        {"MEDI_Mediateca", "CodiceConPrefisso", {"Prefisso", "Codice"}, false},
        {"OGGE_TabellaPivot", "CodiceConPrefisso", {"Prefisso", "Codice"}, false},
        {"OGGE_TabellaPivot", "TitoloNormalizzato", {"TitoloNormalizzato"}, false},
        {"OGGE_TabellaPivot", "CounterCD1", {"CounterCD1"}, false},
        {"OGGE_TabellaPivot", "CounterCD2", {"CounterCD2"}, false},
        {"OGGE_TabellaPivot", "CounterCD3", {"CounterCD3"}, false},
        {"OGGE_TabellaPivot", "CounterCD4", {"CounterCD4"}, false},
        {"OGGE_TabellaPivot", "CounterCD5", {"CounterCD5"}, false},
        {"OGGE_TabellaPivot", "CounterCD6", {"CounterCD6"}, false},
        {"OGGE_TabellaPivot", "CounterCD7", {"CounterCD7"}, false},
        {"OGGE_TabellaPivot", "CounterCD8", {"CounterCD8"}, false},
        {"OGGE_TabellaPivot", "CounterCD9", {"CounterCD9"}, false},
        {"OGGE_Relazioni", "CodiceOggettoContenitore", {"PrefissoOggettoContenitore", "CodiceOggettoContenitore"}, false},
        {"OGGE_Relazioni", "CodiceOggettoContenuto", {"PrefissoOggettoContenuto", "CodiceOggettoContenuto"}, false},
        {"OGGE_Relazioni", "CodicePadreContenitore", {"PrefissoOggettoContenitore", "CodicePadreContenitore"}, false},
        {"OGGE_Relazioni", "CodicePadreContenuto", {"PrefissoOggettoContenuto", "CodicePadreContenuto"}, false},
        {"ATLA_StrutturaPagina", "CodiceConPrefisso", {"Prefisso", "Codice"}, false},
        {"ATLA_StrutturaPagina", "Livello", {"Prefisso", "Livello"}, false},
        {"ATLA_OggettiCollegati", "CodiceUnivoco", {"PrefissoAtlante", "CodiceAtlante", "PrefissoOggetto", "CodiceOggetto"}, false},
        {"TLIN_Immagini", "CodiceConPrefisso", {"Prefisso", "Codice"}, false},
        {"Lemmario", "CodiceConPrefisso", {"Prefisso", "Codice"}, false},
        {"Mediateche", "Id", {"Id"}, false},
        {"Cronologia", "Contatore", {"Contatore"}, false},
        {"Cronologia", "Anno", {"Anno"}, false},
        {"Struttura", "Codice", {"Codice"}, false},
        {"Immagini", "Codice", {"Codice"}, false},
        {"LinkSuImmagini", "descrizione", {"DescrizioneLink"}, false},
        {"ElementiGeografici", "Descrizione", {"Descrizione"}, false},
        {"Tabella_Dizionario_Italiano", "PrimaryKey", {"Contatore"}, true},
        {"Tabella_Sinonimi_Contrari", "PrimaryKey", {"Contatore"}, true},
    };
    return k;
}

// The column kinds libmdb reads; any other kind comes out as empty text.
bool KnownKind(int col_type) {
    switch (col_type) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY: case MDB_FLOAT:
    case MDB_DOUBLE: case MDB_DATETIME: case MDB_BINARY: case MDB_TEXT: case MDB_OLE: case MDB_MEMO:
    case MDB_REPID: case MDB_NUMERIC: case MDB_COMPLEX: return true;
    default: return false;
    }
}

DataType TypeOf(const MdbColumn* col) {
    switch (col->col_type) {
    case MDB_BOOL: return DataType::Boolean;
    case MDB_BYTE: return DataType::Byte;
    case MDB_INT: return DataType::Integer;
    case MDB_LONGINT: return col->is_long_auto ? DataType::Counter : DataType::Long;
    case MDB_COMPLEX: return DataType::Long;
    case MDB_MONEY: case MDB_FLOAT: case MDB_DOUBLE: case MDB_NUMERIC: return DataType::Double;
    case MDB_DATETIME: return DataType::Date;
    case MDB_MEMO: return DataType::Memo;
    case MDB_OLE: case MDB_BINARY: return DataType::Binary;
    default: return DataType::Text;
    }
}

template <typename T>
T Raw(const MdbHandle* mdb, const MdbColumn* col) {
    T v{};
    if (col->cur_value_start >= 0 && static_cast<std::size_t>(col->cur_value_start) + sizeof(T) <= sizeof(mdb->pg_buf))
        std::memcpy(&v, mdb->pg_buf + col->cur_value_start, sizeof(T));  // little-endian, as on the hosts we build for
    return v;
}

Value ReadValue(MdbHandle* mdb, MdbColumn* col, const char* bound, bool& truncated) {
    if (col->col_type == MDB_BOOL) return Value::Boolean(col->cur_value_len == 0);
    if (col->cur_value_len == 0) return Value::Null();
    switch (col->col_type) {
    case MDB_BYTE: return Value::Byte(Raw<std::uint8_t>(mdb, col));
    case MDB_INT: return Value::Integer(Raw<std::int16_t>(mdb, col));
    case MDB_LONGINT: case MDB_COMPLEX: return Value::Long(Raw<std::int32_t>(mdb, col));
    case MDB_FLOAT: return Value::Double(static_cast<double>(Raw<float>(mdb, col)));
    case MDB_DOUBLE: return Value::Double(Raw<double>(mdb, col));
    case MDB_MONEY: return Value::Double(static_cast<double>(Raw<std::int64_t>(mdb, col)) / 10000.0);
    case MDB_DATETIME: return Value::Date(OleDate{Raw<double>(mdb, col)});
    case MDB_NUMERIC: return Value::Double(std::strtod(bound, nullptr));
    case MDB_OLE: return Value::Null();
    case MDB_BINARY: {
        const auto start = static_cast<std::size_t>(col->cur_value_start);
        const auto len = static_cast<std::size_t>(col->cur_value_len);
        if (start + len > sizeof(mdb->pg_buf)) return Value::Null();
        return Value::Binary(std::string(reinterpret_cast<const char*>(mdb->pg_buf) + start, len));
    }
    default: {
        const std::size_t len = std::strlen(bound);
        if (len + 1 >= kBindSize) truncated = true;
        return Value::Text(std::string(bound, len));
    }
    }
}

std::string Quoted(const std::string& table, const std::string& column = {}) {
    return "'" + table + (column.empty() ? "" : "." + column) + "'";
}

// Binds a buffer to every column of `table`, which must outlive the buffers' use. A
// column of a kind libmdb cannot read stays unbound, its buffer empty: libmdb would warn
// on every row, and a long table's warnings would read as a loop.
std::vector<std::unique_ptr<char[]>> BindAll(MdbTableDef* table, std::vector<int>& lengths) {
    std::vector<std::unique_ptr<char[]>> buffers;
    lengths.assign(table->num_cols, 0);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        // libmdb writes a terminated string into each bound buffer per row; only the
        // start needs to be empty, and leaving the rest untouched spares the page faults.
        buffers.emplace_back(new char[kBindSize]);
        buffers.back()[0] = '\0';
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (KnownKind(col->col_type)) mdb_bind_column(table, static_cast<int>(i + 1), buffers.back().get(), &lengths[i]);
    }
    return buffers;
}

// Fetches every row of `table` from the start, handing each to `row`, and fails as
// damage when they fall short of the count its definition states: a file cut short or
// with unreadable data pages loses rows without libmdb saying so. Jet updates the count
// lazily, so more rows than stated are real rows, and only logged.
void FetchAllRows(MdbTableDef* table, const std::string& name, const std::function<void()>& row) {
    mdb_rewind_table(table);
    unsigned long fetched = 0;
    while (mdb_fetch_row(table)) {
        ++fetched;
        if (row) row();
    }
    const std::string counts =
        "lette " + std::to_string(fetched) + " righe delle " + std::to_string(table->num_rows) + " dichiarate";
    if (fetched < table->num_rows) RaiseDamage("tabella " + Quoted(name) + ": " + counts);
    if (fetched > table->num_rows) Log("tabella " + Quoted(name) + ": " + counts + ", importate tutte");
}

std::string PastTheEnd(unsigned long page, unsigned long pages) {
    return "alla pagina " + std::to_string(page) + ", oltre la fine del file (" + std::to_string(pages) + " pagine)";
}

// Fails as damage when the usage map of `table` names a page past the file's end.
void CheckUsageMap(MdbHandle* mdb, MdbTableDef* table, const std::string& name, unsigned long pages) {
    if (!table->usage_map) return;
    const auto page_size = static_cast<std::size_t>(mdb->fmt->pg_size);
    const auto outside = UsageMapPageOutside(
        {table->usage_map, table->map_sz}, page_size, pages, [&](unsigned long page, std::vector<unsigned char>& out) {
            if (mdb_read_alt_pg(mdb, page) != static_cast<ssize_t>(page_size)) return false;
            out.assign(mdb->alt_pg_buf, mdb->alt_pg_buf + page_size);
            return true;
        });
    if (outside) RaiseDamage("tabella " + Quoted(name) + ": la mappa delle pagine arriva " + PastTheEnd(*outside, pages));
}

MdbColumn* ColumnNamed(MdbTableDef* table, const char* name) {
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (std::strcmp(col->name, name) == 0) return col;
    }
    return nullptr;
}

// What is wrong with the pages of the long value whose 12-byte header lies at `at` in
// libmdb's page buffer: a page of its chain past the end, or a chain that comes back on
// itself (libmdb would follow it for ever). Nothing when it is sound.
std::optional<std::string> LongValueFault(MdbHandle* mdb, int at, unsigned long pages) {
    const auto header = static_cast<std::uint32_t>(mdb_get_int32(mdb->pg_buf, at));
    auto pg_row = static_cast<std::uint32_t>(mdb_get_int32(mdb->pg_buf, at + 4));
    if (header & 0x80000000u) return std::nullopt;  // held in the row itself
    const bool chained = (header & 0x40000000u) == 0;
    std::unordered_set<std::uint32_t> seen;
    while (pg_row != 0) {
        const unsigned long page = pg_row >> 8;
        if (page >= pages) return PastTheEnd(page, pages);
        if (!chained) break;
        if (!seen.insert(pg_row).second) return "in una catena di pagine che torna alla pagina " + std::to_string(page);
        void* buf = nullptr;
        int row_start = 0;
        std::size_t len = 0;
        if (mdb_find_pg_row(mdb, static_cast<int>(pg_row), &buf, &row_start, &len) != 0 || len < 4) break;
        pg_row = static_cast<std::uint32_t>(mdb_get_int32(buf, row_start));
    }
    return std::nullopt;
}

// The catalogue is itself a table, whose definition always sits on page 2; a catalogue
// short of rows loses whole tables without a word. Every page it names (a table's
// definition, an object's properties) must lie inside the file: libmdb reads the
// properties along with the catalogue, and loops on what a lost page leaves it.
void CheckCatalogue(MdbHandle* mdb, unsigned long pages) {
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    std::snprintf(entry.object_name, sizeof entry.object_name, "%s", "MSysObjects");
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(&entry));
    if (!table || !mdb_read_columns(table.get())) RaiseDamage("catalogo illeggibile");
    CheckUsageMap(mdb, table.get(), "MSysObjects", pages);
    // Read from the page as each row is fetched; only the name is bound.
    MdbColumn* id = ColumnNamed(table.get(), "Id");
    MdbColumn* type = ColumnNamed(table.get(), "Type");
    MdbColumn* props = ColumnNamed(table.get(), "LvProp");
    std::unique_ptr<char[]> name(new char[kBindSize]);
    name[0] = '\0';
    mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Name"), name.get(), nullptr);
    auto fault = [&](const std::string& what, const std::string& why) {
        RaiseDamage("catalogo: " + what + " di " + Quoted(name.get()) + " " + why);
    };
    FetchAllRows(table.get(), "MSysObjects", [&] {
        if (id && type && id->cur_value_len >= 4 && type->cur_value_len >= 2 &&
            mdb_get_int16(mdb->pg_buf, type->cur_value_start) == MDB_TABLE) {
            const unsigned long page = static_cast<unsigned long>(mdb_get_int32(mdb->pg_buf, id->cur_value_start)) & 0x00FFFFFF;
            if (page >= pages) fault("la tabella", PastTheEnd(page, pages));
        }
        if (props && props->cur_value_len >= 12)
            if (const auto why = LongValueFault(mdb, props->cur_value_start, pages)) fault("le proprietà", *why);
    });
}

void ImportTable(MdbHandle* mdb, MdbCatalogEntry* entry, Connection& out) {
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
    if (!table) RaiseDamage("tabella " + Quoted(entry->object_name) + " illeggibile");
    if (!mdb_read_columns(table.get())) RaiseDamage("colonne della tabella " + Quoted(entry->object_name) + " illeggibili");
    // libmdb reads the index definitions from where reading the columns left its page
    // buffer, so they come before any row.
    mdb_read_indices(table.get());
    TableDef def;
    def.name = entry->object_name;
    std::vector<MdbColumn*> cols;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        FieldDef f;
        f.name = col->name;
        f.type = TypeOf(col);
        if (f.type == DataType::Text) f.size = IS_JET3(mdb) ? col->col_size : col->col_size / 2;
        if (f.type == DataType::Text && (f.size <= 0 || f.size > 255)) f.size = 255;
        if (col->col_type == MDB_OLE) Log("campo OLE " + Quoted(def.name, f.name) + " importato vuoto");
        if (!KnownKind(col->col_type))
            Log("tipo " + std::to_string(col->col_type) + " del campo " + Quoted(def.name, f.name) +
                " illeggibile, importato come testo vuoto");
        def.fields.push_back(f);
        cols.push_back(col);
    }
    if (def.fields.empty()) RaiseDamage("tabella " + Quoted(def.name) + " senza campi leggibili");
    out.CreateTable(def);

    std::vector<int> lengths;
    const auto buffers = BindAll(table.get(), lengths);
    std::string names, marks;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        names += (i ? ", " : "") + QuoteIdentifier(def.fields[i].name);
        marks += i ? ", ?" : "?";
    }
    Statement insert = out.Prepare("INSERT INTO " + QuoteIdentifier(def.name) + " (" + names + ") VALUES (" + marks + ")", false);
    bool truncated = false;
    FetchAllRows(table.get(), def.name, [&] {
        for (std::size_t i = 0; i < cols.size(); ++i)
            insert.Bind(static_cast<int>(i + 1), ReadValue(mdb, cols[i], buffers[i].get(), truncated));
        insert.Step();
        insert.Reset();
    });
    if (truncated) Log("testo lungo troncato nella tabella '" + def.name + "'");

    // Indexes as the file holds them; foreign-key reference entries are not indexes.
    const unsigned indexes_read = table->indices ? table->indices->len : 0;
    if (indexes_read < table->num_idxs)
        Log(std::to_string(table->num_idxs - indexes_read) + " indici della tabella " + Quoted(def.name) +
            " illeggibili, saltati");
    std::vector<std::string> made;
    for (unsigned i = 0; table->indices && i < table->indices->len; ++i) {
        auto* idx = static_cast<MdbIndex*>(g_ptr_array_index(table->indices, i));
        if (idx->index_type == 2) continue;
        IndexDef index;
        index.name = idx->name;
        index.primary = idx->index_type == 1;
        index.unique = (idx->flags & MDB_IDX_UNIQUE) != 0;
        bool ok = idx->num_keys > 0 && idx->num_keys <= MDB_MAX_IDX_COLS;
        for (unsigned k = 0; ok && k < idx->num_keys; ++k) {
            const int colnum = idx->key_col_num[k] - 1;
            if (colnum < 0 || colnum >= static_cast<int>(cols.size())) {
                ok = false;
                break;
            }
            index.keys.push_back({cols[static_cast<std::size_t>(colnum)]->name, idx->key_col_order[k] == MDB_DESC});
        }
        if (!ok) {
            Log("indice " + Quoted(index.name) + " della tabella " + Quoted(def.name) + " illeggibile, saltato");
            continue;
        }
        try {
            out.CreateIndex(def.name, index);
            made.push_back(index.name);
        } catch (const VbError& e) {
            Log("indice '" + index.name + "' della tabella '" + def.name + "' non creato: " + e.description);
        }
    }
    for (const KnownIndex& k : KnownIndexes()) {
        if (def.name != k.table) continue;
        if (std::any_of(made.begin(), made.end(), [&](const std::string& n) { return CompareText(n, k.name) == 0; }))
            continue;
        IndexDef index{k.name, {}, k.primary, k.primary};
        bool all = true;
        for (const char* c : k.columns) {
            all = all && std::any_of(def.fields.begin(), def.fields.end(), [&](const FieldDef& f) { return CompareText(f.name, c) == 0; });
            index.keys.push_back({c, false});
        }
        if (!all) continue;
        try {
            out.CreateIndex(def.name, index);
        } catch (const VbError& e) {
            Log("indice '" + index.name + "' della tabella '" + def.name + "' non creato: " + e.description);
        }
    }
}

}  // namespace

namespace {

void ImportWhole(const std::string& source, const std::string& target) {
    // Opened without waiting, and only a regular file; libmdb, which opens by name, is
    // given this very file's name under /proc, so nothing put at the source's name since
    // is what it reads.
    RegularFile file;
    struct stat st {};
    if (!file.Open(source) || ::fstat(file.Descriptor(), &st) != 0) RaiseUnreadable(source);
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(file.ProcPath().c_str(), MDB_NOFLAGS));
    if (!mdb) RaiseDamage("intestazione illeggibile");
    // A file cut short of a whole page is damaged; libmdb would read past its end.
    const auto page = static_cast<off_t>(mdb->fmt->pg_size);
    if (page <= 0 || st.st_size % page != 0 || st.st_size < 2 * page)
        RaiseDamage("lunghezza " + std::to_string(st.st_size) + " non valida per pagine di " + std::to_string(page) + " byte");
    const auto pages = static_cast<unsigned long>(st.st_size / page);
    CheckCatalogue(mdb.get(), pages);
    if (!mdb_read_catalog(mdb.get(), MDB_ANY) || mdb->num_catalog == 0) RaiseDamage("catalogo illeggibile");
    // Every table's pages before any table's rows: a cut file fails at once.
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE) continue;
        std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
        if (table) CheckUsageMap(mdb.get(), table.get(), entry->object_name, pages);
    }
    // Set after the catalogue is read: libmdb binds every catalogue column at this size.
    mdb_set_bind_size(mdb.get(), kBindSize);
    mdb_set_boolean_fmt_numbers(mdb.get());

    auto conn = Connection::Open(target, target, source, true, false, true);
    conn->EnsureCatalogue();
    conn->Begin();
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
        try {
            ImportTable(mdb.get(), entry, *conn);
        } catch (const VbError& e) {
            RaiseDamage("tabella " + Quoted(entry->object_name) + ": " + e.description);
        }
    }
    ImportQueries(mdb.get(), *conn, Log);
    conn->Commit();
    conn->Close();
}

// Marks the child's own log lines in the captured output; every other line is libmdb's.
constexpr char kOwnLine = '\x1e';

}  // namespace

void ImportJetFile(const std::string& source, const std::string& target) {
    // Every failure of the import is the one "damaged or no database" error: a damaged
    // file can make any later step fail (a duplicate column name, a clashing index).
    try {
        ImportWhole(source, target);
    } catch (const Damage& d) {
        Log("'" + source + "' danneggiato: " + d.what);
        RaiseUnreadable(source);
    } catch (const VbError& e) {
        Log("'" + source + "' non importato: " + e.description);
        RaiseUnreadable(source);
    } catch (const std::exception& e) {
        Log("'" + source + "' non importato: " + e.what());
        RaiseUnreadable(source);
    } catch (...) {
        Log("'" + source + "' non importato");
        RaiseUnreadable(source);
    }
}

void ImportJetFileInChild(const std::string& source, const std::string& target) {
    std::error_code size_error;
    const std::uintmax_t size = std::filesystem::file_size(source, size_error);
    const ChildOutcome outcome = RunInChild(
        [&] {
            LogSink() = [](const std::string& line) { std::fprintf(stderr, "%c%s\n", kOwnLine, line.c_str()); };
            ImportJetFile(source, target);
            return true;
        },
        ImportLimits(size_error ? 0 : size));
    std::size_t start = 0;
    while (start < outcome.output.size()) {
        std::size_t end = outcome.output.find('\n', start);
        if (end == std::string::npos) end = outcome.output.size();
        const std::string line = outcome.output.substr(start, end - start);
        if (!line.empty()) Log(line[0] == kOwnLine ? line.substr(1) : "libmdb: " + line);
        start = end + 1;
    }
    if (outcome.ending == ChildOutcome::Ending::Clean) return;
    std::error_code ec;
    std::filesystem::remove(target, ec);
    std::filesystem::remove(target + "-journal", ec);
    if (outcome.ending != ChildOutcome::Ending::Failed)
        Log("importazione di '" + source + "' " + DescribeEnding(outcome));
    RaiseUnreadable(source);
}

ChildBounds ImportLimits(std::uintmax_t file_size) {
    if (BoundsSet()) return *BoundsSet();
    // Compared before it is multiplied, so no size can wrap round to a small budget.
    const std::uintmax_t memory = file_size < kImportMemory / kImportMemoryPerFileByte
                                      ? std::min<std::uintmax_t>(kImportMemoryFloor + file_size * kImportMemoryPerFileByte, kImportMemory)
                                      : kImportMemory;
    return {kImportWallTime, static_cast<std::size_t>(memory), kImportRepeatedLines};
}
void SetImportLimits(const ChildBounds& bounds) { BoundsSet() = bounds; }
void ClearImportLimits() { BoundsSet().reset(); }

std::string CachedImport(const std::string& source) {
    const std::optional<cache::Key> key = cache::KeyOf(source);
    if (!key) RaiseUnreadable(source);
    std::error_code ec;
    const std::filesystem::path folder = cache::Folder();
    std::filesystem::create_directories(folder, ec);
    // Copies left half-written by a program that was killed or crashed while importing.
    cache::DropAbandonedCopies(folder);
    const std::string stem = key->stem;
    const std::filesystem::path target = folder / (stem + ".sqlite");
    if (std::filesystem::exists(target, ec)) return target.string();
    // Older copies of the same source are stale now.
    cache::DropOtherCopies(folder, *key, target);
    const std::filesystem::path temp = folder / (stem + ".tmp" + std::to_string(getpid()));
    const TemporaryFileName named(temp.string());
    std::filesystem::remove(temp, ec);
    ImportJetFileInChild(source, temp.string());
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw VbError(err::kCantOpenDatabase, kSource, "Impossibile scrivere la copia del database '" + source + "'.");
    }
    Log("importato '" + source + "' in " + target.string());
    return target.string();
}

}  // namespace detail
}  // namespace vek::jet
