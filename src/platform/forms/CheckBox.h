// The CheckBox control: a small square box with an optional caption to its right. Value
// is 0 (cleared), 1 (ticked) or 2 (greyed). A left click released inside it, or Space
// while it has the focus, ticks a cleared box and clears any other. Click fires whenever
// Value changes, by the user or by code, as the old toolkit raised it.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms {

inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

class CheckBox : public Control {
public:
    CheckBox();
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    int Value() const { return m_value; }
    // Raises VbError 380 for a value other than 0, 1 or 2.
    void SetValue(int value);
    bool CanFocus() const override { return true; }
    bool WantsDoubleClicks() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    bool PaintsFocus() const override { return true; }
    void CopyFrom(const Control& other) override;

    // The square's side in pixels.
    static constexpr int kLatoCasella = 13;

protected:
    void MouseDownEvent(ControlEvent& e) override;
    void MouseUpEvent(ControlEvent& e) override;
    void ClickEvent(ControlEvent& e) override;
    void KeyUpEvent(ControlEvent& e) override;
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;

private:
    void Toggle();
    std::string m_caption;
    int m_value = vbUnchecked;
    bool m_pressed = false;
};

}  // namespace vek::forms
