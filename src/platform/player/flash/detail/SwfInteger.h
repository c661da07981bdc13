// Where a script's number becomes an integer: a frame, a depth, a radix, an interval's
// id, a property's index, a position in a text or an array, an array's length, a count of
// sound samples, a colour channel. Every such place converts through SwfInteger with the
// rule of its use, so NaN, the infinities and numbers past the range an integer can hold
// never reach a bare cast; the terms of a colour transform are kept in the range Flash
// stores them in, so that composing them stays finite.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

namespace vek::player::detail {

enum class SwfIntegerUse { Frame, Depth, Radix, IntervalId, Property, Position, Length, Count, Channel };

// What a value outside the use's range becomes: the nearest end, nothing (the call is
// ignored), or the value wrapped to 32 bits as the bit operators read it.
enum class SwfOutside { Clamp, Ignore, Wrap };
// What NaN becomes: nothing, or 0.
enum class SwfNaN { Ignore, Zero };

struct SwfIntegerRule {
    SwfIntegerUse use;
    double low, high;
    SwfNaN nan;
    SwfOutside outside;
};

// Flash keeps script depths between -16384 and 1048575; a frame past the timeline is its
// last (the clip clamps to its own frames); an id or an index that cannot exist names
// nothing; a radix reads as a 32-bit integer, 0 standing for "not given".
inline constexpr SwfIntegerRule kSwfIntegerRules[] = {
    {SwfIntegerUse::Frame, -2147483648.0, 2147483647.0, SwfNaN::Ignore, SwfOutside::Clamp},
    {SwfIntegerUse::Depth, -16384.0, 1048575.0, SwfNaN::Ignore, SwfOutside::Ignore},
    {SwfIntegerUse::Radix, -2147483648.0, 2147483647.0, SwfNaN::Zero, SwfOutside::Wrap},
    {SwfIntegerUse::IntervalId, 0.0, 2147483647.0, SwfNaN::Ignore, SwfOutside::Ignore},
    {SwfIntegerUse::Property, 0.0, 21.0, SwfNaN::Ignore, SwfOutside::Ignore},
    {SwfIntegerUse::Position, -9007199254740992.0, 9007199254740992.0, SwfNaN::Zero, SwfOutside::Clamp},
    {SwfIntegerUse::Length, 0.0, 1e9, SwfNaN::Ignore, SwfOutside::Ignore},
    {SwfIntegerUse::Count, 0.0, 9007199254740992.0, SwfNaN::Zero, SwfOutside::Clamp},
    {SwfIntegerUse::Channel, 0.0, 255.0, SwfNaN::Zero, SwfOutside::Clamp},
};

constexpr bool SwfIntegerRulesInOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kSwfIntegerRules)); ++i) {
        if (static_cast<int>(kSwfIntegerRules[i].use) != i) return false;
    }
    return true;
}
static_assert(SwfIntegerRulesInOrder(), "one rule a use, in the order of the uses");

// ECMAScript's ToInt32: the whole part, modulo 2^32, as a signed number; 0 for NaN and
// the infinities.
inline std::int32_t SwfToInt32(double d) {
    if (!std::isfinite(d)) return 0;
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    const auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(m < 0 ? m + 4294967296.0 : m));
    return static_cast<std::int32_t>(u);
}

// The whole part of `v` by the rule of `use`; nothing where the call is to be ignored.
inline std::optional<std::int64_t> SwfInteger(double v, SwfIntegerUse use) {
    const SwfIntegerRule& rule = kSwfIntegerRules[static_cast<int>(use)];
    if (std::isnan(v)) {
        if (rule.nan == SwfNaN::Ignore) return std::nullopt;
        v = 0;
    }
    if (rule.outside == SwfOutside::Wrap) return SwfToInt32(v);
    v = std::trunc(v);
    if (v < rule.low || v > rule.high) {
        if (rule.outside == SwfOutside::Ignore) return std::nullopt;
        v = v < rule.low ? rule.low : rule.high;
    }
    return static_cast<std::int64_t>(v);
}

// A colour transform's terms as Flash stores them, in 16 bits: a multiplier in 8.8 fixed
// point (-128 to 127.996), an addition whole (-32768 to 32767). A term past either end is
// that end, and NaN is 0, so that nested clips' transforms compose to finite terms.
inline constexpr double kSwfMultiplierLow = -32768.0 / 256, kSwfMultiplierHigh = 32767.0 / 256;
inline constexpr double kSwfAdditionLow = -32768.0, kSwfAdditionHigh = 32767.0;
inline double SwfMultiplier(double v) { return std::isnan(v) ? 0 : std::clamp(v, kSwfMultiplierLow, kSwfMultiplierHigh); }
inline double SwfAddition(double v) { return std::isnan(v) ? 0 : std::clamp(v, kSwfAdditionLow, kSwfAdditionHigh); }

// The same, for the uses whose range fits an int.
inline std::optional<int> SwfInt(double v, SwfIntegerUse use) {
    const auto n = SwfInteger(v, use);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

}  // namespace vek::player::detail
