// The main menu: a borderless pop-up holding one picture menu drawn per disc, whose bands
// are the items. An item opens an environment on a fixed object, starts a companion program
// from the discs, runs the online update or plays the presentation movie. One instance,
// loaded on first use and kept hidden until the main window unloads it; it hides itself
// whenever it loses the activation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace vek {

// What one row of the menu does.
enum class AzioneMenu { Ambiente, Programma, Aggiornamento, Presentazione };

// One row of the item table. For an environment: its type, sub-environment and the code to
// open; for a companion program: the program file, the environment type whose disc rule
// names the discs holding it (50: the current disc) and its command-line argument.
struct VoceMenuPrincipale {
    AzioneMenu azione;
    std::int32_t tipo_ambiente;
    std::int32_t sotto_ambiente;
    const char* codice_o_programma;
    const char* argomento;
};

// The row of a CD item index (0 to 32), or null for an index without a row.
const VoceMenuPrincipale* VoceMenu(int indice);
// The DVD menu has two items the CDs lack (rows 31 and 32, at its places 6 and 11): the
// CD index of a DVD item.
int IndiceMenuDaDVD(int indice);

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
    // index with no action does nothing and leaves the menu shown. The action runs the loop:
    // false when the program's end began meanwhile, or this window went.
    Avanti EseguiVoce(std::int16_t item);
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
    // Hides the menu the way the main window does (its menu-bar button comes up too).
    void NascondiMenu();
    // Runs a pass of the loop: the answer says whether the caller may go on.
    Avanti AggiornamentoOnLine();
    void Presentazione();

    std::shared_ptr<controls::ZELMenu2001> m_zel_menu;
    std::shared_ptr<forms::PictureBox> m_pic_load_image;
};

// Starts a companion program of the discs: file name, environment type whose discs hold
// it, command-line argument. Replaces the launcher for tests; an empty function restores
// the program's own.
using AvviatoreApplicazioni =
    std::function<void(const std::string& programma, std::int32_t tipo_ambiente, const std::string& argomento)>;
void SetAvviatoreApplicazioni(AvviatoreApplicazioni avviatore);

}  // namespace vek
