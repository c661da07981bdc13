// The Shape control: a rectangle, square, oval, circle or rounded rectangle drawn in the
// container's window. It takes no input.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms {

// Declares two controls that draw without a window of their own and take no mouse input: a closed
// figure fitted to its bounds, and a line defined by two end points. Both keep their look in plain
// fields that the setters change and PaintEvent reads. The figure is also reachable by property
// name through GetProperty and SetProperty, while the line's bounds follow from its end points.
class Shape : public Control {
public:
    // The numbers matter: the "Shape" property reads and writes them as plain integers.
    enum Kind { kRectangle = 0, kSquare = 1, kOval = 2, kCircle = 3, kRoundedRectangle = 4, kRoundedSquare = 5 };
    Shape();

    int ShapeKind() const { return m_shape; }
    void SetShape(int shape);
    int BackStyle() const { return m_back_style; }
    void SetBackStyle(int style);
    int FillStyle() const { return m_fill_style; }
    void SetFillStyle(int style);
    gfx::Color FillColor() const { return m_fill_color; }
    void SetFillColor(gfx::Color c);
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style);
    gfx::Color BorderColor() const { return m_border_color; }
    void SetBorderColor(gfx::Color c);
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int width);

    bool IsWindowed() const override { return false; }
    bool ReceivesMouse() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    void CopyFrom(const Control& other) override;

protected:
    bool HasEnabled() const override { return false; }
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;

private:
    // Not range-checked: a value outside Kind is painted as a rectangle over the full bounds.
    int m_shape = kRectangle;
    int m_back_style = vbTransparent;
    // With the back style transparent as well, a new shape shows only its outline.
    int m_fill_style = vbFSTransparent;
    gfx::Color m_fill_color = gfx::Rgb(0, 0, 0);
    int m_border_style = vbBSSolid;
    gfx::Color m_border_color = vbWindowText;
    int m_border_width = 1;
};

// Both ends are set together by SetPoints, which also recomputes the bounds; the single-coordinate
// setters read the other three back in container units and pass all four on.
class LineControl : public Control {
public:
    LineControl();
    // End points in the container's units.
    double X1() const;
    double Y1() const;
    double X2() const;
    double Y2() const;
    void SetPoints(double x1, double y1, double x2, double y2);
    void SetX1(double v) { SetPoints(v, Y1(), X2(), Y2()); }
    void SetY1(double v) { SetPoints(X1(), v, X2(), Y2()); }
    void SetX2(double v) { SetPoints(X1(), Y1(), v, Y2()); }
    void SetY2(double v) { SetPoints(X1(), Y1(), X2(), v); }
    gfx::Color BorderColor() const { return m_border_color; }
    void SetBorderColor(gfx::Color c);
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int width);
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style);

    bool IsWindowed() const override { return false; }
    bool ReceivesMouse() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    void CopyFrom(const Control& other) override;

protected:
    bool HasEnabled() const override { return false; }
    bool HasGeometry() const override { return false; }

private:
    // Whole pixels, so a coordinate set in finer units reads back rounded to a pixel. Either point
    // may be the left or upper one.
    gfx::Point m_p1, m_p2;  // pixels in the container's client area
    gfx::Color m_border_color = vbWindowText;
    // Kept at 1 or more by SetBorderWidth; it is also the padding of the bounds around the end
    // points.
    int m_border_width = 1;
    int m_border_style = vbBSSolid;
};

}  // namespace vek::forms
