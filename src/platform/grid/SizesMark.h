// A mark of one state of a set of sizes (the column widths or the row heights set one by
// one): a change of the sizes gives them a new mark, a copy keeps it, a move hands it over
// and leaves the source a new one. Marks come from one count shared by every thread, so two
// sets of sizes with the same mark hold the same sizes, and a layout made of a set (on any
// thread) knows it is still that set's without comparing every size.
#pragma once

#include <cstdint>

namespace vek::grid {

class SizesMark {
public:
    SizesMark() : m_value(Next()) {}
    SizesMark(const SizesMark&) = default;
    SizesMark& operator=(const SizesMark&) = default;
    SizesMark(SizesMark&& other) noexcept : m_value(other.m_value) { other.Renew(); }
    SizesMark& operator=(SizesMark&& other) noexcept {
        m_value = other.m_value;
        other.Renew();
        return *this;
    }

    // The sizes changed.
    void Renew() { m_value = Next(); }
    bool operator==(const SizesMark&) const = default;

private:
    static std::uint64_t Next();
    std::uint64_t m_value;
};

}  // namespace vek::grid
