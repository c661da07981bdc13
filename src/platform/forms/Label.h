// The Label control: a caption drawn in the container's window, with AutoSize, WordWrap,
// alignment and a transparent or opaque background. The text always breaks between
// words at the label's width; AutoSize grows the label to its text, downwards when
// WordWrap is set, else sideways.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms {

class Label : public Control {
public:
    Label();

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool on);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    int BackStyle() const { return m_back_style; }
    void SetBackStyle(int style);
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style);
    bool UseMnemonic() const { return m_use_mnemonic; }
    void SetUseMnemonic(bool on);

    // The lines the caption breaks into at the current width.
    std::vector<std::string> Lines() const;

    bool IsWindowed() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    void CopyFrom(const Control& other) override;

protected:
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;
    void FontChanged() override { Fit(); }

private:
    void Fit();
    std::string m_caption;
    bool m_auto_size = false;
    bool m_word_wrap = false;
    int m_alignment = vbLeftJustify;
    int m_back_style = vbOpaque;
    int m_border_style = 0;
    bool m_use_mnemonic = true;
};

}  // namespace vek::forms
