// The cairo side of the Flash engine: outlines chained into closed contours per fill
// style, strokes per line style, gradients and bitmap fills through pattern matrices,
// sprites, buttons, texts and clip layers.
#include "platform/player/SwfRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>
#include <unordered_map>

namespace vek::player {

namespace {

constexpr int kMaxNesting = 16;
constexpr std::size_t kWorkPerFrame = 1u << 21;

struct Segment {
    double x0, y0, cx, cy, x1, y1;
    bool curve;
};

void SetColour(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
}

cairo_matrix_t ToCairo(const SwfMatrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

void AddSegment(cairo_t* cr, const Segment& s) {
    if (!s.curve) {
        cairo_line_to(cr, s.x1, s.y1);
        return;
    }
    // The quadratic as a cubic.
    cairo_curve_to(cr, s.x0 + 2.0 / 3.0 * (s.cx - s.x0), s.y0 + 2.0 / 3.0 * (s.cy - s.y0),
                   s.x1 + 2.0 / 3.0 * (s.cx - s.x1), s.y1 + 2.0 / 3.0 * (s.cy - s.y1), s.x1, s.y1);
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
void AddContours(cairo_t* cr, std::vector<Segment>& segs) {
    std::unordered_multimap<PointKey, std::size_t, PointHash> by_start;
    for (std::size_t i = 0; i < segs.size(); ++i) by_start.emplace(PointKey{segs[i].x0, segs[i].y0}, i);
    std::vector<bool> used(segs.size(), false);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (used[i]) continue;
        cairo_move_to(cr, segs[i].x0, segs[i].y0);
        std::size_t k = i;
        while (true) {
            used[k] = true;
            AddSegment(cr, segs[k]);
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
        cairo_close_path(cr);
    }
}

class Painter {
public:
    Painter(const SwfMovie& movie, cairo_t* cr, int frame, const SwfButtonStates& buttons)
        : m_movie(movie), m_cr(cr), m_frame(frame), m_buttons(buttons) {}

    void List(const SwfDisplayList& list, const SwfMatrix& m, const SwfCxform& cx, int frame, int level,
              bool top) {
        if (level > kMaxNesting) return;
        std::vector<int> clips;  // the depths up to which each open clip reaches
        for (const auto& [depth, inst] : list) {
            while (!clips.empty() && depth > clips.back()) {
                cairo_restore(m_cr);
                clips.pop_back();
            }
            if (!Spend(1)) break;
            const SwfMatrix im = inst.matrix.Then(m);
            if (inst.clip_depth > 0) {
                cairo_save(m_cr);
                cairo_new_path(m_cr);
                m_clip_mode = true;
                Character(inst.character, im, cx, inst.ratio, 0, level, SwfButtonState::Up);
                m_clip_mode = false;
                cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
                cairo_clip(m_cr);
                clips.push_back(inst.clip_depth);
                continue;
            }
            SwfButtonState state = SwfButtonState::Up;
            if (top) {
                if (auto it = m_buttons.find(depth); it != m_buttons.end()) state = it->second;
            }
            Character(inst.character, im, inst.cxform.Then(cx), inst.ratio, frame - inst.placed_frame, level, state);
        }
        for (std::size_t i = 0; i < clips.size(); ++i) cairo_restore(m_cr);
    }

private:
    bool Spend(std::size_t n) {
        if (n > m_work) {
            m_work = 0;
            return false;
        }
        m_work -= n;
        return true;
    }

    const SwfCharacter* Find(int id) const {
        auto it = m_movie.characters.find(id);
        return it == m_movie.characters.end() ? nullptr : it->second.get();
    }

    void Character(int id, const SwfMatrix& m, const SwfCxform& cx, double ratio, int age, int level,
                   SwfButtonState state) {
        const SwfCharacter* c = Find(id);
        if (!c) return;
        if (auto* shape = std::get_if<SwfShape>(c)) {
            Shape(*shape, m, cx, std::nullopt);
        } else if (auto* morph = std::get_if<SwfMorph>(c)) {
            Shape(MorphAt(*morph, std::clamp(ratio, 0.0, 1.0)), m, cx, std::nullopt);
        } else if (auto* text = std::get_if<SwfText>(c)) {
            Text(*text, m, cx);
        } else if (auto* edit = std::get_if<SwfEditText>(c)) {
            EditText(*edit, m, cx);
        } else if (auto* sprite = std::get_if<SwfSprite>(c)) {
            if (sprite->frames.empty()) return;
            const int n = static_cast<int>(sprite->frames.size());
            const int f = ((age % n) + n) % n;
            std::size_t budget = m_work;
            const SwfDisplayList list = BuildDisplayList(sprite->frames, f, budget);
            m_work = budget;
            List(list, m, cx, f, level + 1, false);
        } else if (auto* button = std::get_if<SwfButton>(c)) {
            const int bit = 1 << static_cast<int>(state);
            std::vector<const SwfButtonRecord*> records;
            for (const auto& r : button->records) {
                if (r.states & bit) records.push_back(&r);
            }
            std::stable_sort(records.begin(), records.end(),
                             [](const auto* a, const auto* b) { return a->depth < b->depth; });
            for (const auto* r : records) {
                if (!Spend(1)) return;
                if (level + 1 > kMaxNesting) return;
                Character(r->character, r->matrix.Then(m), r->cxform.Then(cx), 0, age, level + 1, SwfButtonState::Up);
            }
        }
    }

    void Shape(const SwfShape& shape, const SwfMatrix& m, const SwfCxform& cx, std::optional<std::uint32_t> solid) {
        if (!Spend(shape.records.size() + 1)) return;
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
            const Segment fwd{dx0, dy0, dcx, dcy, dx1, dy1, r.curve};
            if (fill1 > 0 && static_cast<std::size_t>(fill1) <= fill_count) fills[fill1].push_back(fwd);
            if (fill0 > 0 && static_cast<std::size_t>(fill0) <= fill_count) {
                fills[fill0].push_back({dx1, dy1, dcx, dcy, dx0, dy0, r.curve});
            }
            if (line > 0 && static_cast<std::size_t>(line) < lines.size()) lines[line].push_back(fwd);
            x = r.x;
            y = r.y;
        }
        if (m_clip_mode) {
            for (auto& segs : fills) AddContours(m_cr, segs);
            return;
        }
        for (std::size_t i = 1; i < fills.size(); ++i) {
            if (fills[i].empty()) continue;
            cairo_new_path(m_cr);
            AddContours(m_cr, fills[i]);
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
            double px = NAN, py = NAN;
            for (const Segment& s : lines[i]) {
                if (s.x0 != px || s.y0 != py) cairo_move_to(m_cr, s.x0, s.y0);
                AddSegment(m_cr, s);
                px = s.x1;
                py = s.y1;
            }
            SetColour(m_cr, cx.Apply(shape.lines[i - 1].argb));
            cairo_set_line_width(m_cr, std::max(1.0, shape.lines[i - 1].width * scale));
            cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(m_cr);
        }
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
        if (fill.kind == SwfFill::Kind::Bitmap) {
            const SwfCharacter* c = Find(fill.bitmap_id);
            const auto* img = c ? std::get_if<SwfImage>(c) : nullptr;
            if (!img || img->argb.empty()) {
                cairo_new_path(m_cr);
                return;
            }
            surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(img->argb.data())), CAIRO_FORMAT_ARGB32,
                img->width, img->height, img->width * 4);
            pattern = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, fill.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        } else {
            pattern = fill.kind == SwfFill::Kind::Linear
                          ? cairo_pattern_create_linear(-16384, 0, 16384, 0)
                          : cairo_pattern_create_radial(0, 0, 0, 0, 0, 16384);
            for (const auto& stop : fill.stops) {
                const std::uint32_t c = cx.Apply(stop.argb);
                cairo_pattern_add_color_stop_rgba(pattern, stop.ratio, ((c >> 16) & 0xFF) / 255.0,
                                                  ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
            }
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        }
        cairo_pattern_set_matrix(pattern, &pm);
        cairo_set_source(m_cr, pattern);
        if (fill.kind == SwfFill::Kind::Bitmap && cx.mul[3] < 1.0) {
            cairo_save(m_cr);
            cairo_clip(m_cr);
            cairo_paint_with_alpha(m_cr, std::clamp(cx.mul[3], 0.0, 1.0));
            cairo_restore(m_cr);
        } else {
            cairo_fill(m_cr);
        }
        cairo_pattern_destroy(pattern);
        if (surface) cairo_surface_destroy(surface);
    }

    void Text(const SwfText& text, const SwfMatrix& m, const SwfCxform& cx) {
        const SwfMatrix tm = text.matrix.Then(m);
        for (const SwfGlyphRun& run : text.runs) {
            const SwfCharacter* c = Find(run.font_id);
            const auto* font = c ? std::get_if<SwfFont>(c) : nullptr;
            if (!font) continue;
            double x = run.x;
            const double s = run.height / 1024.0;
            for (const auto& [index, advance] : run.glyphs) {
                if (index >= 0 && static_cast<std::size_t>(index) < font->glyphs.size()) {
                    const SwfMatrix gm = SwfMatrix{s, 0, 0, s, x, run.y}.Then(tm);
                    Shape(font->glyphs[static_cast<std::size_t>(index)], gm, cx, run.argb);
                }
                x += advance;
            }
        }
    }

    void EditText(const SwfEditText& edit, const SwfMatrix& m, const SwfCxform& cx) {
        if (edit.text.empty()) return;
        const SwfCharacter* c = Find(edit.font_id);
        const auto* font = c ? std::get_if<SwfFont>(c) : nullptr;
        const double s = edit.height / 1024.0;
        double x = edit.xmin + 40, y = edit.ymin + edit.height * 0.9;
        if (font && !font->codes.empty()) {
            for (unsigned char ch : edit.text) {
                if (ch == '\r' || ch == '\n') {
                    x = edit.xmin + 40;
                    y += edit.height * 1.15;
                    continue;
                }
                auto it = std::find(font->codes.begin(), font->codes.end(), ch);
                if (it == font->codes.end()) {
                    x += edit.height * 0.5;
                    continue;
                }
                const auto index = static_cast<std::size_t>(it - font->codes.begin());
                if (index < font->glyphs.size()) {
                    Shape(font->glyphs[index], SwfMatrix{s, 0, 0, s, x, y}.Then(m), cx, edit.argb);
                }
                x += index < font->advances.size() ? font->advances[index] * s : edit.height * 0.6;
            }
            return;
        }
        // A device font: the system's stand-in, at the field's height.
        cairo_save(m_cr);
        cairo_matrix_t cm = ToCairo(m);
        cairo_transform(m_cr, &cm);
        cairo_select_font_face(m_cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, edit.height);
        SetColour(m_cr, cx.Apply(edit.argb));
        std::size_t start = 0;
        while (start <= edit.text.size()) {
            std::size_t end = edit.text.find_first_of("\r\n", start);
            if (end == std::string::npos) end = edit.text.size();
            cairo_move_to(m_cr, x, y);
            cairo_show_text(m_cr, edit.text.substr(start, end - start).c_str());
            y += edit.height * 1.15;
            start = end + 1;
        }
        cairo_restore(m_cr);
    }

    const SwfMovie& m_movie;
    cairo_t* m_cr;
    int m_frame;
    const SwfButtonStates& m_buttons;
    bool m_clip_mode = false;
    std::size_t m_work = kWorkPerFrame;
};

// The bounds, in the parent's twips, of what a character covers.
std::optional<std::array<double, 4>> Bounds(const SwfMovie& movie, int id, const SwfMatrix& m) {
    auto it = movie.characters.find(id);
    if (it == movie.characters.end()) return std::nullopt;
    const SwfShape* shape = std::get_if<SwfShape>(it->second.get());
    if (auto* morph = std::get_if<SwfMorph>(it->second.get())) shape = &morph->start;
    if (!shape) return std::nullopt;
    double xs[4], ys[4];
    m.Apply(shape->xmin, shape->ymin, xs[0], ys[0]);
    m.Apply(shape->xmax, shape->ymin, xs[1], ys[1]);
    m.Apply(shape->xmin, shape->ymax, xs[2], ys[2]);
    m.Apply(shape->xmax, shape->ymax, xs[3], ys[3]);
    return std::array<double, 4>{*std::min_element(xs, xs + 4), *std::max_element(xs, xs + 4),
                                 *std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4)};
}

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

void SwfRenderer::Draw(gfx::Bitmap& target, const SwfDisplayList& list, int frame,
                       const SwfButtonStates& buttons) const {
    if (target.IsEmpty()) return;
    const std::uint32_t bg = m_movie->background & 0xFFFFFF;
    std::fill(target.Data(), target.Data() + static_cast<std::size_t>(target.Width()) * target.Height(), bg);
    const auto fit = FitMatrix({target.Width(), target.Height()});
    if (!fit) return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.Data()), CAIRO_FORMAT_RGB24, target.Width(), target.Height(),
        target.StrideBytes());
    cairo_t* cr = cairo_create(surface);
    Painter(*m_movie, cr, frame, buttons).List(list, *fit, SwfCxform{}, frame, 0, true);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

std::optional<int> SwfRenderer::ButtonAt(const SwfDisplayList& list, double x, double y) const {
    std::optional<int> hit;
    for (const auto& [depth, inst] : list) {
        auto it = m_movie->characters.find(inst.character);
        if (it == m_movie->characters.end()) continue;
        const auto* button = std::get_if<SwfButton>(it->second.get());
        if (!button) continue;
        for (const auto& r : button->records) {
            if (!(r.states & 8)) continue;
            const auto b = Bounds(*m_movie, r.character, r.matrix.Then(inst.matrix));
            if (b && x >= (*b)[0] && x <= (*b)[1] && y >= (*b)[2] && y <= (*b)[3]) hit = depth;
        }
    }
    return hit;
}

}  // namespace vek::player
