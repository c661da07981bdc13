// The cells of a sheet or of a grid, sparse: one flat array of small fixed-size entries
// ordered by (row, column), and every text once in one shared pool, so no cell costs an
// allocation of its own. A cell's shown text is formatted only when it is asked for.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/Cell.h"
#include "platform/grid/TextPool.h"

namespace vek::grid {

// A text in the pool.
struct TextRef {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
};

class CellStore {
public:
    // 24 bytes: a text cell's text and any other cell's number share their room.
    struct Entry {
        Entry() = default;
        Entry(CellAddress at, CellKind k, NumberStyle s, double number, TimeShown t = TimeShown::None)
            : where(at), kind(k), style(s), time(t) {
            SetNumber(number);
        }
        Entry(CellAddress at, TextRef text) : where(at) { SetText(text); }

        CellAddress where;
        CellKind kind = CellKind::Text;
        NumberStyle style = NumberStyle::General;
        DateDisplay dates = DateDisplay::Iso;
        TimeShown time = TimeShown::None;

        double Number() const { return kind == CellKind::Text ? 0.0 : std::bit_cast<double>(m_value); }
        void SetNumber(double number) { m_value = std::bit_cast<std::uint64_t>(number); }
        // Empty for a cell that is not a text.
        TextRef Text() const {
            if (kind != CellKind::Text) return {};
            return {static_cast<std::uint32_t>(m_value), static_cast<std::uint32_t>(m_value >> 32)};
        }
        void SetText(TextRef text) { m_value = text.at | (static_cast<std::uint64_t>(text.size) << 32); }

    private:
        std::uint64_t m_value = 0;
    };
    static_assert(sizeof(Entry) == 24);

    // Adds a text to the pool; every cell that shows it may share it.
    TextRef AddText(std::string_view text) { return {m_texts.Add(text), static_cast<std::uint32_t>(text.size())}; }
    std::string_view TextOf(TextRef text) const { return m_texts.View().substr(text.at, text.size); }

    // Sets a cell, in its place (replacing one at the same address).
    void Set(CellAddress where, const Cell& cell);
    void Put(const Entry& entry);
    // Adds a cell at the end without keeping the order, for a reader whose cells mostly
    // come in order; Sort puts the store in order again, the last of equal addresses kept.
    // Nothing else may be asked of the store between the two. `after_last` is the caller's
    // word that the cell follows the last one added (a reader that remembers the last
    // address spares the store from reading back memory it has just written); the entry
    // is made in its place from Entry's constructor arguments.
    template <typename... Args>
    void Append(bool after_last, CellAddress where, const Args&... args) {
        // The common case, in order with room left, holds no path that grows the array.
        if ((after_last || m_entries.empty()) &&
            std::to_address(m_entries.end()) != m_entries.data() + m_entries.capacity()) [[likely]] {
            m_entries.emplace_back(where, args...);
        } else {
            AppendSlowly(after_last, Entry(where, args...));
        }
    }
    void Sort();
    // Room for `count` entries, and giving back room far beyond the entries held.
    void Reserve(std::size_t count) { m_entries.reserve(count); }
    void Trim();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const Entry* begin() const { return m_entries.data(); }
    const Entry* end() const { return m_entries.data() + m_entries.size(); }
    // Every entry, in order; a change through the mutable form must keep that order.
    std::span<const Entry> Entries() const { return m_entries; }
    std::span<Entry> Entries() { return m_entries; }

    // The cell at an address, or null.
    const Entry* Find(CellAddress where) const;
    // The index of the first entry at or after an address.
    std::size_t LowerBound(CellAddress where) const;
    // The same, looked for forward from entry `from`, which lies at or before it: the steps
    // double from there, so an address a few entries on costs a few reads, not a search of
    // the whole store.
    std::size_t LowerBoundFrom(std::size_t from, CellAddress where) const;
    // The index of the first entry past the row of entry `i`, looked for first where the
    // row would end if it held `guess` entries, so a walk down the rows that guesses each
    // from the one before reads two entries a row, not the whole row.
    std::size_t RowEnd(std::size_t i, std::size_t guess) const {
        const std::size_t n = m_entries.size();
        if (guess > 0 && i < n && guess <= n - i) {
            const int row = m_entries[i].where.row;
            const std::size_t end = i + guess;
            if (m_entries[end - 1].where.row == row && (end == n || m_entries[end].where.row != row)) return end;
        }
        return RowEndSearched(i);
    }
    Cell CellOf(const Entry& entry) const;
    // The text the user sees, appended to `out`.
    void AppendShown(const Entry& entry, std::string& out) const;
    std::string Shown(const Entry& entry) const;

    // Removes the entries `drop` answers true for, keeping the order.
    template <typename Pred>
    void EraseIf(Pred drop) {
        std::erase_if(m_entries, drop);
    }
    void EraseFrom(std::size_t index) { m_entries.resize(std::min(index, m_entries.size())); }
    void Clear();

private:
    void AppendSlowly(bool after_last, const Entry& entry);
    std::size_t RowEndSearched(std::size_t i) const;

    std::vector<Entry> m_entries;
    TextPool m_texts;
    bool m_sorted = true;  // false after an Append out of order, until Sort
};

}  // namespace vek::grid
