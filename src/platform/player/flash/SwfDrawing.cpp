// The drawing methods' shape, record by record.
#include "platform/player/flash/SwfDrawing.h"

#include <algorithm>

namespace vek::player {

// Turns pen calls into a shape's style and edge records, keeping its bounds and memory count in
// step. Public calls change the pen, line or fill state and pass through Style or Edge, which
// append records up to kMaxRecords and then recount. A fill lasts from BeginFill to EndFill, which
// draws any missing closing edge; BeginFill and MoveTo go through EndFill first.
void SwfDrawing::Clear() {
    detail::SwfHeld held = std::move(m_held);
    *this = SwfDrawing{};
    m_held = std::move(held);
    Count();
}

std::size_t SwfDrawing::Bytes() const {
    // Twice what the elements take: a vector's room may be twice its size.
    return 2 * (m_shape.records.size() * sizeof(SwfShapeRecord) + m_shape.lines.size() * sizeof(SwfLine) +
                m_shape.fills.size() * sizeof(SwfFill) + m_stop_bytes);
}

void SwfDrawing::Grow(double x, double y) {
    if (!m_has_bounds) {
        m_has_bounds = true;
        m_shape.xmin = x - m_half_line;
        m_shape.xmax = x + m_half_line;
        m_shape.ymin = y - m_half_line;
        m_shape.ymax = y + m_half_line;
        return;
    }
    m_shape.xmin = std::min(m_shape.xmin, x - m_half_line);
    m_shape.xmax = std::max(m_shape.xmax, x + m_half_line);
    m_shape.ymin = std::min(m_shape.ymin, y - m_half_line);
    m_shape.ymax = std::max(m_shape.ymax, y + m_half_line);
}

void SwfDrawing::Style(std::optional<int> fill1, std::optional<int> line, std::optional<std::pair<double, double>> move_to) {
    // Every change of the shape ends in a style record or an edge: the count follows there.
    if (m_shape.records.size() < kMaxRecords) {
        SwfShapeRecord r;
        r.kind = SwfShapeRecord::Kind::Style;
        r.fill0 = 0;
        r.fill1 = fill1;
        r.line = line;
        r.move_to = move_to;
        m_shape.records.push_back(r);
    }
    Count();
}

void SwfDrawing::Edge(bool curve, double cx, double cy, double x, double y) {
    if (m_shape.records.size() >= kMaxRecords) return;
    if (m_shape.records.empty()) Style(m_fill, m_line, std::make_pair(m_x, m_y));
    SwfShapeRecord r;
    r.curve = curve;
    // A straight edge gets its midpoint as control point: from x 0 to 100 it is 50.
    r.cx = curve ? cx : (m_x + x) / 2;
    r.cy = curve ? cy : (m_y + y) / 2;
    r.x = x;
    r.y = y;
    Grow(m_x, m_y);
    if (curve) Grow(cx, cy);
    Grow(x, y);
    m_shape.records.push_back(r);
    m_x = x;
    m_y = y;
    Count();
}

void SwfDrawing::LineStyle(std::optional<double> width, std::uint32_t argb) {
    if (!width) {
        m_line = 0;
        m_half_line = 0;
    } else {
        m_shape.lines.push_back({*width, argb});
        // Taken after the push, so indices count from 1 and 0 is left for no line.
        m_line = static_cast<int>(m_shape.lines.size());
        m_half_line = *width / 2;
    }
    Style(std::nullopt, m_line, std::make_pair(m_x, m_y));
}

void SwfDrawing::BeginFill(std::optional<SwfFill> fill) {
    // Must come before m_fill and the start point change, as the closing edge returns to the old
    // start.
    EndFill();
    if (!fill) return;
    // Counted before the move below, which takes the stops away.
    m_stop_bytes += fill->stops.size() * sizeof(SwfGradientStop);
    m_shape.fills.push_back(std::move(*fill));
    m_fill = static_cast<int>(m_shape.fills.size());
    m_start_x = m_x;
    m_start_y = m_y;
    Style(m_fill, m_line, std::make_pair(m_x, m_y));
}

void SwfDrawing::EndFill() {
    if (!m_fill) return;
    if (m_x != m_start_x || m_y != m_start_y) {
        // The closing edge is the fill's alone: no line along it.
        const int line = m_line;
        Style(std::nullopt, 0, std::nullopt);
        Edge(false, 0, 0, m_start_x, m_start_y);
        m_line = line;
    }
    m_fill = 0;
    Style(0, m_line, std::make_pair(m_x, m_y));
}

void SwfDrawing::MoveTo(double x, double y) {
    if (m_fill) {
        // EndFill sets m_fill to 0, so the index is saved and the same fill goes on from the new
        // point without a second entry in fills.
        const int fill = m_fill;
        EndFill();
        m_x = x;
        m_y = y;
        m_fill = fill;
        m_start_x = x;
        m_start_y = y;
        Style(m_fill, m_line, std::make_pair(x, y));
        return;
    }
    m_x = x;
    m_y = y;
    Style(std::nullopt, std::nullopt, std::make_pair(x, y));
}

void SwfDrawing::LineTo(double x, double y) { Edge(false, 0, 0, x, y); }

void SwfDrawing::CurveTo(double cx, double cy, double x, double y) { Edge(true, cx, cy, x, y); }

}  // namespace vek::player
