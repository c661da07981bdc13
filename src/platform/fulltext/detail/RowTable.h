// The row table "oggetti" of an index file held in memory: every row's three fields by
// id, read once per file and shared by every open of that file, so a hit's row is a
// lookup rather than a B-tree descent. The file is read-only while it stays the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fulltext/detail/IndexFile.h"

struct sqlite3;

namespace vek::fulltext::detail {

class RowTable {
public:
    struct Fields {
        std::string_view code, prefix, themes;
    };

    // Reads every row, each field as SQLite gives it as text; nullptr with the failure
    // when any read fails.
    static std::shared_ptr<const RowTable> Load(sqlite3* db, SqliteFailure& failure);
    // The table of the file at `path` while it is the file `identity` names: the one
    // another open of that file already holds, or read now through a connection of its
    // own, so the reading leaves nothing in the cache of the opens' connections.
    static std::shared_ptr<const RowTable> Shared(const IndexFile::Identity& identity,
                                                  const std::filesystem::path& path, SqliteFailure& failure);

    // The row with this id; false where the table has none.
    bool Find(std::int64_t id, Fields& out) const {
        // Ids run on without a gap in the files we build: the row is where its id says.
        std::size_t at = static_cast<std::size_t>(static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(m_first_id));
        if (!m_ids.empty() && (at >= m_rows || m_ids[at] != id)) at = Search(id);
        if (at >= m_rows) return false;
        const std::uint32_t* f = &m_ends[3 * at];
        const std::string_view text(m_text);
        out.code = text.substr(f[0], f[1] - f[0]);
        out.prefix = text.substr(f[1], f[2] - f[1]);
        out.themes = text.substr(f[2], f[3] - f[2]);
        return true;
    }
    std::size_t size() const { return m_rows; }

private:
    // The index of the row with this id, or size() (ids are in order).
    std::size_t Search(std::int64_t id) const;

    std::size_t m_rows = 0;
    std::int64_t m_first_id = 0;
    std::vector<std::int64_t> m_ids;    // ascending; empty while the ids run on from m_first_id
    std::vector<std::uint32_t> m_ends;  // row k's fields lie from m_ends[3k] to m_ends[3k + 3] in m_text
    std::string m_text;
};

}  // namespace vek::fulltext::detail
