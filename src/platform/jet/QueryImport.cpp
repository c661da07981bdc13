// Saved queries of a Jet file: their MSysQueries rows read through libmdb, each select
// query then rebuilt and kept as a view.
#include "platform/jet/detail/QueryImport.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/SavedQueries.h"

namespace vek::jet::detail {
namespace {

// Every column gets its own buffer of this size, so a table of 20 columns reserves 5 MB of address
// space.
constexpr std::size_t kBindSize = 256 * 1024;

// Lets the unique_ptr in ReadQueryRows free the definition on each return path, the early one for
// a missing column included.
struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Groups the rows by object id. The map is empty when the table cannot be read or lacks a needed
// column, and ImportQueries then logs its queries as skipped.
std::map<long, std::vector<QueryRow>> ReadQueryRows(MdbHandle* mdb) {
    std::map<long, std::vector<QueryRow>> out;
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table_by_name(mdb, const_cast<gchar*>("MSysQueries"), MDB_TABLE));
    if (!table) return out;
    mdb_read_columns(table.get());
    std::vector<std::unique_ptr<char[]>> buffers;
    // Sized once before binding: libmdb is handed the address of each element, which a later
    // growth of the vector would leave dangling.
    std::vector<int> lengths(table->num_cols);
    std::map<std::string, int> index;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        index[col->name] = static_cast<int>(i);
        // Only the start needs to be empty: libmdb writes a terminated string per row, and
        // leaving the rest untouched spares the page faults.
        buffers.emplace_back(new char[kBindSize]);
        buffers.back()[0] = '\0';
        // libmdb numbers bound columns from 1, while `index` and `buffers` count from 0.
        mdb_bind_column(table.get(), static_cast<int>(i + 1), buffers.back().get(), &lengths[i]);
    }
    // Must come before `text` is used: `index[name]` would insert 0 for an absent name and quietly
    // read the first column.
    for (const char* needed : {"ObjectId", "Attribute", "Expression", "Flag", "Name1", "Name2"})
        if (!index.count(needed)) return out;
    // Copies the value out, because the next fetched row overwrites the same buffers.
    auto text = [&](const char* name) { return std::string(buffers[static_cast<std::size_t>(index[name])].get()); };
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        QueryRow r;
        r.attribute = std::atoi(text("Attribute").c_str());
        r.expression = text("Expression");
        r.name1 = text("Name1");
        r.name2 = text("Name2");
        // Kept apart from the number, since atoi gives 0 both for an empty flag and for "0".
        r.has_flag = !text("Flag").empty();
        r.flag = std::atoi(text("Flag").c_str());
        // Only the low 24 bits identify the object, and ImportQueries masks `table_pg` alike so
        // that the two meet: an id of -2147483643 (0x80000005) becomes 5.
        const long id = std::atol(text("ObjectId").c_str()) & 0x00FFFFFF;
        out[id].push_back(std::move(r));
    }
    return out;
}

}  // namespace

void ImportQueries(MdbHandle* mdb, Connection& out, const std::function<void(const std::string&)>& log) {
    const auto rows = ReadQueryRows(mdb);
    // Reading MSysQueries left only tables in the catalogue.
    if (!mdb_read_catalog(mdb, MDB_QUERY)) return;
    std::vector<SavedQuery> queries;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_QUERY) continue;
        const std::string name = entry->object_name;
        const auto it = rows.find(static_cast<long>(entry->table_pg & 0x00FFFFFF));
        // An empty text stands both for a query without rows and for one RebuildSelectQuery
        // declines; either way it is logged and the import goes on.
        const std::string sql = it == rows.end() ? std::string() : RebuildSelectQuery(it->second, entry->flags);
        if (sql.empty()) {
            log("query salvata '" + name + "' non ricostruibile come vista, saltata");
            continue;
        }
        queries.push_back({name, sql});
    }
    // Handed over together, because one query may read another that comes later in the catalogue.
    CreateSavedQueryViews(out, queries, log);
}

}  // namespace vek::jet::detail
