// The media control: shows one medium of any kind in its rectangle. The host names the
// medium by its type and sub-type (a character or its code in decimal) and one or two
// files; the control creates, the first time it is needed, the child that plays that kind
// (picture, sound, video, Flash, table or panorama), lays it out inside itself, hands it
// the file and the display settings, shows it and hides and stops every other child. A
// control that holds a player also stops the medium of every window's "MediaZEL" control,
// so one medium plays at a time.
//
// Setters only store their value; while AutoRefresh is on they repaint at once. Hosts
// switch AutoRefresh off, set the type (which resets the sub-type) before the sub-type,
// then the files, switch AutoRefresh on and call Aggiorna once.
//
// A repaint may run the loop (a player's open or stop), which may let the control go: the
// members hosts call (the setters, Aggiorna, the stops) answer whether the host may go on,
// and nothing of the control is touched after a stop (see OspiteDelMedia). The toolkit's
// Refresh runs no loop itself: it leaves the repaint to a later turn of the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ControlloDisegnato.h"
#include "common/MedioSpegnibile.h"
#include "common/OspiteDelMedia.h"
#include "media/RegoleMediaZEL.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/Variant.h"

namespace vek {

class CartaInterattivaZEL2;
class FilmatoZEL2001;
class FlashZEL2001;
class QtvrZEL2001;
class RiproduttoreMedia;
class SonoroZEL2001;
class SpreadZEL2001;

class MediaZEL2001 : public forms::UserControl, public ControlloDisegnato, public MedioSpegnibile {
public:
    MediaZEL2001();

    std::string TipoControllo() const { return "MediaZEL"; }
    // Its background, border and players cover all of it.
    bool PaintsWholeRect() const override { return true; }

    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override { m_auto_refresh = on; }
    bool AutoPlay() const { return m_auto_play; }
    void SetAutoPlay(bool on) { m_auto_play = on; }
    // The strip of button pictures, handed to the players and the table view that have none.
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsanti() const { return m_pulsanti; }
    Avanti SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> picture_box);

    // The type as a character ("5") or its code in decimal ("53"); resets the sub-type to
    // "1" and creates the child the type needs. A number is taken as its decimal text.
    std::string TipoOggetto() const;
    Avanti SetTipoOggetto(const std::string& tipo);
    Avanti SetTipoOggetto(const char* tipo) { return SetTipoOggetto(std::string(tipo)); }
    Avanti SetTipoOggetto(std::int32_t tipo) { return SetTipoOggetto(std::to_string(tipo)); }
    // The sub-type, set as the type; read back as its code in decimal ("50").
    std::string SottoTipoOggetto() const { return std::to_string(m_sotto_tipo); }
    Avanti SetSottoTipoOggetto(const std::string& sotto_tipo);
    Avanti SetSottoTipoOggetto(const char* sotto_tipo) { return SetSottoTipoOggetto(std::string(sotto_tipo)); }
    Avanti SetSottoTipoOggetto(std::int32_t sotto_tipo) { return SetSottoTipoOggetto(std::to_string(sotto_tipo)); }
    std::int32_t TipoMediaAttivo() const { return m_tipo; }
    Avanti SetTipoMediaAttivo(std::int32_t codice);
    std::int32_t SottoTipoMediaAttivo() const { return m_sotto_tipo; }

    // Stored only; the players receive it at the next repaint.
    bool MostraBarraAvanzamento() const { return m_barra; }
    void SetMostraBarraAvanzamento(bool on) { m_barra = on; }

    // The medium's file and, for a sound, its supporting picture (full paths; may be empty).
    const std::string& NomeFile1() const { return m_file1; }
    Avanti SetNomeFile1(std::string file);
    const std::string& NomeFile2() const { return m_file2; }
    Avanti SetNomeFile2(std::string file);
    float ZoomLevelPecentualeInApertura() const { return m_zoom_apertura; }
    void SetZoomLevelPecentualeInApertura(float zoom) { m_zoom_apertura = zoom; }

    // The colours (RGB, red in the low byte), handed to the children at the next repaint.
    // Each setter that repaints, and each of the setters above, answers whether the host may
    // go on: the repaint runs the loop, which may let the control go.
    gfx::Color BackColor() const { return m_back_color; }
    Avanti SetBackColor(gfx::Color c);
    gfx::Color ColoreCD() const { return m_colore_cd; }
    Avanti SetColoreCD(gfx::Color c);
    gfx::Color ColoreSfondoBarraAvanzamento() const { return m_colore_sfondo_barra; }
    Avanti SetColoreSfondoBarraAvanzamento(gfx::Color c);
    gfx::Color ColoreGadgetBarraAvanzamento() const { return m_colore_gadget_barra; }
    Avanti SetColoreGadgetBarraAvanzamento(gfx::Color c);
    gfx::Color ColoreRigaBarraAvanzamento() const { return m_colore_riga_barra; }
    Avanti SetColoreRigaBarraAvanzamento(gfx::Color c);
    gfx::Color ColorePulsanti() const { return m_colore_pulsanti; }
    Avanti SetColorePulsanti(gfx::Color c);

    // Always 0, and Play does nothing: the players keep their own state.
    std::int16_t stato() const { return 0; }
    std::int32_t Posizione() const { return 0; }
    void Play(std::int32_t&, std::int32_t&) {}

    // Shows the medium set up so far (the player choice). The repaint runs the loop, which may
    // let the control go: false when the host's road must end, touching nothing of it.
    Avanti Aggiorna();
    // The toolkit's Refresh, and the colour painter's, cannot be told whether to go on: the
    // medium is shown again at a later turn of the loop (Coda_Refresh).
    void Refresh() override;
    // The refresh the loop delivers, a road of its own that ends here: shows the medium again
    // unless the program is ending, the control has gone, or it has begun a repaint since
    // `repaint` (RepaintIniziati) was read.
    void Coda_Refresh(std::uint64_t repaint);

    // The zoom of the picture or the sound's picture on show (percent; 0 for any other
    // kind), and the picture's size in pixels at that zoom.
    float MaxZoomLevel() const;
    float MinZoomLevel() const;
    float ZoomLevel() const;
    std::int32_t iWidth() const;
    std::int32_t iHeight() const;
    // Zoom a picture or a sound's picture by five points; zoom, tilt and pan a panorama by one step.
    void ZoomOut();
    void ZoomIn();
    void Up();
    void Down();
    void Destra();
    void Sinistra();
    // Closes and hides the panorama (nothing before the first panorama). False when the
    // caller's road must end: the close's pump let the control go, or another of its reads
    // begin.
    Avanti ChiudiQtvr();

    // The client size in twips, and the free border's offset (always 0).
    std::int32_t ScaleWidth() const;
    std::int32_t ScaleHeight() const;
    std::int32_t ScaleLeft() const { return 0; }
    std::int32_t ScaleTop() const { return 0; }

    // Stops the medium of the current type; with `bChiudiloAnche` also closes it. A child
    // never created is left alone. The stop may run the loop: the answer says whether the
    // host may go on.
    Avanti SpegniMediaAttivoSulCD(bool bChiudiloAnche = true) override;
    // Whether a stop with the file closed loses the medium: an animation or a panorama
    // (which then show nothing), a video or a sound still opening (never shown or started).
    // A video or a sound stopped once open keeps its picture on show, and its Play.
    bool SpegnendoloSiPerde() const;
    // How many repaints the control has begun: by it a host tells whether the medium was
    // set about anew since.
    std::uint64_t RepaintIniziati() const { return m_repaint_iniziati; }
    // Plays the frames `frameDa` to `frameA` of the Flash animation on show.
    Avanti EseguiPlayPorzioneDaA(std::int16_t frameDa, std::int16_t frameA);

    // The panorama child (null before the first panorama).
    QtvrZEL2001* ObjQtvrZEL() const { return m_qtvr.get(); }
    // The child whose content is on show for copy and print: the picture, the sound
    // player or the table's grid; null for any other.
    forms::Control* ObjMediaCorrente() const;

    // The children, null until created.
    CartaInterattivaZEL2* CartaInterattivaZEL() const { return m_carta.get(); }
    FilmatoZEL2001* FilmatoZEL() const { return m_filmato.get(); }
    FlashZEL2001* FlashZEL() const { return m_flash.get(); }
    SonoroZEL2001* SonoroZEL() const { return m_sonoro.get(); }
    SpreadZEL2001* SpreadZEL() const { return m_spread.get(); }
    QtvrZEL2001* QtvrZEL() const { return m_qtvr.get(); }

    // The disc's colours: the principal colour for the control, the progress bar's
    // background and the buttons, the neutral window colour as background, the second text
    // colour for the bar's gadget and line. AutoPlay is off while they change.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::SoloColori; }


    // Raised when the video or the Flash animation reaches its end (DblClick is the
    // control's own event, raised also for a double click on the picture).
    std::function<void()> FinePlay;
    // Relayed unchanged from the panorama.
    std::function<void(std::int32_t, std::int32_t, std::int32_t, float)> QTVREvent;

protected:
    void RaiseResize() override;
    // The window closed: a road of the control under way goes no further.
    void Detached() override;

private:
    // The repaint Aggiorna runs: false when the road must end (a player's pump let the control
    // go, or another of its reads begin).
    Avanti Repaint();
    // SpegniMediaAttivoSulCD reached by name: the argument, when there is one, is bChiudiloAnche.
    Avanti SpegniPerNome(forms::VariantList& args);
    // A setter's refresh while AutoRefresh is on, as a step: the steps after it run only
    // while the control may go on.
    Flow AggiornaSeAutomatico();
    void AssegnaOggettiUtili();
    void UserControl_Resize();
    RettangoloMediaZEL Interno() const;
    void RidimensionaFilmato(RiproduttoreMedia& player);
    void RidimensionaImmagine(CartaInterattivaZEL2& child);
    void RidimensionaImmagine(SonoroZEL2001& child);
    // The zoom RidimensionaImmagine gives a picture, as the control stands now (a
    // CartaInterattivaZEL2::ZoomPrevisto), for a picture's read to make its copy at that zoom.
    std::function<float(std::int32_t, std::int32_t, float)> ZoomDiAdattamento() const;
    // A video or a Flash animation: the player is measured, then (DopoLaMisura) fitted,
    // given the file and refreshed. Both answer as Repaint.
    Avanti MostraFilmato(RiproduttoreMedia& player);
    // A picture, a sound's picture and a table are read off the UI thread: the rest of
    // their road runs once the read has come, while the control is there. A newer repaint,
    // a new type or file, or the children's leaving the window give the reads up at once.
    std::function<void()> Dopo(void (MediaZEL2001::*passo)());
    void AbbandonaLetture();
    void ImmagineAperta();
    void SonoroAperto();
    void TabellaAperta();
    Avanti DopoLaMisura(bool filmato, const std::string& file);
    // Hides and stops every child but `figlio`, and the media of the other windows. False
    // when the road that called it must end: a stop's pump let this control go, or
    // another of its reads begin.
    Avanti SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(forms::Control* figlio, bool bVisibile);
    Avanti ImpostaColore(const char* nome, gfx::Color& campo, gfx::Color c);

    bool m_auto_refresh = false;
    bool m_auto_play = true;
    bool m_barra = true;
    bool m_prima_apertura = false;
    gfx::Color m_back_color = 0;
    gfx::Color m_colore_cd = 0;
    gfx::Color m_colore_sfondo_barra = 0;
    gfx::Color m_colore_gadget_barra = 0;
    gfx::Color m_colore_riga_barra = 0;
    gfx::Color m_colore_pulsanti = 0;
    std::shared_ptr<forms::PictureBox> m_pulsanti;
    std::int32_t m_tipo = 0;
    std::int32_t m_sotto_tipo = 0;
    std::string m_file1;
    std::string m_file2;
    float m_zoom_apertura = 0;
    std::shared_ptr<CartaInterattivaZEL2> m_carta;
    std::shared_ptr<FlashZEL2001> m_flash;
    std::shared_ptr<FilmatoZEL2001> m_filmato;
    std::shared_ptr<SonoroZEL2001> m_sonoro;
    std::shared_ptr<SpreadZEL2001> m_spread;
    std::shared_ptr<QtvrZEL2001> m_qtvr;
    std::vector<forms::Control*> m_ordine;  // the children, in the order they were created
    OspiteDelMedia m_ospite;
    std::uint64_t m_repaint_iniziati = 0;
};

}  // namespace vek
