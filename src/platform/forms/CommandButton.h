// The CommandButton control: a raised button with a caption; Click fires on a release
// inside it, on Space while it has the focus, and for the form's Enter or Escape key
// when it is the default or cancel button.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms {

class CommandButton : public Control {
public:
    CommandButton();
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    // Makes this the form's default (Enter) or cancel (Escape) button.
    void SetDefault(bool on);
    void SetCancel(bool on);
    bool CanFocus() const override { return true; }
    bool WantsDoubleClicks() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    bool PaintsFocus() const override { return true; }
    void CopyFrom(const Control& other) override;

protected:
    void MouseDownEvent(ControlEvent& e) override;
    void MouseMoveEvent(ControlEvent& e) override;
    void MouseUpEvent(ControlEvent& e) override;
    void KeyUpEvent(ControlEvent& e) override;
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;

private:
    std::string m_caption;
    bool m_pressed = false;
    bool m_pressed_inside = false;
};

}  // namespace vek::forms
