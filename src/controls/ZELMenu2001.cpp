// The picture menu.
#include "controls/ZELMenu2001.h"

#include <cmath>

#include "common/FailureProtocol.h"
#include "common/SollevaEvento.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Application.h"

namespace vek::controls {
namespace {

// Runs a menu made of three pictures of the same layout, one per item state: 0 normal, 1 disabled,
// 2 highlighted. Coloured bands in the last pixel column of picture 0 say where the items are, and
// LeggiBandeMenu turns them into ranges in twips. A pointer move finds its item by height,
// pListIndex decides which items change, and MostraItem copies the item's band from the state's
// picture onto m_sfondo and keeps m_list_index in step. A left release raises ItemClick. Mostra
// can also open or close the menu in steps on a timer.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

constexpr int kPassiEffetto = 10;
constexpr int kAttesaEffettoMs = 50;

}  // namespace

// The colour of the column's top pixel is the background; any other colour is an item, and two
// touching bands of different colours are two items. At 15 twips per pixel, bands on rows 10 to 29
// and 30 to 49 give 150 to 449 and 450 to 749. An end is written only where the colour changes, so
// the column must return to the background below the last item.
std::vector<ItemMenu> LeggiBandeMenu(const gfx::Bitmap& picture, int tpp_y) {
    std::vector<ItemMenu> items;
    if (picture.Width() < 1 || picture.Height() < 1) return items;
    const int marker_x = picture.Width() - 1;
    const gfx::Color sfondo = picture.GetPixel(marker_x, 0);
    int n = -1;
    gfx::Color corrente = sfondo;
    for (int row = 1; row < picture.Height(); ++row) {
        const gfx::Color prima = corrente;
        corrente = picture.GetPixel(marker_x, row);
        if (prima == corrente) continue;
        if (n >= 0 && n < kMaxItemMenu && prima != sfondo) {
            items[static_cast<std::size_t>(n)].Fine = row * tpp_y - 1;
        }
        if (corrente != sfondo) {
            // The last item kept already has its end by now, written above or at an earlier row.
            ++n;
            // The table holds kMaxItemMenu items; further bands are left out.
            if (n >= kMaxItemMenu) break;
            ItemMenu item;
            item.Inizio = row * tpp_y;
            items.push_back(item);
        }
    }
    return items;
}

int ItemEvidenziato(const std::vector<ItemMenu>& items, std::int32_t y) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Both ends are included and the ranges do not overlap: in the example above, 449 is the
        // first item and 450 the second.
        if (items[i].Inizio <= y && y <= items[i].Fine) return static_cast<int>(i);
    }
    return -1;
}

ZELMenu2001::ZELMenu2001() : forms::UserControl("ZELMenu2001") {
    SetCanGetFocus(false);
    // These boxes stay hidden and only hold the state pictures; m_sfondo is the one seen and the
    // one that gets the mouse.
    for (int i = 0; i < 3; ++i) {
        m_stati[i] = Add<forms::PictureBox>("ImgStato");
        m_stati[i]->SetIndex(i);
        m_stati[i]->SetVisible(false);
        m_stati[i]->SetBorderStyle(0);
        m_stati[i]->SetAutoSize(true);
        m_stati[i]->Move(0, 0);
    }
    m_sfondo = Add<forms::PictureBox>("PicSfondo");
    m_sfondo->SetBorderStyle(0);
    // The image is persistent, so the bands MostraItem draws into it last through repaints.
    m_sfondo->SetAutoRedraw(true);
    m_sfondo->SetVisible(false);
    m_sfondo->SetMouseIcon(ManinaPointer(), kManinaHotspot);
    m_sfondo->MouseMove = [this](int b, int s, double x, double y) { PicSfondo_MouseMove(b, s, x, y); };
    m_sfondo->MouseUp = [this](int b, int s, double x, double y) { PicSfondo_MouseUp(b, s, x, y); };
    m_sfondo->Click = [this] {
        RunSteps("PicSfondo_Click", {[&] {
            if (Click) Click();
        }});
    };
    // The table has a fixed length, and m_num_item says how many entries are real items.
    m_items.assign(kMaxItemMenu, ItemMenu{});
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    RegisterProperty("ListIndex", [this] { return forms::Variant{std::int64_t{m_list_index}}; });
}

ZELMenu2001::~ZELMenu2001() = default;

void ZELMenu2001::SetPicture(int index, forms::Picture picture) {
    RunSteps("Picture", {
        [&] {
            if (index < 0 || index > 2) throw VbError(340, "Picture", "Control array element doesn't exist");
            m_stati[index]->SetPicture(std::move(picture));
            // Only picture 0 carries the bands. Setting it replaces the whole table, so
            // descriptions must be given after it.
            if (index == 0) InizializzaPictureDiStatoAbilitato();
        },
    });
}

forms::Picture ZELMenu2001::GetPicture(int index) const {
    if (index < 0 || index > 2) throw VbError(340, "Picture", "Control array element doesn't exist");
    return m_stati[index]->GetPicture();
}

std::int32_t ZELMenu2001::StatoItem(int index) const {
    // The limit is the table's length, not the number of items found, so an entry past the last
    // item can be read too.
    if (index < 0 || index >= kMaxItemMenu) throw VbError(9, "StatoItem", "Subscript out of range");
    return m_items[static_cast<std::size_t>(index)].Stato;
}

void ZELMenu2001::SetDescrizioneItem(int index, const std::string& descrizione) {
    RunSteps("DescrizioneItem", {[&] {
        if (index < 0 || index >= kMaxItemMenu) throw VbError(9, "DescrizioneItem", "Subscript out of range");
        // The tooltip takes the new text only when pListIndex next moves to an item that is not
        // the current one.
        m_items[static_cast<std::size_t>(index)].Descrizione = descrizione;
    }});
}

Avanti ZELMenu2001::SetListIndex(int index) {
    Avanti avanti = true;
    RunSteps("ListIndex", {
        [&] { pListIndex(index); },
        [&] { avanti = SollevaEvento(*this, ItemClick, index); },
    });
    return avanti;
}

void ZELMenu2001::InizializzaPictureDiStatoAbilitato() {
    RunSteps("InizializzaPictureDiStatoAbilitato", {[&] {
        const forms::Picture picture = m_stati[0]->GetPicture();
        // Without a usable picture the size, the table and the image stay as they were.
        if (!picture || picture->Width() <= 0) return;
        const gfx::Rect b = Bounds();
        // The marker column is never shown.
        SetBounds(gfx::Rect::FromXYWH(b.left, b.top, picture->Width() - 1, picture->Height()));
        m_sfondo->SetVisible(true);
        // A fresh table: nothing of an earlier picture's items survives.
        std::vector<ItemMenu> bande = LeggiBandeMenu(*picture, Tpp());
        // Counted before the resize, which fills the table up to its full length with blank
        // entries.
        m_num_item = static_cast<int>(bande.size());
        bande.resize(kMaxItemMenu);
        m_items = std::move(bande);
        // Sized first: the persistent image takes the picture at the picture box's size.
        m_sfondo->SetBounds(gfx::Rect::FromXYWH(0, 0, picture->Width() - 1, picture->Height()));
        m_sfondo->SetPicture(picture);
        // While this is not 0, both mouse handlers leave the items alone.
        m_immagine_mancante = 0;
    }});
}

void ZELMenu2001::MostraItem(std::int32_t stato, int NumItem) {
    RunSteps("MostraItem", {
        [&] {
            if (stato < 0 || stato > 2) throw VbError(9, "MostraItem", "Subscript out of range");
        },
        [&] {
            // A state passed over after its report, or an item outside the table, is
            // neither recorded nor remembered as pointed at: the pointer's next move reads
            // the item the list index names.
            if (stato < 0 || stato > 2 || NumItem < 0 || NumItem >= kMaxItemMenu) return;
            // Copying the band may fail (a state picture never set): the item is still
            // reported.
            IgnoraErrori([&] {
                ItemMenu& item = m_items[static_cast<std::size_t>(NumItem)];
                // Recorded before the copy, so the item changes state even when that state has no
                // picture.
                item.Stato = stato;
                const forms::Picture s = m_stati[stato]->GetPicture();
                if (!s) return;
                const int tpp = Tpp();
                // Back from twips to pixel rows: 150 to 449 at 15 per pixel gives top 10 and
                // bottom 30, so rows 10 to 29 are copied to the same place.
                const int top = item.Inizio / tpp;
                const int bottom = (item.Fine + 1) / tpp;
                if (bottom <= top) return;
                m_sfondo->DrawWith([&](gfx::Dc& dc) { dc.BitBlt(0, top, s->Width(), bottom - top, *s, 0, top); });
            });
            // The list index follows the highlight: state 2 makes the item current, and any other
            // state on the current item leaves none.
            if (m_list_index == NumItem && stato != 2) m_list_index = -1;
            if (m_list_index != NumItem && stato == 2) m_list_index = NumItem;
        },
        [&] {
            if (ItemChangeStatus) ItemChangeStatus(NumItem, stato);
        },
    });
}

// Moves the highlight to NumItem, or takes it away when NumItem is no item. The old item is put
// back first, which sets the list index to -1, and then the new one is drawn and becomes current.
void ZELMenu2001::pListIndex(int NumItem) {
    RunSteps("pListIndex", {[&] {
        const int l = m_list_index;
        if (NumItem < 0 || NumItem >= m_num_item) {
            if (l >= 0) MostraItem(m_items[static_cast<std::size_t>(l)].Stato == 1 ? 1 : 0, l);
            return;
        }
        // Moves within the current item redraw nothing and raise no event.
        if (NumItem == l) return;
        if (l >= 0 && m_items[static_cast<std::size_t>(l)].Stato != 1) MostraItem(0, l);
        const ItemMenu& item = m_items[static_cast<std::size_t>(NumItem)];
        // A disabled item is neither highlighted nor made current, but its tooltip is still set
        // below.
        if (item.Stato != 1) MostraItem(2, NumItem);
        // Looked up again because MostraItem raises ItemChangeStatus: a handler that sets picture
        // 0 replaces the table, and the earlier reference would then dangle.
        const ItemMenu& dopo = m_items[static_cast<std::size_t>(NumItem)];
        m_sfondo->SetToolTipText(!dopo.Descrizione.empty() && dopo.Stato == 1 ? dopo.Descrizione + " (disabilitato)"
                                                                              : dopo.Descrizione);
    }});
}

void ZELMenu2001::PicSfondo_MouseMove(int button, int shift, double x, double y) {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    RunSteps("PicSfondo_MouseMove", {
        [&] {
            if (m_immagine_mancante != 0) return;
            // Only the real items are searched, leaving out the blank entries that fill the table.
            const int n = ItemEvidenziato({m_items.begin(), m_items.begin() + m_num_item},
                                          static_cast<std::int32_t>(std::nearbyint(y)));
            pListIndex(n);
            // The hand shows over any item, disabled ones included, and the pointer is written
            // only when it changes.
            const int wanted = n == -1 ? forms::vbDefault : forms::vbCustom;
            if (m_sfondo->MousePointer() != wanted) m_sfondo->SetMousePointer(wanted);
        },
        [&] {
            if (MouseMove) MouseMove(button, shift, x, y);
        },
    });
}

void ZELMenu2001::PicSfondo_MouseUp(int button, int, double, double y) {
    std::shared_ptr<Control> keep = weak_from_this().lock();
    RunSteps("PicSfondo_MouseUp", {[&] {
        if (!(button & forms::vbLeftButton) || m_immagine_mancante != 0) return;
        const int n = ItemEvidenziato({m_items.begin(), m_items.begin() + m_num_item},
                                      static_cast<std::int32_t>(std::nearbyint(y)));
        // Brings the highlight to the point of release, even if no move was reported there; the
        // state tested next is the one after this call.
        pListIndex(n);
        if (n >= 0 && m_items[static_cast<std::size_t>(n)].Stato != 1 && ItemClick) ItemClick(n);
    }});
}

void ZELMenu2001::Mostra(std::int32_t TipoEffetto, bool stato) {
    RunSteps("Mostra", {[&] {
        if (TipoEffetto == 0) {
            SetVisible(stato);
            return;
        }
        // A roll under way is not interrupted by another; only a call with effect 0 still acts,
        // and hiding the menu that way makes PassoEffetto stop.
        if (m_effetto_in_corso) return;
        const int h = Height();
        // A height of 200 gives steps of 20; heights of 10 or less go one unit at a time. Opening
        // then runs 1, 21 and so on to 181, closing 200, 180 and so on to 20.
        const int passo = h > 10 ? static_cast<int>(std::nearbyint(h / static_cast<double>(kPassiEffetto))) : 1;
        if (!stato && !Visible()) return;
        m_effetto_in_corso = true;
        m_effetto_h = h;
        m_effetto_stato = stato;
        m_effetto_corrente = stato ? 1 : h;
        m_effetto_fine = stato ? h : 1;
        m_effetto_passo = stato ? passo : -passo;
        // Set before the control is shown, so that opening does not flash the full picture.
        SetHeight(m_effetto_corrente);
        SetVisible(true);
        if (!m_effetto) {
            m_effetto = Add<forms::Timer>("TmrEffetto");
            m_effetto->Tick = [this] { PassoEffetto(); };
        }
        m_effetto->SetInterval(kAttesaEffettoMs);
        m_effetto->SetEnabled(true);
    }});
}

// One step of the roll; the control's top edge stays, so opening uncovers the picture from
// the top down and closing covers it from the bottom up. Hiding the control meanwhile
// stops the roll with the full height back.
void ZELMenu2001::PassoEffetto() {
    RunSteps("Mostra", {[&] {
        if (!Visible()) {
            m_effetto->SetEnabled(false);
            SetHeight(m_effetto_h);
            m_effetto_in_corso = false;
            return;
        }
        const int prossimo = m_effetto_corrente + m_effetto_passo;
        // The sign of the step tells which side of the end counts as past it. With height 200,
        // opening ends when the next value is 201, closing when it is 0.
        const bool oltre = m_effetto_passo > 0 ? prossimo > m_effetto_fine : prossimo < m_effetto_fine;
        if (oltre) {
            m_effetto->SetEnabled(false);
            SetHeight(m_effetto_fine);
            SetVisible(m_effetto_stato);
            // The full height comes back after the visibility is set, so a closed menu is already
            // hidden when it grows, and the next Mostra reads the right height.
            SetHeight(m_effetto_h);
            m_effetto_in_corso = false;
            return;
        }
        m_effetto_corrente = prossimo;
        SetHeight(prossimo);
        forms::Control::Refresh();
    }});
}

}  // namespace vek::controls
