// Saved select queries of a Jet file: their Jet SQL rebuilt from the rows of the file's
// query catalogue (MSysQueries), and the view that keeps each one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vek::jet::detail {

class Connection;

// One MSysQueries row: what it holds depends on its attribute (1 the query's type, 3 its
// flags and TOP value, 5 a table, 6 a column, 7 a join, 8 WHERE, 9 GROUP BY, 10 HAVING,
// 11 ORDER BY).
struct QueryRow {
    int attribute = -1;
    std::string expression, name1, name2;
    int flag = 0;
    bool has_flag = false;
};

// The Jet SQL of a saved select query, the way Jet itself shows it; empty when it is
// no select query or cannot be rebuilt. `catalog_flags` are the query's flags in the
// object catalogue, which give its type where the rows hold none.
std::string RebuildSelectQuery(const std::vector<QueryRow>& rows, int catalog_flags);

// Keeps `jet_sql` as the view `name` once it is known to run; one that does not is left
// out, and `log` gets a line naming it and the reason. True when the view was made.
bool CreateSavedQueryView(Connection& out, const std::string& name, const std::string& jet_sql,
                          const std::function<void(const std::string&)>& log);

struct SavedQuery {
    std::string name;
    std::string jet_sql;
};

// Keeps every query of `queries` as a view, as CreateSavedQueryView does, whatever their
// order: a query built on another query that comes later is made once that one is. Only
// the queries that still cannot be made when no more can are logged.
void CreateSavedQueryViews(Connection& out, const std::vector<SavedQuery>& queries,
                           const std::function<void(const std::string&)>& log);

}  // namespace vek::jet::detail
