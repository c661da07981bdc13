// Running a MATCH expression on an open index: the number of hits, and hits in pages of
// rowids in index order, so no query loads every hit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fulltext/detail/IndexFile.h"

namespace vek::fulltext::detail {

struct HitRow {
    std::string code, prefix, themes;
};

class Search {
public:
    static constexpr long kPageSize = 200;

    Search(std::shared_ptr<IndexFile> index, std::string expression)
        : m_index(std::move(index)), m_expression(std::move(expression)) {}

    // The number of hits, or the failure.
    std::optional<long> Count(SqliteFailure& failure);
    // The fields of hit `row` (1-based, within the count), or the failure.
    std::optional<HitRow> Row(long row, SqliteFailure& failure);

private:
    bool LoadPage(long page, SqliteFailure& failure);
    std::optional<std::int64_t> RowidAt(std::int64_t offset, SqliteFailure& failure);

    std::shared_ptr<IndexFile> m_index;
    std::string m_expression;
    long m_page = -1;  // the page m_rowids holds
    std::int64_t m_last_rowid = 0;  // of the page held
    std::vector<HitRow> m_rows;
};

}  // namespace vek::fulltext::detail
