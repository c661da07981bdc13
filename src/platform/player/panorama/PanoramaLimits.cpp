// The view's limits worked out exactly. On a cylinder each column of the view climbs
// steadily from its bottom pixel to its top one (for views short of the poles), so the
// view's highest ray lies on its top edge: at the edge's middle when that edge looks
// above the horizon, else at its corners; likewise the lowest on the bottom edge. The
// view's sides reach furthest round at whichever of those edges lies nearer the pole.
// Each of these grows with the tilt and the field of view, so the largest field of view
// and the tilts that fit are found by halving intervals.
#include "platform/player/panorama/PanoramaLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek::player {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;
constexpr int kHalvings = 60;
constexpr double kDefaultAspect = 4.0 / 3.0;

// The view's extremes at tilt `t` (radians) for a field of view whose half has tangent
// `k`, in a view `aspect` times as wide as high: the tangents of the highest and lowest
// elevations and the half-width round the cylinder (radians).
struct ViewShape {
    double k, aspect;

    double TopTan(double t) const {
        const double y = k * std::cos(t) + std::sin(t), z = std::cos(t) - k * std::sin(t);
        if (z <= 0) return INFINITY;  // past the zenith
        return y >= 0 ? y / z : y / std::hypot(aspect * k, z);
    }
    double BottomTan(double t) const {
        const double y = -k * std::cos(t) + std::sin(t), z = std::cos(t) + k * std::sin(t);
        if (z <= 0) return -INFINITY;  // past the nadir
        return y <= 0 ? y / z : y / std::hypot(aspect * k, z);
    }
    double HalfWidth(double t) const {
        const double z = std::cos(t) - k * std::abs(std::sin(t));
        return z <= 0 ? kPi / 2 : std::atan(aspect * k / z);
    }
};

// The edge of [lo, hi] where `fits` turns: the largest x with fits(x) when `fits` holds
// below some point, or the smallest when it holds above (`rising`). Always a value that
// fits, when any does.
template <class Fits>
double Turn(double lo, double hi, bool rising, Fits fits) {
    for (int i = 0; i < kHalvings; ++i) {
        const double mid = (lo + hi) / 2;
        if (fits(mid) != rising) lo = mid;
        else hi = mid;
    }
    return rising ? hi : lo;
}

struct Cylinder {
    double tan_top, tan_bottom;  // the tilt limits' tangents
    double half_span;            // half the pan range, radians; 0 on a wrapping circle
    double aspect;

    // The tilts (radians) at which a view of field `k` fits; empty when lo > hi.
    std::pair<double, double> Tilts(double k) const {
        const ViewShape v{k, aspect};
        const double edge = kPi / 2;
        const double lo = v.BottomTan(edge) < tan_bottom ? NAN
                                                         : Turn(-edge, edge, true, [&](double t) { return v.BottomTan(t) >= tan_bottom; });
        const double hi = v.TopTan(-edge) > tan_top ? NAN
                                                    : Turn(-edge, edge, false, [&](double t) { return v.TopTan(t) <= tan_top; });
        if (std::isnan(lo) || std::isnan(hi)) return {1, 0};
        if (half_span <= 0) return {lo, hi};
        if (v.HalfWidth(0) > half_span) return {1, 0};
        const double side = Turn(0, edge, false, [&](double t) { return v.HalfWidth(t) <= half_span; });
        return {std::max(lo, -side), std::min(hi, side)};
    }
    bool Fits(double k) const {
        const auto [lo, hi] = Tilts(k);
        return lo <= hi;
    }
};

double WrapInto(double v, double lo, double hi) {
    const double span = hi - lo;
    v = lo + std::fmod(std::fmod(v - lo, span) + span, span);
    return v >= hi ? lo : v;
}

PanoramaAngles KeepCube(const QtvrPanorama& p, PanoramaAngles a) {
    a.fov = std::clamp<double>(a.fov, p.min_fov, p.max_fov);
    a.tilt = std::clamp<double>(a.tilt, std::max(-90.0f, p.limit_min_tilt), std::min(90.0f, p.limit_max_tilt));
    if (p.limit_max_pan - p.limit_min_pan < 359.99f) a.pan = std::clamp<double>(a.pan, p.limit_min_pan, p.limit_max_pan);
    else a.pan = WrapInto(a.pan, p.min_pan, p.max_pan);
    return a;
}

}  // namespace

PanoramaAngles KeepInRange(const QtvrPanorama& p, PanoramaAngles a, double aspect) {
    if (!std::isfinite(a.fov)) a.fov = p.default_fov;
    if (!std::isfinite(a.tilt)) a.tilt = p.default_tilt;
    if (!std::isfinite(a.pan)) a.pan = p.default_pan;
    if (!(aspect > 0 && aspect < 1e3)) aspect = kDefaultAspect;
    if (p.shape == PanoramaShape::Cube) return KeepCube(p, a);

    const double top = std::min(p.max_tilt, p.limit_max_tilt), bottom = std::max(p.min_tilt, p.limit_min_tilt);
    const bool limited_pan = p.limit_max_pan - p.limit_min_pan < 359.99f;
    const bool wrap = p.FullCircle() && !limited_pan;
    double pan_lo = p.min_pan, pan_hi = p.max_pan;
    if (limited_pan) {
        pan_lo = p.FullCircle() ? p.limit_min_pan : std::max(p.min_pan, p.limit_min_pan);
        pan_hi = p.FullCircle() ? p.limit_max_pan : std::min(p.max_pan, p.limit_max_pan);
    }
    const Cylinder c{std::tan(top * kRad), std::tan(bottom * kRad), wrap ? 0 : (pan_hi - pan_lo) / 2 * kRad, aspect};

    // The widest field allowed, narrowed until the whole view fits.
    double fov = std::clamp<double>(a.fov, p.min_fov, p.max_fov);
    const auto k_of = [](double degrees) { return std::tan(degrees * kRad / 2); };
    if (!c.Fits(k_of(fov))) fov = Turn(0, fov, false, [&](double f) { return c.Fits(k_of(f)); });
    a.fov = fov;
    const double k = k_of(fov);
    const auto [lo, hi] = c.Tilts(k);
    a.tilt = lo <= hi ? std::clamp(a.tilt * kRad, lo, hi) / kRad : (top + bottom) / 2;
    if (wrap) {
        a.pan = WrapInto(a.pan, p.min_pan, p.max_pan);
    } else {
        const double side = ViewShape{k, aspect}.HalfWidth(a.tilt * kRad) / kRad;
        const double from = pan_lo + side, to = pan_hi - side, middle = (pan_lo + pan_hi) / 2;
        // On a full circle the pan asked is the turn nearest the limits' middle.
        if (p.FullCircle()) a.pan = WrapInto(a.pan, middle - 180, middle + 180);
        a.pan = from <= to ? std::clamp(a.pan, from, to) : middle;
        if (p.FullCircle()) a.pan = WrapInto(a.pan, p.min_pan, p.max_pan);
    }
    return a;
}

}  // namespace vek::player
