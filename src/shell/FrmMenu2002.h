// The main menu: a borderless pop-up holding one picture menu drawn per disc, whose bands
// are the items. An item opens an environment on a fixed object, starts a companion program
// from the discs, runs the online update or plays the presentation movie. One instance,
// loaded on first use and kept hidden until the main window unloads it; it hides itself
// whenever it loses the activation.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/ZELMenu2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace vek {

class FrmMenu2002 : public forms::Form {
public:
    FrmMenu2002();

    // The default instance (created on first use, not loaded).
    static FrmMenu2002& Instance();
    static bool HasInstance();

    // Loads the current disc's normal and highlighted menu pictures into the menu; the
    // window's own size is left as it is.
    void CambioCD();
    // True unloads the message pump's guard window when it is loaded, then shows this
    // window; False hides it.
    void Mostra(bool mostra);
    // Runs the action of menu item `item` (translated first while disc 9 is current). An
    // index with no action does nothing and leaves the menu shown.
    void ZELmenu_ItemClick(std::int16_t item);

    // The controls; they exist once the window is loaded.
    controls::ZELMenu2001* ZELMenu() const { return m_zel_menu.get(); }
    forms::PictureBox* PicLoadImage() const { return m_pic_load_image.get(); }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Deactivate();

    std::shared_ptr<controls::ZELMenu2001> m_zel_menu;
    std::shared_ptr<forms::PictureBox> m_pic_load_image;
};

}  // namespace vek
