// A menu made of one prepared picture: the normal picture (state picture 0), the disabled
// look (1) and the highlighted look (2) of the same drawing. The items are horizontal
// bands marked in the normal picture's last pixel column, which is never shown: its row-0
// pixel gives the background colour, and each run of other colours below is one item, top
// to bottom. The band under the pointer is copied from the highlighted picture; a left
// release over an item that is not disabled raises ItemClick.
//
// Positions of items are in twips of the visible picture. The table holds 256 items;
// further bands are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

namespace vek::controls {

inline constexpr int kMaxItemMenu = 256;

struct ItemMenu {
    std::int32_t Inizio = 0;  // twips: the band's first pixel row
    std::int32_t Fine = 0;    // twips: the last twip of its last pixel row
    std::int32_t Stato = 0;   // 0 normal, 1 disabled, 2 highlighted
    std::string Descrizione;
};

// The item bands of a normal picture, at `tpp_y` twips per pixel row. A band still open at
// the last row is counted but covers no twip (it is never hit).
std::vector<ItemMenu> LeggiBandeMenu(const gfx::Bitmap& picture, int tpp_y);

// The first item whose band holds `y` (twips), or -1.
int ItemEvidenziato(const std::vector<ItemMenu>& items, std::int32_t y);

class ZELMenu2001 : public forms::UserControl {
public:
    ZELMenu2001();
    ~ZELMenu2001() override;

    static constexpr const char* kTipoControllo = "MenuZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // The control's own picture, as every control has it, beside its state pictures.
    using forms::UserControl::SetPicture;
    // State picture Index (0 normal, 1 disabled, 2 highlighted); 0 also reads the items.
    void SetPicture(int index, forms::Picture picture);
    forms::Picture GetPicture(int index) const;
    // Raises VbError 9 for an index outside 0 to 255.
    std::int32_t StatoItem(int index) const;
    void SetDescrizioneItem(int index, const std::string& descrizione);
    int ListIndex() const { return m_list_index; }
    // Points at the item (painting as the pointer would), then raises ItemClick with it,
    // whose handler may run the loop: the answer says whether the caller may go on. By name
    // the list index is read only (a property's setter could not answer).
    Avanti SetListIndex(int index);
    int ListCount() const { return m_num_item; }
    // Paints item NumItem in state stato (0 to 2) and raises ItemChangeStatus. A state
    // outside 0 to 2 is reported (VbError 9); neither it nor an item outside 0 to 255 is
    // recorded, painted or taken as the list index.
    void MostraItem(std::int32_t stato, int NumItem);
    // Shows or hides the control: at once with TipoEffetto 0, else rolling open from the
    // top or closed from the bottom in ten steps of 50 ms on a timer.
    void Mostra(std::int32_t TipoEffetto, bool stato);
    bool EffettoInCorso() const { return m_effetto_in_corso; }

    forms::PictureBox& PicSfondo() { return *m_sfondo; }
    const std::vector<ItemMenu>& Items() const { return m_items; }

    std::function<void(int item)> ItemClick;
    std::function<void(int item, std::int32_t stato)> ItemChangeStatus;
    // MouseMove and Click are the members of Control: every move over the visible picture
    // (twips of the picture), and every click on it, after the ItemClick of that click.

private:
    void InizializzaPictureDiStatoAbilitato();
    void pListIndex(int NumItem);
    void PicSfondo_MouseMove(int button, int shift, double x, double y);
    void PicSfondo_MouseUp(int button, int shift, double x, double y);
    void PassoEffetto();

    std::shared_ptr<forms::PictureBox> m_sfondo;
    std::shared_ptr<forms::PictureBox> m_stati[3];
    std::vector<ItemMenu> m_items;  // kMaxItemMenu entries
    int m_num_item = 0;
    int m_list_index = -1;
    int m_immagine_mancante = -1;
    bool m_effetto_in_corso = false;
    // The roll: full height, current height, step, end height and the final visibility.
    std::shared_ptr<forms::Timer> m_effetto;
    int m_effetto_h = 0, m_effetto_corrente = 0, m_effetto_passo = 0, m_effetto_fine = 0;
    bool m_effetto_stato = false;
};

}  // namespace vek::controls
