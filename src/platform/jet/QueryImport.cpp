// Saved select queries of a Jet file, rebuilt from their MSysQueries rows into Jet SQL
// and kept as SQLite views.
#include "platform/jet/detail/QueryImport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/JetSql.h"

namespace vek::jet::detail {
namespace {

constexpr std::size_t kBindSize = 256 * 1024;

struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

struct QueryRow {
    int attribute = -1;
    std::string expression, name1, name2;
    int flag = 0;
    bool has_flag = false;
};

std::map<long, std::vector<QueryRow>> ReadQueryRows(MdbHandle* mdb) {
    std::map<long, std::vector<QueryRow>> out;
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table_by_name(mdb, const_cast<gchar*>("MSysQueries"), MDB_TABLE));
    if (!table) return out;
    mdb_read_columns(table.get());
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<int> lengths(table->num_cols);
    std::map<std::string, int> index;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        index[col->name] = static_cast<int>(i);
        buffers.emplace_back(new char[kBindSize]());
        mdb_bind_column(table.get(), static_cast<int>(i + 1), buffers.back().get(), &lengths[i]);
    }
    for (const char* needed : {"ObjectId", "Attribute", "Expression", "Flag", "Name1", "Name2"})
        if (!index.count(needed)) return out;
    auto text = [&](const char* name) { return std::string(buffers[static_cast<std::size_t>(index[name])].get()); };
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        QueryRow r;
        r.attribute = std::atoi(text("Attribute").c_str());
        r.expression = text("Expression");
        r.name1 = text("Name1");
        r.name2 = text("Name2");
        r.has_flag = !text("Flag").empty();
        r.flag = std::atoi(text("Flag").c_str());
        const long id = std::atol(text("ObjectId").c_str()) & 0x00FFFFFF;
        out[id].push_back(std::move(r));
    }
    return out;
}

std::string Bracket(const std::string& name) {
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80))
            return "[" + name + "]";
    return name;
}

// Rebuilds the Jet SQL of a saved select query from its MSysQueries rows, the way Jet
// itself shows it; empty when it is no select query or cannot be rebuilt.
std::string RebuildSelectQuery(const std::vector<QueryRow>& rows) {
    int type = -1, flags = -1;
    std::vector<std::pair<std::string, std::string>> tables;  // (text, key)
    std::vector<std::string> columns, wheres, groups, havings, orders;
    struct Join {
        std::string left, right;
        std::vector<std::string> ons;
        int type;
    };
    std::vector<Join> joins;
    for (const QueryRow& r : rows) {
        switch (r.attribute) {
        case 1: type = r.flag; break;
        case 3: flags = r.flag; break;
        case 5:
            if (!r.expression.empty()) return {};  // subqueries in FROM
            tables.emplace_back(Bracket(r.name1) + (r.name2.empty() ? "" : " AS " + Bracket(r.name2)),
                                r.name2.empty() ? r.name1 : r.name2);
            break;
        case 6: columns.push_back(r.expression + (r.name1.empty() ? "" : " AS " + Bracket(r.name1))); break;
        case 7: {
            auto it = std::find_if(joins.begin(), joins.end(), [&](const Join& j) {
                return j.left == r.name1 && j.right == r.name2 && j.type == r.flag;
            });
            if (it != joins.end()) it->ons.push_back(r.expression);
            else joins.push_back({r.name1, r.name2, {r.expression}, r.flag});
            break;
        }
        case 8: wheres.push_back(r.expression); break;
        case 9: groups.push_back(r.expression); break;
        case 10: havings.push_back(r.expression); break;
        case 11: orders.push_back(r.expression + (r.name1 == "D" ? " DESC" : "")); break;
        case 2: case 4: return {};  // parameters, remote databases
        default: break;
        }
    }
    if (type != 1 || tables.empty()) return {};
    if (flags < 0 || (flags & 1)) columns.push_back("*");
    // Each FROM item is a table or a join; a join joins the items holding its two tables.
    struct Item {
        std::string text;
        std::vector<std::string> keys;
        bool join = false;
    };
    std::vector<Item> items;
    for (const auto& [text, key] : tables) items.push_back({text, {key}, false});
    auto find = [&](const std::string& key) {
        return std::find_if(items.begin(), items.end(), [&](const Item& i) {
            return std::find(i.keys.begin(), i.keys.end(), key) != i.keys.end();
        });
    };
    for (const Join& j : joins) {
        auto l = find(j.left);
        auto r = find(j.right);
        if (l == items.end() || r == items.end() || l == r || j.type < 1 || j.type > 3) return {};
        static const char* const kKinds[] = {"", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
        Item joined;
        joined.text = (l->join ? "(" + l->text + ")" : l->text) + kKinds[j.type] +
                      (r->join ? "(" + r->text + ")" : r->text) + " ON ";
        for (std::size_t k = 0; k < j.ons.size(); ++k)
            joined.text += j.ons.size() == 1 ? j.ons[k] : (k ? " AND (" : "(") + j.ons[k] + ")";
        joined.keys = l->keys;
        joined.keys.insert(joined.keys.end(), r->keys.begin(), r->keys.end());
        joined.join = true;
        const auto li = l - items.begin(), ri = r - items.begin();
        items.erase(items.begin() + std::max(li, ri));
        items.erase(items.begin() + std::min(li, ri));
        items.push_back(std::move(joined));
    }
    std::string sql = "SELECT ";
    if (flags >= 0 && (flags & 2)) sql += "DISTINCT ";
    if (flags >= 0 && (flags & 8)) sql += "DISTINCTROW ";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += "\nFROM ";
    for (std::size_t i = 0; i < items.size(); ++i) sql += (i ? ", " : "") + items[i].text;
    auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
        return s;
    };
    if (!wheres.empty()) sql += "\nWHERE " + wheres.front();
    if (!groups.empty()) sql += "\nGROUP BY " + list(groups);
    if (!havings.empty()) sql += "\nHAVING " + havings.front();
    if (!orders.empty()) sql += "\nORDER BY " + list(orders);
    return sql + ";";
}

}  // namespace

void ImportQueries(MdbHandle* mdb, Connection& out, const std::function<void(const std::string&)>& log) {
    const auto rows = ReadQueryRows(mdb);
    // Reading MSysQueries left only tables in the catalogue.
    if (!mdb_read_catalog(mdb, MDB_QUERY)) return;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_QUERY) continue;
        const std::string name = entry->object_name;
        const auto it = rows.find(static_cast<long>(entry->table_pg & 0x00FFFFFF));
        const std::string sql = it == rows.end() ? std::string() : RebuildSelectQuery(it->second);
        if (sql.empty()) {
            log("query salvata '" + name + "' non ricostruibile come vista, saltata");
            continue;
        }
        try {
            const TranslatedSql t = TranslateSql(sql);
            out.Exec("CREATE VIEW " + QuoteIdentifier(name) + " AS " + t.sql);
            Statement keep = out.Prepare("INSERT OR REPLACE INTO vek_jet_info VALUES (?1, ?2)", false);
            keep.BindAll({Value("query:" + name), Value(sql)});
            keep.Step();
        } catch (const VbError& e) {
            log("query salvata '" + name + "' non importata: " + e.description);
        }
    }
}


}  // namespace vek::jet::detail
