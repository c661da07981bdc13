#include "platform/grid/CellStore.h"

#include <algorithm>
#include <stdexcept>

namespace vek::grid {

namespace {

bool Before(const CellStore::Entry& a, const CellStore::Entry& b) { return a.where < b.where; }

}  // namespace

TextRef CellStore::AddText(std::string_view text) {
    if (m_texts.size() + text.size() > UINT32_MAX) throw std::length_error("cell texts past 4 GB");
    const TextRef ref{static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size())};
    m_texts.append(text);
    return ref;
}

void CellStore::Set(CellAddress where, const Cell& cell) {
    Entry entry{where, cell.number, {}, cell.kind, cell.style, DateDisplay::Iso};
    if (cell.kind == CellKind::Text) entry.text = AddText(cell.text);
    Put(entry);
}

void CellStore::Put(const Entry& entry) {
    if (m_entries.empty() || m_entries.back().where < entry.where) {
        m_entries.push_back(entry);
        return;
    }
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry, Before);
    if (it != m_entries.end() && it->where == entry.where) *it = entry;
    else m_entries.insert(it, entry);
}

void CellStore::Append(const Entry& entry) {
    if (!m_entries.empty() && m_entries.back().where == entry.where) m_entries.back() = entry;
    else m_entries.push_back(entry);
}

void CellStore::Sort() {
    if (std::is_sorted(m_entries.begin(), m_entries.end(), Before) &&
        std::adjacent_find(m_entries.begin(), m_entries.end(),
                           [](const Entry& a, const Entry& b) { return a.where == b.where; }) == m_entries.end()) {
        return;
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), Before);
    // Of equal addresses the last one written stands: keep the last of each run.
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i + 1 < m_entries.size() && m_entries[i + 1].where == m_entries[i].where) continue;
        m_entries[out++] = m_entries[i];
    }
    m_entries.resize(out);
}

std::size_t CellStore::LowerBound(CellAddress where) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), where,
                                     [](const Entry& e, const CellAddress& at) { return e.where < at; });
    return static_cast<std::size_t>(it - m_entries.begin());
}

const CellStore::Entry* CellStore::Find(CellAddress where) const {
    const std::size_t i = LowerBound(where);
    return i < m_entries.size() && m_entries[i].where == where ? &m_entries[i] : nullptr;
}

Cell CellStore::CellOf(const Entry& entry) const {
    Cell cell;
    cell.kind = entry.kind;
    cell.number = entry.number;
    cell.style = entry.style;
    if (entry.kind == CellKind::Text) cell.text = TextOf(entry.text);
    return cell;
}

void CellStore::AppendShown(const Entry& entry, std::string& out) const {
    AppendCellText(out, entry.kind, entry.number, entry.style, TextOf(entry.text), entry.dates);
}

std::string CellStore::Shown(const Entry& entry) const {
    std::string out;
    AppendShown(entry, out);
    return out;
}

void CellStore::Clear() {
    m_entries.clear();
    m_texts.clear();
}

}  // namespace vek::grid
