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
//
// The engine loads without waiting: what follows a load (looping, the length, playing or
// holding, the timer) runs when the engine tells the load's end, unless another load, a
// stop or the player's going came first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/OspiteDelMedia.h"
#include "media/AttesaApertura.h"
#include "media/RiproduttoreMedia.h"
#include "platform/forms/Timer.h"
#include "platform/player/FlashPlayer.h"

namespace vek {

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreFlash = std::function<std::shared_ptr<player::FlashPlayer>()>;
void ImpostaCreatoreMotoreFlash(CreatoreMotoreFlash creatore);

class FlashZEL2001 : public RiproduttoreMedia {
public:
    FlashZEL2001();
    ~FlashZEL2001() override;

    static constexpr const char* kTipoControllo = "FlashZEL";
    static constexpr int kIntervalloTimer = 100;
    std::string TipoControllo() const override { return kTipoControllo; }

    // Keeps 0 as both sizes (twips); the file is not read. `poi` runs at once, and this
    // answers what it answers: false when the caller's road must end (a pump let the player
    // go, or another of its reads begin).
    Avanti CalcolaDimensioniOriginaliMedia(std::string sNomeFile,
                                                       const std::function<Avanti()>& poi = nullptr);
    // Plays the loaded movie from frame `frameDa` and ends the play (halted, FinePlay) on
    // reaching `frameA`; `frameA` 0 or less plays to the end of the movie. Answers as
    // CalcolaDimensioniOriginaliMedia.
    Avanti EseguiPlayPorzioneDaA(std::int16_t frameDa, std::int16_t frameA);
    // Stops a play and, with `bChiudiloAnche`, unloads the movie.
    void SpegniVideo(bool bChiudiloAnche = true);

    // Raised once when a play that was running reaches its end (the movie's or the portion's).
    std::function<void()> FinePlay;

    // The end of the portion playing (0: none), and the parts, for hosts and tests.
    std::int16_t FrameFinale() const { return m_frame_finale; }
    player::FlashPlayer& FxVid1() { return *m_fx; }
    forms::Timer& Timer1() { return *m_timer; }

protected:
    Avanti EseguiPlayDaInizio(const std::string& nome) override;
    void Detached() override;

private:
    // Loads `nome` for `lettura`, one of this player's reads, and once it is loaded starts
    // it (AutoPlay) or holds it at its start; then `poi`, while the player is still there.
    // These answer as CalcolaDimensioniOriginaliMedia.
    Avanti Carica(const std::string& nome, const OspiteDelMedia::Lettura& lettura,
                              std::function<Avanti()> poi = nullptr);
    Avanti DopoCaricamento(const std::function<Avanti()>& poi);
    // The Play button's steps once the engine holds the movie.
    Avanti Riproduci(const OspiteDelMedia::Lettura& lettura);
    void AlzaFinePlay();
    void Timer1_Timer();
    void FxVid1_OnReadyStateChange(int nuovo_stato);
    Avanti BarraAvanzamentoZEL_PremutoPlay();
    void BarraAvanzamentoZEL_PremutoPause();
    void BarraAvanzamentoZEL_UserScroll(std::int32_t Value);
    void BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value);

    std::int16_t m_frame_finale = 0;
    std::int32_t m_frame_precedente = -1;  // the last frame polled; -1 after a jump, a load or a stop

    std::shared_ptr<forms::Timer> m_timer;
    std::shared_ptr<player::FlashPlayer> m_fx;
    OspiteDelMedia m_ospite;
    AttesaApertura m_attesa;
};

}  // namespace vek
