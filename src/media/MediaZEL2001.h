// The media control: shows one medium (picture, sound, video, animation) in its rectangle,
// with a button strip and an optional progress bar. This build has no player behind it: the
// control keeps every setting, paints its background colour (with the words "Funzione non
// ancora disponibile" once a medium was asked for) and plays nothing, so it never
// reaches the end of a medium and never raises FinePlay. A window that closes on FinePlay
// therefore stays until the user leaves it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/ControlloDisegnato.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

namespace vek {

class MediaZEL2001 : public forms::UserControl, public ControlloDisegnato {
public:
    MediaZEL2001();

    // Off while several properties change; setting it True again repaints.
    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override;
    // The picture box holding the button strip; it must outlive this control's use of it.
    forms::PictureBox* PictureBoxContenentePulsanti() const { return m_pulsanti; }
    void SetPictureBoxContenentePulsanti(forms::PictureBox* picture_box) { m_pulsanti = picture_box; }
    // Media type and sub-type as character codes ('5' animation, '2' Flash...).
    std::int32_t TipoOggetto() const { return m_tipo; }
    void SetTipoOggetto(std::int32_t tipo) { m_tipo = tipo; }
    std::int32_t SottoTipoOggetto() const { return m_sotto_tipo; }
    void SetSottoTipoOggetto(std::int32_t sotto_tipo) { m_sotto_tipo = sotto_tipo; }
    bool MostraBarraAvanzamento() const { return m_barra; }
    void SetMostraBarraAvanzamento(bool on) { m_barra = on; }
    // The medium's file and its supporting file (full paths; may be empty).
    const std::string& NomeFile1() const { return m_file1; }
    void SetNomeFile1(std::string file) { m_file1 = std::move(file); }
    const std::string& NomeFile2() const { return m_file2; }
    void SetNomeFile2(std::string file) { m_file2 = std::move(file); }

    // Whether a medium starts as soon as it is shown.
    bool AutoPlay() const { return m_auto_play; }
    void SetAutoPlay(bool on) { m_auto_play = on; }
    // The disc's colours: the control's own, the progress bar's and the buttons'.
    gfx::Color ColoreCD() const { return m_colore_cd; }
    void SetColoreCD(gfx::Color c) { m_colore_cd = c; }
    gfx::Color ColoreSfondoBarraAvanzamento() const { return m_colore_sfondo_barra; }
    void SetColoreSfondoBarraAvanzamento(gfx::Color c) { m_colore_sfondo_barra = c; }
    gfx::Color ColoreGadgetBarraAvanzamento() const { return m_colore_gadget_barra; }
    void SetColoreGadgetBarraAvanzamento(gfx::Color c) { m_colore_gadget_barra = c; }
    gfx::Color ColoreRigaBarraAvanzamento() const { return m_colore_riga_barra; }
    void SetColoreRigaBarraAvanzamento(gfx::Color c) { m_colore_riga_barra = c; }
    gfx::Color ColorePulsanti() const { return m_colore_pulsanti; }
    void SetColorePulsanti(gfx::Color c) { m_colore_pulsanti = c; }

    // Shows the medium set up so far and starts it.
    void Refresh() override;
    // The disc's colours: the principal colour for the control, the progress bar's
    // background and the buttons, the neutral window colour as background, the second text
    // colour for the bar's gadget and line. AutoPlay is off while they change, so nothing
    // starts, and back as it was afterwards.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::SoloColori; }
    // The file the last Refresh started ("" when stopped or never started).
    const std::string& FileAvviato() const { return m_avviato; }
    // Stops the medium playing now; with `bChiudiloAnche` also closes its file.
    void SpegniMediaAttivoSulCD(bool bChiudiloAnche = false);

    // The background, and once a medium was asked for, the words that it cannot be shown.
    void PaintEvent(gfx::Dc& dc) override;

    // Raised when a video or an animation reaches its end (never, in this build).
    std::function<void()> FinePlay;

private:
    bool m_auto_refresh = true;
    bool m_auto_play = true;
    gfx::Color m_colore_cd = 0;
    gfx::Color m_colore_sfondo_barra = 0;
    gfx::Color m_colore_gadget_barra = 0;
    gfx::Color m_colore_riga_barra = 0;
    gfx::Color m_colore_pulsanti = 0;
    forms::PictureBox* m_pulsanti = nullptr;
    std::int32_t m_tipo = 0;
    std::int32_t m_sotto_tipo = 0;
    bool m_barra = true;
    std::string m_file1;
    std::string m_file2;
    std::string m_avviato;
};

}  // namespace vek
