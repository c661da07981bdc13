// The picture-menu home page of an atlas (environments 4, 5, 7, 9, 12, 14, 16, 18, 20): a
// borderless window over the whole screen but the menu bar's strip, composed from the
// atlas's own pictures (home picture, background tiled from a side strip, logo, close
// button, picture menu). An item opens the atlas on a fixed object through the environment
// opener, starts a laboratory program, or hands a code index to the opener. One instance
// serves every page; a new page unloads and composes it afresh.
#pragma once

#include <cstdint>
#include <memory>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

namespace controls {
class ToolbarZel2001;
class ZELMenu2001;
}  // namespace controls
namespace forms {
class Image;
class PictureBox;
}  // namespace forms

class FrmHomeAtlanti : public forms::Form {
public:
    FrmHomeAtlanti();

    // The one instance (created on first use, not loaded).
    static FrmHomeAtlanti& Instance();

    // Unloads the page at once, takes environment type `tipo_ambiente` and composes that
    // atlas's page. A refused disc change composes nothing and queues the page for
    // unloading.
    // The disc question runs the loop: the answer says whether the caller may go on.
    Avanti SetCodiceAtlante(std::int32_t tipo_ambiente);
    std::int32_t CodiceAtlante() const { return m_codice_atlante; }

    // Runs menu item `item` (from 0) of the page shown.
    void ZELMenuAtlante_ItemClick(int item);
    // The close button: the page is disabled and queued for unloading.
    void ToolbarZelChiudiAmbiente_ButtonClick(int index);

    // The colours of the side strip's top-left and bottom-right pixels, which fill the
    // bands above and below the home picture.
    double ColoreSopra() const { return m_colore_sopra; }
    double ColoreSotto() const { return m_colore_sotto; }

    // The controls; they exist once the window is loaded.
    controls::ZELMenu2001* ZELMenuAtlante() const { return m_menu.get(); }
    forms::Image* ImgHomeAtlanti() const { return m_home.get(); }
    forms::Image* ImgLogo() const { return m_logo.get(); }
    forms::PictureBox* PicRiempiSfondo() const { return m_striscia.get(); }
    controls::ToolbarZel2001* ToolbarZelChiudiAmbiente() const { return m_chiudi.get(); }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    Avanti InizializzaForm();
    // Both run the loop (a simulation is waited for): false when the program's end began.
    Avanti ApriVoce(int item);
    Avanti AvviaSimulazione(std::int16_t indice);

    std::int32_t m_codice_atlante = 0;
    double m_colore_sopra = 0;
    double m_colore_sotto = 0;
    bool m_prima_attivazione = false;

    std::shared_ptr<controls::ZELMenu2001> m_menu;
    std::shared_ptr<forms::Image> m_home;
    std::shared_ptr<forms::Image> m_logo;
    std::shared_ptr<forms::PictureBox> m_striscia;
    std::shared_ptr<controls::ToolbarZel2001> m_chiudi;
};

}  // namespace vek
