// The single-column list: rows coloured by item state, an optional icon cut from a strip,
// and a vertical ScrollbarZelV when not every row fits. In stored mode the owner adds the
// rows; in virtual mode the list shows a window onto the owner's records and asks for the
// rows it shows with vRichiestaItem, so a record set of any size costs only a screenful.
// An owner may link a text box: its Up, Down, Page Up and Page Down move the list, and the
// list writes the text of the row moved to back into the box.
//
// Events: SelezioneItem when a row with text becomes current, ConfermaSelezione on a
// double click or Enter, vRichiestaItem whenever the virtual window moves. Sizes are in
// twips, cell sizes in pixels. Every member reports its failures through the failure
// protocol under its own name; row indices below 1 fail with VbError 9.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "controls/ScrollbarZel2001.h"
#include "lists/AspettoRiga.h"
#include "lists/ProprietaColoriRighe.h"
#include "lists/DatoItemLista.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"

namespace vek::lists {

class ListaZEL2001 : public forms::UserControl, public ProprietaColoriRighe<ListaZEL2001> {
public:
    ListaZEL2001();
    ~ListaZEL2001() override;

    static constexpr const char* kTipoControllo = "ListaZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // Virtual mode.
    bool VirtualMode() const { return m_virtual_mode; }
    void SetVirtualMode(bool on);
    forms::TextBox* vTextBoxCollegato() const { return m_text_box.lock().get(); }
    void SetvTextBoxCollegato(const std::shared_ptr<forms::TextBox>& box);
    std::int32_t vNumrecordTotali() const { return m_v_totali; }
    void SetvNumrecordTotali(std::int32_t value);
    std::int32_t vPrimoItemVisibile() const { return m_v_primo; }
    // The moves of the current row raise SelezioneItem for it, whose handler may run the loop:
    // they answer whether the caller may go on.
    Avanti SetvPrimoItemVisibile(std::int32_t value);
    void vRepaint();
    std::int32_t vItemCorrente() const { return m_v_corrente; }
    Avanti SetvItemCorrente(std::int32_t value);
    // The record shown pressed; -1 right after the pressed row was released.
    std::int32_t vItemPremuto() const { return m_v_premuto; }

    // Flags.
    bool AbilitaHilightSuMouseMove() const { return m_hilight; }
    void SetAbilitaHilightSuMouseMove(bool on);
    bool PermettiClickSuStatoDisabilitato() const { return m_permetti_disabilitati; }
    void SetPermettiClickSuStatoDisabilitato(bool on) { m_permetti_disabilitati = on; }
    bool MultiSelect() const { return m_multi_select; }
    void SetMultiSelect(bool on) { m_multi_select = on; }
    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override { m_auto_refresh = on; }

    // Row colours and bold flags: ProprietaColoriRighe.

    // Strips (picture boxes of the host; not owned): the scroll bar's arrows and the row
    // icons (one column per icon, one row per item state), and their cell size.
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsanti() const { return m_striscia_pulsanti; }
    void SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip);
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenenteIconeAggiuntive() const { return m_striscia_icone; }
    void SetPictureBoxContenenteIconeAggiuntive(std::shared_ptr<forms::PictureBox> strip);
    std::int32_t AltezzaPulsantiInPixel() const { return m_cella_h; }
    void SetAltezzaPulsantiInPixel(std::int32_t px) { m_cella_h = px; }
    std::int32_t LarghezzaPulsantiInPixel() const { return m_cella_w; }
    void SetLarghezzaPulsantiInPixel(std::int32_t px) { m_cella_w = px; }
    std::int32_t AltezzaPulsanti() const;
    std::int32_t LarghezzaPulsanti() const;

    // Counts and sizes.
    std::int32_t NumItem() const { return m_num_item; }
    void SetNumItem(std::int32_t n);
    // Rows that fit whole; at most NumItem in stored mode. In virtual mode NumItem becomes it.
    std::int32_t NumItemVisualizzabili();
    std::int32_t AltezzaItem();
    std::int32_t MaxAltezza(std::int32_t lNumItemVisibili = -1);
    std::int32_t MaxLarghezza();
    std::int32_t AltezzaTestoSingoloItem(std::int32_t lIndex);
    std::int32_t IndicePrimoItemVisibile() const { return m_primo; }
    std::int32_t ItemCorrente() const { return m_corrente; }

    // Rows.
    std::int32_t StatoItem(std::int32_t Index);
    void SetStatoItem(std::int32_t Index, std::int32_t stato);
    std::string testo(std::int32_t Index);
    std::string CDCollegati(std::int32_t Index);
    double ItemDataNumerico(std::int32_t Index);
    std::string ItemDataStringa(std::int32_t Index);
    void ModificaDatoItem(std::int32_t Index, std::int32_t stato, const std::string& testo,
                          std::int16_t IndiceIconaAggiuntiva, const std::string& CDCollegati, double ItemDataNumerico,
                          const std::string& ItemDataStringa);
    void AggiungiDatoItem(std::int32_t stato, const std::string& testo, std::int16_t IndiceIconaAggiuntiva,
                          const std::string& CDCollegati, double ItemDataNumerico, const std::string& ItemDataStringa);

    void Clear();
    // SetVirtualMode(false) then Clear(). The stored-mode paint the mode change makes is
    // wholly covered by Clear before the screen is next composed, so it draws nothing: it
    // leaves only what it leaves in the list's state (scroll bar, font, fore colour).
    void SvuotaInModoMemorizzato();
    // Repaints now, whatever AutoRefresh says; asks the owner for nothing.
    void Refresh() override;
    // TipoClick 0 a click, 1 a double click, other values change the states silently;
    // lItemSottoIlCursore -1 is the row under the pointer.
    // Both raise the selection's events, whose handlers may run the loop: the answer says
    // whether the caller may go on.
    Avanti EseguitoClickODoppioClick(std::int32_t TipoClick, std::int32_t lItemSottoIlCursore);
    Avanti PremutoTastoCursore(int KeyCode, int Shift);

    controls::ScrollbarZel2001& ScrollbarZelV() { return *m_scrollbar; }
    bool RidisponiScrollbar() const { return m_ridisponi; }
    // Paints that drew (SvuotaInModoMemorizzato's held paint is not one).
    int RepaintCount() const { return m_repaints; }

    // Events. The arguments are copies of the row's fields.
    using EventoItem = std::function<void(std::int32_t Index, std::int32_t stato, const std::string& testo,
                                          std::int16_t IndiceIconaAggiuntiva, const std::string& CDCollegati,
                                          double ItemDataNumerico, const std::string& ItemDataStringa)>;
    EventoItem ConfermaSelezione;
    // Fill rows 1 to NumeroItemRichiesti with ModificaDatoItem, from record IndicePrimo on,
    // pressed (state 2) on the row of record IndiceItemCorrentementePremuto.
    std::function<void(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                       std::int32_t IndiceItemCorrentementePremuto)>
        vRichiestaItem;
    EventoItem SelezioneItem;

protected:
    void ClickEvent(forms::ControlEvent& e) override;
    void DblClickEvent(forms::ControlEvent& e) override;
    void KeyDownEvent(forms::ControlEvent& e) override;
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void HoverEvent(forms::ControlEvent& e) override;
    void RaiseResize() override;

private:
    template <class T>
    void Imposta(T& campo, T valore) {
        campo = valore;
        if (m_auto_refresh) Refresh();
    }
    // Slots: a read past the slots gives an empty row; a write makes the slots up to it.
    DatoItemLista& Slot(std::int32_t index);
    DatoItemLista Leggi(std::int32_t index) const;
    void ScriviStato(std::int32_t index, std::int32_t stato);
    std::int32_t RigheCheStanno();
    std::int32_t RigheRichieste();
    // The rows of the window that hold records (all of them in stored mode).
    std::int32_t RigheConRecord(std::int32_t righe) const;

    // Painting.
    void Repaint(bool seconda_volta = false);
    void DisegnaItemDaIndiceEPosizioneY(std::int32_t y, std::int32_t index, bool bordo);
    void DisegnaItemDaIndice(std::int32_t index, std::int32_t posizione);
    void RiaggiornaBordoScrollbar();
    bool IsTestoItemContenutoCompletamenteNelControllo(std::int32_t index);
    std::int32_t BordoScrollbar() const;
    void ApplicaBold(bool bold);
    void AggiornaSuperficie();

    // Virtual window, selection and input.
    void Richiedi(std::int32_t primo, std::int32_t numero, std::int32_t premuto);
    void SpegniItemCorrente();
    // What raises an item event answers whether the caller may go on: the owner's handler
    // may run the loop.
    Avanti SelezioneOggettoCollegato(std::int32_t index, bool scrivi_testo);
    void SettaIlFocus(forms::Control& control);
    Avanti SollevaSelezioneItem(std::int32_t index);
    Avanti SollevaConfermaSelezione(std::int32_t index);
    std::int32_t ItemSottoIlCursore();
    Avanti CambiaStatoItem(std::int32_t operazione, std::int32_t passo);
    Avanti ApriOggettoCollegato(std::int32_t index);
    Avanti GestisciTasto(int key_code);
    Avanti ScrollbarZelV_UserScroll(std::int32_t value);
    Avanti TastoDaTextBox(int& key_code, int shift);
    // Hooks the box's key-down handler in front of the one it had, while `attivo` holds.
    void AgganciaTasti(forms::TextBox& box, const std::shared_ptr<bool>& attivo);
    // One step of the hover; the tooltip's show runs the loop: false when the road must end.
    Avanti PassoHover();
    void TogliHover(std::int32_t item);
    void FineHover(bool nascondi_tooltip);
    void NascondiTooltip();

    std::deque<DatoItemLista> m_items;  // slot i at m_items[i - 1]
    std::int32_t m_num_item = 0;
    std::int32_t m_primo = 1;
    std::int32_t m_corrente = 1;
    std::int32_t m_v_premuto = 0;
    std::int32_t m_v_totali = 0;
    std::int32_t m_v_primo = 0;
    std::int32_t m_v_corrente = 0;
    bool m_virtual_mode = false;
    bool m_in_richiesta = false;
    bool m_disegno_trattenuto = false;  // paints keep their effect on state, draw nothing
    std::int32_t m_altezza_testo_item = 0;
    bool m_ridisponi = false;
    bool m_auto_refresh = false;
    bool m_hilight = true;
    bool m_permetti_disabilitati = false;
    bool m_multi_select = false;
    std::shared_ptr<forms::PictureBox> m_striscia_pulsanti;
    std::shared_ptr<forms::PictureBox> m_striscia_icone;
    std::int32_t m_cella_w = 0;
    std::int32_t m_cella_h = 0;
    std::shared_ptr<controls::ScrollbarZel2001> m_scrollbar;
    std::weak_ptr<forms::TextBox> m_text_box;
    std::shared_ptr<bool> m_aggancio_attivo;  // the box's key hook is live
    std::string m_testo_misurato;
    bool m_bold_misurato = false;
    std::int32_t m_larghezza_misurata = 0;
    std::int32_t m_hover_item = 0;
    bool m_tooltip_mostrato = false;
    int m_repaints = 0;
};

}  // namespace vek::lists
