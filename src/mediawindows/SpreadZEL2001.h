// The program's read-only table view, as the media control drives it: the first sheet of
// a ".ZEL" workbook in the grid (vaSpread1), held at the size of its whole content inside
// the picture box PicSfondoSpread, with the program's own scroll bars along the right and
// bottom edges. Scrolling moves the picture box, never the grid. A load that fails leaves
// the grid empty and hidden and shows why in its place. The table file is read and its
// sheet made off the UI thread, as the engines read their media.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/ScrollbarZel2001.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/grid/Grid.h"
#include "platform/player/FileRead.h"

namespace vek {

class SpreadZEL2001 : public forms::UserControl {
public:
    SpreadZEL2001();

    std::string TipoControllo() const { return "SpreadZEL"; }

    // The background colour (an RGB value, red in the low byte), seen only in the corner
    // between the two scroll bars.
    void SetBackColor(std::int32_t colore);
    // The disc colour, handed to both scroll bars.
    void SetColoreCD(std::int32_t colore);
    std::int32_t ColoreCD() const { return m_colore_cd; }
    // The strip of the scroll bars' arrow icons (null until one is set).
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsanti() const { return m_pulsanti; }
    void SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip);

    // Loads a table file (a full path). The call returns once the read has begun; when
    // the table has come and is set up (or its failure shown), `poi` is told whether it
    // loaded. Another load, AbbandonaApertura and the control's leaving its window give a
    // read under way up at once: nothing more of that load runs, `poi` neither.
    void ApriFile(const std::string& nome_file, std::function<void(bool caricata)> poi);
    void AbbandonaApertura() { m_lettura.reset(); }
    bool AperturaInCorso() const { return m_lettura != nullptr; }
    // Shows the grid (after a good load) and lays the view out again.
    void AggiornaResize();
    // The layout: the grid at its content's size, the bars, the view back at the top left.
    void ResizeVekScrollSpread();
    // The grid, for the host's repaint and for copy and print.
    forms::Control* Spread() const { return m_griglia.get(); }

    using forms::Control::Move;
    void Move(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height);

    // The parts and state, for the program's tests.
    grid::Grid& Griglia() { return *m_griglia; }
    forms::PictureBox& PicSfondoSpread() { return *m_sfondo; }
    controls::ScrollbarZel2001& ScrollbarZelV() { return *m_scroll_v; }
    controls::ScrollbarZel2001& ScrollbarZelH() { return *m_scroll_h; }
    forms::Label& MessaggioErrore() { return *m_messaggio; }
    std::int32_t CodiceLetturaTabella() const { return m_codice; }
    std::int32_t LarghezzaAreaVisibile() const { return m_larghezza_area_visibile; }
    std::int32_t AltezzaAreaVisibile() const { return m_altezza_area_visibile; }

    void PaintEvent(gfx::Dc& dc) override;
    // The control's colour fills all round the picture box, which fills all round the grid:
    // with no border on either and the picture box shown, no pixel is left to the form.
    bool PaintsWholeRect() const override;
    // The wheel scrolls the table three rows a notch while its vertical bar shows.
    bool TakesWheel() const override { return true; }

protected:
    void RaiseResize() override;
    void Detached() override;
    void MouseWheelEvent(forms::ControlEvent& e) override;

private:
    // The two steps of a load, each telling its reading code to `poi` once the table came.
    void LeggiFileExcell97InSpreadConGestioneErrore(const std::string& nome_file,
                                                    std::function<void(std::int32_t codice)> poi);
    void ApriFileExcel97(const std::string& nome_file, std::function<void(std::int32_t codice)> poi);
    void MostraErrore(std::int32_t codice, const std::string& nome_file);
    void ScrollbarZelH_UserScroll(std::int32_t valore);
    void ScrollbarZelV_UserScroll(std::int32_t valore);
    void PosizionaMessaggio();

    std::shared_ptr<forms::PictureBox> m_sfondo;
    std::shared_ptr<grid::Grid> m_griglia;
    std::shared_ptr<controls::ScrollbarZel2001> m_scroll_v;
    std::shared_ptr<controls::ScrollbarZel2001> m_scroll_h;
    std::shared_ptr<forms::Label> m_messaggio;
    std::shared_ptr<forms::PictureBox> m_pulsanti;
    std::int32_t m_colore_cd = 0;
    std::int32_t m_codice = 0;  // 0 before the first load
    std::int32_t m_altezza_area_visibile = 0;
    std::int32_t m_larghezza_area_visibile = 0;
    std::unique_ptr<player::FileRead> m_lettura;  // the table's read under way, if any
};

}  // namespace vek
