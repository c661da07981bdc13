// The answer of whatever runs a pass of the forms loop: whether its caller may go on. What the
// loop ran meanwhile may have closed the window that started the road, or begun the
// program's end; the caller then returns at once and touches nothing the window held.
//
// The answer cannot be dropped: the type is [[nodiscard]], so a call that ignores it does
// not build wherever it comes from (a function, a lambda, a std::function, a pointer to a
// member), and a variable that holds it and is never read does not build either
// (warn_unused). It turns into a bool only on purpose, as a condition.
#pragma once

#include <concepts>

namespace vek {

class [[nodiscard]] [[gnu::warn_unused]] Avanti {
public:
    // From a bool only (no number or pointer turns into an answer by accident).
    template <std::same_as<bool> B>
    constexpr Avanti(B prosegue) : m_prosegue(prosegue) {}  // NOLINT: implicit, as a bool
    constexpr explicit operator bool() const { return m_prosegue; }

private:
    bool m_prosegue;
};

}  // namespace vek
