// The Flash player: a user control that plays a Flash animation (.SWF) through its child
// FxVid1, the Flash engine, with the seek bar BarraAvanzamentoZEL under it (hidden
// unless MostraBarraAvanzamento) and a timer, Timer1, that reads the shown frame every
// 100 ms to move the knob, to find the end of the movie or of a portion, and to raise
// FinePlay then, once per play.
//
// Hosts set the colours, the options and the file name with AutoRefresh off, switch it
// on and call Refresh: every repaint loads the movie again and starts it from its first
// frame (or holds it there without AutoPlay). The engine loops the movie; the player
// halts it only at the end of a portion, on the Pause button, on a stop and around a
// seek. The player does not measure movies: iWidth and iHeight read 0.
//
// A movie the engine cannot read loads as one of 0 frames: it shows nothing, and its
// first poll ends the play.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/BarraAvanzamentoZEL2.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/player/FlashPlayer.h"

namespace vek {

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreFlash = std::function<std::shared_ptr<player::FlashPlayer>()>;
void ImpostaCreatoreMotoreFlash(CreatoreMotoreFlash creatore);

class FlashZEL2001 : public forms::UserControl {
public:
    FlashZEL2001();
    ~FlashZEL2001() override;

    static constexpr const char* kTipoControllo = "FlashZEL";
    static constexpr int kIntervalloTimer = 100;
    std::string TipoControllo() const { return kTipoControllo; }

    // Stores, then lays the bar and the movie out at once, whatever AutoRefresh holds.
    bool MostraBarraAvanzamento() const { return m_mostra_barra; }
    void SetMostraBarraAvanzamento(bool on);
    // Stored only: it takes effect at the next load.
    bool AutoPlay() const { return m_auto_play; }
    void SetAutoPlay(bool on) { m_auto_play = on; }
    // Visible and Enabled are the control's own (Control::Visible, SetEnabled...).

    // Colours (red in the low byte), kept as doubles and read back rounded. Each setter
    // stores and refreshes while AutoRefresh is on; the bar takes the four bar colours at
    // the next repaint, ColoreCD at once, and BackColor colours the player itself.
    std::int32_t BackColor() const { return Arrotonda(m_back_color); }
    void SetBackColor(double c);
    std::int32_t ColoreSfondoBarraAvanzamento() const { return Arrotonda(m_colore_sfondo); }
    void SetColoreSfondoBarraAvanzamento(double c);
    std::int32_t ColoreRigaBarraAvanzamento() const { return Arrotonda(m_colore_riga); }
    void SetColoreRigaBarraAvanzamento(double c);
    std::int32_t ColoreGadgetBarraAvanzamento() const { return Arrotonda(m_colore_gadget); }
    void SetColoreGadgetBarraAvanzamento(double c);
    std::int32_t ColorePulsanti() const { return Arrotonda(m_colore_pulsanti); }
    void SetColorePulsanti(double c);
    std::int32_t ColoreCD() const { return Arrotonda(m_colore_cd); }
    void SetColoreCD(double c);

    forms::Hwnd hwnd() const { return hWnd(); }
    // Stored only.
    bool AutoRefresh() const { return m_auto_refresh; }
    void SetAutoRefresh(bool on) { m_auto_refresh = on; }
    // The strip of button icons; handed to the bar once, at the first repaint that has it.
    std::shared_ptr<forms::PictureBox> PictureBoxContenentePulsanti() const { return m_picture_pulsanti; }
    void SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip);
    // The measured size in pixels: always 0, the player measures no movie.
    std::int32_t iWidth() const;
    std::int32_t iHeight() const;
    // The movie's full path; refreshes (loads it) while AutoRefresh is on.
    const std::string& NomeFile() const { return m_nome_file; }
    void SetNomeFile(std::string nome);

    // Writes 0 into both sizes (twips) and keeps them; the file is not read.
    void CalcolaDimensioniOriginaliMedia(std::string sNomeFile, std::int32_t* Width = nullptr,
                                         std::int32_t* height = nullptr);
    // Plays the loaded movie from frame `frameDa` and ends the play (halted, FinePlay) on
    // reaching `frameA`; `frameA` 0 or less plays to the end of the movie.
    void EseguiPlayPorzioneDaA(std::int16_t frameDa, std::int16_t frameA);
    // Stops a play and, with `bChiudiloAnche`, unloads the movie.
    void SpegniVideo(bool bChiudiloAnche = true);
    // Repaints: passes the strip and the colours to the bar, then loads the movie.
    void Refresh() override;
    // Moves and sizes the player, in its container's units.
    using forms::Control::Move;
    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // Raised once when a play that was running reaches its end (the movie's or the portion's).
    std::function<void()> FinePlay;

    // The play state (0 not playing, 1 playing, 2 loaded and held at its start), what the
    // last load read, and the parts, for hosts and tests.
    std::int16_t StatoRiproduzione() const { return m_stato; }
    std::int32_t LunghezzaMedia() const { return m_lunghezza; }
    std::int16_t FrameFinale() const { return m_frame_finale; }
    player::FlashPlayer& FxVid1() { return *m_fx; }
    BarraAvanzamentoZEL2& BarraAvanzamentoZEL() { return *m_barra; }
    forms::Timer& Timer1() { return *m_timer; }

protected:
    void RaiseResize() override;

private:
    static std::int32_t Arrotonda(double c);
    void Repaint();
    void RefreshSeAutomatico();
    void UserControl_Resize();
    void EseguiPlayDaInizio(const std::string& nome);
    void AlzaFinePlay();
    void Timer1_Timer();
    void FxVid1_OnReadyStateChange(int nuovo_stato);
    void BarraAvanzamentoZEL_PremutoPlay();
    void BarraAvanzamentoZEL_PremutoPause();
    void BarraAvanzamentoZEL_UserScroll(std::int32_t Value);
    void BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value);

    std::shared_ptr<forms::PictureBox> m_picture_pulsanti;
    double m_back_color = 0;
    double m_colore_riga = 0;
    double m_colore_gadget = 0;
    double m_colore_sfondo = 0;
    double m_colore_pulsanti = 0;
    double m_colore_cd = 0;
    std::string m_nome_file;
    std::int16_t m_stato = 0;
    std::int32_t m_larghezza_originale = 0;
    std::int32_t m_altezza_originale = 0;
    bool m_auto_play = true;
    std::int32_t m_lunghezza = 0;
    std::int16_t m_frame_finale = 0;
    std::int32_t m_frame_precedente = -1;  // the last frame polled; -1 after a jump, a load or a stop
    bool m_auto_refresh = true;
    bool m_mostra_barra = false;

    std::shared_ptr<forms::Timer> m_timer;
    std::shared_ptr<BarraAvanzamentoZEL2> m_barra;
    std::shared_ptr<player::FlashPlayer> m_fx;
};

}  // namespace vek
