// The prize-draw result: the won or not-won picture, full screen over the main window,
// modeless. For now it shows the picture and goes at the first click or key.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"

namespace vek {

class FrmVintoOPerso : public forms::Form {
public:
    FrmVintoOPerso();

    // The default instance (created on first use, not loaded).
    static FrmVintoOPerso& Instance();
    static bool HasInstance();

    // The picture to show and whether it is the won picture; loading the window afterwards
    // shows it.
    void NomeFile(const std::string& percorso, bool vinto);
    const std::string& Percorso() const { return m_percorso; }
    bool Vinto() const { return m_vinto; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Chiudi();

    std::shared_ptr<forms::Image> m_immagine;
    std::string m_percorso;
    bool m_vinto = false;
};

}  // namespace vek
