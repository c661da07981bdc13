// The shared tooltip window: a borderless window with one label, not in the task bar,
// shown without taking the activation. Toolbars show their buttons' tooltips on it, and
// the window manager's tooltip operations show it for stand-alone buttons.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek {

class FrmTooltip : public forms::Form {
public:
    FrmTooltip();

    // The one instance of the program.
    static FrmTooltip& Instance();

    // Stores " " & the trimmed text & " " and shows it in the label; loads the window.
    void SetMyToolTipString(const std::string& text);
    const std::string& MyToolTipString() const { return m_text; }
    // The text colour: normal or disabled. It is applied at once when the window is loaded
    // and again whenever it loads.
    void SetAbilitato(bool on);
    bool Abilitato() const { return m_abilitato; }

    forms::Label& lblToolTip() { return *m_label; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void ApplicaColori();
    void Adatta();

    std::string m_text;
    bool m_abilitato = true;
    std::shared_ptr<forms::Label> m_label;
};

// Blanks and tabs off both ends.
std::string TrimSpazi(const std::string& text);

}  // namespace vek
