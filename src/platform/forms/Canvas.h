// A control with a drawing surface: forms, picture boxes and user controls. It offers
// the old drawing methods (Cls, Line, PSet, Point, Print, PaintPicture, TextWidth...)
// in its own scale units, with the old pixel rules: a line leaves out its end point, a
// box includes both corners, Point answers -1 outside, text is not antialiased.
//
// With AutoRedraw the drawing goes into a persistent image the size of the client area
// that is shown whenever the control is painted. Without it, drawing goes straight to
// the window and the Paint event is raised whenever the area must be drawn again.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/forms/Control.h"

namespace vek::forms {

enum class LineKind { Line, Box, FilledBox };

class Canvas : public Control {
public:
    explicit Canvas(std::string type_name);
    ~Canvas() override;

    bool AutoRedraw() const { return m_auto_redraw; }
    void SetAutoRedraw(bool on);
    // The background picture: drawn at the top-left corner under everything; setting it
    // on an AutoRedraw canvas replaces the persistent image with it.
    const Picture& GetPicture() const { return m_picture; }
    virtual void SetPicture(Picture picture);
    // A copy of what the persistent image holds now (AutoRedraw), or of the window.
    Picture Image() const;
    // The persistent image itself (empty without AutoRedraw); valid until the next resize.
    const gfx::Bitmap& ImageBitmap() const {
        EnsureImage();
        return *m_image;
    }

    // Scale: the units of drawing, events and the children's positions.
    int ScaleMode() const { return m_scale_mode; }
    void SetScaleMode(int mode);
    double ScaleLeft() const { return m_scale_left; }
    double ScaleTop() const { return m_scale_top; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    void SetScaleLeft(double v);
    void SetScaleTop(double v);
    void SetScaleWidth(double v);
    void SetScaleHeight(double v);
    double UnitsPerPixelX() const override;
    double UnitsPerPixelY() const override;
    double OriginX() const override { return m_scale_left; }
    double OriginY() const override { return m_scale_top; }
    // Pixel size of the client area.
    gfx::Size ClientSize() const;

    // Drawing state.
    double CurrentX() const { return m_current_x; }
    double CurrentY() const { return m_current_y; }
    void SetCurrentX(double v) { m_current_x = v; }
    void SetCurrentY(double v) { m_current_y = v; }
    bool FontTransparent() const { return m_font_transparent; }
    void SetFontTransparent(bool on) { m_font_transparent = on; }
    gfx::Color FillColor() const { return m_fill_color; }
    void SetFillColor(gfx::Color c) { m_fill_color = c; }
    int FillStyle() const { return m_fill_style; }
    void SetFillStyle(int style) { m_fill_style = style; }
    int DrawWidth() const { return m_draw_width; }
    void SetDrawWidth(int width) { m_draw_width = width < 1 ? 1 : width; }
    int DrawStyle() const { return m_draw_style; }
    void SetDrawStyle(int style) { m_draw_style = style; }
    int BorderStyle() const { return m_border_style; }
    virtual void SetBorderStyle(int style);

    // Drawing methods. Colours default to ForeColor.
    void Cls();
    void Line(double x1, double y1, double x2, double y2, std::optional<gfx::Color> color = std::nullopt,
              LineKind kind = LineKind::Line);
    // Line -(x2, y2): from CurrentX/CurrentY.
    void LineTo(double x2, double y2, std::optional<gfx::Color> color = std::nullopt,
                LineKind kind = LineKind::Line);
    void PSet(double x, double y, std::optional<gfx::Color> color = std::nullopt);
    // The colour at (x, y), or -1 outside the drawing area.
    std::int32_t Point(double x, double y);
    // Prints at CurrentX/CurrentY; lines split at CR LF. With `newline` CurrentX goes back
    // to ScaleLeft and CurrentY down a line; without it CurrentX moves past the text.
    void Print(std::string_view text, bool newline = true);
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;
    // PaintPicture with the old argument order; sizes default to the whole picture, and
    // source coordinates are in this canvas's units, as the old toolkit had them.
    void PaintPicture(const Picture& picture, double x1, double y1, std::optional<double> width1 = std::nullopt,
                      std::optional<double> height1 = std::nullopt, std::optional<double> x2 = std::nullopt,
                      std::optional<double> y2 = std::nullopt, std::optional<double> width2 = std::nullopt,
                      std::optional<double> height2 = std::nullopt, std::uint32_t opcode = vbSrcCopy);
    void PaintPicture(const gfx::Bitmap& picture, double x1, double y1, std::optional<double> width1 = std::nullopt,
                      std::optional<double> height1 = std::nullopt, std::optional<double> x2 = std::nullopt,
                      std::optional<double> y2 = std::nullopt, std::optional<double> width2 = std::nullopt,
                      std::optional<double> height2 = std::nullopt, std::uint32_t opcode = vbSrcCopy);
    // Covers the whole client area with copies of `picture` from the top-left corner.
    void TilePicture(const Picture& picture);
    // Runs `draw` on this canvas's drawing context (pixels, origin at the client area),
    // for drawing the old methods do not cover. Marks the area for repainting after.
    void DrawWith(const std::function<void(gfx::Dc&)>& draw);

    // Raised when the client area needs drawing (without AutoRedraw) and after a resize.
    std::function<void()> Paint;
    std::function<void()> Resize;

    void PaintEvent(gfx::Dc& dc) override;
    int ClientInset() const override;
    void CopyFrom(const Control& other) override;

protected:
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;
    void SizeChanged() override;
    // Draws the border (inside the bounds) when BorderStyle asks for one.
    virtual void PaintBorder(gfx::Dc& dc);
    virtual void RaiseResize();
    // Drops the persistent image (a form's drawing does not survive Unload).
    void ResetImage() {
        m_image = std::make_shared<gfx::Bitmap>();
        m_cleared.reset();
    }

private:
    class Target;
    gfx::Color Resolve(std::optional<gfx::Color> c) const;
    int Px(double x) const;
    int Py(double y) const;
    int Pw(double w) const;
    int Ph(double h) const;
    // Brings the persistent image to the client area's size, keeping what it holds. A
    // resize only marks it: sizes passed through before the next drawing cost nothing.
    void EnsureImage() const;
    // The persistent image, brought up to date and no longer shared, for drawing into.
    gfx::Bitmap& WritableImage();
    void PaintBackground(gfx::Dc& dc);
    void DrawPictureOpaque(gfx::Dc& dc, const gfx::Bitmap& picture);

    bool m_auto_redraw = false;
    Picture m_picture;
    // Shared with the snapshots Image() hands out, and with the picture while it is all the
    // image holds, until the next drawing (copy on write): nothing writes into it in place
    // unless it is held here alone.
    mutable std::shared_ptr<gfx::Bitmap> m_image = std::make_shared<gfx::Bitmap>();
    // The part of m_image that every size since it was last brought up to date kept.
    mutable gfx::Size m_image_kept;
    // After a Cls (with no picture) the persistent image is one colour at one size. It is
    // filled only when something draws into it or reads it, so Cls after Cls costs
    // nothing and a paint fills the window straight from the colour.
    struct Cleared {
        gfx::Color color;
        gfx::Size size;
    };
    mutable std::optional<Cleared> m_cleared;
    int m_scale_mode = vbTwips;
    double m_scale_left = 0;
    double m_scale_top = 0;
    double m_scale_width = 0;   // user scale only
    double m_scale_height = 0;  // user scale only
    double m_current_x = 0;
    double m_current_y = 0;
    bool m_font_transparent = true;
    gfx::Color m_fill_color = gfx::Rgb(0, 0, 0);
    int m_fill_style = vbFSTransparent;
    int m_draw_width = 1;
    int m_draw_style = 0;
    int m_border_style = 0;
    gfx::Dc* m_paint_dc = nullptr;  // while the Paint event runs
};

}  // namespace vek::forms
