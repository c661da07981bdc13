// The cairo side of the Flash engine: outlines chained into closed contours per fill
// style, strokes per line style, gradients and bitmap fills through pattern matrices
// (bitmaps tinted by their colour transform), clips, buttons, texts in embedded and
// device fonts, and masks.
#include "platform/player/flash/SwfRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <utility>
#include <array>
#include <tuple>
#include <cmath>
#include <unordered_map>

#include "platform/player/flash/SwfButtonObject.h"
#include "platform/player/flash/SwfTextField.h"
#include "platform/player/flash/SwfTextLayout.h"
#include "platform/player/flash/detail/SwfDevicePath.h"
#include "platform/player/flash/detail/SwfStrings.h"

namespace vek::player {

namespace {

constexpr std::size_t kWorkPerFrame = 1u << 21;
constexpr std::size_t kMaxFieldChars = 1u << 17;  // characters of one field laid out
// The font engine keeps a size's pixels a side in 16 bits; a little under that, for its
// rounding.
constexpr double kMaxFontPixels = 65000;

// Device coordinates farther than this past what is shown are clamped (pixels), and a
// stroke this wide or wider is drawn as pieces within the surface: a clamped stroke of
// half this width stays out of sight.
constexpr double kReach = 4096;
constexpr double kEdge = 2;                        // pixels kept past the surface's edge
constexpr std::size_t kStrokePieces = 1u << 14;    // pieces of one wide stroke

using Segment = detail::DeviceSegment;
using detail::DeviceBox;

void SetColour(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
}

// Whether what is drawn through `m` covers any area: every part finite and a determinant
// that is neither 0 nor so small that its inverse overflows. An object through any other
// matrix (a scale of 0, an infinite turn) draws nothing, and cairo is never handed such a
// matrix: a context given one it cannot invert stays in error and draws nothing more,
// so everything above that object would go too.
bool Drawable(const SwfMatrix& m) {
    for (const double part : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
        if (!std::isfinite(part)) return false;
    }
    return std::isnormal(m.a * m.d - m.b * m.c);
}

cairo_matrix_t ToCairo(const SwfMatrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// Hands a path to cairo, quadratics as cubics.
class CairoPath final : public detail::PathSink {
public:
    explicit CairoPath(cairo_t* cr) : m_cr(cr) {}
    void MoveTo(double x, double y) override {
        cairo_move_to(m_cr, x, y);
        m_x = m_start_x = x;
        m_y = m_start_y = y;
    }
    void LineTo(double x, double y) override {
        cairo_line_to(m_cr, x, y);
        m_x = x;
        m_y = y;
    }
    void QuadTo(double cx, double cy, double x, double y) override {
        cairo_curve_to(m_cr, m_x + 2.0 / 3.0 * (cx - m_x), m_y + 2.0 / 3.0 * (cy - m_y), x + 2.0 / 3.0 * (cx - x),
                       y + 2.0 / 3.0 * (cy - y), x, y);
        m_x = x;
        m_y = y;
    }
    void Close() override {
        cairo_close_path(m_cr);
        m_x = m_start_x;
        m_y = m_start_y;
    }

private:
    cairo_t* m_cr;
    double m_x = 0, m_y = 0;              // the current point
    double m_start_x = 0, m_start_y = 0;  // the subpath's first point
};

void AddSegment(detail::PathSink& out, const Segment& s) {
    if (s.curve) {
        out.QuadTo(s.cx, s.cy, s.x1, s.y1);
    } else {
        out.LineTo(s.x1, s.y1);
    }
}

struct PointKey {
    double x, y;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};
struct PointHash {
    std::size_t operator()(const PointKey& p) const {
        return std::hash<double>()(p.x) * 31 + std::hash<double>()(p.y);
    }
};

// Joins segments end to start into contours and adds them to the path.
void AddContours(detail::PathSink& out, std::vector<Segment>& segs) {
    std::unordered_multimap<PointKey, std::size_t, PointHash> by_start;
    for (std::size_t i = 0; i < segs.size(); ++i) by_start.emplace(PointKey{segs[i].x0, segs[i].y0}, i);
    std::vector<bool> used(segs.size(), false);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (used[i]) continue;
        out.MoveTo(segs[i].x0, segs[i].y0);
        std::size_t k = i;
        while (true) {
            used[k] = true;
            AddSegment(out, segs[k]);
            const PointKey end{segs[k].x1, segs[k].y1};
            if (end.x == segs[i].x0 && end.y == segs[i].y0) break;
            auto [lo, hi] = by_start.equal_range(end);
            std::size_t next = segs.size();
            for (auto it = lo; it != hi; ++it) {
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            }
            if (next == segs.size()) break;
            k = next;
        }
        out.Close();
    }
}

// Whether every point of the segments lies within `box`.
bool Within(const std::vector<Segment>& segs, const DeviceBox& box) {
    return std::all_of(segs.begin(), segs.end(), [&box](const Segment& s) {
        return box.Holds(s.x0, s.y0) && box.Holds(s.x1, s.y1) && (!s.curve || box.Holds(s.cx, s.cy));
    });
}

bool IsIdentity(const SwfCxform& cx) {
    for (int i = 0; i < 4; ++i) {
        if (cx.mul[i] != 1 || cx.add[i] != 0) return false;
    }
    return true;
}

// A picture's pixels through a colour transform, premultiplied again.
std::vector<std::uint32_t> Tinted(const SwfImage& img, const SwfCxform& cx) {
    std::vector<std::uint32_t> out(img.argb.size());
    for (std::size_t i = 0; i < img.argb.size(); ++i) {
        const std::uint32_t p = img.argb[i];
        const std::uint32_t a = p >> 24;
        std::uint32_t straight = 0;
        if (a > 0) {
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            straight = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
        const std::uint32_t t = cx.Apply(straight);
        const std::uint32_t ta = t >> 24;
        auto pre = [ta](std::uint32_t c) { return (c * ta + 127) / 255; };
        out[i] = (ta << 24) | (pre((t >> 16) & 0xFF) << 16) | (pre((t >> 8) & 0xFF) << 8) | pre(t & 0xFF);
    }
    return out;
}

class Painter {
public:
    // `view`: what is shown, in the context's device units. A context that falls into error
    // is replaced by a new one on the same surface, left in `cr`.
    Painter(const SwfMovie& movie, cairo_t*& cr, DeviceBox view)
        : m_movie(&movie), m_cr(cr), m_surface(cairo_get_target(cr)), m_view(view) {}
    ~Painter() {
        for (const ClipRecord& c : m_clips) cairo_path_destroy(c.path);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A clip's display list; masks cover the depths up to theirs.
    void Clip(const SwfClip& clip, const SwfMatrix& m, const SwfCxform& cx, int level) {
        if (level > kSwfMaxNesting || !Drawable(m)) return;
        // A loaded movie's clips show that movie's characters.
        const SwfMovie* outer = std::exchange(m_movie, &clip.Source());
        struct Restore {
            const SwfMovie*& movie;
            const SwfMovie* outer;
            ~Restore() { movie = outer; }
        } restore{m_movie, outer};
        if (clip.drawing) Shape(clip.drawing->Shape(), m, cx, std::nullopt);
        std::vector<int> masks;  // the depths up to which each open mask reaches
        for (const auto& [depth, obj] : clip.List()) {
            while (!masks.empty() && depth > masks.back()) {
                PopClip();
                masks.pop_back();
            }
            if (!Spend(1)) break;
            const SwfMatrix om = obj->matrix.Then(m);
            if (obj->clip_depth) {
                cairo_save(m_cr);
                cairo_new_path(m_cr);
                if (obj->visible) {
                    m_path_only = true;
                    Object(*obj, om, cx, level);
                    m_path_only = false;
                }
                cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
                PushClip();
                masks.push_back(*obj->clip_depth);
                continue;
            }
            if (!obj->visible || obj->masks_clip) continue;
            Object(*obj, om, obj->cxform.Then(cx), level);
            Recover();
        }
        for (std::size_t i = 0; i < masks.size(); ++i) PopClip();
    }

    // The outline of what an object shows, added to the path (for masks and hit tests).
    void Path(const SwfObject& obj, const SwfMatrix& m, int level) {
        m_path_only = true;
        Object(obj, m, SwfCxform{}, level);
        m_path_only = false;
    }
    void Path(int character, const SwfMatrix& m, int level) {
        m_path_only = true;
        Character(character, m, SwfCxform{}, 0, level, SwfButtonState::Up, nullptr);
        m_path_only = false;
    }

private:
    struct ClipRecord {
        cairo_path_t* path;  // in device units
        cairo_fill_rule_t rule;
    };

    // Clips to the current path within a state saved before it was made, as cairo_clip,
    // and keeps the clip so that a context made anew can be given it again.
    void PushClip() {
        m_clips.push_back({cairo_copy_path(m_cr), cairo_get_fill_rule(m_cr)});
        cairo_clip(m_cr);
    }
    void PopClip() {
        cairo_restore(m_cr);
        if (m_clips.empty()) return;
        cairo_path_destroy(m_clips.back().path);
        m_clips.pop_back();
    }

    // A context in error draws nothing more; whatever put it there, the objects after the
    // one that did are drawn on a new context, clipped as the old one was.
    void Recover() {
        if (cairo_status(m_cr) == CAIRO_STATUS_SUCCESS) return;
        cairo_destroy(m_cr);
        m_cr = cairo_create(m_surface);
        for (const ClipRecord& c : m_clips) {
            cairo_save(m_cr);
            cairo_new_path(m_cr);
            if (c.path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(m_cr, c.path);
            cairo_set_fill_rule(m_cr, c.rule);
            cairo_clip(m_cr);
        }
    }

    bool Spend(std::size_t n) {
        if (n > m_work) {
            m_work = 0;
            return false;
        }
        m_work -= n;
        return true;
    }

    const SwfCharacter* Find(int id) const {
        auto it = m_movie->characters.find(id);
        return it == m_movie->characters.end() ? nullptr : it->second.get();
    }

    void Object(const SwfObject& obj, const SwfMatrix& m, const SwfCxform& cx, int level) {
        if (!Drawable(m)) return;
        if (const SwfClip* clip = obj.AsClip()) {
            if (m_path_only) {
                const SwfMovie* outer = std::exchange(m_movie, &clip->Source());
                if (clip->drawing) Shape(clip->drawing->Shape(), m, cx, std::nullopt);
                for (const auto& [d, child] : clip->List()) {
                    if (!child->clip_depth && child->visible && level < kSwfMaxNesting && Spend(1)) {
                        Object(*child, child->matrix.Then(m), cx, level + 1);
                    }
                }
                m_movie = outer;
                return;
            }
            auto mask = clip->mask.lock();
            if (mask && !Masked(*mask, level)) return;
            Clip(*clip, m, cx, level + 1);
            if (mask) PopClip();
            return;
        }
        if (const auto* field = dynamic_cast<const SwfTextField*>(&obj)) {
            Box(field->Definition(), field->Background(), field->Border(), m, cx);
            Field(field->Definition(), field->Lines(), field->Scroll(), m, cx);
            return;
        }
        if (const auto* button = dynamic_cast<const SwfButtonObject*>(&obj); button && !m_path_only) {
            // What the button's state shows, its clips as they play.
            for (const auto& [d, shown] : button->Shown()) {
                if (!shown->visible || !Spend(1)) continue;
                Object(*shown, shown->matrix.Then(m), shown->cxform.Then(cx), level + 1);
            }
            return;
        }
        Character(obj.character, m, cx, obj.ratio, level, obj.state, &obj.text);
    }

    // Clips drawing to what `mask` shows (setMask), from wherever the mask stands; false
    // when the mask shows nothing, so nothing of the clip shows either.
    bool Masked(const SwfObject& mask, int level) {
        if (!m_stage || !mask.visible) return false;
        SwfMatrix to_stage = mask.matrix;
        if (const SwfClip* clip = mask.AsClip()) to_stage = clip->ToStage();
        else if (auto parent = mask.parent.lock()) to_stage = mask.matrix.Then(parent->ToStage());
        cairo_save(m_cr);
        cairo_new_path(m_cr);
        Path(mask, to_stage.Then(*m_stage), level);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        PushClip();
        return true;
    }

    void Character(int id, const SwfMatrix& m, const SwfCxform& cx, double ratio, int level, SwfButtonState state,
                   const std::string* text) {
        const SwfCharacter* c = Find(id);
        if (!c || level > kSwfMaxNesting || !Drawable(m)) return;
        if (auto* shape = std::get_if<SwfShape>(c)) {
            Shape(*shape, m, cx, std::nullopt);
        } else if (auto* morph = std::get_if<SwfMorph>(c)) {
            Shape(MorphAt(*morph, std::clamp(ratio, 0.0, 1.0)), m, cx, std::nullopt);
        } else if (auto* static_text = std::get_if<SwfText>(c)) {
            Text(*static_text, m, cx);
        } else if (auto* edit = std::get_if<SwfEditText>(c)) {
            Field(*edit, SwfPlainLines(detail::Utf8ToCodePoints(text ? *text : edit->text),
                                       SwfTextLayout(*m_movie, *edit).BaseStyle()), 1, m, cx);
        } else if (auto* sprite = std::get_if<SwfSprite>(c)) {
            // A sprite inside a button shows its first frame.
            std::size_t budget = m_work;
            const SwfPlan plan = PlanAt(sprite->frames, 0, budget, *m_movie);
            m_work = budget;
            for (const auto& [d, p] : plan) {
                if (!Spend(1) || p.clip_depth) continue;
                Character(p.character, p.matrix.Then(m), p.cxform.Then(cx), p.ratio, level + 1, SwfButtonState::Up,
                          nullptr);
            }
        } else if (auto* button = std::get_if<SwfButton>(c)) {
            const int bit = m_path_only ? 8 : 1 << static_cast<int>(state);
            std::vector<const SwfButtonRecord*> records;
            for (const auto& r : button->records) {
                if (r.states & bit) records.push_back(&r);
            }
            std::stable_sort(records.begin(), records.end(),
                             [](const auto* a, const auto* b) { return a->depth < b->depth; });
            for (const auto* r : records) {
                if (!Spend(1)) return;
                Character(r->character, r->matrix.Then(m), r->cxform.Then(cx), 0, level + 1, SwfButtonState::Up, nullptr);
            }
        }
    }

    void Shape(const SwfShape& shape, const SwfMatrix& m, const SwfCxform& cx, std::optional<std::uint32_t> solid) {
        if (!Drawable(m) || !Spend(shape.records.size() + 1)) return;
        const std::size_t fill_count = solid ? std::max<std::size_t>(shape.fills.size(), 1) : shape.fills.size();
        std::vector<std::vector<Segment>> fills(fill_count + 1);
        std::vector<std::vector<Segment>> lines(shape.lines.size() + 1);
        int fill0 = 0, fill1 = 0, line = 0;
        double x = 0, y = 0;
        for (const SwfShapeRecord& r : shape.records) {
            if (r.kind == SwfShapeRecord::Kind::Style) {
                if (r.fill0) fill0 = *r.fill0;
                if (r.fill1) fill1 = *r.fill1;
                if (r.line) line = *r.line;
                if (r.move_to) std::tie(x, y) = *r.move_to;
                continue;
            }
            double dx0, dy0, dcx, dcy, dx1, dy1;
            m.Apply(x, y, dx0, dy0);
            m.Apply(r.cx, r.cy, dcx, dcy);
            m.Apply(r.x, r.y, dx1, dy1);
            // A shape scaled past the range of doubles draws nothing.
            if (!std::isfinite(dx0 + dy0 + dcx + dcy + dx1 + dy1)) return;
            const Segment fwd{dx0, dy0, dcx, dcy, dx1, dy1, r.curve};
            if (fill1 > 0 && static_cast<std::size_t>(fill1) <= fill_count) fills[fill1].push_back(fwd);
            if (fill0 > 0 && static_cast<std::size_t>(fill0) <= fill_count) {
                fills[fill0].push_back({dx1, dy1, dcx, dcy, dx0, dy0, r.curve});
            }
            if (line > 0 && static_cast<std::size_t>(line) < lines.size()) lines[line].push_back(fwd);
            x = r.x;
            y = r.y;
        }
        if (m_path_only) {
            for (auto& segs : fills) AddPath(segs);
            return;
        }
        for (std::size_t i = 1; i < fills.size(); ++i) {
            if (fills[i].empty()) continue;
            cairo_new_path(m_cr);
            AddPath(fills[i]);
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (solid) {
                SetColour(m_cr, cx.Apply(*solid));
                cairo_fill(m_cr);
            } else {
                Fill(shape.fills[i - 1], m, cx);
            }
        }
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            cairo_new_path(m_cr);
            SetColour(m_cr, cx.Apply(shape.lines[i - 1].argb));
            const double width = std::max(1.0, shape.lines[i - 1].width * scale);
            CairoPath to_cairo(m_cr);
            if (width >= kReach) {
                // Cairo would stroke its joins and caps point by point, however far they lie.
                detail::WideStroke(lines[i], width / 2, m_view.Grown(kEdge), to_cairo, kStrokePieces);
                cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
                cairo_fill(m_cr);
                continue;
            }
            // Clamped where it goes far past the surface: what is moved stays out of sight.
            detail::ClampedPath clamped(to_cairo, m_view.Grown(kReach));
            const bool near = Within(lines[i], m_view.Grown(kReach));
            detail::PathSink& out = near ? static_cast<detail::PathSink&>(to_cairo) : clamped;
            double px = NAN, py = NAN;
            for (const Segment& s : lines[i]) {
                if (s.x0 != px || s.y0 != py) out.MoveTo(s.x0, s.y0);
                AddSegment(out, s);
                px = s.x1;
                py = s.y1;
            }
            cairo_set_line_width(m_cr, width);
            cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(m_cr);
        }
    }

    // Adds contours to the path, clamped where they go far past what is shown.
    void AddPath(std::vector<Segment>& segs) {
        CairoPath to_cairo(m_cr);
        const DeviceBox reach = m_view.Grown(kReach);
        if (Within(segs, reach)) {
            AddContours(to_cairo, segs);
            return;
        }
        detail::ClampedPath clamped(to_cairo, reach);
        AddContours(clamped, segs);
    }

    // Fills the current path with one fill style; `m` maps shape twips to pixels.
    void Fill(const SwfFill& fill, const SwfMatrix& m, const SwfCxform& cx) {
        if (fill.kind == SwfFill::Kind::Solid) {
            SetColour(m_cr, cx.Apply(fill.argb));
            cairo_fill(m_cr);
            return;
        }
        cairo_matrix_t pm = ToCairo(fill.matrix.Then(m));
        if (cairo_matrix_invert(&pm) != CAIRO_STATUS_SUCCESS) {
            cairo_new_path(m_cr);
            return;
        }
        cairo_pattern_t* pattern = nullptr;
        cairo_surface_t* surface = nullptr;
        std::vector<std::uint32_t> tinted;
        if (fill.kind == SwfFill::Kind::Bitmap) {
            const SwfCharacter* c = Find(fill.bitmap_id);
            const auto* img = c ? std::get_if<SwfImage>(c) : nullptr;
            if (!img || img->argb.empty() || !Spend(img->argb.size() / 64)) {
                cairo_new_path(m_cr);
                return;
            }
            const std::uint32_t* pixels = img->argb.data();
            if (!IsIdentity(cx)) {
                tinted = Tinted(*img, cx);
                pixels = tinted.data();
            }
            surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)), CAIRO_FORMAT_ARGB32, img->width,
                img->height, img->width * 4);
            pattern = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, fill.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        } else {
            if (fill.stops.empty()) {  // a gradient without stops shows nothing
                cairo_new_path(m_cr);
                return;
            }
            pattern = fill.kind == SwfFill::Kind::Linear
                          ? cairo_pattern_create_linear(-16384, 0, 16384, 0)
                          : cairo_pattern_create_radial(0, 0, 0, 0, 0, 16384);
            for (const auto& stop : fill.stops) {
                const std::uint32_t c = cx.Apply(stop.argb);
                cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.ratio, 0.0, 1.0), ((c >> 16) & 0xFF) / 255.0,
                                                  ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
            }
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        }
        cairo_pattern_set_matrix(pattern, &pm);
        // A pattern in error (a picture too large for cairo, a matrix past its range)
        // would put the context in error as its source: the fill is left out instead.
        if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
            cairo_set_source(m_cr, pattern);
            cairo_fill(m_cr);
        } else {
            cairo_new_path(m_cr);
        }
        cairo_pattern_destroy(pattern);
        if (surface) cairo_surface_destroy(surface);
    }

    const SwfFont* FontOf(int id) const {
        const SwfCharacter* c = Find(id);
        return c ? std::get_if<SwfFont>(c) : nullptr;
    }

    // Device text: the face's stand-in, valid UTF-8 only (cairo stops drawing for good
    // on a context handed anything else).
    void DeviceText(const std::string& name, bool bold, bool italic, const std::u32string& chars, double size, double x,
                    double y, const SwfMatrix& m, std::uint32_t argb) {
        if (m_path_only || chars.empty() || !Drawable(m)) return;
        cairo_save(m_cr);
        cairo_matrix_t cm = ToCairo(m);
        cairo_transform(m_cr, &cm);
        const std::string face = SwfDeviceFace(name);
        cairo_select_font_face(m_cr, face.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, size);
        // The font engine takes sizes up to about 65,500 pixels a side; a context handed a
        // font it refuses stays in error and draws nothing more. Such a text draws nothing.
        if (UsableFont()) {
            SetColour(m_cr, argb);
            cairo_move_to(m_cr, x, y);
            const std::string utf8 = detail::CodePointsToUtf8(chars);
            cairo_show_text(m_cr, utf8.c_str());
        }
        cairo_restore(m_cr);
    }

    // Makes the context's font at its size on the device, set on it when the font engine
    // takes that size; false, and the context untouched, when it does not. A size past
    // the engine's is not even asked for: the refusal would stay with the face, and
    // every later text in it would fail too.
    bool UsableFont() {
        cairo_matrix_t font_matrix, ctm;
        cairo_get_font_matrix(m_cr, &font_matrix);
        cairo_get_matrix(m_cr, &ctm);
        cairo_matrix_t device;
        cairo_matrix_multiply(&device, &font_matrix, &ctm);
        // The pixels a side the engine is asked for: along the text's x axis, and across it.
        const double along = std::hypot(device.xx, device.yx);
        const double across = along > 0 ? std::fabs(device.xx * device.yy - device.xy * device.yx) / along : 0;
        if (!(along <= kMaxFontPixels && across <= kMaxFontPixels)) return false;
        // The options the context would use: the surface's, under the context's own.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_t* own = cairo_font_options_create();
        cairo_surface_get_font_options(cairo_get_target(m_cr), options);
        cairo_get_font_options(m_cr, own);
        cairo_font_options_merge(options, own);
        cairo_font_options_destroy(own);
        cairo_scaled_font_t* font = cairo_scaled_font_create(cairo_get_font_face(m_cr), &font_matrix, &ctm, options);
        cairo_font_options_destroy(options);
        const bool usable = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS;
        if (usable) cairo_set_scaled_font(m_cr, font);
        cairo_scaled_font_destroy(font);
        return usable;
    }

    void Text(const SwfText& text, const SwfMatrix& m, const SwfCxform& cx) {
        const SwfMatrix tm = text.matrix.Then(m);
        if (!Drawable(tm)) return;
        for (const SwfGlyphRun& run : text.runs) {
            const SwfFont* font = FontOf(run.font_id);
            if (!font) continue;
            double x = run.x;
            const double s = run.height / font->em;
            for (const auto& [index, advance] : run.glyphs) {
                if (index >= 0 && static_cast<std::size_t>(index) < font->glyphs.size()) {
                    const auto i = static_cast<std::size_t>(index);
                    if (font->glyphs[i].records.empty() && i < font->codes.size()) {
                        DeviceText(font->name, font->bold, font->italic, std::u32string(1, font->codes[i]), run.height, x,
                                   run.y, tm, cx.Apply(run.argb));
                    } else {
                        Shape(font->glyphs[i], SwfMatrix{s, 0, 0, s, x, run.y}.Then(tm), cx, run.argb);
                    }
                }
                x += advance;
            }
        }
    }

    // A text field's background, and its border: a line of a pixel inside its box.
    void Box(const SwfEditText& field, std::optional<std::uint32_t> background, std::optional<std::uint32_t> border,
             const SwfMatrix& m, const SwfCxform& cx) {
        if (m_path_only || (!background && !border) || !Drawable(m) || !Spend(1)) return;
        constexpr double kLine = 20;  // twips
        const double w = field.xmax - field.xmin, h = field.ymax - field.ymin;
        if (!(w > 0 && h > 0)) return;
        cairo_save(m_cr);
        cairo_matrix_t cm = ToCairo(m);
        cairo_transform(m_cr, &cm);
        if (background) {
            cairo_new_path(m_cr);
            cairo_rectangle(m_cr, field.xmin, field.ymin, w, h);
            SetColour(m_cr, cx.Apply(*background));
            cairo_fill(m_cr);
        }
        if (border) {
            cairo_new_path(m_cr);
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(m_cr, field.xmin, field.ymin, w, h);
            if (w > 2 * kLine && h > 2 * kLine) cairo_rectangle(m_cr, field.xmin + kLine, field.ymin + kLine, w - 2 * kLine, h - 2 * kLine);
            SetColour(m_cr, cx.Apply(*border));
            cairo_fill(m_cr);
        }
        cairo_restore(m_cr);
    }

    // A text field's rows from its `scroll` row on (counted from 1), each piece in its
    // run's style; underlines drawn as bars below the baseline.
    void Field(const SwfEditText& field, const std::vector<SwfTextLine>& lines, int scroll, const SwfMatrix& m,
               const SwfCxform& cx) {
        if (m_path_only || !Drawable(m) || !Spend(1)) return;
        SwfTextLayout layout(*m_movie, field);
        const auto rows = layout.Rows(lines, std::min(m_work, kMaxFieldChars));
        std::size_t chars = 0;
        for (const auto& row : rows) {
            for (const auto& piece : row.pieces) chars += piece.text.size();
        }
        if (rows.empty() || !Spend(chars)) return;
        const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(std::max(scroll, 1) - 1), rows.size() - 1);
        const double offset = first == 0 ? 0 : rows[first - 1].bottom;
        // A field shows its text within its box only.
        cairo_save(m_cr);
        cairo_matrix_t box = ToCairo(m);
        cairo_save(m_cr);
        cairo_transform(m_cr, &box);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, field.xmin, field.ymin, field.xmax - field.xmin, field.ymax - field.ymin);
        cairo_restore(m_cr);
        PushClip();
        for (std::size_t r = first; r < rows.size(); ++r) {
            const SwfLaidRow& row = rows[r];
            if (r > first && rows[r - 1].bottom - offset > layout.BoxHeight()) break;
            const double y = layout.Top() + row.baseline - offset;
            for (const SwfLaidPiece& piece : row.pieces) {
                const SwfTextStyle& st = piece.style;
                std::u32string text = piece.text;
                if (field.password) text.assign(text.size(), U'*');
                if (const SwfFont* outlines = layout.Embedded()) {
                    const double s = st.height / outlines->em;
                    double x = piece.x;
                    for (char32_t ch : text) {
                        if (const auto g = layout.Glyph(ch)) {
                            Shape(outlines->glyphs[*g], SwfMatrix{s, 0, 0, s, x, y}.Then(m), cx, st.argb);
                        }
                        x += layout.Advance(ch, st);
                    }
                } else {
                    const SwfFont* font = layout.Font();
                    DeviceText(st.face.empty() && font ? font->name : st.face.Name(), st.bold, st.italic, text, st.height, piece.x,
                               y, m, cx.Apply(st.argb));
                }
                if (st.underline && piece.width > 0) Underline(piece.x, y + st.height * 0.1, piece.width,
                                                               std::max(20.0, st.height / 16), m, cx.Apply(st.argb));
            }
        }
        PopClip();
    }

    void Underline(double x, double y, double width, double thickness, const SwfMatrix& m, std::uint32_t argb) {
        if (!Drawable(m)) return;
        cairo_save(m_cr);
        cairo_matrix_t cm = ToCairo(m);
        cairo_transform(m_cr, &cm);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, x, y, width, thickness);
        SetColour(m_cr, argb);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }

public:
    // The stage's matrix to the bitmap, for masks set by scripts.
    std::optional<SwfMatrix> m_stage;

private:
    const SwfMovie* m_movie;
    cairo_t*& m_cr;
    cairo_surface_t* m_surface;
    std::vector<ClipRecord> m_clips;  // the clips open, outermost first
    DeviceBox m_view;
    bool m_path_only = false;
    std::size_t m_work = kWorkPerFrame;
};

// The hit test: the point against the outline of each candidate, topmost first.
class HitTester {
public:
    HitTester(const SwfMovie& movie, double x, double y, const std::function<bool(const SwfClip&)>& takes)
        : m_movie(movie), m_x(x), m_y(y), m_takes(takes) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        m_cr = cairo_create(m_surface);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    }
    ~HitTester() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }

    std::shared_ptr<SwfObject> In(const std::shared_ptr<SwfClip>& clip, const SwfMatrix& m, int level) {
        if (level > kSwfMaxNesting) return nullptr;
        const auto& list = clip->List();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const auto& obj = it->second;
            if (!obj->visible || obj->clip_depth || ++m_work > kWorkPerFrame / 64) continue;
            const SwfMatrix om = obj->matrix.Then(m);
            if (SwfClip* child = obj->AsClip()) {
                auto shared = std::static_pointer_cast<SwfClip>(obj);
                if (m_takes(*child)) {
                    if (Inside(*obj, om, level)) return obj;
                    continue;
                }
                if (auto hit = In(shared, om, level + 1)) return hit;
                continue;
            }
            const SwfMovie& movie = clip->Source();
            auto c = movie.characters.find(obj->character);
            if (c != movie.characters.end() && std::holds_alternative<SwfButton>(*c->second) && Inside(*obj, om, level)) {
                return obj;
            }
        }
        return nullptr;
    }

private:
    bool Inside(const SwfObject& obj, const SwfMatrix& m, int level) {
        cairo_new_path(m_cr);
        const SwfClip* parent = obj.AsClip() ? nullptr : obj.parent.lock().get();
        Painter(parent ? parent->Source() : m_movie, m_cr, {m_x - 1, m_y - 1, m_x + 1, m_y + 1}).Path(obj, m, level);
        return cairo_in_fill(m_cr, m_x, m_y);
    }

    const SwfMovie& m_movie;
    double m_x, m_y;
    const std::function<bool(const SwfClip&)>& m_takes;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::size_t m_work = 0;
};

}  // namespace

SwfRenderer::SwfRenderer(std::shared_ptr<const SwfMovie> movie) : m_movie(std::move(movie)) {}

std::optional<SwfMatrix> SwfRenderer::FitMatrix(gfx::Size size) const {
    const double w = m_movie->xmax - m_movie->xmin, h = m_movie->ymax - m_movie->ymin;
    if (w <= 0 || h <= 0 || size.cx <= 0 || size.cy <= 0) return std::nullopt;
    const double scale = std::min(size.cx / w, size.cy / h);
    SwfMatrix m{scale, 0, 0, scale, 0, 0};
    m.tx = (size.cx - w * scale) / 2 - m_movie->xmin * scale;
    m.ty = (size.cy - h * scale) / 2 - m_movie->ymin * scale;
    return m;
}

void SwfRenderer::Draw(gfx::Bitmap& target, const SwfClip* root) const {
    Draw(target, root ? std::vector<const SwfClip*>{root} : std::vector<const SwfClip*>{});
}

void SwfRenderer::Draw(gfx::Bitmap& target, const std::vector<const SwfClip*>& levels) const {
    if (target.IsEmpty()) return;
    const std::uint32_t bg = m_movie->background & 0xFFFFFF;
    std::fill(target.Data(), target.Data() + static_cast<std::size_t>(target.Width()) * target.Height(), bg);
    const auto fit = FitMatrix({target.Width(), target.Height()});
    if (!fit || levels.empty()) return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.Data()), CAIRO_FORMAT_RGB24, target.Width(), target.Height(),
        target.StrideBytes());
    cairo_t* cr = cairo_create(surface);
    for (const SwfClip* root : levels) {
        if (!root) continue;
        Painter painter(*m_movie, cr, {0, 0, static_cast<double>(target.Width()), static_cast<double>(target.Height())});
        painter.m_stage = *fit;
        painter.Clip(*root, root->matrix.Then(*fit), root->cxform, 0);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

std::shared_ptr<SwfObject> SwfHitTest(const SwfMovie& movie, const std::shared_ptr<SwfClip>& root, double x, double y,
                                      const std::function<bool(const SwfClip&)>& takes) {
    if (!root) return nullptr;
    return HitTester(movie, x, y, takes).In(root, root->matrix, 0);
}

}  // namespace vek::player
