// The prize-draw result: the disc's won or not-won picture in a borderless 640 x 480
// window centred over the main window, which stays disabled until "Ok" is pressed. The
// not-won screen carries a check box; clearing it before "Ok" stores
// "NonVisualizzaPromozione" = "1", and later starts show the screen no more.
#pragma once

#include <memory>
#include <string>

#include "controls/PulsanteZel2001.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek {

using controls::PulsanteZel2001;

class FrmVintoOPerso : public forms::Form {
public:
    FrmVintoOPerso();

    // The default instance (created on first use, not loaded).
    static FrmVintoOPerso& Instance();
    static bool HasInstance();

    // The picture to show and whether it is the won picture; set before the window is
    // loaded, which then shows it.
    void NomeFile(const std::string& sNomeFile, bool bHaiVinto);
    const std::string& Percorso() const { return m_nome_file; }
    bool Vinto() const { return m_hai_vinto; }

    PulsanteZel2001& PulsanteZel() const { return *m_pulsante; }
    forms::CheckBox& ChkMostraLaSchermata() const { return *m_chk; }
    forms::Label& LblMostraLaSchermata() const { return *m_lbl; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    void PulsanteZel_Click();

    std::shared_ptr<PulsanteZel2001> m_pulsante;
    std::shared_ptr<forms::CheckBox> m_chk;
    std::shared_ptr<forms::Label> m_lbl;
    bool m_hai_vinto = false;
    std::string m_nome_file;
};

}  // namespace vek
