// What the media players with a seek bar share (video, Flash, sound): the settings a
// host gives them (colours kept as doubles and read back rounded, the file, AutoPlay,
// AutoRefresh, whether the bar shows), the play state, the measured size, the seek bar
// `BarraAvanzamentoZEL` under the picture, and Aggiorna, Repaint, Move and the layout.
//
// A player puts its own media child in place with ImpostaFiglioMedia and ends its
// constructor with Inizializza. Its opening step, EseguiPlayDaInizio, runs at every
// Repaint that has a file name: each Aggiorna opens the file again from its beginning, and
// so does each setter that refreshes while AutoRefresh is on. Hosts therefore set
// everything with AutoRefresh off and refresh once.
//
// An opening may run the loop, which may let the player go: every member that may open
// answers whether its caller may go on (see OspiteDelMedia), and the caller returns at once
// on false, touching nothing of the player's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/FailureProtocol.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

namespace vek {

class RiproduttoreMedia : public forms::UserControl {
public:
    // The play state.
    enum Stato : std::int16_t { kFermo = 0, kInRiproduzione = 1, kApertoAllInizio = 2 };

    ~RiproduttoreMedia() override;

    virtual std::string TipoControllo() const = 0;
    // Its background and the children on it cover all of it.
    bool PaintsWholeRect() const override { return true; }

    // Visible, Enabled and hwnd are the control's own (Control::Visible, SetVisible,
    // Enabled, SetEnabled, hWnd).

    bool AutoPlay() const { return m_auto_play; }
    // Takes effect at the next opening.
    void SetAutoPlay(bool on);
    bool MostraBarraAvanzamento() const { return m_mostra_barra; }
    // Lays the player out at once, whatever AutoRefresh says.
    void SetMostraBarraAvanzamento(bool on);
    // The setters below refresh while AutoRefresh is on: each answers as Aggiorna does.
    bool AutoRefresh() const { return m_auto_refresh; }
    void SetAutoRefresh(bool on) { m_auto_refresh = on; }

    // Colours: 32-bit RGB values (red in the low byte), kept as doubles.
    std::int32_t BackColor() const { return Arrotonda(m_back_color); }
    Avanti SetBackColor(double c);
    std::int32_t ColoreSfondoBarraAvanzamento() const { return Arrotonda(m_colore_sfondo); }
    Avanti SetColoreSfondoBarraAvanzamento(double c);
    std::int32_t ColoreRigaBarraAvanzamento() const { return Arrotonda(m_colore_riga); }
    Avanti SetColoreRigaBarraAvanzamento(double c);
    std::int32_t ColoreGadgetBarraAvanzamento() const { return Arrotonda(m_colore_gadget); }
    Avanti SetColoreGadgetBarraAvanzamento(double c);
    std::int32_t ColorePulsanti() const { return Arrotonda(m_colore_pulsanti); }
    Avanti SetColorePulsanti(double c);
    std::int32_t ColoreCD() const { return Arrotonda(m_colore_cd); }
    // Also gives the colour to the seek bar at once.
    Avanti SetColoreCD(double c);

    // The strip of button icons the host hands over; given to the seek bar once.
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsanti() const { return m_pulsanti; }
    Avanti SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip);

    const std::string& NomeFile() const { return m_nome_file; }
    Avanti SetNomeFile(std::string nome);

    // The size measured by the player's own measuring method, in pixels (halves to even).
    std::int32_t iWidth() const;
    std::int32_t iHeight() const;
    std::int32_t LarghezzaOriginale() const { return m_larghezza_originale; }
    std::int32_t AltezzaOriginale() const { return m_altezza_originale; }

    std::int16_t StatoRiproduzione() const { return m_stato; }
    std::int32_t LunghezzaMedia() const { return m_lunghezza_media; }

    // Runs Repaint (which opens the file again when there is one). False when the caller's
    // road must end: the open's pump let the player go, or another of its reads begin.
    Avanti Aggiorna();
    // The toolkit's Refresh (it cannot be told whether to go on) only paints the player.
    // Moves and sizes the player in its container's twips.
    using forms::Control::Move;
    void Move(std::int32_t x, std::int32_t Y, std::int32_t w, std::int32_t h);

    BarraAvanzamentoZEL2& Barra() const { return *m_barra; }

protected:
    explicit RiproduttoreMedia(std::string class_name);

    // The child that shows the medium; the layout moves it. The focus it takes from a
    // click is the player's: the player raises GotFocus for its host.
    void ImpostaFiglioMedia(std::shared_ptr<forms::Control> figlio);
    // The creation steps, run at the end of the player's constructor: AutoRefresh,
    // AutoPlay and the bar on, then the interface blue, and the bar's colours lined up with
    // the player's (as the BackColor setter's first Repaint would, with no file yet). Nothing
    // runs the loop.
    void Inizializza();
    // The player's own opening: open `nome_file` and start it, or hold it at its start.
    // Answers as Aggiorna does.
    virtual Avanti EseguiPlayDaInizio(const std::string& nome_file) = 0;
    // The bar's icons and colours, then the opening when there is a file name; answers as
    // Aggiorna does. A player with more to show adds its own steps.
    virtual Avanti Repaint();
    // Repaint's first part: the bar's icons, once there is a strip, and each colour the bar
    // does not have yet. Runs no loop.
    void AllineaBarra();
    // A setter's refresh while AutoRefresh is on, as a step: `avanti` takes Aggiorna's answer.
    Flow AggiornaSeAutomatico(Avanti& avanti);

    void RaiseResize() override;
    // The layout: the bar along the bottom while it shows, the media child over the rest.
    void UserControl_Resize();

    static std::int32_t Arrotonda(double c);

    // The fields the players' own steps read and write.
    std::int16_t m_stato = kFermo;
    std::int32_t m_lunghezza_media = 0;
    std::int32_t m_larghezza_originale = 0;
    std::int32_t m_altezza_originale = 0;

private:
    Avanti ImpostaColore(const char* nome, double& campo, double c);

    std::shared_ptr<BarraAvanzamentoZEL2> m_barra;
    std::shared_ptr<forms::Control> m_figlio_media;
    std::shared_ptr<forms::PictureBox> m_pulsanti;
    double m_back_color = 0x4E0000;  // RGB(0, 0, 78)
    double m_colore_riga = 0;
    double m_colore_gadget = 0;
    double m_colore_sfondo = 0;
    double m_colore_pulsanti = 0;
    double m_colore_cd = 0;
    std::string m_nome_file;
    bool m_auto_play = true;
    bool m_auto_refresh = true;
    bool m_mostra_barra = true;
};

}  // namespace vek
