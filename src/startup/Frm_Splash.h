// The splash window: the program's picture with its version at the bottom right corner.
// Its first activation runs the whole start-up (settings, disc, display checks, databases,
// corrections) and hands over to the intro window or straight to the main window. When its
// picture is missing it stays hidden and is never activated: the start-up then runs all
// the same, from the event loop, once Main has returned.
#pragma once

#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"

namespace vek {

class Frm_Splash : public forms::Form {
public:
    Frm_Splash();

    // The default instance (created on first use, not loaded).
    static Frm_Splash& Instance();
    static bool HasInstance();

    forms::Image& ImgSplash() { return *m_img; }
    forms::Label& LblVersione() { return *m_lbl_versione; }

    // The start-up sequence; runs once, whatever calls it again.
    void AvvioAllaPrimaAttivazione();
    bool AvvioEseguito() const { return m_avvio_eseguito; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();

    std::shared_ptr<forms::Image> m_img;
    std::shared_ptr<forms::Label> m_lbl_versione;
    bool m_avvio_eseguito = false;
};

}  // namespace vek
