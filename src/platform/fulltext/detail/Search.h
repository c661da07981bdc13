// Running a MATCH expression on an open index: the number of hits, and the hits' rows in
// index order, read as they are asked for from one query kept open, so showing a screen
// of hits reads about that screen and no query loads every hit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fulltext/detail/IndexFile.h"
#include "platform/fulltext/detail/RowTable.h"

struct sqlite3_stmt;

namespace vek::fulltext::detail {

struct HitRow {
    std::string code, prefix, themes;
};

class Search {
public:
    static constexpr long kPageSize = 200;

    Search(std::shared_ptr<IndexFile> index, std::string expression)
        : m_index(std::move(index)), m_expression(std::move(expression)) {}
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // The number of hits, or the failure.
    std::optional<long> Count(SqliteFailure& failure);
    // The fields of hit `row` (1-based, within the count), or nullptr with the failure.
    // Valid until the next call.
    const HitRow* Row(long row, SqliteFailure& failure);

private:
    bool StartRun(long at, SqliteFailure& failure);
    bool StepTo(long at, SqliteFailure& failure);
    std::optional<std::int64_t> RowidAt(std::int64_t offset, SqliteFailure& failure);

    std::shared_ptr<IndexFile> m_index;
    std::string m_expression;
    // The run: the hits in index order from hit m_first (0-based) on, stepped as far as
    // asked; m_rows holds the last of them read.
    sqlite3_stmt* m_run = nullptr;
    // The rows held in memory, or null where the run joins them in SQL; chosen as each
    // run starts.
    const RowTable* m_table = nullptr;
    IndexFile::Query m_run_query = IndexFile::Query::HitRows;
    long m_first = 0;
    bool m_done = false;
    std::vector<HitRow> m_rows;
};

}  // namespace vek::fulltext::detail
