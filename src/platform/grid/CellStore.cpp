/*
 * Holds cells in a vector ordered by address, with one entry per address once sorted, and finds
 * them by binary search. Set and Put keep that order as they write, whereas AppendSlowly may break
 * it and clear m_sorted, after which Sort must run before any lookup or Put. Texts are stored
 * apart from the entries, which refer to them.
 */
#include "platform/grid/CellStore.h"

#include <algorithm>
#include <limits>

namespace vek::grid {

namespace {

bool Before(const CellStore::Entry& a, const CellStore::Entry& b) { return a.where < b.where; }

}  // namespace

void CellStore::Set(CellAddress where, const Cell& cell) {
    Entry entry;
    entry.where = where;
    entry.kind = cell.kind;
    entry.style = cell.style;
    entry.time = cell.time;
    if (cell.kind == CellKind::Text) entry.SetText(AddText(cell.text));
    else entry.SetNumber(cell.number);
    Put(entry);
}

void CellStore::Put(const Entry& entry) {
    // Cells arriving in address order are appended without a search; others may shift every later
    // entry.
    if (m_entries.empty() || m_entries.back().where < entry.where) {
        m_entries.push_back(entry);
        return;
    }
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry, Before);
    if (it != m_entries.end() && it->where == entry.where) *it = entry;
    else m_entries.insert(it, entry);
}

void CellStore::AppendSlowly(bool after_last, const Entry& entry) {
    // after_last is the caller's word that the entry lies beyond the last one; it is not checked
    // here.
    if (after_last || m_entries.empty()) {
        m_entries.push_back(entry);
        return;
    }
    if (m_entries.back().where == entry.where) {
        m_entries.back() = entry;
        return;
    }
    // An entry for row 5 after one for row 7 lands here; any earlier duplicate of it stays until
    // Sort.
    if (entry.where < m_entries.back().where) m_sorted = false;
    m_entries.push_back(entry);
}

void CellStore::Sort() {
    if (m_sorted) return;
    m_sorted = true;
    // Stability keeps equal addresses in the order written, which the pass below relies on to pick
    // the latest.
    std::stable_sort(m_entries.begin(), m_entries.end(), Before);
    // Of equal addresses the last one written stands: keep the last of each run.
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i + 1 < m_entries.size() && m_entries[i + 1].where == m_entries[i].where) continue;
        m_entries[out++] = m_entries[i];
    }
    m_entries.resize(out);
}

void CellStore::Trim() {
    // With 100 entries, a capacity of 150 is kept and 151 is shrunk, so modest slack costs no
    // reallocation.
    if (m_entries.capacity() > m_entries.size() + m_entries.size() / 2) m_entries.shrink_to_fit();
}

std::size_t CellStore::LowerBound(CellAddress where) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), where,
                                     [](const Entry& e, const CellAddress& at) { return e.where < at; });
    return static_cast<std::size_t>(it - m_entries.begin());
}

std::size_t CellStore::LowerBoundFrom(std::size_t from, CellAddress where) const {
    const std::size_t n = m_entries.size();
    const auto before = [&](std::size_t k) { return m_entries[k].where < where; };
    if (from >= n || !before(from)) return std::min(from, n);
    // Steps doubling from an entry before the address until one is not, then a search back.
    std::size_t inside = from, step = 1;
    // The entry at inside is before the address throughout. From 0 with the answer at 6 of 10,
    // inside goes 0, 1, 3, entry 7 stops it, and the search covers 4 to 6.
    while (step <= n - 1 - inside && before(inside + step)) {
        inside += step;
        step *= 2;
    }
    const auto first = m_entries.begin() + static_cast<std::ptrdiff_t>(inside + 1);
    const auto last = m_entries.begin() + static_cast<std::ptrdiff_t>(std::min(inside + step, n));
    const auto it = std::partition_point(first, last, [&](const Entry& e) { return e.where < where; });
    return static_cast<std::size_t>(it - m_entries.begin());
}

std::size_t CellStore::RowEndSearched(std::size_t i) const {
    const std::size_t n = m_entries.size();
    if (i >= n) return n;
    const int row = m_entries[i].where.row;
    // row + 1 would overflow for the largest row, and no row can follow it.
    if (row == std::numeric_limits<int>::max()) return n;
    return LowerBoundFrom(i, {row + 1, std::numeric_limits<int>::min()});
}

const CellStore::Entry* CellStore::Find(CellAddress where) const {
    const std::size_t i = LowerBound(where);
    // The pointer leads into m_entries, so adding, sorting or clearing can invalidate it.
    return i < m_entries.size() && m_entries[i].where == where ? &m_entries[i] : nullptr;
}

// The entry's date display is not carried over, as Cell has no field for it; AppendShown passes it
// on instead.
Cell CellStore::CellOf(const Entry& entry) const {
    Cell cell;
    cell.kind = entry.kind;
    cell.number = entry.Number();
    cell.style = entry.style;
    cell.time = entry.time;
    cell.text = TextOf(entry.Text());
    return cell;
}

void CellStore::AppendShown(const Entry& entry, std::string& out) const {
    AppendCellText(out, entry.kind, entry.Number(), entry.style, TextOf(entry.Text()), entry.dates, entry.time);
}

std::string CellStore::Shown(const Entry& entry) const {
    std::string out;
    AppendShown(entry, out);
    return out;
}

void CellStore::Clear() {
    m_entries.clear();
    m_texts.clear();
    // An empty store counts as sorted, even if the cleared entries were not.
    m_sorted = true;
}

}  // namespace vek::grid
