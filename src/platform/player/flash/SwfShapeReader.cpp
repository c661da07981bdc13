// Reads the records that shapes, morphs, fonts and texts are made of: matrices, colour
// transforms, fill and line styles, and outlines turned into absolute positions.
#include <algorithm>

#include "platform/player/flash/detail/SwfParse.h"

namespace vek::player::detail {

namespace {

// One byte holds the count, and 0xFF sends an extended table on to a 16-bit count: FF 2C 01 is 300
// styles. In a table that is not extended, 0xFF is simply 255.
std::size_t StyleCount(SwfBits& in, bool extended) {
    std::size_t n = in.U8();
    if (n == 0xFF && extended) n = in.U16();
    return n;
}

// Writers put stops in any order: they are kept rising, stops of one ratio in the
// order written.
void SortStops(std::vector<SwfGradientStop>& stops) {
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.ratio < b.ratio; });
}

// Only the low four bits count, so a gradient has at most 15 stops. Ratios become 0 to 1, and the
// stops are added behind any that `stops` holds before the whole list is sorted.
bool ReadGradient(SwfBits& in, bool rgba, std::vector<SwfGradientStop>& stops) {
    const int count = in.U8() & 0x0F;
    for (int i = 0; i < count; ++i) {
        SwfGradientStop s;
        s.ratio = in.U8() / 255.0;
        s.argb = rgba ? ReadRgba(in) : ReadRgb(in);
        stops.push_back(s);
    }
    SortStops(stops);
    return !in.Failed();
}

// The type byte settles which fields follow, so an unknown type gives no way to find the next
// style and the table is given up. Colours carry alpha from shape version 3 on.
bool ReadFill(SwfBits& in, int shape_version, SwfFill& fill, Reporter& reporter) {
    const int type = in.U8();
    const bool rgba = shape_version >= 3;
    if (type == 0x00) {
        fill.kind = SwfFill::Kind::Solid;
        fill.argb = rgba ? ReadRgba(in) : ReadRgb(in);
    } else if (type == 0x10 || type == 0x12 || type == 0x13) {
        fill.kind = type == 0x10 ? SwfFill::Kind::Linear : SwfFill::Kind::Radial;
        fill.matrix = ReadMatrix(in);
        ReadGradient(in, rgba, fill.stops);
        if (type == 0x13) in.U16();  // focal point: drawn as a plain radial gradient
    } else if (type >= 0x40 && type <= 0x43) {
        fill.kind = SwfFill::Kind::Bitmap;
        fill.bitmap_id = in.U16();
        fill.matrix = ReadMatrix(in);
        // The low bit set means no repeat, and the types from 0x42 up are unsmoothed: 0x41 is
        // drawn once and smoothed, 0x42 repeats unsmoothed.
        fill.repeat = (type & 1) == 0;
        fill.smooth = type < 0x42;
    } else {
        reporter.Corruption(in.Pos(), "unknown fill style type");
        return false;
    }
    return !in.Failed();
}

// Appends to the shape's lists and never clears them, as ReadRecords calls it again for new tables
// in mid-outline and the records already made hold indices into the older part. After a failure,
// the styles read so far stay in `shape`.
bool ReadStyles(SwfBits& in, int shape_version, SwfShape& shape, Reporter& reporter) {
    const std::size_t fills = StyleCount(in, shape_version >= 2);
    // The limit holds for one table, not for the shape's total, and is checked before a wrong
    // count can drive the loop.
    if (fills > kSwfMaxStyles) return false;
    for (std::size_t i = 0; i < fills; ++i) {
        SwfFill f;
        if (!ReadFill(in, shape_version, f, reporter)) return false;
        shape.fills.push_back(std::move(f));
    }
    const std::size_t lines = StyleCount(in, shape_version >= 2);
    if (lines > kSwfMaxStyles) return false;
    for (std::size_t i = 0; i < lines; ++i) {
        SwfLine l;
        l.width = in.U16();
        if (shape_version == 4) {
            // Start cap, join, has-fill and three flags in the first byte, from its top
            // bit; the end cap and more flags in the second.
            const int first = in.U8();
            in.U8();
            // The limit is in the data only for join 2: a first byte of 0x20 gives (0x20 >> 4) & 3
            // = 2, and two more bytes must be taken or all that follows is misread.
            if (((first >> 4) & 3) == 2) in.U16();  // miter limit
            if (first & 0x08) {
                // A line filled with a gradient is drawn in its first colour; one without
                // stops shows nothing.
                SwfFill f;
                // The fill stands in place of the line's colour, not beside it. Version 3 is
                // enough to have its colours read with alpha.
                if (!ReadFill(in, 3, f, reporter)) return false;
                l.argb = f.kind == SwfFill::Kind::Solid ? f.argb
                         : f.stops.empty()              ? 0x00000000
                                                        : f.stops.front().argb;
            } else {
                l.argb = ReadRgba(in);
            }
        } else {
            l.argb = shape_version >= 3 ? ReadRgba(in) : ReadRgb(in);
        }
        shape.lines.push_back(l);
    }
    return !in.Failed();
}

// Outline records until the end record. Style indices are offset into the shape's whole
// lists; new style tables are read into `shape` when `shape_version` allows them.
bool ReadRecords(SwfBits& in, int shape_version, SwfShape& shape, SwfReadState& state, bool styles_allowed) {
    in.Align();
    // These two widths say how many bits each fill or line index below takes; they hold until a
    // new style table brings its own.
    int fill_bits = static_cast<int>(in.Bits(4));
    int line_bits = static_cast<int>(in.Bits(4));
    std::size_t fill_base = 0, line_base = 0;
    // The pen, carried from record to record, since edges are stored as steps from where the last
    // one ended.
    double x = 0, y = 0;
    // Turns a stored index into one for the shape's whole list. Both count from 1, with 0 for no
    // style, so base + index may equal the size: after 3 older fills, index 2 becomes 5 and needs
    // at least 5 fills. One out of range is reported and read as no style, and the outline goes
    // on.
    auto style = [&](std::size_t index, std::size_t base, std::size_t size) -> int {
        if (index == 0) return 0;
        if (base + index > size) {
            state.reporter.Corruption(in.Pos(), "style index out of range");
            return 0;
        }
        return static_cast<int>(base + index);
    };
    while (!in.Failed()) {
        if (in.Bits(1) == 0) {
            const std::uint32_t flags = in.Bits(5);
            // A style record with no flag set is the end record, the only way this function
            // succeeds.
            if (flags == 0) return true;
            SwfShapeRecord r;
            r.kind = SwfShapeRecord::Kind::Style;
            if (flags & 1) {
                const int n = static_cast<int>(in.Bits(5));
                // A move is measured from the shape's origin, not from the pen, so it replaces x
                // and y where edges add to them.
                x = in.SBits(n);
                y = in.SBits(n);
                r.move_to = std::make_pair(x, y);
            }
            if (flags & 2) r.fill0 = style(in.Bits(fill_bits), fill_base, shape.fills.size());
            if (flags & 4) r.fill1 = style(in.Bits(fill_bits), fill_base, shape.fills.size());
            if (flags & 8) r.line = style(in.Bits(line_bits), line_base, shape.lines.size());
            if (flags & 16) {
                // Morph outlines and glyphs pass `styles_allowed` as false; version 1 shapes are
                // refused by their version.
                if (!styles_allowed || shape_version < 2) {
                    state.reporter.Corruption(in.Pos(), "new styles where none may be");
                    return false;
                }
                // Taken before ReadStyles appends, so the bases are the lengths of the older lists
                // and index 1 means the first style of the new table.
                fill_base = shape.fills.size();
                line_base = shape.lines.size();
                if (!ReadStyles(in, shape_version, shape, state.reporter)) return false;
                fill_bits = static_cast<int>(in.Bits(4));
                line_bits = static_cast<int>(in.Bits(4));
            }
            shape.records.push_back(std::move(r));
            continue;
        }
        // The count lives in the state, so it runs on over all outlines read with that state, and
        // bounds their sum. Style records are not counted.
        if (++state.edges > kSwfMaxEdges) {
            state.reporter.Corruption(in.Pos(), "too many edges");
            return false;
        }
        SwfShapeRecord e;
        const bool straight = in.Bits(1) != 0;
        // Stored less 2, so a step takes 2 to 17 bits.
        const int n = static_cast<int>(in.Bits(4)) + 2;
        if (straight) {
            double dx = 0, dy = 0;
            // A set bit means both steps are stored. Otherwise one more bit tells a vertical edge
            // (set) from a horizontal one, and the other step stays 0.
            if (in.Bits(1)) {
                dx = in.SBits(n);
                dy = in.SBits(n);
            } else if (in.Bits(1)) {
                dy = in.SBits(n);
            } else {
                dx = in.SBits(n);
            }
            // A straight edge gets its midpoint as control point, which as a quadratic curve is
            // the same line: from (0, 0) by (40, 20) the control is (20, 10).
            e.cx = x + dx / 2;
            e.cy = y + dy / 2;
            x += dx;
            y += dy;
        } else {
            e.curve = true;
            // The control is a step from the pen, the end a step from the control: with x at 100,
            // steps of 30 and 10 give a control at 130 and an end at 140.
            e.cx = x + in.SBits(n);
            e.cy = y + in.SBits(n);
            x = e.cx + in.SBits(n);
            y = e.cy + in.SBits(n);
        }
        e.x = x;
        e.y = y;
        shape.records.push_back(e);
    }
    // The data ran out before an end record. The records read so far remain in `shape`, and the
    // caller decides whether they are of use.
    return false;
}

}  // namespace

// The scale and turn pairs are each there only if their bit is set, else those terms keep
// SwfMatrix's defaults; the translation is always stored. Each part has its own bit width.
SwfMatrix ReadMatrix(SwfBits& in) {
    in.Align();
    SwfMatrix m;
    if (in.Bits(1)) {
        const int n = static_cast<int>(in.Bits(5));
        m.a = in.FBits(n);
        m.d = in.FBits(n);
    }
    if (in.Bits(1)) {
        const int n = static_cast<int>(in.Bits(5));
        m.b = in.FBits(n);
        m.c = in.FBits(n);
    }
    const int n = static_cast<int>(in.Bits(5));
    m.tx = in.SBits(n);
    m.ty = in.SBits(n);
    in.Align();
    return m;
}

// The flag for the added terms comes first, but the multipliers come first in the data. A
// multiplier is in 256ths (128 is 0.5); added terms stay as stored. Without alpha the fourth
// channel keeps its default.
SwfCxform ReadCxform(SwfBits& in, bool with_alpha) {
    in.Align();
    SwfCxform cx;
    const bool has_add = in.Bits(1) != 0;
    const bool has_mul = in.Bits(1) != 0;
    const int n = static_cast<int>(in.Bits(4));
    const int channels = with_alpha ? 4 : 3;
    if (has_mul) {
        for (int i = 0; i < channels; ++i) cx.mul[i] = in.SBits(n) / 256.0;
    }
    if (has_add) {
        for (int i = 0; i < channels; ++i) cx.add[i] = in.SBits(n);
    }
    in.Align();
    return cx;
}

// Each variable's initializer is complete before the next begins, so the bytes are taken in order;
// calls joined in one expression would have no such order. The colour is made opaque: 12 34 56
// gives 0xFF123456.
std::uint32_t ReadRgb(SwfBits& in) {
    const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8();
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Alpha is last in the data but goes to the top byte: 12 34 56 80 gives 0x80123456.
std::uint32_t ReadRgba(SwfBits& in) {
    const std::uint32_t r = in.U8(), g = in.U8(), b = in.U8(), a = in.U8();
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Both x bounds come before the y bounds, all in the one width read first.
void ReadRect(SwfBits& in, double& xmin, double& xmax, double& ymin, double& ymax) {
    in.Align();
    const int n = static_cast<int>(in.Bits(5));
    xmin = in.SBits(n);
    xmax = in.SBits(n);
    ymin = in.SBits(n);
    ymax = in.SBits(n);
    in.Align();
}

// Bad style tables lose the shape, as its indices would mean nothing. An outline cut short is
// reported but kept if it has any record, so that a damaged shape still shows in part.
std::optional<SwfShape> ReadShape(SwfBits& in, int shape_version, SwfReadState& state) {
    SwfShape shape;
    ReadRect(in, shape.xmin, shape.xmax, shape.ymin, shape.ymax);
    if (shape_version == 4) {
        // Version 4 stores a second rectangle and a flags byte, read here only to reach the
        // styles.
        double unused[4];
        ReadRect(in, unused[0], unused[1], unused[2], unused[3]);
        in.U8();
    }
    if (!ReadStyles(in, shape_version, shape, state.reporter)) return std::nullopt;
    if (!ReadRecords(in, shape_version, shape, state, true)) {
        state.reporter.Corruption(in.Pos(), "shape outline cut short");
        if (shape.records.empty()) return std::nullopt;
    }
    return shape;
}

// The result of ReadRecords is let go: a broken outline gives the glyph as far as it was read,
// perhaps with no records.
SwfShape ReadGlyph(SwfBits& in, SwfReadState& state) {
    SwfShape shape;
    shape.fills.resize(1);  // a glyph's one fill: the text's colour
    ReadRecords(in, 1, shape, state, false);
    return shape;
}

// Fills and lines are stored as start and end together and pushed in step, so one index means the
// same style in both shapes. Unlike ReadShape, this keeps nothing of a morph whose outlines fail.
std::optional<SwfMorph> ReadMorph(SwfBits& in, SwfReadState& state) {
    SwfMorph m;
    ReadRect(in, m.start.xmin, m.start.xmax, m.start.ymin, m.start.ymax);
    ReadRect(in, m.end.xmin, m.end.xmax, m.end.ymin, m.end.ymax);
    const std::uint32_t offset = in.U32();
    // The offset counts from just after its own four bytes: read up to position 20, an offset of
    // 100 puts the end outline at 120.
    const std::size_t end_at = in.Pos() + offset;
    const std::size_t fills = StyleCount(in, true);
    if (fills > kSwfMaxStyles) return std::nullopt;
    for (std::size_t i = 0; i < fills && !in.Failed(); ++i) {
        SwfFill s, e;
        const int type = in.U8();
        if (type == 0x00) {
            s.argb = ReadRgba(in);
            e.argb = ReadRgba(in);
        } else if (type == 0x10 || type == 0x12) {
            s.kind = e.kind = type == 0x10 ? SwfFill::Kind::Linear : SwfFill::Kind::Radial;
            s.matrix = ReadMatrix(in);
            e.matrix = ReadMatrix(in);
            const int count = in.U8() & 0x0F;
            std::vector<std::pair<SwfGradientStop, SwfGradientStop>> pairs;
            for (int k = 0; k < count; ++k) {
                SwfGradientStop a, b;
                a.ratio = in.U8() / 255.0;
                a.argb = ReadRgba(in);
                b.ratio = in.U8() / 255.0;
                b.argb = ReadRgba(in);
                pairs.emplace_back(a, b);
            }
            // Kept in pairs, rising by the start's ratios.
            std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first.ratio < y.first.ratio; });
            // Stop k of the start belongs to stop k of the end, so the end's ratios may not be
            // rising.
            for (const auto& [a, b] : pairs) {
                s.stops.push_back(a);
                e.stops.push_back(b);
            }
        } else if (type >= 0x40 && type <= 0x43) {
            s.kind = e.kind = SwfFill::Kind::Bitmap;
            s.bitmap_id = e.bitmap_id = in.U16();
            s.repeat = e.repeat = (type & 1) == 0;
            s.smooth = e.smooth = type < 0x42;
            s.matrix = ReadMatrix(in);
            e.matrix = ReadMatrix(in);
        } else {
            state.reporter.Corruption(in.Pos(), "unknown morph fill type");
            return std::nullopt;
        }
        m.start.fills.push_back(std::move(s));
        m.end.fills.push_back(std::move(e));
    }
    const std::size_t lines = StyleCount(in, true);
    if (lines > kSwfMaxStyles) return std::nullopt;
    for (std::size_t i = 0; i < lines && !in.Failed(); ++i) {
        SwfLine s, e;
        s.width = in.U16();
        e.width = in.U16();
        s.argb = ReadRgba(in);
        e.argb = ReadRgba(in);
        m.start.lines.push_back(s);
        m.end.lines.push_back(e);
    }
    if (in.Failed() || !ReadRecords(in, 3, m.start, state, false)) return std::nullopt;
    // The end outline is found by the offset, not by where the start outline stopped. An offset
    // behind that point would make the unsigned distance below wrap to a huge skip.
    if (end_at < in.Pos() || end_at > in.Size()) return std::nullopt;
    in.Skip(end_at - in.Pos());
    if (!ReadRecords(in, 3, m.end, state, false)) return std::nullopt;
    return m;
}

}  // namespace vek::player::detail
