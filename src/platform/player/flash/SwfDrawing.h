// What Flash 6's drawing methods (lineStyle, beginFill, beginGradientFill, moveTo,
// lineTo, curveTo, endFill, clear) draw into a clip: a shape built as the calls come, in
// the clip's twips, with the pen's state between calls. A fill is closed back to where
// it began when it ends, when another begins, or when the pen moves away.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/player/flash/SwfMovie.h"
#include "platform/player/flash/detail/SwfHeld.h"

namespace vek::player {

class SwfDrawing {
public:
    const SwfShape& Shape() const { return m_shape; }
    bool Empty() const { return m_shape.records.empty(); }

    void Clear();
    // A line `width` twips wide (0 the thinnest), or none.
    void LineStyle(std::optional<double> width, std::uint32_t argb);
    // A fill to begin at the pen, or none (the fill that was open ends either way).
    void BeginFill(std::optional<SwfFill> fill);
    void EndFill();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double cx, double cy, double x, double y);

    static constexpr std::size_t kMaxRecords = 1u << 18;
    static constexpr std::size_t kMaxStops = 15;  // a gradient's

    // What the shape holds in memory, roughly and never less, and the most one call adds
    // to it. A drawing counted on a movie's memory bound keeps its count as it changes.
    std::size_t Bytes() const;
    static constexpr std::size_t kMaxStepBytes =
        2 * (4 * sizeof(SwfShapeRecord) + sizeof(SwfLine) + sizeof(SwfFill) + kMaxStops * sizeof(SwfGradientStop));
    bool Counted() const { return m_held.Bound(); }
    void CountOn(detail::SwfHeld held) {
        m_held = std::move(held);
        m_held.Set(Bytes());
    }

private:
    void Edge(bool curve, double cx, double cy, double x, double y);
    void Style(std::optional<int> fill1, std::optional<int> line, std::optional<std::pair<double, double>> move_to);
    void Grow(double x, double y);
    void Count() { m_held.Set(Bytes()); }

    SwfShape m_shape;
    std::size_t m_stop_bytes = 0;  // every fill's gradient stops
    detail::SwfHeld m_held;
    int m_line = 0, m_fill = 0;  // current style indices, 0 none
    double m_x = 0, m_y = 0;
    double m_start_x = 0, m_start_y = 0;  // where the open fill began
    double m_half_line = 0;
    bool m_has_bounds = false;
};

}  // namespace vek::player
