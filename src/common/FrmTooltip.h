// The shared tooltip window: a borderless window with one label, not in the task bar,
// shown without taking the activation. It only sizes and colours itself for its text: a
// one-pixel frame in the tooltip border colour around the label, a text wider than the
// screen wrapped into a window 20 pixels narrower than the screen, never past the screen's
// right edge. Its drivers place, show and hide it. The pointer moving onto it queues it for
// unloading, so a tooltip never stays under the pointer. Toolbars show their buttons' tooltips on it, and
// the window manager's tooltip operations show it for stand-alone buttons.
#pragma once

#include <memory>
#include <string>

#include "common/TextHelpers.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek {

class FrmTooltip : public forms::Form {
public:
    FrmTooltip();

    // The one instance of the program.
    static FrmTooltip& Instance();

    // Stores " " & the trimmed text & " " and puts it into the label, which loads the window
    // (sized for the text) when it is not loaded; a loaded window only changes its text, so
    // drivers unload it first when the text changes.
    void SetMyToolTipString(const std::string& text);
    const std::string& MyToolTipString() const { return m_text; }
    // The text colour, normal (True) or disabled; a loaded window takes it at once.
    void SetAbilitato(bool on);
    bool Abilitato() const { return m_abilitato; }
    // Stores the text as it is, touching neither the label nor the window.
    void SetsToolTip(const std::string& text);

    forms::Label& lblToolTip() { return *m_label; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_MouseMove();

    std::string m_text;
    bool m_abilitato = false;
    std::string m_s_tooltip;
    std::shared_ptr<forms::Label> m_label;
};


}  // namespace vek
