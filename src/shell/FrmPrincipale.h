// The full-screen main window: the disc's skin with the menu bar, the quick-search box and
// the round central menu; it replays link requests 200 ms after the event that raised them
// and drains the deferred-unload queue; the program ends when it unloads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"

namespace vek {
namespace controls {
class ZELMenu2001;
}

// A link waiting for the link timer.
struct LinkAmbiente {
    std::string Prefisso;
    std::string Codice;
    std::int32_t TipoAmbiente = 0;
    std::int32_t SottoAmbiente = 0;
};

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

    // Paints the current disc's skin and lays the menu bar out for the window's width; does
    // nothing when neither the disc nor the screen width changed since the last painting.
    void InizializzaGrafica();
    // Shows the main-menu window under its button, or hides it.
    void MostraMenu(bool mostra);
    // Shows the search window under its button (with the advanced search when that is
    // switched on), or hides both.
    void MostraRicerca(bool mostra);
    // Draws the search button pressed or up.
    void SetStatoPulsanteTrova(bool stato);
    // Stores the link and opens it 200 ms later, after the raising control's event returned.
    void ClickSuLink(const std::string& sPrefisso, const std::string& sCodice, std::int32_t eAmbiente,
                     std::int32_t& eSottoAmbiente);
    // A hook run after a window has gone; it does nothing.
    void ApriIlMenuSeDevi() {}
    // True when no window is visible but the main window and the service windows.
    bool ControllaSeDeviAprireIlMenu();

    // The quick-search box; null before the window is loaded.
    forms::TextBox* TxtRicerca() const { return m_txt_ricerca.get(); }
    // The round central menu; null before the window is loaded.
    controls::ZELMenu2001* ZELMnuElementoCentrale() const { return m_menu_centrale.get(); }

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
    std::shared_ptr<forms::TextBox> m_txt_ricerca;
    std::shared_ptr<controls::ZELMenu2001> m_menu_centrale;

    // Unloads the queued windows (FrmPrincipaleUnload.cpp).
    void TmrUnloadPerBacoSP4_Timer();
};

}  // namespace vek
