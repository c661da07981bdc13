// Matrices and colour transforms combined, places and removes replayed, and a morph's
// two shapes blended.
#include "platform/player/flash/SwfDisplayList.h"

#include <algorithm>
#include <tuple>

#include "platform/player/flash/detail/SwfInteger.h"

namespace vek::player {

namespace {

// PlanAt folds a timeline's frames into one plan keyed by depth, handing each frame in order to
// ApplyToPlan, since a frame holds only changes to what earlier ones left. SwapsInPlace settles
// there whether an occupied depth may take another character. Both Then functions compose so that
// the object's own transform acts first and the argument's after it. MorphAt blends styles and
// outlines through the Lerp helpers, t at 0 giving the start and at 1 the end. Nothing is kept
// between calls: plan and budget belong to the caller.
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Each byte is blended apart, so no channel carries into its neighbour. The added half rounds: 0
// to 255 at t 0.5 is 127.5, which becomes 128.
std::uint32_t LerpColour(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double v = Lerp((a >> shift) & 0xFF, (b >> shift) & 0xFF, t);
        out |= static_cast<std::uint32_t>(*detail::SwfInteger(v + 0.5, detail::SwfIntegerUse::Channel)) << shift;
    }
    return out;
}

SwfMatrix LerpMatrix(const SwfMatrix& a, const SwfMatrix& b, double t) {
    return {Lerp(a.a, b.a, t), Lerp(a.b, b.b, t), Lerp(a.c, b.c, t), Lerp(a.d, b.d, t), Lerp(a.tx, b.tx, t),
            Lerp(a.ty, b.ty, t)};
}

}  // namespace

// Order matters: a scale by 2 followed by a move of 10 gives tx 10, while the move followed by the
// scale gives 20.
SwfMatrix SwfMatrix::Then(const SwfMatrix& o) const {
    SwfMatrix m;
    m.a = o.a * a + o.c * b;
    m.b = o.b * a + o.d * b;
    m.c = o.a * c + o.c * d;
    m.d = o.b * c + o.d * d;
    m.tx = o.a * tx + o.c * ty + o.tx;
    m.ty = o.b * tx + o.d * ty + o.ty;
    return m;
}

// The later multiplier also scales the earlier addition: multiply by 0.5 and add 10, then multiply
// by 2 and add 5, makes a multiplier of 1 and an addition of 25.
SwfCxform SwfCxform::Then(const SwfCxform& o) const {
    SwfCxform r;
    for (int i = 0; i < 4; ++i) {
        r.mul[i] = detail::SwfMultiplier(mul[i] * o.mul[i]);
        r.add[i] = detail::SwfAddition(add[i] * o.mul[i] + o.add[i]);
    }
    return r;
}

std::uint32_t SwfCxform::Apply(std::uint32_t argb) const {
    // The terms stand in the order red, green, blue, alpha, while alpha is the top byte of the
    // colour.
    const int shifts[4] = {16, 8, 0, 24};
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        // Rounded to the nearest, within 0 to 255; NaN (from terms no script should reach) is 0.
        const double v = ((argb >> shifts[i]) & 0xFF) * mul[i] + add[i];
        out |= static_cast<std::uint32_t>(*detail::SwfInteger(v + 0.5, detail::SwfIntegerUse::Channel)) << shifts[i];
    }
    return out;
}

// Both characters must be known and of the same kind, and that kind a shape, morph or text; for
// others the depth keeps the character it holds.
bool SwapsInPlace(const SwfMovie& movie, int held, int character) {
    auto a = movie.characters.find(held), b = movie.characters.find(character);
    if (a == movie.characters.end() || b == movie.characters.end()) return false;
    if (a->second->index() != b->second->index()) return false;
    return std::holds_alternative<SwfShape>(*a->second) || std::holds_alternative<SwfMorph>(*a->second) ||
           std::holds_alternative<SwfText>(*a->second);
}

std::size_t ApplyToPlan(SwfPlan& plan, const SwfFrame& frame, int frame_index, const SwfMovie& movie) {
    for (const SwfPlace& p : frame.places) {
        if (p.remove) {
            plan.erase(p.depth);
            continue;
        }
        auto it = plan.find(p.depth);
        if (it == plan.end()) {
            if (!p.character) continue;  // a move of nothing, or a place without a character
            SwfPlanned fresh;
            fresh.character = *p.character;
            fresh.placed_frame = frame_index;
            // Points into the frame's own place, so the frames must outlive the plan.
            fresh.events = &p.clip_actions;
            it = plan.insert_or_assign(p.depth, fresh).first;
        } else if (!p.move) {
            continue;  // the depth is taken: the object there stays
        } else if (p.character && *p.character != it->second.character &&
                   SwapsInPlace(movie, it->second.character, *p.character)) {
            // placed_frame and events stay those of the first place. When the swap is refused, the
            // fields below still apply to the held character.
            it->second.character = *p.character;
        }
        SwfPlanned& in = it->second;
        // A field the place leaves out keeps its value from earlier frames.
        if (p.matrix) in.matrix = *p.matrix;
        if (p.cxform) in.cxform = *p.cxform;
        if (p.ratio) in.ratio = *p.ratio;
        if (p.clip_depth) in.clip_depth = *p.clip_depth;
        if (p.name) in.name = *p.name;
    }
    return frame.places.size();
}

SwfPlan PlanAt(const std::vector<SwfFrame>& frames, int frame, std::size_t& budget, const SwfMovie& movie) {
    SwfPlan plan;
    // A frame past the end means the last one; a negative frame or an empty timeline leaves the
    // plan empty.
    const int last = std::min(frame, static_cast<int>(frames.size()) - 1);
    for (int f = 0; f <= last; ++f) {
        // The extra 1 makes empty frames cost too. With a budget of 12 and four places a frame,
        // two frames are replayed and the third, costing 5 against 2, ends the replay.
        const std::size_t cost = frames[static_cast<std::size_t>(f)].places.size() + 1;
        if (cost > budget) {
            // Zeroed so that later calls sharing the budget stop at once; this call returns the
            // plan as far as it got.
            budget = 0;
            break;
        }
        budget -= cost;
        ApplyToPlan(plan, frames[static_cast<std::size_t>(f)], f, movie);
    }
    return plan;
}

SwfShape MorphAt(const SwfMorph& morph, double t) {
    const SwfShape& a = morph.start;
    const SwfShape& b = morph.end;
    SwfShape out;
    out.xmin = Lerp(a.xmin, b.xmin, t);
    out.xmax = Lerp(a.xmax, b.xmax, t);
    out.ymin = Lerp(a.ymin, b.ymin, t);
    out.ymax = Lerp(a.ymax, b.ymax, t);
    for (std::size_t i = 0; i < a.fills.size(); ++i) {
        SwfFill f = a.fills[i];
        // The start decides how many fills there are: one without a partner stays unblended, and
        // the end's surplus is dropped.
        if (i < b.fills.size()) {
            const SwfFill& e = b.fills[i];
            f.argb = LerpColour(f.argb, e.argb, t);
            f.matrix = LerpMatrix(f.matrix, e.matrix, t);
            for (std::size_t k = 0; k < f.stops.size() && k < e.stops.size(); ++k) {
                f.stops[k].ratio = Lerp(f.stops[k].ratio, e.stops[k].ratio, t);
                f.stops[k].argb = LerpColour(f.stops[k].argb, e.stops[k].argb, t);
            }
        }
        out.fills.push_back(std::move(f));
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        SwfLine l = a.lines[i];
        if (i < b.lines.size()) {
            l.width = Lerp(l.width, b.lines[i].width, t);
            l.argb = LerpColour(l.argb, b.lines[i].argb, t);
        }
        out.lines.push_back(l);
    }
    // The end outline pairs its edges with the start's in order; its style records only
    // move the pen.
    std::size_t j = 0;
    // The end outline's pen, in its own unblended coordinates.
    double ex = 0, ey = 0;
    auto take_style = [&] {
        while (j < b.records.size() && b.records[j].kind == SwfShapeRecord::Kind::Style) {
            if (b.records[j].move_to) std::tie(ex, ey) = *b.records[j].move_to;
            ++j;
        }
    };
    for (const SwfShapeRecord& r : a.records) {
        SwfShapeRecord o = r;
        if (r.kind == SwfShapeRecord::Kind::Style) {
            take_style();
            if (r.move_to) o.move_to = std::make_pair(Lerp(r.move_to->first, ex, t), Lerp(r.move_to->second, ey, t));
        } else {
            take_style();
            // Once the end has no edges left, the start's remaining ones shrink towards its pen's
            // last position.
            double ecx = ex, ecy = ey, eax = ex, eay = ey;
            bool ecurve = false;
            if (j < b.records.size()) {
                const SwfShapeRecord& e = b.records[j++];
                ecx = e.cx, ecy = e.cy, eax = e.x, eay = e.y, ecurve = e.curve;
            }
            // One curved edge makes the blend a curve, so the straight partner's cx and cy count
            // as well.
            o.curve = r.curve || ecurve;
            o.cx = Lerp(r.cx, ecx, t);
            o.cy = Lerp(r.cy, ecy, t);
            o.x = Lerp(r.x, eax, t);
            o.y = Lerp(r.y, eay, t);
            ex = eax;
            ey = eay;
        }
        out.records.push_back(std::move(o));
    }
    return out;
}

}  // namespace vek::player
