// Drawing surfaces: the persistent image, direct drawing, the scale and the old methods.
#include "platform/forms/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/detail/Blit.h"
#include "platform/forms/detail/Painter.h"

namespace vek::forms {
namespace {

// Turns drawing calls in scale units into pixel operations on one of three destinations: a
// persistent bitmap when AutoRedraw is on, the context of a running Paint handler, or the form's
// surface. Drawing methods build a Target, which picks the destination and, when destroyed, shows
// the change or restores the context. The bitmap is brought up to date lazily: Cls and size
// changes record their effect in m_cleared and m_image_kept, and EnsureImage settles it before the
// bitmap's pixels are used. PaintEvent puts background, Paint output and border on the window, in
// that order.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// An opcode not listed here draws as a plain copy instead of raising an error.
gfx::Rop RopOf(std::uint32_t opcode) {
    switch (opcode) {
        case vbSrcAnd: return gfx::Rop::And;
        case vbSrcPaint: return gfx::Rop::Paint;
        case vbSrcInvert: return gfx::Rop::Xor;
        case vbNotSrcCopy: return gfx::Rop::NotSrcCopy;
        case vbDstInvert: return gfx::Rop::Invert;
        default: return gfx::Rop::Copy;
    }
}

// Styles 2 to 4 share the dotted pen; values outside 1 to 4 give a solid one.
gfx::PenStyle PenOf(int draw_style) {
    switch (draw_style) {
        case 1: return gfx::PenStyle::Dash;
        case 2: case 3: case 4: return gfx::PenStyle::Dot;
        default: return gfx::PenStyle::Solid;
    }
}

// CR, LF and CRLF each end one line. The result is never empty: empty text gives one empty line,
// and a trailing break adds an empty last line, so "a\r\n" gives two. The views point into the
// caller's text and must not outlive it.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A context for measuring text when there is nothing to draw on. It is shared, so callers set
// their font before each use. The bitmap is declared first because the context is built on it and
// must be destroyed before it.
gfx::Dc& ScratchDc() {
    static gfx::Bitmap scratch(1, 1);
    static gfx::Dc dc(scratch);
    return dc;
}

}  // namespace

// Where a drawing call lands: the persistent image, the Paint event's context, or the
// window's own pixels. Afterwards the changed area is shown.
class Canvas::Target {
public:
    // Tries the image, then the Paint context, then the window. If none applies, Dc() stays null
    // and the caller must skip its drawing.
    explicit Target(Canvas& canvas) : m_canvas(canvas) {
        int inset = canvas.ClientInset();
        if (canvas.m_auto_redraw) {
            canvas.EnsureImage();
            m_own = std::make_unique<gfx::Dc>(canvas.WritableImage());
            m_dc = m_own.get();
            m_kind = Kind::Image;
        } else if (canvas.m_paint_dc) {
            m_dc = canvas.m_paint_dc;
            // The context belongs to the painter, so its origin is saved here and put back by the
            // destructor; otherwise each drawing call in a Paint handler would shift the next one
            // by another inset.
            m_saved_origin = m_dc->Origin();
            m_dc->SetOrigin({m_saved_origin.x + inset, m_saved_origin.y + inset});
            m_kind = Kind::Paint;
        } else if (canvas.IsShown()) {
            Control* root = canvas.Root();
            auto* form = dynamic_cast<Form*>(root);
            if (!form || form->Surface().IsEmpty()) return;
            gfx::Point abs{0, 0};
            gfx::Rect clip{0, 0, canvas.Bounds().Width(), canvas.Bounds().Height()};
            // The canvas's own client area in its own coordinates: 100 by 80 pixels with an inset
            // of 2 gives 2, 2, 98, 78.
            clip = {inset, inset, clip.right - inset, clip.bottom - inset};
            // Walk up to the root, clipping to each container's client area.
            const Control* c = &canvas;
            gfx::Rect visible = clip;
            while (c->Parent()) {
                const Control* p = c->Parent();
                int pin = p->ClientInset();
                visible = visible.Offset(c->Bounds().left + pin, c->Bounds().top + pin);
                abs.x += c->Bounds().left + pin;
                abs.y += c->Bounds().top + pin;
                // The area is already in p's coordinates here, so it can be cut to p's client
                // area. With c at 10, 10 and p 60 by 60 with an inset of 2, the area 2, 2, 98, 78
                // moves to 14, 14, 110, 90 and is cut to 14, 14, 58, 58.
                visible = visible.Intersect({pin, pin, p->Bounds().Width() - pin, p->Bounds().Height() - pin});
                c = p;
            }
            // Nothing of the canvas shows through its containers, so the kind stays None and
            // nothing is invalidated.
            if (visible.IsEmpty()) return;
            m_own = std::make_unique<gfx::Dc>(form->Surface());
            // abs is the canvas's outer corner; adding its own inset puts pixel 0, 0 at the client
            // corner.
            m_own->SetOrigin({abs.x + inset, abs.y + inset});
            m_own->SetClip(visible);
            m_dc = m_own.get();
            m_kind = Kind::Window;
            // The form's position turns the surface area into the screen area that the destructor
            // invalidates.
            m_screen = visible.Offset(form->Bounds().left, form->Bounds().top);
        }
    }
    // Finishing in the destructor means it also happens when a drawing call throws. An image
    // change invalidates the whole canvas, a direct one only the visible area.
    ~Target() {
        switch (m_kind) {
            case Kind::Image: m_canvas.Invalidate(); break;
            case Kind::Paint: m_dc->SetOrigin(m_saved_origin); break;
            case Kind::Window: Application::Get().InvalidateScreen(m_screen); break;
            case Kind::None: break;
        }
    }
    gfx::Dc* Dc() const { return m_dc; }

private:
    enum class Kind { None, Image, Paint, Window };
    Canvas& m_canvas;
    // Set for the image and the window; a Paint context is borrowed through m_dc alone.
    std::unique_ptr<gfx::Dc> m_own;
    gfx::Dc* m_dc = nullptr;
    Kind m_kind = Kind::None;
    gfx::Point m_saved_origin;
    gfx::Rect m_screen;
};

Canvas::Canvas(std::string type_name) : Control(std::move(type_name)) {}
Canvas::~Canvas() = default;

gfx::Color Canvas::Resolve(std::optional<gfx::Color> c) const { return gfx::ResolveColor(c ? *c : ForeColor()); }
// Positions are taken relative to the scale origin and halves round up. At 15 units per pixel and
// an origin of 0, x = 22.5 is 1.5 pixels and gives 2, while -22.5 gives -1.
int Canvas::Px(double x) const { return Round((x - m_scale_left) / UnitsPerPixelX()); }
int Canvas::Py(double y) const { return Round((y - m_scale_top) / UnitsPerPixelY()); }
// An extent is a difference between positions, so the scale origin plays no part. Negative extents
// stay negative.
int Canvas::Pw(double w) const { return Round(w / UnitsPerPixelX()); }
int Canvas::Ph(double h) const { return Round(h / UnitsPerPixelY()); }

// Clamped so that a bordered canvas 3 pixels wide has a client width of 0, not -1.
gfx::Size Canvas::ClientSize() const {
    int inset = ClientInset();
    return {std::max(0, Bounds().Width() - 2 * inset), std::max(0, Bounds().Height() - 2 * inset)};
}

// The 2 pixels match the two one-pixel rings drawn by PaintBorder.
int Canvas::ClientInset() const { return m_border_style == 1 ? 2 : 0; }

// The border takes room from the client area, so a new style counts as a size change and raises
// Resize although the outer bounds stay the same.
void Canvas::SetBorderStyle(int style) {
    if (m_border_style == style) return;
    m_border_style = style;
    SizeChanged();
    Invalidate();
}

void Canvas::SetAutoRedraw(bool on) {
    if (m_auto_redraw == on) return;
    // The flag must change before EnsureImage, which returns at once while it is off.
    m_auto_redraw = on;
    if (!on) {
        ResetImage();
    } else {
        EnsureImage();
    }
    Invalidate();
}

void Canvas::SetPicture(Picture picture) {
    m_picture = std::move(picture);
    // The persistent image starts again from the picture when it is next needed.
    if (m_auto_redraw) ResetImage();
    Invalidate();
}

// Settles a pending Cls, then brings the image to the client size. It does nothing when the size
// matches and m_image_kept, the part whose pixels still count, covers it all.
void Canvas::EnsureImage() const {
    if (!m_auto_redraw) return;
    if (m_cleared) {
        // The fill a Cls left waiting, as that Cls would have made it.
        const Cleared cleared = *m_cleared;
        m_cleared.reset();
        // The bitmap is refilled in place only if nobody else holds it and the size fits.
        // Otherwise a new one is made, which leaves snapshots from Image() unchanged.
        if (m_image.use_count() == 1 && m_image->Width() == cleared.size.cx && m_image->Height() == cleared.size.cy) {
            m_image->Fill(cleared.color);
        } else {
            m_image = std::make_shared<gfx::Bitmap>(cleared.size.cx, cleared.size.cy, cleared.color);
        }
    }
    gfx::Size size = ClientSize();
    // Dereferenced without a test: having no image is an empty bitmap here, not a null pointer.
    const gfx::Bitmap& old = *m_image;
    // A matching size is not enough. If a 100 pixel wide canvas shrinks to 60 and grows back
    // before the image is next needed, the bitmap is still 100 wide but only 60 columns count, so
    // the other 40 must return to the background colour.
    const bool all_kept = m_image_kept.cx >= size.cx && m_image_kept.cy >= size.cy;
    if (old.Width() == size.cx && old.Height() == size.cy && !old.IsEmpty() && all_kept) return;
    if (old.IsEmpty() && m_picture && m_picture->Width() == size.cx && m_picture->Height() == size.cy) {
        // A picture that covers the whole area is the image as it starts: shared, not
        // copied, until something draws into it (WritableImage copies it then). A large
        // picture shows without a pass over its pixels.
        m_image = std::const_pointer_cast<gfx::Bitmap>(m_picture);
        m_image_kept = size;
        return;
    }
    auto image = std::make_shared<gfx::Bitmap>(std::max(size.cx, 0), std::max(size.cy, 0), gfx::ResolveColor(BackColor()));
    if (!image->IsEmpty()) {
        if (!old.IsEmpty()) {
            // Existing pixels take precedence over the picture, which is laid down only when the
            // image starts from nothing. Area gained by growing therefore shows plain background.
            detail::CopyPixels(*image, 0, 0, old, old.Bounds().Intersect({0, 0, m_image_kept.cx, m_image_kept.cy}));
        } else if (m_picture) {
            detail::CopyPixels(*image, 0, 0, *m_picture, m_picture->Bounds());
        }
    }
    // old refers to the bitmap held by m_image, so the replacement has to wait until the copying
    // is done.
    m_image = std::move(image);
    m_image_kept = {m_image->Width(), m_image->Height()};
}

gfx::Bitmap& Canvas::WritableImage() {
    // This comes before the sharing test because it may itself make m_image share the picture's
    // bitmap.
    EnsureImage();
    // A snapshot handed out by Image() still shares the pixels: it keeps them as they were.
    if (m_image.use_count() > 1) m_image = std::make_shared<gfx::Bitmap>(*m_image);
    return *m_image;
}

// With AutoRedraw the result shares the image's pixels, and a later drawing call splits them.
// Without it, the pixels are copied from the form's surface; a canvas that is not shown gives
// plain background.
Picture Canvas::Image() const {
    if (m_auto_redraw) {
        EnsureImage();
        return m_image;
    }
    gfx::Size size = ClientSize();
    gfx::Bitmap copy(size.cx, size.cy, gfx::ResolveColor(BackColor()));
    auto* form = dynamic_cast<const Form*>(const_cast<Canvas*>(this)->Root());
    if (form && IsShown()) {
        gfx::Point origin = ScreenOrigin();
        gfx::Point form_origin = const_cast<Form*>(form)->ScreenOrigin();
        int inset = ClientInset();
        // The difference of the two screen origins locates the canvas on the form's surface. A
        // canvas at 130, 90 on a form at 100, 50 with an inset of 2 is read from 32, 42.
        gfx::Rect src = gfx::Rect::FromXYWH(origin.x - form_origin.x + inset, origin.y - form_origin.y + inset, size.cx, size.cy);
        detail::CopyPixels(copy, 0, 0, const_cast<Form*>(form)->Surface(), src);
    }
    return MakePicture(std::move(copy));
}

// Each call puts the scale origin back to 0, 0, even when the mode stays the same.
void Canvas::SetScaleMode(int mode) {
    m_scale_mode = mode;
    m_scale_left = 0;
    m_scale_top = 0;
    if (mode == vbUser) {
        gfx::Size size = ClientSize();
        m_scale_width = size.cx * UnitsPerPixelX();
        m_scale_height = size.cy * UnitsPerPixelY();
    }
}

// Scale units covered by one pixel. The divisors are twips per unit, so at 15 twips per pixel a
// pixel is 15 / 20 = 0.75 points.
double Canvas::UnitsPerPixelX() const {
    double twips = Application::IsInitialized() ? Application::Get().TwipsPerPixel() : 15;
    switch (m_scale_mode) {
        case vbUser: {
            int w = ClientSize().cx;
            // A ScaleWidth of 100 over 200 pixels gives 0.5 units per pixel. A zero on either side
            // falls back to twips, which keeps Px and Pw from dividing by zero.
            return w > 0 && m_scale_width != 0 ? m_scale_width / w : twips;
        }
        case vbPoints: return twips / 20.0;
        case vbPixels: return 1.0;
        case 4: return twips / 120.0;
        case 5: return twips / 1440.0;
        case 6: return twips / 56.7;
        case 7: return twips / 567.0;
        default: return twips;
    }
}

double Canvas::UnitsPerPixelY() const {
    double twips = Application::IsInitialized() ? Application::Get().TwipsPerPixel() : 15;
    switch (m_scale_mode) {
        case vbUser: {
            int h = ClientSize().cy;
            // A negative height is accepted and turns the axis over. With ScaleTop 100 and
            // ScaleHeight -100 over 200 pixels, the unit is -0.5, so y = 100 lands on pixel 0 and
            // y = 0 on pixel 200.
            return h > 0 && m_scale_height != 0 ? m_scale_height / h : twips;
        }
        // Apart from vbUser, this is the one mode whose vertical unit differs from the horizontal
        // one.
        case 4: return twips / 240.0;
        default: return UnitsPerPixelX();
    }
}

// In vbUser the stored extent is fixed and a resize changes the units per pixel; in other modes
// the unit is fixed and the extent follows the client size.
double Canvas::ScaleWidth() const { return m_scale_mode == vbUser ? m_scale_width : ClientSize().cx * UnitsPerPixelX(); }
double Canvas::ScaleHeight() const { return m_scale_mode == vbUser ? m_scale_height : ClientSize().cy * UnitsPerPixelY(); }

void Canvas::SetScaleLeft(double v) {
    // The mode switch comes first because SetScaleMode zeroes the origin and would wipe out the
    // new value. When vbUser is already set, the other scale values are left alone.
    if (m_scale_mode != vbUser) SetScaleMode(vbUser);
    m_scale_left = v;
}
void Canvas::SetScaleTop(double v) {
    if (m_scale_mode != vbUser) SetScaleMode(vbUser);
    m_scale_top = v;
}
void Canvas::SetScaleWidth(double v) {
    if (m_scale_mode != vbUser) SetScaleMode(vbUser);
    m_scale_width = v;
}
void Canvas::SetScaleHeight(double v) {
    if (m_scale_mode != vbUser) SetScaleMode(vbUser);
    m_scale_height = v;
}

void Canvas::DrawPictureOpaque(gfx::Dc& dc, const gfx::Bitmap& picture) {
    detail::BlitToDc(dc, 0, 0, picture, picture.Bounds());
}

void Canvas::Cls() {
    m_current_x = m_scale_left;
    m_current_y = m_scale_top;
    if (m_auto_redraw) {
        const gfx::Size size = ClientSize();
        // Only the colour and size are recorded, so several Cls calls in a row cost at most one
        // fill. The colour is resolved now, so a later BackColor change does not alter this clear.
        m_cleared = Cleared{gfx::ResolveColor(BackColor()), size};
        // The pending fill covers the whole area, so all of it counts as valid.
        m_image_kept = {size.cx, size.cy};
        if (m_picture) {
            // The picture lies on top of the fill, so the fill cannot wait here. Settling it also
            // leaves m_image unshared, which is why the copy below may write to it directly.
            EnsureImage();
            if (!m_image->IsEmpty()) detail::CopyPixels(*m_image, 0, 0, *m_picture, m_picture->Bounds());
        }
        Invalidate();
        return;
    }
    Target t(*this);
    if (!t.Dc()) return;
    gfx::Size size = ClientSize();
    t.Dc()->FillRect({0, 0, size.cx, size.cy}, gfx::ResolveColor(BackColor()));
    if (m_picture) DrawPictureOpaque(*t.Dc(), *m_picture);
}

void Canvas::Line(double x1, double y1, double x2, double y2, std::optional<gfx::Color> color, LineKind kind) {
    // The current position moves even when there is nothing to draw on, so a following LineTo or
    // Print starts from the right place.
    m_current_x = x2;
    m_current_y = y2;
    Target t(*this);
    gfx::Dc* dc = t.Dc();
    if (!dc) return;
    gfx::Color c = Resolve(color);
    int px1 = Px(x1), py1 = Py(y1), px2 = Px(x2), py2 = Py(y2);
    if (kind == LineKind::Line) {
        dc->Line(px1, py1, px2, py2, c, m_draw_width, PenOf(m_draw_style));
        return;
    }
    // The corners may come in any order. The right and bottom edges of a rectangle are exclusive,
    // so 1 is added to include the end pixels: 5 to 9 becomes 5 to 10, five pixels wide.
    gfx::Rect r{std::min(px1, px2), std::min(py1, py2), std::max(px1, px2) + 1, std::max(py1, py2) + 1};
    if (kind == LineKind::FilledBox) {
        dc->FillRect(r, c);
        return;
    }
    // The fill goes first so that the frame stays visible on top of it. Other fill styles leave
    // the inside untouched.
    if (m_fill_style == vbFSSolid) dc->FillRect(r, gfx::ResolveColor(m_fill_color));
    dc->FrameRect(r, c, m_draw_width, PenOf(m_draw_style));
}

void Canvas::LineTo(double x2, double y2, std::optional<gfx::Color> color, LineKind kind) {
    // The start point is passed by value, so Line can move the current position before it draws.
    Line(m_current_x, m_current_y, x2, y2, color, kind);
}

void Canvas::PSet(double x, double y, std::optional<gfx::Color> color) {
    m_current_x = x;
    m_current_y = y;
    Target t(*this);
    if (!t.Dc()) return;
    int px = Px(x), py = Py(y);
    if (m_draw_width <= 1) {
        t.Dc()->SetPixel(px, py, Resolve(color));
    } else {
        // A wide point is a square around the pixel. Width 3 covers px - 1 to px + 1; an even
        // width such as 4 reaches one further left and up, px - 2 to px + 1.
        int half = m_draw_width / 2;
        t.Dc()->FillRect(gfx::Rect::FromXYWH(px - half, py - half, m_draw_width, m_draw_width), Resolve(color));
    }
}

// Gives -1 outside the client area, and also for a canvas without AutoRedraw that is not shown.
// Otherwise the pixel comes from the image or from the form's surface.
std::int32_t Canvas::Point(double x, double y) {
    int px = Px(x), py = Py(y);
    gfx::Size size = ClientSize();
    if (px < 0 || py < 0 || px >= size.cx || py >= size.cy) return -1;
    if (m_auto_redraw) {
        EnsureImage();
        return static_cast<std::int32_t>(m_image->GetPixel(px, py));
    }
    auto* form = dynamic_cast<Form*>(Root());
    if (!form || !IsShown()) return -1;
    gfx::Point origin = ScreenOrigin();
    gfx::Point form_origin = form->ScreenOrigin();
    int inset = ClientInset();
    return static_cast<std::int32_t>(
        form->Surface().GetPixel(origin.x - form_origin.x + inset + px, origin.y - form_origin.y + inset + py));
}

void Canvas::Print(std::string_view text, bool newline) {
    Target t(*this);
    gfx::Dc* dc = t.Dc();
    // Without a target the text is still measured, so the current position advances as if it had
    // been drawn.
    gfx::Dc& measure = dc ? *dc : ScratchDc();
    measure.SetFont(Font());
    int line_height = measure.Metrics().height;
    std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int px = Px(m_current_x), py = Py(m_current_y);
        if (dc) {
            std::optional<gfx::Color> back;
            if (!m_font_transparent) back = gfx::ResolveColor(BackColor());
            dc->TextOut(px, py, lines[i], Resolve(std::nullopt), back);
        }
        bool last = i + 1 == lines.size();
        // Only the last line of a call without newline leaves the position at the end of its text.
        // Printing "a\nb" that way ends after b, one line down; with newline it ends at the
        // scale's left edge, two lines down.
        if (last && !newline) {
            m_current_x += measure.MeasureText(lines[i]).cx * UnitsPerPixelX();
        } else {
            m_current_x = m_scale_left;
            m_current_y += line_height * UnitsPerPixelY();
        }
    }
}

// The width of the widest line, in scale units.
double Canvas::TextWidth(std::string_view text) const {
    gfx::Dc& dc = ScratchDc();
    dc.SetFont(Font());
    int widest = 0;
    for (std::string_view line : SplitLines(text)) widest = std::max(widest, dc.MeasureText(line).cx);
    return widest * UnitsPerPixelX();
}

// Counts lines as Print does, so empty text is one line high and a trailing break adds a line.
double Canvas::TextHeight(std::string_view text) const {
    gfx::Dc& dc = ScratchDc();
    dc.SetFont(Font());
    return static_cast<double>(SplitLines(text).size()) * dc.Metrics().height * UnitsPerPixelY();
}

void Canvas::PaintPicture(const Picture& picture, double x1, double y1, std::optional<double> width1,
                          std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                          std::optional<double> width2, std::optional<double> height2, std::uint32_t opcode) {
    // A null picture raises an error, while an empty bitmap is silently skipped by the overload
    // below.
    if (!picture) throw VbError(vberr::kInvalidPicture, Name(), "Invalid picture");
    PaintPicture(*picture, x1, y1, width1, height1, x2, y2, width2, height2, opcode);
}

void Canvas::PaintPicture(const gfx::Bitmap& picture, double x1, double y1, std::optional<double> width1,
                          std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                          std::optional<double> width2, std::optional<double> height2, std::uint32_t opcode) {
    if (picture.IsEmpty()) return;
    int sx = x2 ? Pw(*x2) : 0;
    int sy = y2 ? Ph(*y2) : 0;
    // Without a size, the source runs from its offset to the picture's edge, and the target takes
    // the source's size. In pixel mode a 100 pixel wide picture with x2 = 30 draws 70 pixels
    // unscaled.
    int sw = width2 ? Pw(*width2) : picture.Width() - sx;
    int sh = height2 ? Ph(*height2) : picture.Height() - sy;
    int dx = Px(x1), dy = Py(y1);
    int dw = width1 ? Pw(*width1) : sw;
    int dh = height1 ? Ph(*height1) : sh;
    // Tested before a Target exists, so an empty request invalidates nothing. A negative target
    // size passes.
    if (sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return;
    Target t(*this);
    gfx::Dc* dc = t.Dc();
    if (!dc) return;
    gfx::Rop rop = RopOf(opcode);
    if (dw == sw && dh == sh) {
        if (rop == gfx::Rop::Copy) detail::BlitToDc(*dc, dx, dy, picture, gfx::Rect::FromXYWH(sx, sy, sw, sh));
        else dc->BitBlt(dx, dy, sw, sh, picture, sx, sy, rop);
    } else {
        // Puts the edges in order for a negative size: dx = 50 with dw = -20 covers 30 to 50.
        gfx::Rect dst{std::min(dx, dx + dw), std::min(dy, dy + dh), std::max(dx, dx + dw), std::max(dy, dy + dh)};
        dc->StretchBlt(dst, picture, gfx::Rect::FromXYWH(sx, sy, sw, sh), rop);
    }
}

void Canvas::TilePicture(const Picture& picture) {
    if (!picture || picture->IsEmpty()) return;
    Target t(*this);
    if (!t.Dc()) return;
    gfx::Size size = ClientSize();
    t.Dc()->Tile({0, 0, size.cx, size.cy}, *picture);
}

// The context has its origin at the client corner and is valid only during the callback, which is
// not called when there is nothing to draw on.
void Canvas::DrawWith(const std::function<void(gfx::Dc&)>& draw) {
    Target t(*this);
    if (t.Dc()) draw(*t.Dc());
}

void Canvas::PaintBackground(gfx::Dc& dc) {
    int inset = ClientInset();
    gfx::Size size = ClientSize();
    // An image still waiting for its Cls fill, at the size it was cleared to, is that
    // colour and nothing else.
    std::optional<gfx::Color> plain;
    // The m_image_kept test catches a canvas that shrank and grew back since the Cls: its size
    // matches again, but the regained area needs EnsureImage.
    if (m_auto_redraw && m_cleared && m_cleared->size.cx == size.cx && m_cleared->size.cy == size.cy &&
        m_image_kept.cx >= size.cx && m_image_kept.cy >= size.cy) {
        plain = m_cleared->color;
    } else if (m_auto_redraw) {
        EnsureImage();
    }
    // May run once per uncovered part below, so whatever changes the image is done before it.
    auto fill = [&] {
        if (plain) {
            dc.FillRect(gfx::Rect::FromXYWH(inset, inset, size.cx, size.cy), *plain);
            return;
        }
        if (m_auto_redraw) {
            detail::BlitToDc(dc, inset, inset, *m_image, m_image->Bounds());
            return;
        }
        dc.FillRect(gfx::Rect::FromXYWH(inset, inset, size.cx, size.cy), gfx::ResolveColor(BackColor()));
        if (m_picture) detail::BlitToDc(dc, inset, inset, *m_picture, m_picture->Bounds());
    };
    // What an opaque child paints over next need not be filled first, unless a Paint
    // handler runs on this background in between.
    const gfx::Rect covered = (m_auto_redraw || !Paint) ? detail::CoveredByChildren(*this) : gfx::Rect{};
    const std::optional<gfx::Rect> clip = dc.Clip();
    // Without a clip there is no rectangle to subtract the children from, so everything is filled.
    if (covered.IsEmpty() || !clip) {
        fill();
        return;
    }
    // Each remaining part is filled under its own clip. If the children cover the whole clip,
    // nothing is filled.
    for (const gfx::Rect& part : gfx::RectMinus(*clip, covered)) {
        dc.SetClip(part);
        fill();
    }
    // The caller's clip has to be back before the Paint handler and the border use this context.
    dc.SetClip(*clip);
}

void Canvas::PaintBorder(gfx::Dc& dc) {
    if (m_border_style != 1) return;
    int w = Bounds().Width(), h = Bounds().Height();
    // The sunken 3D edge of the old picture box: shadow outside, dark shadow inside.
    gfx::Color shadow = gfx::ResolveColor(vbButtonShadow);
    gfx::Color light = gfx::ResolveColor(vb3DHighlight);
    gfx::Color dark = gfx::ResolveColor(vb3DDKShadow);
    gfx::Color face = gfx::ResolveColor(vbButtonFace);
    // In each ring the bottom and right edges are drawn last, so they own the corners they share
    // with the left and top edges.
    dc.FillRect({0, 0, w, 1}, shadow);
    dc.FillRect({0, 0, 1, h}, shadow);
    dc.FillRect({0, h - 1, w, h}, light);
    dc.FillRect({w - 1, 0, w, h}, light);
    dc.FillRect({1, 1, w - 1, 2}, dark);
    dc.FillRect({1, 1, 2, h - 1}, dark);
    dc.FillRect({1, h - 2, w - 1, h - 1}, face);
    dc.FillRect({w - 2, 1, w - 1, h - 1}, face);
}

void Canvas::PaintEvent(gfx::Dc& dc) {
    PaintBackground(dc);
    if (!m_auto_redraw && Paint) {
        // While this is set, drawing calls in the handler go to dc. It is cleared on an exception
        // too, or later calls would draw through a pointer to a context that may be gone.
        m_paint_dc = &dc;
        try {
            Paint();
        } catch (...) {
            m_paint_dc = nullptr;
            throw;
        }
        m_paint_dc = nullptr;
    }
    // Drawn last, so it covers anything the handler drew over the edge.
    PaintBorder(dc);
}

void Canvas::SizeChanged() {
    gfx::Size size = ClientSize();
    // The kept area can only shrink here; the bitmap itself waits for EnsureImage. This precedes
    // the event because a Resize handler may draw and so needs the reduced area.
    m_image_kept = {std::min(m_image_kept.cx, size.cx), std::min(m_image_kept.cy, size.cy)};
    RaiseResize();
}

void Canvas::RaiseResize() {
    if (Resize) {
        // The handler may release the last other reference to this canvas; holding one keeps the
        // object and its Resize callback alive until the call returns.
        std::shared_ptr<Control> protector = weak_from_this().lock();
        Resize();
    }
}

void Canvas::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const Canvas*>(&other)) {
        // Fields are assigned directly because the setters have side effects: SetScaleMode would
        // zero the origin and SetBorderStyle would raise Resize. The other canvas's drawn image
        // and current position are not taken over.
        m_auto_redraw = o->m_auto_redraw;
        m_picture = o->m_picture;
        m_scale_mode = o->m_scale_mode;
        m_scale_left = o->m_scale_left;
        m_scale_top = o->m_scale_top;
        m_scale_width = o->m_scale_width;
        m_scale_height = o->m_scale_height;
        m_font_transparent = o->m_font_transparent;
        m_fill_color = o->m_fill_color;
        m_fill_style = o->m_fill_style;
        m_draw_width = o->m_draw_width;
        m_draw_style = o->m_draw_style;
        m_border_style = o->m_border_style;
        ResetImage();
        EnsureImage();
    }
}

bool Canvas::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "AutoRedraw")) { out = m_auto_redraw; return true; }
    if (SameName(n, "ScaleWidth")) { out = ScaleWidth(); return true; }
    if (SameName(n, "ScaleHeight")) { out = ScaleHeight(); return true; }
    if (SameName(n, "ScaleLeft")) { out = m_scale_left; return true; }
    if (SameName(n, "ScaleTop")) { out = m_scale_top; return true; }
    if (SameName(n, "ScaleMode")) { out = std::int64_t{m_scale_mode}; return true; }
    if (SameName(n, "CurrentX")) { out = m_current_x; return true; }
    if (SameName(n, "CurrentY")) { out = m_current_y; return true; }
    // Names not matched above are left to the base class, whose result tells whether the property
    // exists.
    return Control::GetProperty(n, out);
}

bool Canvas::SetProperty(std::string_view n, const Variant& v) {
    // AutoRedraw and ScaleMode go through their setters to update the image and the scale origin;
    // the current position is plain state and is stored directly.
    if (SameName(n, "AutoRedraw")) { SetAutoRedraw(CBool(v)); return true; }
    if (SameName(n, "ScaleMode")) { SetScaleMode(static_cast<int>(CLng(v))); return true; }
    if (SameName(n, "CurrentX")) { m_current_x = CDbl(v); return true; }
    if (SameName(n, "CurrentY")) { m_current_y = CDbl(v); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
