// The TextBox control: editable text with a caret and a selection. Positions (SelStart,
// SelLength) count characters from 0. Keys: arrows, Home and End move the caret (with
// Shift they extend the selection), Backspace and Delete erase, typed characters replace
// the selection; Enter adds a line break only when MultiLine. Change fires after every
// change of Text, whether typed or set by code.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms {

class TextBox : public Control {
public:
    TextBox();

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    int SelStart() const { return m_sel_start; }
    void SetSelStart(int start);  // empties the selection
    int SelLength() const { return m_sel_length; }
    void SetSelLength(int length);
    std::string SelText() const;
    void SetSelText(const std::string& text);  // replaces the selection
    int MaxLength() const { return m_max_length; }
    void SetMaxLength(int length) { m_max_length = length < 0 ? 0 : length; }
    bool MultiLine() const { return m_multi_line; }
    void SetMultiLine(bool on) { m_multi_line = on; Invalidate(); }
    bool Locked() const { return m_locked; }
    void SetLocked(bool on) { m_locked = on; }
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style) { m_border_style = style; Invalidate(); }
    void SetPasswordChar(std::string ch) { m_password_char = std::move(ch); Invalidate(); }

    std::function<void()> Change;

    bool CanFocus() const override { return true; }
    int ClientInset() const override { return m_border_style ? 2 : 0; }
    void PaintEvent(gfx::Dc& dc) override;
    bool PaintsFocus() const override { return true; }
    void CopyFrom(const Control& other) override;

protected:
    void MouseDownEvent(ControlEvent& e) override;
    void KeyDownEvent(ControlEvent& e) override;
    void KeyPressEvent(ControlEvent& e) override;
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;

private:
    int Length() const;
    void ReplaceSelection(const std::string& text);
    void MoveCaret(int to, bool extend);
    void RaiseChange();
    std::string Shown() const;
    int CharAt(int x) const;
    void PaintLines(gfx::Dc& dc, const std::string& shown);

    std::string m_text;
    int m_sel_start = 0;
    int m_sel_length = 0;
    int m_anchor = 0;  // the fixed end while Shift extends the selection
    int m_max_length = 0;
    bool m_multi_line = false;
    bool m_locked = false;
    int m_border_style = 1;
    std::string m_password_char;
    int m_scroll_x = 0;
};

}  // namespace vek::forms
