// The program's interactive picture control: a viewport (PicContenitorePanning) holding
// the visible picture (PicPanning), the zoomed copy of a hidden full-size picture
// (PicImmagineAZoom1). The picture is loaded once at full size; every zoom level is drawn
// from it without reloading. Every drawing centres the picture in the control; a picture
// larger than the control is dragged with the mouse (open hand at rest, closed hand while
// dragging) and held inside the viewport.
//
// Positions and sizes that cross the interface are in twips; iWidth and iHeight are in
// pixels. The control is its own extender: Visible, Left, Top and the container's Move
// are those of forms::Control; DblClick is the control's own event, raised also for a
// double click on the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

namespace vek {

class CartaInterattivaZEL2 : public forms::UserControl {
public:
    CartaInterattivaZEL2();

    static constexpr const char* kTipoControllo = "CartaInterattivaZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // Background of the viewport and of the control's own surface (an RGB value, red in
    // the low byte).
    void SetBackColor(std::int32_t colore);

    // Loads `sNomeFile` as the full-size picture (an empty name empties it), with the
    // hourglass over the picture meanwhile. At 100 % or on a first opening the picture's
    // own size is taken from it; otherwise the previous size stays, and the new picture is
    // drawn at it. With `bMostraImmagine` the picture is drawn at once. The name is
    // remembered last, also when the load failed and the failure protocol went on.
    void ApriImmagineNonTrasparente(const std::string& sNomeFile, bool bMostraImmagine = true,
                                    bool bPrimaApertura = false);
    const std::string& NomeFileImmagineCorrenteNonTrasparente() const { return m_ultimo_percorso_opaco; }

    // The picture's size in pixels at the current zoom.
    std::int32_t iWidth() const;
    std::int32_t iHeight() const;

    // The zoom in percent. The let applies any value (no bounds); an equal one does nothing.
    float ZoomLevelPercentuale() const { return m_fattore_zoom * 100.0f; }
    void SetZoomLevelPercentuale(float percentuale);
    float MaxZoomLevelPercentuale() const;
    float MinZoomLevelPercentuale() const;
    // Five points up (to at most 300) or down (to at least 30); see ZoomCarta.h for an
    // argument of 0 or more.
    void ZoomIn(float lPercentualeZoomLevel = -1);
    void ZoomOut(float lPercentualeZoomLevel = -1);

    // Redraws the picture at the current zoom, centred.
    void Refresh() override;

    // Moves and sizes the control in its host (twips); a new size redraws.
    using forms::Control::Move;
    void Move(std::int32_t x, std::int32_t Y, std::int32_t w, std::int32_t h);

    // Declared for hosts that fit themselves around the zoomed picture; the control never
    // raises it (ControlloDimensioniImmagine returns at once).
    std::function<void(std::int32_t& MaxDimensioneX, std::int32_t& MaxDimensioneY)> ResizeTroppoGrande;
    void ControlloDimensioniImmagine() {}

    // The parts and state, for the hosts' copy and print and for tests.
    forms::PictureBox& PicContenitorePanning() { return *m_viewport; }
    forms::PictureBox& PicPanning() { return *m_panning; }
    forms::PictureBox& PictureBoxPerCopiaeStampa() { return *m_zoom1; }
    std::int32_t LarghezzaImmagine() const { return m_larghezza_immagine; }
    std::int32_t AltezzaImmagine() const { return m_altezza_immagine; }
    bool Trascinabile() const { return m_trascinabile; }
    bool TrascinamentoInCorso() const { return m_trascinamento; }
    int Disegni() const { return m_disegni; }

protected:
    void RaiseResize() override;

private:
    void Zoom(float fattore);
    void MostraImmagine();
    void SpostaPicPanning(std::int32_t left, std::int32_t top, std::int32_t width = -1, std::int32_t height = -1);
    void PicPanning_MouseDown(int button, double x, double y);
    void PicPanning_MouseMove(int button, double x, double y);
    void PicPanning_MouseUp();
    void MostraPuntatore(const forms::Picture& icona);

    std::shared_ptr<forms::PictureBox> m_viewport;
    std::shared_ptr<forms::PictureBox> m_panning;
    std::shared_ptr<forms::PictureBox> m_zoom1;
    forms::Picture m_mano_aperta;
    forms::Picture m_mano_chiusa;

    std::int32_t m_larghezza_immagine = 0;  // twips at 100 %
    std::int32_t m_altezza_immagine = 0;
    float m_fattore_zoom = 1.0f;
    bool m_trascinabile = false;
    bool m_trascinamento = false;
    std::string m_ultimo_percorso_opaco;
    std::int32_t m_larghezza_controllo = 0;  // twips
    std::int32_t m_altezza_controllo = 0;
    std::int32_t m_presa_x = 0;  // the point of the picture grabbed, picture twips
    std::int32_t m_presa_y = 0;
    std::int32_t m_puntatore_x = 0;
    std::int32_t m_puntatore_y = 0;
    bool m_occupato = false;  // a mouse move is being handled
    int m_disegni = 0;
};

}  // namespace vek
