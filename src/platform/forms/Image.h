// The Image control: a picture drawn in the container's window, at its size (the control
// takes the picture's size) or stretched to the control.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms {

class Image : public Control {
public:
    Image();
    const Picture& GetPicture() const { return m_picture; }
    void SetPicture(Picture picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);

    bool IsWindowed() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    void CopyFrom(const Control& other) override;

private:
    Picture m_picture;
    bool m_stretch = false;
};

}  // namespace vek::forms
