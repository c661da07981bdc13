// Counting and paging the hits of one search.
#include "platform/fulltext/detail/Search.h"

#include <sqlite3.h>

namespace vek::fulltext::detail {

namespace {

struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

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

bool Search::LoadPage(long page, SqliteFailure& failure) {
    sqlite3* db = m_index->Handle();
    Stmt s;
    // Reading on from the page before is a seek; any other page skips its way there.
    const bool next = page == m_page + 1 && !m_rowids.empty();
    const char* sql = next ? "SELECT rowid FROM indice WHERE indice MATCH ?1 AND rowid > ?2 ORDER BY rowid LIMIT ?3"
                           : "SELECT rowid FROM indice WHERE indice MATCH ?1 ORDER BY rowid LIMIT ?3 OFFSET ?2";
    if (sqlite3_prepare_v2(db, sql, -1, &s.st, nullptr) != SQLITE_OK) {
        failure = FailureOf(db);
        return false;
    }
    sqlite3_bind_text(s.st, 1, m_expression.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.st, 2, next ? m_rowids.back() : static_cast<sqlite3_int64>(page) * kPageSize);
    sqlite3_bind_int64(s.st, 3, kPageSize);
    std::vector<std::int64_t> rowids;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(s.st, 0));
    if (rc != SQLITE_DONE) {
        failure = FailureOf(db);
        return false;
    }
    m_rowids = std::move(rowids);
    m_page = page;
    return true;
}

std::optional<HitRow> Search::Row(long row, SqliteFailure& failure) {
    const long page = (row - 1) / kPageSize;
    if (page != m_page && !LoadPage(page, failure)) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>((row - 1) % kPageSize);
    if (at >= m_rowids.size()) {
        failure = SqliteFailure{SQLITE_CORRUPT, "L'indice ha meno risultati di quanti ne conta."};
        return std::nullopt;
    }
    sqlite3* db = m_index->Handle();
    Stmt s;
    if (sqlite3_prepare_v2(db, "SELECT CodiceOggetto, TipoOggetto, Temi FROM oggetti WHERE id = ?1", -1, &s.st, nullptr) !=
        SQLITE_OK) {
        failure = FailureOf(db);
        return std::nullopt;
    }
    sqlite3_bind_int64(s.st, 1, m_rowids[at]);
    int rc = sqlite3_step(s.st);
    if (rc != SQLITE_ROW) {
        failure = rc == SQLITE_DONE ? SqliteFailure{SQLITE_CORRUPT, "Riga dell'indice mancante."} : FailureOf(db);
        return std::nullopt;
    }
    auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(s.st, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s.st, col)))
                 : std::string();
    };
    return HitRow{text(0), text(1), text(2)};
}

}  // namespace vek::fulltext::detail
