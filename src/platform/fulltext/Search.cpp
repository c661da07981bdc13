// Counting and paging the hits of one search.
#include "platform/fulltext/detail/Search.h"

#include <sqlite3.h>

namespace vek::fulltext::detail {

namespace {

SqliteFailure FailureOf(sqlite3* db) { return SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)}; }

const SqliteFailure kFewerHits{SQLITE_CORRUPT, "L'indice ha meno risultati di quanti ne conta."};

// A statement of the index file, reset and unbound however its use ends.
class Uso {
public:
    explicit Uso(sqlite3_stmt* st) : m_st(st) {}
    ~Uso() {
        if (m_st) {
            sqlite3_reset(m_st);
            sqlite3_clear_bindings(m_st);
        }
    }
    Uso(const Uso&) = delete;
    Uso& operator=(const Uso&) = delete;
    sqlite3_stmt* operator*() const { return m_st; }

private:
    sqlite3_stmt* m_st;
};

void ReadText(sqlite3_stmt* st, int col, std::string& into) {
    const unsigned char* t = sqlite3_column_text(st, col);
    if (t) {
        into.assign(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
    } else {
        into.clear();
    }
}

}  // namespace

std::optional<long> Search::Count(SqliteFailure& failure) {
    Uso s(m_index->Prepared(IndexFile::Query::Count, failure));
    if (!*s) return std::nullopt;
    sqlite3_bind_text(*s, 1, m_expression.c_str(), static_cast<int>(m_expression.size()), SQLITE_STATIC);
    if (sqlite3_step(*s) != SQLITE_ROW) {
        failure = FailureOf(m_index->Handle());
        return std::nullopt;
    }
    return static_cast<long>(sqlite3_column_int64(*s, 0));
}

std::optional<std::int64_t> Search::RowidAt(std::int64_t offset, SqliteFailure& failure) {
    Uso s(m_index->Prepared(IndexFile::Query::RowidAt, failure));
    if (!*s) return std::nullopt;
    sqlite3_bind_text(*s, 1, m_expression.c_str(), static_cast<int>(m_expression.size()), SQLITE_STATIC);
    sqlite3_bind_int64(*s, 2, offset);
    const int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) return sqlite3_column_int64(*s, 0);
    failure = rc == SQLITE_DONE ? kFewerHits : FailureOf(m_index->Handle());
    return std::nullopt;
}

Search::~Search() {
    if (m_index) m_index->GiveBackRun(m_run_query, m_run);
}

bool Search::StartRun(long at, SqliteFailure& failure) {
    // A run starting past the first hit skips its way there reading the index alone.
    std::int64_t after = 0;
    if (at > 0) {
        std::optional<std::int64_t> before = RowidAt(at - 1, failure);
        if (!before) return false;
        after = *before;
    }
    // The rows come from the table in memory while the file is the one opened. A file
    // written over in place is read through SQL, which meets its damage where it lies.
    m_table = m_index->StillSame() ? m_index->Rows() : nullptr;
    const IndexFile::Query query = m_table ? IndexFile::Query::HitRowids : IndexFile::Query::HitRows;
    if (m_run && query != m_run_query) {
        m_index->GiveBackRun(m_run_query, m_run);
        m_run = nullptr;
    }
    if (!m_run) {
        m_run_query = query;
        m_run = m_index->TakeRun(m_run_query, failure);
        if (!m_run) return false;
    } else {
        sqlite3_reset(m_run);
    }
    sqlite3_bind_text(m_run, 1, m_expression.c_str(), static_cast<int>(m_expression.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_run, 2, after);
    m_first = at;
    m_rows.clear();
    // The window never holds more than two pages: one allocation for the run.
    m_rows.reserve(2 * kPageSize);
    m_done = false;
    return true;
}

bool Search::StepTo(long at, SqliteFailure& failure) {
    while (!m_done && at >= m_first + static_cast<long>(m_rows.size())) {
        const int rc = sqlite3_step(m_run);
        if (rc == SQLITE_DONE) {
            m_done = true;
        } else if (rc == SQLITE_ROW) {
            // A hit without a row is passed over, as the join passes it over.
            RowTable::Fields fields;
            if (m_table && !m_table->Find(sqlite3_column_int64(m_run, 0), fields)) continue;
            // Rows far behind are dropped: reading every hit in order keeps a window.
            if (m_rows.size() >= 2 * kPageSize) {
                m_rows.erase(m_rows.begin(), m_rows.begin() + kPageSize);
                m_first += kPageSize;
            }
            HitRow& hit = m_rows.emplace_back();
            if (m_table) {
                hit.code.assign(fields.code);
                hit.prefix.assign(fields.prefix);
                hit.themes.assign(fields.themes);
            } else {
                ReadText(m_run, 0, hit.code);
                ReadText(m_run, 1, hit.prefix);
                ReadText(m_run, 2, hit.themes);
            }
        } else {
            failure = FailureOf(m_index->Handle());
            m_done = true;
            return false;
        }
    }
    return true;
}

const HitRow* Search::Row(long row, SqliteFailure& failure) {
    const long at = row - 1;
    const long end = m_first + static_cast<long>(m_rows.size());
    // Hits already read, or a little further on, come from the run going; any other
    // starts a new run there.
    const bool in_run = m_run && at >= m_first && (at < end || (!m_done && at < end + kPageSize));
    if (!in_run && !StartRun(at, failure)) return nullptr;
    if (!StepTo(at, failure)) return nullptr;
    if (at >= m_first + static_cast<long>(m_rows.size())) {
        // The join lost a hit whose row is missing, or the index changed its mind.
        failure = kFewerHits;
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(at - m_first)];
}

}  // namespace vek::fulltext::detail
