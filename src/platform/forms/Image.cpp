// The Image control.
#include "platform/forms/Image.h"

#include "platform/forms/detail/Blit.h"

namespace vek::forms {

// Holds a picture and paints it either at its own size or scaled to the control's bounds, with the
// setters keeping bounds and stretch mode in step.
Image::Image() : Control("Image") {}

void Image::SetPicture(Picture picture) {
    m_picture = std::move(picture);
    // Unstretched, the control takes the picture's size with its top-left corner fixed; a null
    // picture leaves the bounds alone.
    if (!m_stretch && m_picture) {
        gfx::Rect b = Bounds();
        SetBounds(gfx::Rect::FromXYWH(b.left, b.top, m_picture->Width(), m_picture->Height()));
    }
    Invalidate();
}

void Image::SetStretch(bool on) {
    m_stretch = on;
    // m_stretch is already false here, so SetPicture resizes.
    if (!on && m_picture) SetPicture(m_picture);
    Invalidate();
}

void Image::PaintEvent(gfx::Dc& dc) {
    if (!m_picture || m_picture->IsEmpty()) return;
    if (m_stretch) dc.StretchBlt({0, 0, Bounds().Width(), Bounds().Height()}, *m_picture, m_picture->Bounds());
    else detail::BlitToDc(dc, 0, 0, *m_picture, m_picture->Bounds());
}

void Image::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const Image*>(&other)) {
        m_picture = o->m_picture;
        m_stretch = o->m_stretch;
    }
}

}  // namespace vek::forms
