// The full-screen main window: the disc's skin with the menu bar, the quick-search box and
// the round central menu; it replays link requests 200 ms after the event that raised them
// and drains the deferred-unload queue; the program ends when it unloads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "shell/LayoutBarraMenu.h"
#include "startup/GraficaAnticipata.h"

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
    // Runs a pass of the loop: the answer says whether the caller may go on.
    Avanti InizializzaGrafica();
    // Starts reading the current disc's skin ahead (GraficaAnticipata.h), while something else
    // is on the screen, for the loaded window's first painting; that painting takes what has
    // come and lets the rest go.
    void AnticipaGrafica();
    // Shows the main-menu window under its button, or hides it.
    void MostraMenu(bool mostra);
    // Shows the search window under its button (with the advanced search when that is
    // switched on), or hides both.
    void MostraRicerca(bool mostra);
    // Draws the search button pressed or up.
    void StatoPulsanteTrova(bool stato);
    // Stores the link and opens it 200 ms later, after the raising control's event returned.
    void ClickSuLink(const std::string& sPrefisso, const std::string& sCodice, std::int32_t eAmbiente,
                     std::int32_t& eSottoAmbiente);
    // The link still waiting for its 200 ms, taken out of the timer: nothing of it runs until
    // it is handed back. Empty when none waits (the window unloaded, or the link's own road
    // running).
    std::optional<LinkAmbiente> PrendiLinkInAttesa();
    // A link taken out waits its 200 ms again, unless another link was followed meanwhile
    // (the later one stands) or the window is gone.
    void RidaiLinkInAttesa(const LinkAmbiente& link);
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

    // The other timers, the menu-bar pictures and hot areas; null before the window is
    // loaded.
    forms::Timer* TimerPerClickSuLink() const { return m_tmr_link.get(); }
    forms::Timer* TmrAttesaPerRicercaFulcrum() const { return m_tmr_fulcrum.get(); }
    forms::PictureBox* PicBarraMenu(int index) const { return m_pic_barra_menu[index & 1].get(); }
    forms::PictureBox* PicIconeCD() const { return m_pic_icone_cd.get(); }
    forms::Label* LblPulsantiMenu(int index) const { return m_lbl_pulsanti_menu.at(index).get(); }

    // Where each menu-bar item stands on the window now (twips; item 7 is the search box,
    // whose Width is the one in force).
    const std::array<RettangoloBarra, kNumItemBarra>& PosizioniCorrentiPulsanti() const { return m_correnti; }
    const std::array<RettangoloBarra, kNumItemBarra>& PosizioniPartenzaPulsanti() const { return m_partenza; }

    // What a release on menu-bar button `index` runs: `stato` is the toggles' new state.
    // Answers whether the caller may go on (the exit button's road may end the program).
    Avanti PremutoPulsanteBarraMenu(std::int16_t index, bool stato);

protected:
    void Design() override;
    void Wire() override;

private:
    // Lifecycle (FrmPrincipale.cpp).
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Click();
    void Form_Resize();
    void ControlloHaiVintoNonHaiVinto();
    void TimerPerClickSuLink_Timer();

    // Unloads the queued windows; the end of the program (FrmPrincipaleUnload.cpp).
    void TmrUnloadPerBacoSP4_Timer();
    void Form_Unload();
    Avanti AspettaLaFineDegliUnload();

    // The skin (FrmPrincipaleGrafica.cpp).
    void InizializzaPosizioniPartenzaPulsanti();
    void DisegnaPulsanteMenu(int index, bool premuto);

    // The menu bar, the quick search and the round menu (FrmPrincipaleMenu.cpp).
    void lblPulsantiMenu_MouseDown(int index);
    void lblPulsantiMenu_MouseUp(int index);
    bool PulsanteDisegnatoPremuto(int index) const;
    Avanti Esci();
    void TxtRicerca_Change();
    void TxtRicerca_KeyPress(int& key_ascii);
    void TmrAttesaPerRicercaFulcrum_Timer();
    void ZELMnuElementoCentrale_Click();
    void ZELMnuElementoCentrale_ItemClick(int item);

    std::shared_ptr<forms::PictureBox> m_pic_pulsanti_finestre;
    std::shared_ptr<forms::PictureBox> m_pic_pulsanti_icone_varie;
    std::shared_ptr<forms::PictureBox> m_pic_icone_media;
    std::shared_ptr<forms::Timer> m_tmr_unload;
    std::shared_ptr<forms::Timer> m_tmr_link;
    std::shared_ptr<forms::Timer> m_tmr_fulcrum;
    std::shared_ptr<forms::TextBox> m_txt_ricerca;
    std::shared_ptr<controls::ZELMenu2001> m_menu_centrale;
    std::array<std::shared_ptr<forms::PictureBox>, 2> m_pic_barra_menu;
    std::shared_ptr<forms::PictureBox> m_pic_varie;
    std::shared_ptr<forms::PictureBox> m_pic_load_image;
    std::shared_ptr<forms::PictureBox> m_pic_icone_cd;
    std::array<std::shared_ptr<forms::Label>, kNumPulsantiBarra> m_lbl_pulsanti_menu;

    // The window's own state; it outlives an unload of the controls.
    LinkAmbiente gLinkInAttesa;
    bool gPrimaAttivazione = false;
    bool gControlloVintoDaFare = false;
    std::array<RettangoloBarra, kNumItemBarra> m_partenza{};
    std::array<RettangoloBarra, kNumItemBarra> m_correnti{};
    bool gPosizioniPulsantiInizializzate = false;
    std::int16_t gUltimoCDGrafica = 0;
    std::int32_t gUltimaLarghezzaSchermo = 0;
    std::int32_t gLarghezzaInizialeRicerca = 0;
    std::unique_ptr<GraficaAnticipata> m_grafica_anticipata;
};

}  // namespace vek
