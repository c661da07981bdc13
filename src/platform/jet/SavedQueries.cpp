// Rebuilding saved select queries from their catalogue rows, and keeping them as views.
#include "platform/jet/detail/SavedQueries.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/jet/detail/Connection.h"
#include "platform/jet/detail/JetSql.h"

namespace vek::jet::detail {
namespace {

// The query's type row (attribute 1) gives 1 for a select query.
constexpr int kSelectType = 1;
// In the object catalogue a query's type is in these bits, 0 for a select query.
constexpr int kCatalogTypeBits = 0xF0;
// The flags row (attribute 3).
constexpr int kAllFields = 0x01;
// The flags are bits that combine: 0x12 asks for both DISTINCT and TOP.
constexpr int kDistinct = 0x02;
constexpr int kDistinctRow = 0x08;
constexpr int kTop = 0x10;
// Read only together with kTop; alone it changes nothing.
constexpr int kPercent = 0x20;

// Brackets a name holding anything but letters, digits and underscores, such as "Anno Uscita".
// Bytes from 0x80 up count as letters, so accented names stay bare.
std::string Bracket(const std::string& name) {
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80))
            return "[" + name + "]";
    return name;
}

}  // namespace

// Sorts the rows by attribute into the parts of a SELECT, folds the joins into the FROM items,
// then writes the text in clause order. An empty result means the query cannot be expressed here,
// and callers must test for it.
std::string RebuildSelectQuery(const std::vector<QueryRow>& rows, int catalog_flags) {
    // -1 means the row was not there. The flags must be tested for it before any bit, since -1 has
    // all bits set and would switch on every option.
    int type = -1, flags = -1;
    std::string top;
    // The key is the alias when there is one, because the join rows are matched against that name.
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
        case 3:
            flags = r.flag;
            top = r.name1.empty() ? r.expression : r.name1;
            break;
        case 5:
            if (!r.expression.empty()) return {};  // subqueries in FROM
            tables.emplace_back(Bracket(r.name1) + (r.name2.empty() ? "" : " AS " + Bracket(r.name2)),
                                r.name2.empty() ? r.name1 : r.name2);
            break;
        case 6: columns.push_back(r.expression + (r.name1.empty() ? "" : " AS " + Bracket(r.name1))); break;
        case 7: {
            // Rows with the same two tables and the same type are further conditions of one join,
            // so they are gathered in its `ons`. A second Join for them would fail below, with
            // both tables already in one item.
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
    // Without its type row a query is what the catalogue says: a select has no type bits.
    if (type < 0 && (catalog_flags & kCatalogTypeBits) == 0) type = kSelectType;
    // Any other type of query, or one without a table, is declined.
    if (type != kSelectType || tables.empty()) return {};
    // "*" only where the flags ask for it: with no column a query selects nothing.
    if (flags >= 0 && (flags & kAllFields)) columns.push_back("*");
    if (columns.empty()) return {};
    // Each FROM item is a table or a join; a join joins the items holding its two tables.
    struct Item {
        // `keys` holds the names of all the tables inside the item, so that a later join can find
        // it by any of them.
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
        // `l == r` means both tables are already in one item, which leaves nothing to join. The
        // bounds on the type also protect the index into `kKinds`.
        if (l == items.end() || r == items.end() || l == r || j.type < 1 || j.type > 3) return {};
        static const char* const kKinds[] = {"", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
        Item joined;
        // An item that is itself a join goes in parentheses: joining A to B, then B to C, gives
        // "(A INNER JOIN B ON ...) INNER JOIN C ON ...".
        joined.text = (l->join ? "(" + l->text + ")" : l->text) + kKinds[j.type] +
                      (r->join ? "(" + r->text + ")" : r->text) + " ON ";
        // A single condition stays as written; two become "(x) AND (y)", so that an OR inside one
        // does not reach into the other.
        for (std::size_t k = 0; k < j.ons.size(); ++k)
            joined.text += j.ons.size() == 1 ? j.ons[k] : (k ? " AND (" : "(") + j.ons[k] + ")";
        joined.keys = l->keys;
        joined.keys.insert(joined.keys.end(), r->keys.begin(), r->keys.end());
        joined.join = true;
        // Erasing invalidates the iterators, so the positions are kept as indexes. The higher goes
        // first: with 0 and 2, erasing 0 first would shift the other item to 1.
        const auto li = l - items.begin(), ri = r - items.begin();
        items.erase(items.begin() + std::max(li, ri));
        items.erase(items.begin() + std::min(li, ri));
        items.push_back(std::move(joined));
    }
    std::string sql = "SELECT ";
    if (flags >= 0 && (flags & kDistinct)) sql += "DISTINCT ";
    if (flags >= 0 && (flags & kDistinctRow)) sql += "DISTINCTROW ";
    if (flags >= 0 && (flags & kTop)) {
        // Only digits and dots are accepted, so a missing count or an expression in its place
        // makes the whole query be declined.
        if (top.empty() || top.find_first_not_of("0123456789.") != std::string::npos) return {};
        sql += "TOP " + top + ((flags & kPercent) ? " PERCENT " : " ");
    }
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += "\nFROM ";
    // Items that no join has merged are listed with commas, which makes a cross product narrowed
    // only by WHERE.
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

namespace {

// The view made from `jet_sql`, or why it cannot be.
std::optional<std::string> TryView(Connection& out, const std::string& name, const std::string& jet_sql) {
    try {
        // Table and query names go through the connection's StoredName during the translation.
        const TranslatedSql t = TranslateSql(jet_sql, [&out](const std::string& n) { return out.StoredName(n); });
        out.CreateView(name, t.sql, jet_sql);
        return std::nullopt;
    } catch (const VbError& e) {
        // Only a VbError becomes a reason to report; any other exception leaves the function and
        // ends the import.
        return e.description;
    }
}

void LogNotImported(const std::function<void(const std::string&)>& log, const std::string& name, const std::string& why) {
    log("query salvata '" + name + "' non importata: " + why);
}

}  // namespace

// For a single query: one attempt, with a failure logged at once. Returns true when the view was
// made.
bool CreateSavedQueryView(Connection& out, const std::string& name, const std::string& jet_sql,
                          const std::function<void(const std::string&)>& log) {
    const auto failure = TryView(out, name, jet_sql);
    if (failure) LogNotImported(log, name, *failure);
    return !failure;
}

void CreateSavedQueryViews(Connection& out, const std::vector<SavedQuery>& queries,
                           const std::function<void(const std::string&)>& log) {
    // Points into `queries`, which the caller keeps alive for the whole call.
    std::vector<std::pair<const SavedQuery*, std::string>> waiting;  // with the last failure
    for (const SavedQuery& q : queries) waiting.emplace_back(&q, std::string());
    // Each pass makes at least one view or ends: a query can only wait for others.
    for (bool made = true; made && !waiting.empty();) {
        made = false;
        // Tries each waiting query and removes those that succeed. If A reads B and comes first, A
        // may fail in the first pass while B is made, and then succeeds in the second. Two queries
        // that read each other both fail, `made` stays false and the loop ends.
        std::erase_if(waiting, [&](auto& w) {
            const auto failure = TryView(out, w.first->name, w.first->jet_sql);
            // Replaces the reason from the earlier pass, so the log gives the one that still held
            // at the end.
            if (failure) w.second = *failure;
            made = made || !failure;
            return !failure;
        });
    }
    // Whatever is left failed in a pass that made no view, so another try would meet the same
    // state.
    for (const auto& [q, why] : waiting) LogNotImported(log, q->name, why);
}

}  // namespace vek::jet::detail
