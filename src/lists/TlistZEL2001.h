// The tree list: an owner-drawn outline with node icons cut from a strip, rows coloured
// by item state, indented by level, and a vertical ScrollbarZelV at the right edge when
// not every shown row fits. Owners fill it in outline order; the user opens and closes
// nodes and selects items with the mouse and the keys, and the control tells its owner
// through SelezioneSuClickSingolo (an item was selected) and ConfermaSelezione (an item
// was confirmed: a double click or Enter).
//
// Sizes are in twips; cell sizes are given in pixels. The outline lives in AlberoTlist.
// Every member reports its failures through the failure protocol under its own name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "controls/ScrollbarZel2001.h"
#include "lists/AlberoTlist.h"
#include "lists/AspettoRiga.h"
#include "lists/ProprietaColoriRighe.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

namespace vek::lists {

class TlistZEL2001 : public forms::UserControl, public ProprietaColoriRighe<TlistZEL2001> {
public:
    TlistZEL2001();
    ~TlistZEL2001() override;

    static constexpr const char* kTipoControllo = "TlistZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // Behaviour flags.
    bool AbilitaHilightSuMouseMove() const { return !m_disabilita_hilight; }
    void SetAbilitaHilightSuMouseMove(bool bAbilita);
    bool MultiSelect() const { return m_multi_select; }
    void SetMultiSelect(bool on) { m_multi_select = on; }
    bool ApriOggettoCollegatoAnchePerItemDeiPadri() const { return m_apri_padri; }
    void SetApriOggettoCollegatoAnchePerItemDeiPadri(bool on) { m_apri_padri = on; }
    // Takes effect at the next item change or selection, never at once.
    bool AutoRefresh() const override { return m_albero.AutoRefresh(); }
    void SetAutoRefresh(bool on) override { m_albero.SetAutoRefresh(on); }

    // Strip columns (from 1) of the node icons; only stored.
    std::int32_t PosizioneIconaStatoSottomenuChiuso() const { return m_icona_chiuso; }
    void SetPosizioneIconaStatoSottomenuChiuso(std::int32_t v) { m_icona_chiuso = v; }
    std::int32_t PosizioneIconaStatoSottomenuAperto() const { return m_icona_aperto; }
    void SetPosizioneIconaStatoSottomenuAperto(std::int32_t v) { m_icona_aperto = v; }
    std::int32_t PosizioneIconaStatoSottomenuNonEsistente() const { return m_icona_foglia; }
    void SetPosizioneIconaStatoSottomenuNonEsistente(std::int32_t v) { m_icona_foglia = v; }

    // Row colours and bold flags: ProprietaColoriRighe.

    // Strips (held by picture boxes of the host; not owned) and their cell size.
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsanti() const { return m_striscia; }
    void SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip);
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsantiScrollbar() const {
        return m_striscia_scrollbar;
    }
    void SetPictureBoxContenentePulsantiScrollbar(std::shared_ptr<forms::PictureBox> strip);
    std::int32_t AltezzaPulsantiInPixel() const { return m_cella_h; }
    void SetAltezzaPulsantiInPixel(std::int32_t px) { m_cella_h = px; }
    std::int32_t LarghezzaPulsantiInPixel() const { return m_cella_w; }
    void SetLarghezzaPulsantiInPixel(std::int32_t px) { m_cella_w = px; }
    std::int32_t AltezzaPulsanti() const;    // twips
    std::int32_t LarghezzaPulsanti() const;  // twips

    // Counts and sizes.
    std::int32_t NumItem() const { return m_albero.NumItem(); }
    void SetNumItem(std::int32_t n) { m_albero.SetNumItem(n); }
    std::int32_t NumItemVisibili() const { return m_albero.NumItemVisibili(); }
    std::int32_t NumItemVisualizzabili();
    std::int32_t IndicePrimoItemVisibile();
    std::int32_t ItemCorrente();
    std::int32_t AltezzaItem();
    std::int32_t AltezzaTestoSingoloItem(std::int32_t lIndex);
    std::int32_t MaxAltezza(std::int32_t lNumItemVisibili = -1);
    std::int32_t MaxLarghezza();

    // Items.
    void Clear();
    void AggiungiDatoItem(std::int32_t Livello, std::int32_t StatoSottolivello, bool Visible, std::int32_t stato,
                          const std::string& testo, std::int16_t IndiceIconaAggiuntiva, const std::string& CDCollegati,
                          double ItemDataNumerico, const std::string& ItemDataStringa);
    void ModificaDatoItem(std::int32_t Index, std::int32_t Livello, std::int32_t StatoSottolivello, bool Visible,
                          std::int32_t stato, const std::string& testo, std::int16_t IndiceIconaAggiuntiva,
                          const std::string& CDCollegati, double ItemDataNumerico, const std::string& ItemDataStringa);
    std::int32_t StatoItem(std::int32_t Index);
    void SetStatoItem(std::int32_t Index, std::int32_t stato);
    std::int32_t StatoSottolivello(std::int32_t Index);
    void SetStatoSottolivello(std::int32_t Index, std::int32_t valore);
    std::string testo(std::int32_t Index);
    std::string CDCollegati(std::int32_t Index);
    double ItemDataNumerico(std::int32_t Index);
    std::string ItemDataStringa(std::int32_t Index);
    std::int32_t Livello(std::int32_t Index);

    // Selection.
    // Raises SelezioneSuClickSingolo, whose handler may run the loop: the answer says whether
    // the caller may go on.
    Avanti SelezionaItemDaIndiceEScatenaEventoSelezione(std::int32_t lIndiceDaSelezionare);
    void SelezionaItemDaItemDataStringa(const std::string& sStringaItemData);
    void SelezionaItemDaItemDataNumerico(std::int32_t codice, std::int32_t lIndiceArrayDiretto = -1);
    // Runs the key handling as if the key had been pressed on the control; a move raises the
    // selection's event, whose handler may run the loop: the answer says whether the caller
    // may go on.
    Avanti PremutoTastoCursore(int& KeyCode, int& Shift);

    void Sposta(std::int32_t lLeft, std::int32_t lTop, std::int32_t lWidth, std::int32_t lHeight);
    // Rebuilds the rows shown, then repaints.
    void Refresh() override;

    controls::ScrollbarZel2001& ScrollbarZelV() { return *m_scrollbar; }
    const AlberoTlist& Albero() const { return m_albero; }
    // The row at the top and the current row (positions in the rows shown).
    std::int32_t PrimaRigaVisibile() const { return m_albero.PrimaRigaVisibile(); }
    std::int32_t RigaCorrente() const { return m_albero.RigaCorrente(); }
    bool Ridimensionato() const { return m_ridimensionato; }
    int RepaintCount() const { return m_repaints; }

    // The two events. Index is a copy; the other arguments are the stored item's own
    // fields, so a handler that assigns one changes the item. The references stay valid
    // while the handler runs, even if it appends items.
    using EventoItem = std::function<void(std::int32_t Index, std::int32_t& Livello, std::int32_t& StatoSottolivello,
                                          bool& Visible, std::int32_t& stato, std::string& testo,
                                          std::int16_t& IndiceIconaAggiuntiva, std::string& CDCollegati,
                                          double& ItemDataNumerico, std::string& ItemDataStringa)>;
    EventoItem ConfermaSelezione;
    EventoItem SelezioneSuClickSingolo;

protected:
    void ClickEvent(forms::ControlEvent& e) override;
    void DblClickEvent(forms::ControlEvent& e) override;
    void KeyDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void HoverEvent(forms::ControlEvent& e) override;
    void RaiseResize() override;

private:
    template <class T>
    void Imposta(T& campo, T valore) {
        campo = valore;
        if (AutoRefresh()) Refresh();
    }
    void Repaint(bool seconda_volta = false);
    void DisegnaItemDaIndice(std::int32_t lIndiceItem, std::int32_t lRigaVisibile);
    void DisegnaItemDaIndiceEPosizioneY(std::int32_t lPosizioneY, std::int32_t lIndiceItem, bool bRiaggiornaBordo);
    void RiaggiornaBordoScrollbar();
    bool IsTestoItemContenutoCompletamenteNelControllo(std::int32_t lIndiceItem);
    std::int32_t BordoScrollbar() const;
    void ApplicaBold(bool bold);

    // What raises an item event answers whether the caller may go on: the owner's handler
    // may run the loop.
    Avanti UserControl_KeyDown(int key_code);
    Avanti EseguitoClickODoppioClick(std::int32_t tipo_click, std::int32_t posizione);
    std::int32_t ItemSottoIlCursoreInRigheVisibili(bool& sull_icona);
    Avanti ApriOggettoCollegato(std::int32_t index, bool conferma);
    void ScrollbarZelV_UserScroll(std::int32_t value);
    void ScorriDi(std::int32_t passo);
    bool HaItem(std::int32_t riga) const;
    // One step of the hover; the tooltip's show runs the loop: false when the road must end.
    Avanti PassoHover();
    void FineHover();
    void NascondiTooltip();
    void AggiornaSuperficie();

    AlberoTlist m_albero;
    std::shared_ptr<controls::ScrollbarZel2001> m_scrollbar;
    std::shared_ptr<forms::PictureBox> m_striscia;
    std::shared_ptr<forms::PictureBox> m_striscia_scrollbar;
    std::int32_t m_cella_w = 0;
    std::int32_t m_cella_h = 0;
    std::int32_t m_icona_chiuso = 0;
    std::int32_t m_icona_aperto = 0;
    std::int32_t m_icona_foglia = 0;
    bool m_disabilita_hilight = false;
    bool m_multi_select = false;
    bool m_apri_padri = false;
    bool m_ridimensionato = false;
    std::int32_t m_altezza_testo_item = 0;
    // The width test's memory: the last text measured, its boldness and its width.
    std::string m_testo_misurato;
    bool m_bold_misurato = false;
    std::int32_t m_larghezza_misurata = 0;
    // The hover: the highlighted item and the row it was highlighted on (0: none).
    std::int32_t m_hover_item = 0;
    std::int32_t m_hover_riga = 0;
    bool m_tooltip_mostrato = false;
    int m_repaints = 0;
};

}  // namespace vek::lists
