// The splash window: the program's picture with its version at the bottom right corner.
// Its first activation runs the whole start-up (settings, disc, display checks, databases,
// corrections) and hands over to the intro window or straight to the main window. When its
// picture is missing it stays hidden and is never activated: the start-up then runs all
// the same, from the event loop, once Main has returned.
#pragma once

#include <memory>

#include "common/Avanti.h"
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

    // The start-up sequence; runs once, whatever calls it again. A pass of the loop runs on
    // the way: false when it began the program's end (nothing more is started then).
    Avanti AvvioAllaPrimaAttivazione();
    // The activation: the start-up runs from the event loop once the showing has returned
    // to it. The start calls it too when the splash, without its picture, is never shown.
    void Form_Activate();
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
