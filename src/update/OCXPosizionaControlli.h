// A developer's tool for laying a window out by hand while the program runs. Placed on a
// form, it lists the form's controls in a drop-down, moves the chosen one by one pixel per
// press of four arrow buttons, and shows the control's new Top and Left as two assignment
// lines ready to be copied into code. The tool can be dragged about the form by its frame.
//
// The form, the tool's own placement and the listed controls are reached through their
// members by name, so any kind of control can be listed and moved; a control without Top
// and Left (a timer) is listed but never moved. No window of the program holds the tool.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"

namespace vek {

class OCXPosizionaControlli : public forms::UserControl {
public:
    static constexpr const char* kTipoControllo = "PosizionaControlliZEL";
    // The fixed size the tool keeps, in twips.
    static constexpr int kLarghezza = 2205;
    static constexpr int kAltezza = 2295;

    OCXPosizionaControlli();

    std::string TipoControllo() const { return kTipoControllo; }
    // Lists the parent form's controls, in the form's own order, afresh.
    void LeggiElencoOggetti();

    forms::Frame& Frame1() const { return *m_frame1; }
    forms::ComboBox& CboSceltaOggetto() const { return *m_cbo; }
    forms::CommandButton& CmdSposta(int i) const { return m_cmd_sposta[i]; }
    forms::TextBox& TxtPosiz() const { return *m_txt_posiz; }
    forms::CommandButton& CmdLeggiOggetti() const { return *m_cmd_leggi; }
    bool Trascinamento() const { return m_trascinamento; }

private:
    void CmdSposta_Click(int index);
    void Frame1_MouseDown(int button);
    void Frame1_MouseMove();
    void Frame1_MouseUp(int button);
    void UserControl_Resize();
    forms::Control* FormContenitore() const;
    int ScaleModeDelForm() const;

    std::shared_ptr<forms::Frame> m_frame1;
    std::shared_ptr<forms::ComboBox> m_cbo;
    forms::ControlArray<forms::CommandButton> m_cmd_sposta;
    std::shared_ptr<forms::TextBox> m_txt_posiz;
    std::shared_ptr<forms::CommandButton> m_cmd_leggi;

    // Entry n of the drop-down names the control of slot n.
    std::vector<std::weak_ptr<forms::Control>> m_controlli;
    bool m_trascinamento = false;
    std::int32_t m_ultimo_x = 0;
    std::int32_t m_ultimo_y = 0;
};

}  // namespace vek
