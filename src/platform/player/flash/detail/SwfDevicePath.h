// Paths in device pixels kept within reach of what is shown before cairo gets them. Cairo
// holds coordinates in 24.8 fixed point and strokes joins and caps point by point, so a
// shape scaled far past the surface would otherwise come out wrong, or take seconds and
// gigabytes for one frame.
#pragma once

#include <cstddef>
#include <vector>

namespace vek::player::detail {

struct DeviceBox {
    double x0, y0, x1, y1;
    bool Holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    DeviceBox Grown(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// A straight or quadratic piece of a path, in device pixels.
struct DeviceSegment {
    double x0, y0, cx, cy, x1, y1;
    bool curve;
};

// Receives a path's pieces in device pixels.
class PathSink {
public:
    virtual ~PathSink() = default;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void QuadTo(double cx, double cy, double x, double y) = 0;
    virtual void Close() = 0;
};

// Passes a path on with each of its points moved to the nearest point of `box`. Inside the
// box what the path encloses (the winding number at each point) is unchanged, so a fill
// shows the same there; a stroke does too, where it lies farther inside the box than its
// half width. Curves wholly inside the box pass as curves.
class ClampedPath final : public PathSink {
public:
    ClampedPath(PathSink& out, DeviceBox box) : m_out(out), m_box(box) {}
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void QuadTo(double cx, double cy, double x, double y) override;
    void Close() override;

private:
    void Line(double x0, double y0, double x1, double y1);
    void Quad(double x0, double y0, double cx, double cy, double x1, double y1, int depth);
    void Emit(double x, double y);

    PathSink& m_out;
    DeviceBox m_box;
    double m_x = 0, m_y = 0;              // the current point, as given
    double m_start_x = 0, m_start_y = 0;  // the subpath's first point, as given
    double m_last_x = 0, m_last_y = 0;    // the last point passed on
};

// What a stroke `radius` pixels either side of `segments`, with round joins and caps,
// covers within `box`: convex pieces (each segment's body, a disc at each end), each given
// to `out` as a closed contour turning the same way, so that filled with the nonzero rule
// they cover what the stroke covers. Work is bounded by the box, not by the stroke's size:
// at most `max_pieces` pieces, curves flattened only where they come near the box.
void WideStroke(const std::vector<DeviceSegment>& segments, double radius, DeviceBox box, PathSink& out,
                std::size_t max_pieces);

}  // namespace vek::player::detail
