// The PictureBox control: a windowed drawing surface (see Canvas) that can hold other
// controls, and a form put inside it with SetParentWindow. AutoSize makes it take its
// picture's size (plus the border).
#pragma once

#include "platform/forms/Canvas.h"

namespace vek::forms {

class PictureBox : public Canvas {
public:
    PictureBox();
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool on);
    void SetPicture(Picture picture) override;
    bool CanFocus() const override { return true; }
    // A plain picture box fills every pixel of its rectangle: its border, then its client
    // area with its back colour or its persistent image. Derived classes may draw less.
    bool PaintsWholeRect() const override;
    void CopyFrom(const Control& other) override;

protected:
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;

private:
    void Fit();
    void FitTo(const Picture& picture);
    bool m_auto_size = false;
};

// The Frame control: a container with an etched border and a caption.
class Frame : public Control {
public:
    Frame();
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style);
    void PaintEvent(gfx::Dc& dc) override;
    void CopyFrom(const Control& other) override;

private:
    std::string m_caption;
    int m_border_style = 1;
};

}  // namespace vek::forms
