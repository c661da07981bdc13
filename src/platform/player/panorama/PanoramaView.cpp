// The perspective projections. On a cylinder, rays are computed exactly on a grid of
// view pixels and interpolated between them (the projection is smooth at that scale), so
// a full view costs about a thousand arc tangents and a fixed-point walk per pixel. On a
// cube each pixel's ray is exact: a few sums and one division find its face and place.
#include "platform/player/panorama/PanoramaView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vek::player {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
constexpr int kStep = 16;  // view pixels between exact rays
constexpr int kMaxWalkSide = 32767;  // pictures whose runs WalkRun may draw

// A run of kStep pixels wholly on the picture: 16.16 positions from (u, v) by (du, dv)
// per pixel. Such positions fit 32 bits, and unsigned sums wrap back to them exactly; the
// indices are worked out four at a time, then read.
void WalkRun(const std::uint32_t* pixels, std::uint32_t cols, std::uint32_t u, std::uint32_t v, std::uint32_t du,
             std::uint32_t dv, std::uint32_t* out) {
#if defined(__SSE2__)
    __m128i uu = _mm_setr_epi32(int(u), int(u + du), int(u + 2 * du), int(u + 3 * du));
    __m128i vv = _mm_setr_epi32(int(v), int(v + dv), int(v + 2 * dv), int(v + 3 * dv));
    const __m128i du4 = _mm_set1_epi32(int(4 * du)), dv4 = _mm_set1_epi32(int(4 * dv)), width = _mm_set1_epi32(int(cols));
    for (int k = 0; k < kStep; k += 4) {
        // Row and width are below 2^15 (kMaxWalkSide): each lane multiplies as one pair
        // of 16-bit halves.
        const __m128i at = _mm_add_epi32(_mm_madd_epi16(_mm_srli_epi32(vv, 16), width), _mm_srli_epi32(uu, 16));
        out[k] = pixels[std::uint32_t(_mm_cvtsi128_si32(at))];
        out[k + 1] = pixels[std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1)))];
        out[k + 2] = pixels[std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 2)))];
        out[k + 3] = pixels[std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(at, 3)))];
        uu = _mm_add_epi32(uu, du4);
        vv = _mm_add_epi32(vv, dv4);
    }
#else
    for (int k = 0; k < kStep; ++k, u += du, v += dv) out[k] = pixels[(v >> 16) * cols + (u >> 16)];
#endif
}
}  // namespace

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
        if (!(std::abs(u) < 1e9)) return false;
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
    // A full circle looks the same a whole turn on: keep the centre column on the picture.
    if (fr.wrap && std::isfinite(fr.uc) && !(fr.uc >= 0 && fr.uc <= fr.w)) {
        fr.uc = std::fmod(fr.uc, fr.w);
        if (fr.uc < 0) fr.uc += fr.w;
    }
    fr.r = fr.w / (span * kRad);
    fr.top = std::tan(p.max_tilt * kRad);
    fr.rows_per_tan = fr.h / (fr.top - std::tan(p.min_tilt * kRad));
    return fr;
}

// A cube's view: the ray through view offsets (dx right, dy down) is f·d + dx·r - dy·u,
// for the forward, right and up directions of the view. The world's x points at the
// right face, y up, z at the front face.
struct PanoramaView::CubeFrame {
    double f[3], r[3], u[3];  // forward (times the focal length), right, up
    double cx = 0, cy = 0;
    int side = 1;

    CubeFrame(int w, int h, const PanoramaAngles& a, int face_side) : cx(w / 2.0), cy(h / 2.0), side(face_side) {
        const double focal = (h / 2.0) / std::tan(std::clamp(a.fov, 0.1, 179.0) * kRad / 2);
        const double sp = std::sin(a.pan * kRad), cp = std::cos(a.pan * kRad);
        const double st = std::sin(a.tilt * kRad), ct = std::cos(a.tilt * kRad);
        f[0] = -sp * ct * focal, f[1] = st * focal, f[2] = cp * ct * focal;
        r[0] = cp, r[1] = 0, r[2] = sp;
        u[0] = sp * st, u[1] = ct, u[2] = -cp * st;
    }
    // The ray of view pixel (x, y)'s centre.
    void Ray(int x, int y, double out[3]) const {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        for (int i = 0; i < 3; ++i) out[i] = f[i] + dx * r[i] - dy * u[i];
    }
    // The place a ray meets on the faces laid side by side: front, right, back, left, top,
    // bottom; on each face u runs to the right and v down, from -1 to 1.
    gfx::Point Place(const double ray[3]) const {
        const double x = ray[0], y = ray[1], z = ray[2];
        const double ax = std::abs(x), ay = std::abs(y), az = std::abs(z);
        if (!(ax + ay + az < INFINITY)) return {0, 0};
        int face;
        double fu, fv;
        if (az >= ax && az >= ay) {
            face = z > 0 ? 0 : 2;
            fu = x / z, fv = z > 0 ? -y / z : y / z;
        } else if (ax >= ay) {
            face = x > 0 ? 1 : 3;
            fu = -z / x, fv = x > 0 ? -y / x : y / x;
        } else {
            face = y > 0 ? 4 : 5;
            fu = y > 0 ? x / y : -x / y, fv = z / y;
        }
        const int col = std::clamp(static_cast<int>((fu + 1) / 2 * side), 0, side - 1);
        const int row = std::clamp(static_cast<int>((fv + 1) / 2 * side), 0, side - 1);
        return {face * side + col, row};
    }
};

void PanoramaView::DrawCube(gfx::Bitmap& out, const PanoramaAngles& a) const {
    const int w = out.Width(), h = out.Height();
    const CubeFrame fr(w, h, a, m_pano.image.Height());
    for (int y = 0; y < h; ++y) {
        double ray[3];
        fr.Ray(0, y, ray);
        std::uint32_t* row = out.Row(y);
        for (int x = 0; x < w; ++x) {
            const gfx::Point at = fr.Place(ray);
            row[x] = m_pano.image.Row(at.y)[at.x];
            for (int i = 0; i < 3; ++i) ray[i] += fr.r[i];
        }
    }
}

std::optional<gfx::Point> PanoramaView::Look(int x, int y, int w, int h, const PanoramaAngles& a) const {
    if (m_pano.image.IsEmpty() || w <= 0 || h <= 0) return std::nullopt;
    if (m_pano.shape == PanoramaShape::Cube) {
        if (m_pano.image.Width() != 6 * m_pano.image.Height()) return std::nullopt;
        const CubeFrame fr(w, h, a, m_pano.image.Height());
        double ray[3];
        fr.Ray(x, y, ray);
        return fr.Place(ray);
    }
    const Frame fr = Setup(w, h, a);
    double yr, zr, u, v;
    fr.RowRay(y, yr, zr);
    fr.Map(x + 0.5 - fr.cx, yr, zr, u, v);
    int col;
    if (!fr.Column(u, col) || !(v >= 0 && v < fr.h)) return std::nullopt;
    const int row = static_cast<int>(v);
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
    if (m_pano.shape == PanoramaShape::Cube) {
        if (m_pano.image.Width() == 6 * m_pano.image.Height()) DrawCube(out, a);
        else std::fill(out.Data(), out.Data() + std::size_t(w) * h, bg);
        return;
    }
    const Frame fr = Setup(w, h, a);
    // Exact rays on a grid every kStep pixels (and on the last column and row).
    const int gx = (w + kStep - 1) / kStep + 1, gy = (h + kStep - 1) / kStep + 1;
    std::vector<double> gu(std::size_t(gx) * gy), gv(gu.size());
    for (int j = 0; j < gy; ++j) {
        double yr, zr;
        fr.RowRay(std::min(j * kStep, h - 1), yr, zr);
        for (int s = 0; s < gx; ++s)
            fr.Map(std::min(s * kStep, w - 1) + 0.5 - fr.cx, yr, zr, gu[std::size_t(j) * gx + s], gv[std::size_t(j) * gx + s]);
    }
    // Positions in 16.16 fixed point; positions far off (or not numbers) are held where
    // they still read as outside.
    constexpr double kOne = 65536.0;
    auto fixed = [](double v) { return static_cast<std::int64_t>((v > -1e6 ? (v < 1e6 ? v : 1e6) : -1e6) * kOne); };
    const std::int64_t cols = fr.w;
    const std::uint32_t* pixels = m_pano.image.Data();
    std::vector<std::int64_t> us(gx), vs(gx);
    const bool walk = fr.w <= kMaxWalkSide && fr.h <= kMaxWalkSide;
    const std::int64_t u_end = cols << 16, v_end = std::int64_t(fr.h) << 16;
    for (int y = 0; y < h; ++y) {
        const int j = std::min(y / kStep, gy - 2);
        const int y0 = j * kStep, y1 = std::min((j + 1) * kStep, h - 1);
        const double t = y1 > y0 ? double(y - y0) / (y1 - y0) : 0;
        // When every grid position of the row lies on the picture, so does every pixel
        // between them (each run walks from one grid position towards the next).
        bool row_inside = true;
        for (int s = 0; s < gx; ++s) {
            const std::size_t k0 = std::size_t(j) * gx + s, k1 = k0 + gx;
            us[s] = fixed(gu[k0] + (gu[k1] - gu[k0]) * t);
            vs[s] = fixed(gv[k0] + (gv[k1] - gv[k0]) * t);
            row_inside &= us[s] >= 0 && us[s] < u_end && vs[s] >= 0 && vs[s] < v_end;
        }
        std::uint32_t* row = out.Row(y);
        for (int s = 0; s + 1 < gx; ++s) {
            const int x0 = s * kStep, x1 = std::min(x0 + kStep, w);
            const int xe = std::min((s + 1) * kStep, w - 1);
            std::int64_t u = us[s], v = vs[s];
            // Whole runs divide by the constant (a shift); only the last may be shorter.
            std::int64_t du, dv;
            if (xe - x0 == kStep) {
                du = (us[s + 1] - u) / kStep;
                dv = (vs[s + 1] - v) / kStep;
            } else {
                const std::int64_t span = xe > x0 ? xe - x0 : 1;
                du = (us[s + 1] - u) / span;
                dv = (vs[s + 1] - v) / span;
            }
            // Most runs lie wholly on the picture, or wholly a turn away from it past the
            // seam of a full circle: no checks per pixel.
            const std::int64_t last = x1 - 1 - x0;
            std::int64_t fu = u, fu_last = u + du * last;
            if (!row_inside && fr.wrap) {
                if (fu < 0 && fu_last < 0) {
                    fu += u_end;
                    fu_last += u_end;
                } else if (fu >= u_end && fu_last >= u_end) {
                    fu -= u_end;
                    fu_last -= u_end;
                }
            }
            if (row_inside || (fu >= 0 && fu < u_end && fu_last >= 0 && fu_last < u_end && v >= 0 && v < v_end &&
                               v + dv * last >= 0 && v + dv * last < v_end)) {
                if (walk && x1 - x0 == kStep) {
                    WalkRun(pixels, std::uint32_t(cols), std::uint32_t(fu), std::uint32_t(v), std::uint32_t(du),
                            std::uint32_t(dv), row + x0);
                    continue;
                }
                for (int x = x0; x < x1; ++x, fu += du, v += dv) row[x] = pixels[(v >> 16) * cols + (fu >> 16)];
                continue;
            }
            for (int x = x0; x < x1; ++x, u += du, v += dv) {
                std::int64_t col = u >> 16;
                const std::int64_t r = v >> 16;
                if (fr.wrap) {
                    if (col < 0) col += cols;
                    else if (col >= cols) col -= cols;
                }
                row[x] = (col >= 0 && col < cols && r >= 0 && r < fr.h) ? m_pano.image.Row(static_cast<int>(r))[col] : bg;
            }
        }
    }
}

}  // namespace vek::player
