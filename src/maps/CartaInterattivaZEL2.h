// The program's interactive picture control: a viewport (PicContenitorePanning) holding
// the visible picture (PicPanning), the zoomed copy of a hidden full-size picture
// (PicImmagineAZoom1). It shows the maps of the atlases (an opaque picture, with
// colour-keyed layers drawn over it), the endless strips of the timeline (two pictures
// side by side, the host supplying the neighbouring pair at either end), and the pictures
// of the media view. The picture is loaded once at full size; every zoom level is drawn
// from it without reloading. Every drawing centres the picture in the control; a picture
// larger than the control is dragged with the mouse (open hand at rest, closed hand while
// dragging) and held inside the viewport. Every mouse action reaches the host as one of
// the events below, raised synchronously; arguments by reference carry the host's answer
// back. The control can also handle its own rectangular and polygonal sensitive areas.
//
// Positions and sizes that cross the interface are in twips; iWidth, iHeight, the vertices
// of the areas and the blits are in pixels. The control is its own extender: Visible,
// Enabled, Index (its place in a host's control array), Left, Top and the container's Move
// are those of forms::Control, and so are the Click, DblClick and GotFocus events (GotFocus
// is raised when the focus comes to the picture or its viewport).
//
// Memory: up to 100 % the visible picture holds one copy of the zoomed picture; above it
// holds none and paints only what the viewport shows, straight from the full-size picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "common/FailureProtocol.h"
#include "maps/AreeCarta.h"
#include "maps/LetturaImmagine.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/player/FileRead.h"

namespace vek {

class CartaInterattivaZEL2 : public forms::UserControl {
public:
    CartaInterattivaZEL2();

    static constexpr const char* kTipoControllo = "CartaInterattivaZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // --- Sensitive areas of the control's own ---
    // True: the control hit-tests its own list under the mouse (tooltip, area pointer,
    // ClickSuAreaSensibile) and raises none of MouseDownSuCarta, MouseMoveSuCarta,
    // MouseUpSuCarta.
    void SetAutoGestioneAree(bool on) { m_auto_gestione_aree = on; }
    bool AutoGestioneAree() const { return m_auto_gestione_aree; }
    void AREA_Init();
    void AREA_DeInit();
    bool AREA_AreaListIsEmpty() const;
    // Corners in pixels of the full-size picture, in any order.
    void AREA_AddAreaQuadrata(std::int32_t CodiceImmagine, std::int32_t CodiceArea, std::int32_t CoordX1,
                              std::int32_t CoordY1, std::int32_t CoordX2, std::int32_t CoordY2,
                              std::string DescrizioneLink, std::int16_t LinkType, std::string LinkTarget);
    // "x1,y1,x2,y2,..." in pixels of the full-size picture.
    void AREA_AddAreaPoligonale(std::int32_t CodiceImmagine, std::int32_t CodiceArea, std::string sCoordinateVertici,
                                std::string DescrizioneLink, std::int16_t LinkType, std::string LinkTarget);
    const maps::ListaAree& Aree() const { return m_aree; }
    // The number of the first area holding the point (twips of the picture), 0 for none.
    std::int32_t AREA_AreaFind(std::int32_t X, std::int32_t Y) const;

    // --- Pictures ---
    // The full-size picture (its Picture is what print takes).
    forms::PictureBox& PictureBoxPerCopiaeStampa() { return *m_zoom1; }
    // The picture last loaded into the full-size picture: the opaque picture, or the first
    // of a pair; layers and a pair's second picture are not in it.
    forms::Picture Picture() const { return m_zoom1->GetPicture(); }
    // The visible picture (the atlases hand it to copy and print).
    forms::PictureBox& PicturePanning() { return *m_panning; }
    // The visible picture as the screen shows it, whole, at the current zoom: made only
    // when asked (copy and print), never held.
    forms::Picture ImmagineVisibile() const;

    // Background of the viewport and of the control's own surface (an RGB value, red in
    // the low byte).
    void SetBackColor(std::int32_t colore);

    // Loads `sNomeFile` as the full-size picture (an empty name empties it), with the
    // hourglass over the picture meanwhile. At 100 % or on a first opening the picture's
    // own size is taken from it; otherwise the previous size stays, and the new picture is
    // drawn at it. With `bMostraImmagine` the picture is drawn at once. The name is
    // remembered last, also when the load failed and the failure protocol went on (the old
    // picture then stays).
    void ApriImmagineNonTrasparente(const std::string& sNomeFile, bool bMostraImmagine = true,
                                    bool bPrimaApertura = false);
    // The host's rule for the zoom (percent) it sets once the picture has come, from the
    // control's iWidth, iHeight and zoom (percent) then. It runs on the reading thread, so
    // it touches only what it holds.
    using ZoomPrevisto = std::function<float(std::int32_t iWidth, std::int32_t iHeight, float zoom)>;
    // The same with the file read off the UI thread, as the engines read their media: the
    // call sets the hourglass and returns; once the picture has come (the end of its read,
    // posted), the rest runs on the UI thread and then `poi`. A picture the cache holds, or
    // an empty name, needs no read: all of it runs at once. Another opening,
    // AbbandonaApertura and the control's leaving its window give a read under way up at
    // once: nothing more of that opening runs, `poi` neither. Trying a failed read again
    // reads the file again. What the picture's arrival shows is made on the reading thread:
    // the copy at the zoom it comes at and, with `previsto`, the copy at the host's zoom;
    // the UI thread then only hands them over.
    void ApriImmagineNonTrasparente(const std::string& sNomeFile, bool bMostraImmagine, bool bPrimaApertura,
                                    std::function<void()> poi, ZoomPrevisto previsto = {});
    // A picture's read under way is given up, and the pointer from before it put back.
    void AbbandonaApertura();
    bool AperturaInCorso() const { return m_lettura != nullptr; }
    const std::string& NomeFileImmagineCorrenteNonTrasparente() const { return m_ultimo_percorso_opaco; }
    // Draws the picture file over the full-size picture, top-left on top-left, pixel for
    // pixel, leaving out the pixels of the key colour (white when -1 or omitted; the
    // caller's variable then holds white).
    void ApriImmagineTrasparente(const std::string& sNomeFile, bool bMostraImmagine = true);
    void ApriImmagineTrasparente(const std::string& sNomeFile, bool bMostraImmagine, std::int32_t& ColoreSfondo);
    // Composes the two pictures side by side (the first at the left, the height of the
    // second), draws them and switches the control into the endless strip for good.
    // `bAzzeraPuntoZero` is accepted for the hosts that pass it; it changes nothing.
    void ApriImmaginiPanningVirtuale(const std::string& sNomeFile1, const std::string& sNomeFile2,
                                     bool bAzzeraPuntoZero = true);
    // The masked blit: every pixel of `srcBmp` that is not `TransColor` is copied onto
    // `dest` at (destX, destY) in pixels. Does nothing unless `dest` is a picture box.
    void TransparentBlt(forms::Control* dest, const gfx::Bitmap* srcBmp, std::int32_t destX, std::int32_t destY,
                        std::int32_t TransColor);

    // --- Position and size ---
    // The visible picture's Left and Top in twips; the lets set them with no bounds and no
    // events.
    std::int32_t PosPanningLeft() const;
    void SetPosPanningLeft(std::int32_t v);
    std::int32_t PosPanningTop() const;
    void SetPosPanningTop(std::int32_t v);
    // The size the drawing centres in (twips); no redraw. The control sets it itself on
    // every resize.
    void SetMaxDimensioneControllo(std::int32_t x, std::int32_t Y);
    // The picture's size in pixels at the current zoom.
    std::int32_t iWidth() const;
    std::int32_t iHeight() const;
    // Stored only.
    void SetPosMinX(std::int32_t v) { m_pos_min_x = v; }
    void SetPosMinY(std::int32_t v) { m_pos_min_y = v; }
    void SetMaxWidth(std::int32_t v) { m_max_width = v; }
    void SetMaxHeight(std::int32_t v) { m_max_height = v; }
    // Does nothing.
    void ScrollUpDown(std::int32_t /*lNumPixel*/) {}

    // --- Zoom ---
    // The zoom in percent. The let applies any value above 0 (no bounds); an equal one
    // does nothing; 0 or less is refused with VbError 5 through the failure protocol.
    float ZoomLevelPercentuale() const { return m_fattore_zoom * 100.0f; }
    void SetZoomLevelPercentuale(float percentuale);
    float MaxZoomLevelPercentuale() const;
    float MinZoomLevelPercentuale() const;
    // Five points up (to at most 300) or down (to at least 30); see ZoomCarta.h for an
    // argument of 0 or more.
    void ZoomIn(float lPercentualeZoomLevel = -1);
    void ZoomOut(float lPercentualeZoomLevel = -1);
    // Raises ResizeTroppoGrande with the zoomed picture's size (nothing without a picture).
    void ControlloDimensioniImmagine();

    // Redraws the picture at the current zoom, centred.
    void Refresh() override;

    // --- Scrolling ---
    static constexpr std::int32_t kNessunTop = -999999;
    // Puts the visible picture at Left (and Top, unless kNessunTop): no bounds, no events.
    void Scroll(std::int32_t PanningLeft, std::int32_t PanningTop = kNessunTop);
    // Scrolls by PanningLeft twips as a left-button drag would, from (1000, 0) of the
    // picture: bounds, strip requests and events included. PanningTop is not used. A move
    // may show an area's tooltip, which runs the loop: false when the program's end began.
    Avanti ScrollTipo2(std::int32_t PanningLeft, std::int32_t PanningTop = kNessunTop);

    // Moves and sizes the control in its host (twips); a new size redraws.
    using forms::Control::Move;
    void Move(std::int32_t x, std::int32_t Y, std::int32_t w, std::int32_t h);

    // --- Events ---
    // After each zoom change: the zoomed picture's size in twips (what the host writes
    // into them is not read back).
    std::function<void(std::int32_t& MaxDimensioneX, std::int32_t& MaxDimensioneY)> ResizeTroppoGrande;
    // x and Y are twips of the visible picture. TipoArea comes in 0; a host that leaves
    // it not 0 says the pointer is over an area of its own (no drag, the area pointer).
    std::function<void(std::int16_t Button, std::int16_t Shift, float x, float Y, std::int32_t& TipoArea)>
        MouseDownSuCarta;
    std::function<void(std::int16_t Button, std::int16_t Shift, float x, float Y, std::int32_t& TipoArea)>
        MouseMoveSuCarta;
    std::function<void(std::int16_t Button, std::int16_t Shift, float x, float Y, std::int32_t& TipoArea)>
        MouseUpSuCarta;
    std::function<void(std::int16_t Button, std::int16_t Shift, float x, float Y)> MouseUpDopoScrollCarta;
    std::function<void(std::int32_t CodiceImmagine, std::int32_t CodiceArea, const std::string& DescrizioneLink,
                       std::int16_t LinkType, const std::string& LinkTarget)>
        ClickSuAreaSensibile;
    // A drag passed an end of the strip (-1 left, 1 right). The host opens the
    // neighbouring pair in the control and answers its two names; an empty name means
    // there is none, and the picture stops at that end.
    std::function<void(std::int16_t Direzione, std::string& sNomeFileImmagine1, std::string& sNomeFileImmagine2)>
        ScrollOutOfBound;
    // After each drag step that moved the picture: its new Left and Top (not read back).
    std::function<void(std::int32_t& PanningLeft, std::int32_t& PanningTop)> ScrollSuCarta;

    // --- Parts and state, for the hosts' copy and print and for tests ---
    forms::PictureBox& PicContenitorePanning() { return *m_viewport; }
    forms::PictureBox& PicPanning() { return *m_panning; }
    std::int32_t LarghezzaImmagine() const { return m_larghezza_immagine; }
    std::int32_t AltezzaImmagine() const { return m_altezza_immagine; }
    std::int32_t LarghezzaPrimaImmagine() const { return m_larghezza_prima; }
    std::int32_t LarghezzaSecondaImmagine() const { return m_larghezza_seconda; }
    bool Trascinabile() const { return m_trascinabile; }
    bool TrascinamentoInCorso() const { return m_trascinamento; }
    bool PanningVirtuale() const { return m_panning_virtuale; }
    int Disegni() const { return m_disegni; }
    // The pointer pictures: over an area (hot spot (5, 0)), open hand, closed hand.
    const forms::Picture& PuntatoreSuAreaAttiva() const { return m_puntatore_area; }
    const forms::Picture& ManoAperta() const { return m_mano_aperta; }
    const forms::Picture& ManoChiusa() const { return m_mano_chiusa; }
    // Bytes of the pixels the control holds now (its pictures and images).
    std::size_t ByteBitmap() const;

protected:
    void RaiseResize() override;
    void Detached() override;
    void ClickEvent(forms::ControlEvent& e) override;
    void PaintEvent(gfx::Dc& dc) override;

private:
    // An opening begins: a read under way is given up (its hourglass stays) and the
    // hourglass shown; answers the pointer to put back at the end.
    int InizioApertura();
    // The opening's steps from the load (`carica`) on.
    void FineApertura(const std::string& sNomeFile, bool bMostraImmagine, bool bPrimaApertura, int puntatore,
                      const Step& carica);
    void Zoom(float fattore);
    void MostraImmagine();
    // The full-size picture scaled down to dw x dh pixels: a copy made on the reading thread
    // when one of that picture at that size came with it, else made now.
    forms::Picture CopiaRidotta(int dw, int dh);
    // The sizes the picture being read will be shown at scaled down, as the control and
    // the host stand now, for the reading thread.
    maps::DimensioniRidotte DimensioniPreviste(bool bPrimaApertura, ZoomPrevisto previsto) const;
    bool DisegnaPicPanning(gfx::Dc& dc);
    void SpostaPicPanning(std::int32_t left, std::int32_t top, std::int32_t width = -1, std::int32_t height = -1);
    void PicPanning_MouseDown(int button, int shift, double x, double y);
    void PicPanning_MouseMove(int button, int shift, double x, double y);
    // What a move of the pointer over the picture does; an area's tooltip runs the loop.
    Avanti MuoviPuntatore(int button, int shift, double x, double y);
    // A release over the picture, and the event it raises for the host, whose handler may
    // run the loop: the answer says whether the caller may go on.
    Avanti PicPanning_MouseUp(int button, int shift, double x, double y);
    void PassoTrascinamento(int button);
    void PicContenitorePanning_Resize();
    void MostraPuntatore(const forms::Picture& icona, std::optional<gfx::Point> hotspot = std::nullopt);
    void CaricaTrasparente(const std::string& sNomeFile, bool bMostraImmagine, std::int32_t& ColoreSfondo);

    std::shared_ptr<forms::PictureBox> m_viewport;
    std::shared_ptr<forms::PictureBox> m_panning;
    std::shared_ptr<forms::PictureBox> m_zoom1;
    forms::Picture m_puntatore_area;
    forms::Picture m_mano_aperta;
    forms::Picture m_mano_chiusa;

    std::int32_t m_larghezza_immagine = 0;  // twips at 100 %
    std::int32_t m_altezza_immagine = 0;
    std::int32_t m_larghezza_prima = 0;  // the strip's two pictures, twips at 100 %
    std::int32_t m_larghezza_seconda = 0;
    float m_fattore_zoom = 1.0f;
    bool m_trascinabile = false;
    bool m_trascinamento = false;
    bool m_panning_virtuale = false;
    std::int32_t m_pos_min_x = 0;
    std::int32_t m_pos_min_y = 0;
    std::int32_t m_max_width = 0;
    std::int32_t m_max_height = 0;
    std::string m_ultimo_percorso_opaco;
    std::int32_t m_larghezza_controllo = 0;  // twips
    std::int32_t m_altezza_controllo = 0;
    std::int32_t m_presa_x = 0;  // the point of the picture grabbed, picture twips
    std::int32_t m_presa_y = 0;
    std::int32_t m_puntatore_x = 0;
    std::int32_t m_puntatore_y = 0;
    bool m_auto_gestione_aree = false;
    maps::ListaAree m_aree;
    bool m_occupato = false;  // a mouse move is being handled
    bool m_dipinge_diretto = false;  // above 100 %: PicPanning paints from the full-size picture
    // The full-size picture changed since PicPanning was last moved: what is painted of it
    // may be out of date, so the next move paints it all again.
    bool m_sorgente_cambiata = true;
    int m_disegni = 0;
    // The copies that came with the last picture read, and that picture.
    struct Ridotte {
        forms::Picture sorgente;
        std::vector<maps::ImmagineLetta::Ridotta> copie;
    };
    Ridotte m_ridotte;
    std::unique_ptr<player::FileRead> m_lettura;  // the picture's read under way, if any
    std::optional<int> m_puntatore_lettura;       // the pointer from before its hourglass
};

}  // namespace vek
