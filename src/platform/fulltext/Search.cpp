// Counting and paging the hits of one search.
#include "platform/fulltext/detail/Search.h"

#include "platform/fulltext/detail/Stmt.h"

#include <sqlite3.h>

namespace vek::fulltext::detail {

namespace {


SqliteFailure FailureOf(sqlite3* db) { return SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)}; }

}  // namespace

std::optional<long> Search::Count(SqliteFailure& failure) {
    sqlite3* db = m_index->Handle();
    Stmt s;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM indice WHERE indice MATCH ?1", -1, &s.st, nullptr) != SQLITE_OK) {
        failure = FailureOf(db);
        return std::nullopt;
    }
    sqlite3_bind_text(s.st, 1, m_expression.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s.st) != SQLITE_ROW) {
        failure = FailureOf(db);
        return std::nullopt;
    }
    return static_cast<long>(sqlite3_column_int64(s.st, 0));
}

std::optional<std::int64_t> Search::RowidAt(std::int64_t offset, SqliteFailure& failure) {
    sqlite3* db = m_index->Handle();
    Stmt s;
    if (sqlite3_prepare_v2(db, "SELECT rowid FROM indice WHERE indice MATCH ?1 ORDER BY rowid LIMIT 1 OFFSET ?2", -1,
                           &s.st, nullptr) != SQLITE_OK) {
        failure = FailureOf(db);
        return std::nullopt;
    }
    sqlite3_bind_text(s.st, 1, m_expression.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.st, 2, offset);
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) return sqlite3_column_int64(s.st, 0);
    failure = rc == SQLITE_DONE ? SqliteFailure{SQLITE_CORRUPT, "L'indice ha meno risultati di quanti ne conta."}
                                : FailureOf(db);
    return std::nullopt;
}

bool Search::LoadPage(long page, SqliteFailure& failure) {
    sqlite3* db = m_index->Handle();
    Stmt s;
    // Reading on from the page before is a seek; any other page skips its way there. The
    // hits drive the join (CROSS JOIN keeps that order), each looking up its row.
    std::int64_t after = 0;
    if (page == m_page + 1 && !m_rows.empty()) {
        after = m_last_rowid;
    } else if (page > 0) {
        // Skipping to a page reads the index alone, then the page seeks from there.
        std::optional<std::int64_t> before = RowidAt(static_cast<std::int64_t>(page) * kPageSize - 1, failure);
        if (!before) return false;
        after = *before;
    }
    if (sqlite3_prepare_v2(db,
                           "SELECT o.id, o.CodiceOggetto, o.TipoOggetto, o.Temi FROM indice CROSS JOIN oggetti o"
                           " ON o.id = indice.rowid WHERE indice MATCH ?1 AND indice.rowid > ?2"
                           " ORDER BY indice.rowid LIMIT ?3",
                           -1, &s.st, nullptr) != SQLITE_OK) {
        failure = FailureOf(db);
        return false;
    }
    sqlite3_bind_text(s.st, 1, m_expression.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.st, 2, after);
    sqlite3_bind_int64(s.st, 3, kPageSize);
    auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(s.st, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s.st, col)))
                 : std::string();
    };
    std::vector<HitRow> rows;
    std::int64_t last = 0;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        last = sqlite3_column_int64(s.st, 0);
        rows.push_back(HitRow{text(1), text(2), text(3)});
    }
    if (rc != SQLITE_DONE) {
        failure = FailureOf(db);
        return false;
    }
    m_rows = std::move(rows);
    m_last_rowid = last;
    m_page = page;
    return true;
}

std::optional<HitRow> Search::Row(long row, SqliteFailure& failure) {
    const long page = (row - 1) / kPageSize;
    if (page != m_page && !LoadPage(page, failure)) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>((row - 1) % kPageSize);
    if (at >= m_rows.size()) {
        // The join lost a hit whose row is missing, or the index changed its mind.
        failure = SqliteFailure{SQLITE_CORRUPT, "L'indice ha meno risultati di quanti ne conta."};
        return std::nullopt;
    }
    return m_rows[at];
}

}  // namespace vek::fulltext::detail
