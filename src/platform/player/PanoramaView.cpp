// The cylinder's perspective projection. For a view row the ray's height and depth are
// fixed, so columns need only the turn angle; it is computed exactly every few pixels
// and interpolated between, which keeps a full view to a few thousand arc tangents.
#include "platform/player/PanoramaView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vek::player {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
constexpr int kStep = 8;  // view pixels between exact rays
}  // namespace

PanoramaAngles KeepInRange(const QtvrPanorama& p, PanoramaAngles a) {
    if (!std::isfinite(a.fov)) a.fov = p.default_fov;
    if (!std::isfinite(a.tilt)) a.tilt = p.default_tilt;
    if (!std::isfinite(a.pan)) a.pan = p.default_pan;
    a.fov = std::clamp<double>(a.fov, p.min_fov, p.max_fov);
    a.tilt = std::clamp<double>(a.tilt, p.min_tilt, p.max_tilt);
    if (p.FullCircle()) {
        const double span = p.max_pan - p.min_pan;
        a.pan = p.min_pan + std::fmod(std::fmod(a.pan - p.min_pan, span) + span, span);
        if (a.pan >= p.max_pan) a.pan = p.min_pan;
    } else {
        a.pan = std::clamp<double>(a.pan, p.min_pan, p.max_pan);
    }
    return a;
}

struct PanoramaView::Frame {
    double f = 1, ct = 1, st = 0;  // focal length in view pixels; tilt's cosine and sine
    double cx = 0, cy = 0;         // view centre
    double uc = 0, r = 1;          // centre column; cylinder radius in image columns
    double top = 0, rows_per_tan = 1;
    int w = 0, h = 0;
    bool wrap = false;

    // Image column and row for view offsets dx (any column) of a row with height yr
    // and depth zr.
    void Map(double dx, double yr, double zr, double& u, double& v) const {
        u = uc + std::atan2(dx, zr) * r;
        v = (top - yr / std::hypot(dx, zr)) * rows_per_tan;
    }
    void RowRay(int y, double& yr, double& zr) const {
        const double dy = y + 0.5 - cy;
        yr = -dy * ct + f * st;
        zr = f * ct + dy * st;
    }
    // Wraps or rejects a column; false when it lies outside the picture.
    bool Column(double u, int& col) const {
        col = static_cast<int>(std::floor(u));
        if (wrap) {
            col %= w;
            if (col < 0) col += w;
            return true;
        }
        return col >= 0 && col < w;
    }
};

PanoramaView::Frame PanoramaView::Setup(int w, int h, const PanoramaAngles& a) const {
    Frame fr;
    const auto& p = m_pano;
    fr.w = p.image.Width();
    fr.h = p.image.Height();
    fr.wrap = p.FullCircle();
    fr.f = (h / 2.0) / std::tan(std::max(a.fov, 0.1) * kRad / 2);
    fr.ct = std::cos(a.tilt * kRad);
    fr.st = std::sin(a.tilt * kRad);
    fr.cx = w / 2.0;
    fr.cy = h / 2.0;
    const double span = p.max_pan - p.min_pan;
    fr.uc = (p.max_pan - a.pan) / span * fr.w;
    fr.r = fr.w / (span * kRad);
    fr.top = std::tan(p.max_tilt * kRad);
    fr.rows_per_tan = fr.h / (fr.top - std::tan(p.min_tilt * kRad));
    return fr;
}

std::optional<gfx::Point> PanoramaView::Look(int x, int y, int w, int h, const PanoramaAngles& a) const {
    if (m_pano.image.IsEmpty() || w <= 0 || h <= 0) return std::nullopt;
    const Frame fr = Setup(w, h, a);
    double yr, zr, u, v;
    fr.RowRay(y, yr, zr);
    fr.Map(x + 0.5 - fr.cx, yr, zr, u, v);
    int col;
    const int row = static_cast<int>(std::floor(v));
    if (!fr.Column(u, col) || row < 0 || row >= fr.h) return std::nullopt;
    return gfx::Point{col, row};
}

int PanoramaView::HotSpotAt(int x, int y, int w, int h, const PanoramaAngles& a) const {
    const auto at = Look(x, y, w, h, a);
    if (!at || m_pano.hot_spots.empty()) return 0;
    const int hx = static_cast<int>(std::int64_t(at->x) * m_pano.hot_width / m_pano.image.Width());
    const int hy = static_cast<int>(std::int64_t(at->y) * m_pano.hot_height / m_pano.image.Height());
    return m_pano.hot_spots[std::size_t(hy) * m_pano.hot_width + hx];
}

void PanoramaView::Draw(gfx::Bitmap& out, const PanoramaAngles& a, gfx::Color background) const {
    const int w = out.Width(), h = out.Height();
    if (w <= 0 || h <= 0) return;
    const std::uint32_t bg = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    if (m_pano.image.IsEmpty()) {
        std::fill(out.Data(), out.Data() + std::size_t(w) * h, bg);
        return;
    }
    const Frame fr = Setup(w, h, a);
    const int samples = (w + kStep - 1) / kStep + 1;
    std::vector<double> us(samples), vs(samples);
    for (int y = 0; y < h; ++y) {
        double yr, zr;
        fr.RowRay(y, yr, zr);
        for (int s = 0; s < samples; ++s) fr.Map(std::min(s * kStep, w) + 0.5 - fr.cx, yr, zr, us[s], vs[s]);
        std::uint32_t* row = out.Row(y);
        for (int s = 0; s + 1 < samples; ++s) {
            const int x0 = s * kStep, x1 = std::min(x0 + kStep, w);
            const double span = std::min(s * kStep + kStep, w) - x0;
            const double du = (us[s + 1] - us[s]) / span, dv = (vs[s + 1] - vs[s]) / span;
            double u = us[s], v = vs[s];
            for (int x = x0; x < x1; ++x, u += du, v += dv) {
                int col;
                const int r = static_cast<int>(std::floor(v));
                row[x] = (fr.Column(u, col) && r >= 0 && r < fr.h) ? m_pano.image.Row(r)[col] : bg;
            }
        }
    }
}

}  // namespace vek::player
