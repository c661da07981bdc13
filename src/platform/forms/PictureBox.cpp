// The PictureBox and Frame controls.
#include "platform/forms/PictureBox.h"

#include <typeinfo>

#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {

PictureBox::PictureBox() : Canvas("PictureBox") {
    SetBorderStyle(1);
    SetBackColor(vbButtonFace);
    SetForeColor(vbButtonText);
}

// Compares the exact dynamic type, so a derived class answers false unless it overrides this
// itself.
bool PictureBox::PaintsWholeRect() const { return typeid(*this) == typeid(PictureBox); }

// Switching it on fits the box to the present picture at once; switching it off leaves the size as
// it is.
void PictureBox::SetAutoSize(bool on) {
    m_auto_size = on;
    Fit();
}

void PictureBox::SetPicture(Picture picture) {
    // The box takes the new picture's size before the picture goes into its persistent
    // image, so that the image holds all of it.
    FitTo(picture);
    Canvas::SetPicture(std::move(picture));
}

void PictureBox::Fit() { FitTo(GetPicture()); }

void PictureBox::FitTo(const Picture& picture) {
    // Without a picture the box keeps its last size instead of shrinking to nothing.
    if (!m_auto_size || !picture) return;
    int inset = ClientInset();
    gfx::Rect b = Bounds();
    // The top left corner stays put. A 100 by 50 picture with an inset of 2 gives a box of 104 by
    // 54.
    SetBounds(gfx::Rect::FromXYWH(b.left, b.top, picture->Width() + 2 * inset, picture->Height() + 2 * inset));
}

void PictureBox::CopyFrom(const Control& other) {
    Canvas::CopyFrom(other);
    // Sets the flag directly, so this step does not refit the box; a source of another type leaves
    // it unchanged.
    if (auto* o = dynamic_cast<const PictureBox*>(&other)) m_auto_size = o->m_auto_size;
}

bool PictureBox::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "AutoSize")) { out = m_auto_size; return true; }
    return Canvas::GetProperty(n, out);
}

bool PictureBox::SetProperty(std::string_view n, const Variant& v) {
    // Goes through the setter so that setting the property by name refits the box too.
    if (SameName(n, "AutoSize")) { SetAutoSize(CBool(v)); return true; }
    return Canvas::SetProperty(n, v);
}

Frame::Frame() : Control("Frame") {}

void Frame::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Invalidate();
}

void Frame::SetBorderStyle(int style) {
    m_border_style = style;
    Invalidate();
}

void Frame::PaintEvent(gfx::Dc& dc) {
    int w = Bounds().Width(), h = Bounds().Height();
    dc.FillRect({0, 0, w, h}, gfx::ResolveColor(BackColor()));
    // Style 0 drops the caption along with the border.
    if (m_border_style == 0) return;
    dc.SetFont(Font());
    int text_h = dc.Metrics().height;
    // The border's top edge runs through the middle of the caption's height.
    int top = text_h / 2;
    gfx::Color shadow = gfx::ResolveColor(vbButtonShadow);
    gfx::Color light = gfx::ResolveColor(vb3DHighlight);
    dc.FrameRect({0, top, w - 1, h - 1}, shadow);
    // Offset by one pixel from the shadow and drawn over it, which gives the etched look.
    dc.FrameRect({1, top + 1, w, h}, light);
    std::string caption = detail::StripMnemonic(m_caption);
    if (!caption.empty()) {
        int tw = dc.MeasureText(caption).cx;
        // Clears the border behind the caption with 2 pixels to spare on each side: a 40-pixel
        // caption spans 9 to 49, the gap 7 to 51.
        dc.FillRect({7, 0, 9 + tw + 2, text_h}, gfx::ResolveColor(BackColor()));
        dc.TextOut(9, 0, caption, gfx::ResolveColor(IsEnabledInTree() ? ForeColor() : vbGrayText));
    }
}

void Frame::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const Frame*>(&other)) {
        m_caption = o->m_caption;
        m_border_style = o->m_border_style;
    }
}

}  // namespace vek::forms
