// The full-screen main window: here only what the window layer reads of it while the
// window is not built yet: the menu-bar height, the hidden picture strips of the title-bar
// buttons, of the small control buttons and of the list icons, and the menu request.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

namespace vek {

class FrmPrincipale : public forms::Form {
public:
    FrmPrincipale();

    // The default instance (created on first use, not loaded).
    static FrmPrincipale& Instance();
    static bool HasInstance();

    // The menu bar's height, twips.
    std::int32_t GlAltezzaBarraMenu = 0;
    // Screen height less the menu bar and one pixel, twips.
    std::int32_t AltezzaUtile() const;

    // The hidden strips; they exist once the window is loaded.
    std::shared_ptr<forms::PictureBox> PicPulsantiFinestre() const { return m_pic_pulsanti_finestre; }
    std::shared_ptr<forms::PictureBox> PicPulsantiIconeVarie() const { return m_pic_pulsanti_icone_varie; }
    std::shared_ptr<forms::PictureBox> PicIconeMedia() const { return m_pic_icone_media; }

    void ApriIlMenuSeDevi() {}

    // The deferred-unload queue's timer: 10 ms, off at first; it exists once the window is
    // loaded (null before).
    forms::Timer* TmrUnloadPerBacoSP4() const { return m_tmr_unload.get(); }

protected:
    void Design() override;
    void Wire() override;

private:
    std::shared_ptr<forms::PictureBox> m_pic_pulsanti_finestre;
    std::shared_ptr<forms::PictureBox> m_pic_pulsanti_icone_varie;
    std::shared_ptr<forms::PictureBox> m_pic_icone_media;
    std::shared_ptr<forms::Timer> m_tmr_unload;

    // Unloads the queued windows (FrmPrincipaleUnload.cpp).
    void TmrUnloadPerBacoSP4_Timer();
};

}  // namespace vek
