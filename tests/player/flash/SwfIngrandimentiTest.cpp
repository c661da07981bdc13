// A clip holding a rectangle with an outline, grown by a fifth each frame for 250 frames:
// far past the stage the drawing costs little and what shows where is still right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "CpuTime.h"
#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"
#include "sample/SwfBits.h"

namespace vek::player::test {
namespace {

namespace swf = vek::sample::swf;
using W = SwfActionWriter;

constexpr std::uint32_t kLine = 0xFF000000;
constexpr int kLineTwips = 40;  // 2 pixels

// DefineShape3 of `box` filled green and outlined black.
std::vector<std::uint8_t> OutlinedBox(int id, swf::Box box) {
    swf::Packer p;
    p.Word(id);
    swf::PutRect(p, {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2});
    p.Byte(1);
    p.Append(swf::SolidFill(kGreen, true));
    p.Byte(1);
    p.Word(kLineTwips);
    p.Argb(kLine, true);
    p.Put(1, 4);
    p.Put(1, 4);
    swf::PutBoxOutline(p, box, true, true);
    return p.out;
}

// The clip "c" at the stage's centre holds the box, its origin at the clip's; each frame
// `c._xscale *= 1.2; c._yscale *= 1.2`.
std::vector<std::uint8_t> Zoom(swf::Box box, int version) {
    SwfWriter w(200, 100, 10, version);
    w.Background(Rgb(kBack));
    w.RawTag(32, OutlinedBox(1, box));
    SwfWriter inner(200, 100, 10, version);
    inner.Place(1, 1);
    inner.ShowFrame();
    w.Sprite(2, inner);
    W grow;
    for (const int property : {2, 3}) grow.Push({std::string(""), property, std::string(""), property}).Op(0x22).Push({1.2}).Op(0x0C).Op(0x23);
    w.PlaceEx(1, 2, "c", 100, 50, std::nullopt, {{kSwfEventEnterFrame, grow.Bytes()}});
    w.Actions(SwfWriter::Stop());
    w.ShowFrame();
    return w.Bytes();
}

// What the pixel at (x, y) shows when the box, scaled `s` about the stage's centre, is drawn
// with its outline `s` pixels either side of its edges; nullopt within `margin` of a border.
std::optional<std::uint32_t> Expected(swf::Box box, double s, int x, int y, double margin) {
    const double px = x + 0.5 - 100, py = y + 0.5 - 50;
    const double l = box.left * s, r = box.right * s, t = box.top * s, b = box.bottom * s;
    const bool inside = px > l && px < r && py > t && py < b;
    const double edge = inside ? std::min({px - l, r - px, py - t, b - py})
                               : std::hypot(std::max({l - px, 0.0, px - r}), std::max({t - py, 0.0, py - b}));
    const double half = s;  // the outline's half width in pixels
    if (std::fabs(edge - half) < margin || (inside && edge < margin)) return std::nullopt;
    if (edge < half) return Rgb(kLine);
    return inside ? Rgb(kGreen) : Rgb(kBack);
}

TEST(SwfIngrandimentiTest, AnOutlinedBoxGrownWithoutEndDrawsEachFrameQuicklyAndRight) {
    const struct {
        const char* what;
        swf::Box box;
    } boxes[] = {
        {"around the origin", {-20, -15, 20, 15}},
        {"from a corner at the origin", {0, 0, 40, 30}},
        {"its outline's inner border through the origin", {-1, -30, 40, 30}},
    };
    double seconds = 0;
    for (const int version : {5, 6}) {
        for (const auto& c : boxes) {
            Scena movie(Zoom(c.box, version));
            for (int frame = 1; frame <= 250; ++frame) {
                movie.Tick();
                const double s = std::stod(movie.Var("c._xscale")) / 100;
                const double start = vek::test::ThreadCpuSeconds();
                const gfx::Bitmap bmp = movie.Frame();
                seconds += vek::test::ThreadCpuSeconds() - start;
                // Past about 1e13 the positions in pixels are no surer than this.
                const double margin = 1.5 + s * 1e-13;
                int wrong = 0;
                std::ostringstream first;
                for (int y = 1; y < 100; y += 7) {
                    for (int x = 2; x < 200; x += 7) {
                        const auto want = Expected(c.box, s, x, y, margin);
                        const std::uint32_t got = bmp.Row(y)[x] & 0xFFFFFF;
                        if (want && got != *want && wrong++ == 0) {
                            first << std::hex << "(" << std::dec << x << ", " << y << ") 0x" << std::hex << got << " for 0x" << *want;
                        }
                    }
                }
                ASSERT_EQ(wrong, 0) << c.what << ", Flash " << version << ", frame " << frame << ", scaled " << s
                                    << ": first " << first.str();
            }
        }
    }
    // Drawn now in about 0.15 s of CPU on one core; an outline stroked point by point
    // took tens of seconds for a single frame past about 4e13 %.
    EXPECT_LT(seconds, 3.0) << "CPU seconds for 1500 frames";
}

}  // namespace
}  // namespace vek::player::test
