// The limits a panorama sets on the view: what its picture covers, the field of view it
// allows and any narrower limits, from what the node gives; where it gives none (zeros,
// the format's "default"), from what the picture covers.
#include <algorithm>
#include <numbers>

#include "platform/player/panorama/detail/QtvrNode.h"

namespace vek::player::detail {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
// The least field of view the format's default allows: this part of the largest.
constexpr double kDefaultMinFovShare = 0.05;
// A cube covers every direction; without a view of its own it allows this much.
constexpr double kCubeMaxFov = 120;
// Short of the poles and a half turn: beyond these a view has no meaning.
constexpr double kMaxTilt = 89;
constexpr double kMaxFov = 179;

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// A narrower limit, when it is one: within `lo`..`hi` and not empty.
std::optional<std::array<double, 2>> Within(const std::optional<std::array<double, 2>>& limit, double lo, double hi) {
    if (!limit || !Finite((*limit)[0], (*limit)[1])) return std::nullopt;
    const double a = std::max((*limit)[0], lo), b = std::min((*limit)[1], hi);
    if (!(a < b)) return std::nullopt;
    return std::array<double, 2>{a, b};
}

bool CylinderCoverage(const QtvrNode& n, QtvrPanorama& out, std::string& why) {
    if (n.min_pan == 0 && n.max_pan == 0) {
        out.min_pan = 0, out.max_pan = 360;
    } else if (Finite(n.min_pan, n.max_pan) && n.max_pan - n.min_pan >= 1 && n.max_pan - n.min_pan <= 360.01) {
        out.min_pan = float(n.min_pan), out.max_pan = float(n.max_pan);
    } else {
        why = "a damaged pan range";
        return false;
    }
    if (n.min_tilt == 0 && n.max_tilt == 0) {
        // The picture's own height: its width is the pan span around the cylinder.
        const double radius = out.image.Width() / ((out.max_pan - out.min_pan) / kDegrees);
        const double half = std::min(std::atan(out.image.Height() / 2.0 / radius) * kDegrees, kMaxTilt);
        if (!(half >= 0.5)) {
            why = "a picture too flat to look at";
            return false;
        }
        out.min_tilt = float(-half), out.max_tilt = float(half);
    } else if (Finite(n.min_tilt, n.max_tilt) && n.max_tilt - n.min_tilt >= 1 && n.min_tilt >= -kMaxTilt &&
               n.max_tilt <= kMaxTilt) {
        out.min_tilt = float(n.min_tilt), out.max_tilt = float(n.max_tilt);
    } else {
        why = "a damaged tilt range";
        return false;
    }
    return true;
}

bool FieldOfView(double min_fov, double max_fov, double widest, QtvrPanorama& out, std::string& why) {
    const double hi = max_fov == 0 ? widest : max_fov;
    const double lo = min_fov == 0 ? hi * kDefaultMinFovShare : min_fov;
    if (!Finite(lo, hi) || !(lo >= 0.1) || !(lo <= hi) || !(hi < kMaxFov)) {
        why = "a damaged field of view range";
        return false;
    }
    out.min_fov = float(lo), out.max_fov = float(hi);
    return true;
}

}  // namespace

bool SetLimits(const QtvrNode& n, QtvrPanorama& out, std::string& why) {
    double default_pan = n.default_pan, default_tilt = n.default_tilt, default_fov = n.default_fov;
    auto pan_limit = n.pan_limit, tilt_limit = n.tilt_limit;
    auto fov_limit = n.fov_limit;
    if (n.storage == QtvrNode::Storage::Cube) {
        // The cubic engine takes its ranges from the cube's own view; the panorama record's
        // are set for older engines.
        out.min_pan = 0, out.max_pan = 360, out.min_tilt = -90, out.max_tilt = 90;
        double min_fov = 0, max_fov = kCubeMaxFov;
        if (const auto& v = n.cube_view) {
            if ((*v)[0] != 0 || (*v)[1] != 0) pan_limit = std::array<double, 2>{(*v)[0], (*v)[1]};
            if ((*v)[2] != 0 || (*v)[3] != 0) tilt_limit = std::array<double, 2>{(*v)[2], (*v)[3]};
            min_fov = (*v)[4];
            max_fov = (*v)[5] == 0 ? kCubeMaxFov : (*v)[5];
            default_pan = (*v)[6], default_tilt = (*v)[7], default_fov = (*v)[8];
        }
        if (!FieldOfView(min_fov, max_fov, kCubeMaxFov, out, why)) return false;
    } else {
        if (!CylinderCoverage(n, out, why)) return false;
        if (!FieldOfView(n.min_fov, n.max_fov, out.max_tilt - out.min_tilt, out, why)) return false;
    }
    // On a full circle a pan limit may lie across the seam.
    const double seam_from = pan_limit ? (*pan_limit)[0] : 0;
    if (auto p = out.FullCircle() ? Within(pan_limit, seam_from, seam_from + 359.99)
                                  : Within(pan_limit, out.min_pan, out.max_pan))
        out.limit_min_pan = float((*p)[0]), out.limit_max_pan = float((*p)[1]);
    if (auto t = Within(tilt_limit, out.min_tilt, out.max_tilt))
        out.limit_min_tilt = float((*t)[0]), out.limit_max_tilt = float((*t)[1]);
    if (auto f = Within(fov_limit, out.min_fov, out.max_fov)) out.min_fov = float((*f)[0]), out.max_fov = float((*f)[1]);
    out.default_pan = float(std::isfinite(default_pan) ? default_pan : (out.min_pan + out.max_pan) / 2);
    out.default_tilt = float(std::isfinite(default_tilt) ? default_tilt : 0);
    out.default_fov = float(std::isfinite(default_fov) && default_fov > 0 ? default_fov : out.max_fov);
    return true;
}

}  // namespace vek::player::detail
