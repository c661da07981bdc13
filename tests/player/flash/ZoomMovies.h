// A movie whose clip, holding a shape filled green and outlined black, grows by a fifth each
// frame without end: for the cases and the benchmark about drawing far past the stage.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"
#include "sample/SwfBits.h"

namespace vek::player::test {

constexpr std::uint32_t kOutline = 0xFF000000;
constexpr int kOutlineTwips = 40;  // 2 pixels

// An outline's piece in twips, from where the last one ended: straight to (x, y), or a
// quadratic through the control point (cx, cy).
struct ZoomEdge {
    int cx, cy, x, y;
    bool curve;
};

struct ZoomOutline {
    int x, y;  // the first point, twips
    std::vector<ZoomEdge> edges;
};

// A box (pixels).
inline ZoomOutline BoxOutline(sample::swf::Box b) {
    const int l = b.left * 20, t = b.top * 20, r = b.right * 20, d = b.bottom * 20;
    return {l, t, {{0, 0, r, t, false}, {0, 0, r, d, false}, {0, 0, l, d, false}, {0, 0, l, t, false}}};
}

// A circle of eight quadratics around (x, y), of `radius` (pixels).
inline ZoomOutline CircleOutline(int x, int y, int radius) {
    const double r = radius * 20.0, reach = r / std::cos(M_PI / 8);
    const auto at = [](double v) { return static_cast<int>(std::lround(v)); };
    ZoomOutline o{at(x * 20.0 + r), y * 20, {}};
    for (int k = 1; k <= 8; ++k) {
        const double mid = (k - 0.5) * M_PI / 4, end = k * M_PI / 4;
        o.edges.push_back({at(x * 20.0 + reach * std::cos(mid)), at(y * 20.0 + reach * std::sin(mid)),
                           at(x * 20.0 + r * std::cos(end)), at(y * 20.0 + r * std::sin(end)), true});
    }
    return o;
}

// DefineShape3 of the outline filled green and outlined black.
inline std::vector<std::uint8_t> OutlinedShape(int id, const ZoomOutline& o) {
    namespace swf = sample::swf;
    int l = o.x, t = o.y, r = o.x, b = o.y;
    for (const ZoomEdge& e : o.edges) {
        l = std::min({l, e.x, e.curve ? e.cx : e.x});
        t = std::min({t, e.y, e.curve ? e.cy : e.y});
        r = std::max({r, e.x, e.curve ? e.cx : e.x});
        b = std::max({b, e.y, e.curve ? e.cy : e.y});
    }
    swf::Packer p;
    p.Word(id);
    {  // the bounds, widened by the outline
        const int w = kOutlineTwips;
        const int n = std::max({swf::BitsFor(l - w), swf::BitsFor(t - w), swf::BitsFor(r + w), swf::BitsFor(b + w)});
        p.Put(static_cast<std::uint32_t>(n), 5);
        for (const int v : {l - w, r + w, t - w, b + w}) p.PutSigned(v, n);
        p.Pad();
    }
    p.Byte(1);
    p.Append(swf::SolidFill(kGreen, true));
    p.Byte(1);
    p.Word(kOutlineTwips);
    p.Argb(kOutline, true);
    p.Put(1, 4);
    p.Put(1, 4);
    p.Put(0, 1);
    p.Put(0x0D, 5);  // line style, fill style 1, move
    const int n = std::max(swf::BitsFor(o.x), swf::BitsFor(o.y));
    p.Put(static_cast<std::uint32_t>(n), 5);
    p.PutSigned(o.x, n);
    p.PutSigned(o.y, n);
    p.Put(1, 1);
    p.Put(1, 1);
    int x = o.x, y = o.y;
    for (const ZoomEdge& e : o.edges) {
        if (!e.curve) {
            swf::PutEdge(p, e.x - x, e.y - y);
        } else {
            const int d[] = {e.cx - x, e.cy - y, e.x - e.cx, e.y - e.cy};
            const int bits = std::max({swf::BitsFor(d[0]), swf::BitsFor(d[1]), swf::BitsFor(d[2]), swf::BitsFor(d[3]), 2});
            p.Put(1, 1);
            p.Put(0, 1);
            p.Put(static_cast<std::uint32_t>(bits - 2), 4);
            for (const int v : d) p.PutSigned(v, bits);
        }
        x = e.x;
        y = e.y;
    }
    p.Put(0, 6);
    p.Pad();
    return p.out;
}

// The clip "c" at the centre of a 200 x 100 stage holds the shape, its origin at the
// clip's; each frame `c._xscale *= 1.2; c._yscale *= 1.2`, after `start` has run once.
inline std::vector<std::uint8_t> ZoomMovie(const ZoomOutline& outline, int version,
                                           const SwfActionWriter& start = SwfActionWriter()) {
    SwfWriter w(200, 100, 10, version);
    w.Background(Rgb(kBack));
    w.RawTag(32, OutlinedShape(1, outline));
    SwfWriter inner(200, 100, 10, version);
    inner.Place(1, 1);
    inner.ShowFrame();
    w.Sprite(2, inner);
    SwfActionWriter grow;
    for (const int property : {2, 3}) {
        grow.Push({std::string(""), property, std::string(""), property}).Op(0x22).Push({1.2}).Op(0x0C).Op(0x23);
    }
    w.PlaceEx(1, 2, "c", 100, 50, std::nullopt, {{kSwfEventEnterFrame, grow.Bytes()}});
    w.Actions(SwfActionWriter(start).Op(0x07).Bytes());
    w.ShowFrame();
    return w.Bytes();
}

}  // namespace vek::player::test
