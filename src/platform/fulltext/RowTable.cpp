// Reading the row table whole, and sharing it between the opens of one file.
#include "platform/fulltext/detail/RowTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/fulltext/detail/Stmt.h"

namespace vek::fulltext::detail {

std::shared_ptr<const RowTable> RowTable::Load(sqlite3* db, SqliteFailure& failure) {
    // Counted first, so the rows go straight into room of their size: growing and then
    // trimming would copy them twice, into pages touched for the first time.
    Stmt count, st;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM oggetti", -1, &count.st, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT id, CodiceOggetto, TipoOggetto, Temi FROM oggetti ORDER BY id", -1, &st.st,
                           nullptr) != SQLITE_OK ||
        sqlite3_step(count.st) != SQLITE_ROW) {
        failure = SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        return nullptr;
    }
    const auto rows = static_cast<std::size_t>(std::max<sqlite3_int64>(sqlite3_column_int64(count.st, 0), 0));
    auto table = std::make_shared<RowTable>();
    table->m_ends.reserve(3 * rows + 1);
    table->m_ends.push_back(0);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(st.st, 0);
        if (table->m_rows == 0) table->m_first_id = id;
        // The ids are listed only from the first gap on, with the ones before it.
        const std::uint64_t step = static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(table->m_first_id);
        if (table->m_ids.empty() && step != table->m_rows) {
            table->m_ids.reserve(rows);
            for (std::size_t k = 0; k < table->m_rows; ++k) {
                table->m_ids.push_back(static_cast<std::int64_t>(static_cast<std::uint64_t>(table->m_first_id) + k));
            }
        }
        if (!table->m_ids.empty()) table->m_ids.push_back(id);
        ++table->m_rows;
        for (int col = 1; col <= 3; ++col) {
            const unsigned char* t = sqlite3_column_text(st.st, col);
            if (t) table->m_text.append(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st.st, col)));
            if (table->m_text.size() > std::numeric_limits<std::uint32_t>::max()) {
                failure = SqliteFailure{SQLITE_TOOBIG, "Tabella delle voci troppo grande."};
                return nullptr;
            }
            table->m_ends.push_back(static_cast<std::uint32_t>(table->m_text.size()));
        }
    }
    if (rc != SQLITE_DONE) {
        failure = SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        return nullptr;
    }
    return table;
}

namespace {

// Read through a connection opened for it, and kept only while the file stayed the one
// `identity` names from before the reading to after it.
std::shared_ptr<const RowTable> LoadFrom(const IndexFile::Identity& identity, const std::filesystem::path& path,
                                         SqliteFailure& failure) {
    if (!identity.found || IndexFile::IdentityAt(path) != identity) return nullptr;
    sqlite3* db = IndexFile::Connect(path, failure);
    if (!db) return nullptr;
    std::shared_ptr<const RowTable> table = RowTable::Load(db, failure);
    sqlite3_close(db);
    if (IndexFile::IdentityAt(path) != identity) return nullptr;
    return table;
}

}  // namespace

std::shared_ptr<const RowTable> RowTable::Shared(const IndexFile::Identity& identity,
                                                 const std::filesystem::path& path, SqliteFailure& failure) {
    // One entry per index file some open holds; engines on other threads may ask too.
    static std::mutex guard;
    static std::vector<std::pair<IndexFile::Identity, std::weak_ptr<const RowTable>>> tables;
    std::lock_guard lock(guard);
    std::erase_if(tables, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [held, table] : tables) {
        if (held != identity) continue;
        if (auto alive = table.lock()) return alive;
    }
    std::shared_ptr<const RowTable> table = LoadFrom(identity, path, failure);
    if (table) tables.emplace_back(identity, table);
    return table;
}

std::size_t RowTable::Search(std::int64_t id) const {
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    return it != m_ids.end() && *it == id ? static_cast<std::size_t>(it - m_ids.begin()) : m_ids.size();
}

}  // namespace vek::fulltext::detail
