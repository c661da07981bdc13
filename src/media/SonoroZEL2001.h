// The sound player: a player of the RiproduttoreMedia family that plays an MP3 sound
// (NomeFile2) through its invisible engine Mp3Play1 while CartaInterattivaZEL, the
// zoomable picture control, shows the sound's picture (NomeFile1). The seek bar follows
// the engine's ActFrame, its Play and Pause buttons drive the engine, and a released
// knob sends the engine to that frame. The player raises no events. The media control
// places it from the picture's zoomed size (iWidth, iHeight) and stops it with
// SpegniSonoro.
//
// A busy engine (answer 640 to the opening) is asked again, and reset after every second
// refusal, up to kMaxRisposteOccupato busy answers; that bound, or an answer other than 0
// and 640, is reported through the failure protocol and leaves the sound stopped (state
// 0, the bar stopped), never shown playing. The engine opens without waiting: each answer
// comes when the engine tells the open's end, and what follows it runs then, unless
// another open, a stop or the player's going came first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/OspiteDelMedia.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/AttesaApertura.h"
#include "media/RiproduttoreMedia.h"
#include "platform/player/SoundPlayer.h"

namespace vek {

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreSonoro = std::function<std::shared_ptr<player::SoundPlayer>()>;
void ImpostaCreatoreMotoreSonoro(CreatoreMotoreSonoro creatore);

class SonoroZEL2001 : public RiproduttoreMedia {
public:
    SonoroZEL2001();
    ~SonoroZEL2001() override;

    static constexpr const char* kTipoControllo = "SonoroZEL";
    std::string TipoControllo() const override { return kTipoControllo; }

    // The most busy answers one opening waits through.
    static constexpr int kMaxRisposteOccupato = 20;

    // The engine and the picture control, for hosts and tests.
    player::SoundPlayer& Mp3Play1() const { return *m_mp3; }
    CartaInterattivaZEL2& CartaInterattiva() const { return *m_carta; }

    // Also colours the picture control's background. These setters refresh while
    // AutoRefresh is on, and answer as Aggiorna does.
    Avanti SetBackColor(double c);

    // The picture: every assignment, even of the name shown, makes the next load a first
    // opening (zoom back to 100 %).
    const std::string& NomeFile1() const { return m_nome_file1; }
    Avanti SetNomeFile1(std::string nome);
    // The sound.
    const std::string& NomeFile2() const { return m_nome_file2; }
    Avanti SetNomeFile2(std::string nome);

    bool PrimaAperturaImmagine() const { return m_prima_apertura_immagine; }
    // True while the sound's picture is read or its sound opens.
    bool AperturaInCorso() const { return m_attesa.InCorso() || m_carta->AperturaInCorso(); }
    // The sound last opened; the Play button opens it again when the engine has none.
    const std::string& NomeFileAperto() const { return m_nome_file_aperto; }

    // The picture control's zoom, passed through.
    float MaxZoomLevel() const;
    float MinZoomLevel() const;
    float ZoomLevelPercentuale() const;
    void SetZoomLevelPercentuale(float percentuale);
    void ZoomIn();
    void ZoomOut();

    // The picture's size in pixels at the current zoom.
    std::int32_t iWidth() const;
    std::int32_t iHeight() const;

    // The bar's height in twips, shown or not.
    std::int32_t SpazioVerticaleOccupatoDaBarraAvanzamento() const;

    // Stops the sound; while it plays, `bChiudiloAnche` (the default) closes it too, and a
    // stopped one is always stopped and closed, failures ignored.
    void SpegniSonoro(bool bChiudiloAnche = true);

    using RiproduttoreMedia::Aggiorna;
    // Runs Repaint: the bar's icons and colours, the picture, and the sound opened again
    // (and played from its start with AutoPlay). A picture other than the one shown is
    // read off the UI thread: the sound's opening and the rest follow once it has come,
    // and then `poi` (at once when no picture is read). A stop meanwhile leaves the sound
    // closed; another picture's opening, or the picture control's leaving its window,
    // drops the rest. Answers as Aggiorna does, for what ran before it returned. With
    // `previsto` (the host's zoom for the picture, see CartaInterattivaZEL2) the picture's
    // copy at that zoom is made while it is read.
    Avanti Aggiorna(std::function<void()> poi, CartaInterattivaZEL2::ZoomPrevisto previsto = {});

protected:
    // Opens the sound with AutoPlay as the play flag.
    Avanti EseguiPlayDaInizio(const std::string& nome_file) override;
    // The family's part, then the picture, and the sound opened again (and played from its
    // start with AutoPlay).
    Avanti Repaint() override;
    void Detached() override;

private:
    // Opens the sound for `lettura`, one of this player's reads. This and the steps below
    // answer as Aggiorna does.
    Avanti EseguiPlayDaInizio(const std::string& nome_file, bool play,
                                          const OspiteDelMedia::Lettura& lettura);
    // One opening attempt, and what its answer leads to: the attempts' count so far.
    Avanti TentaApertura(const std::string& nome_file, bool play, int fallimenti, int occupato);
    Avanti DopoRisposta(const std::string& nome_file, bool play, int fallimenti, int occupato);
    // A sound that did not open is reported; the user's retry opens it again.
    Avanti Aperto(const std::string& nome_file, bool play, int risposta,
                              const OspiteDelMedia::Lettura& lettura);
    Avanti Repaint(std::function<void()> poi, CartaInterattivaZEL2::ZoomPrevisto previsto);
    // Repaint's steps after the picture (`diversa`: one was loaded), unless stopped since
    // `spegnimenti`.
    Avanti DopoImmagine(bool diversa, std::uint64_t spegnimenti, const std::function<void()>& poi);
    // The picture read off the UI thread has come (the loop delivers it): Repaint goes on.
    void CartaInterattiva_ImmagineArrivata(std::uint64_t spegnimenti, const std::function<void()>& poi);
    void BarraAvanzamentoZEL_PremutoPause();
    Avanti BarraAvanzamentoZEL_PremutoPlay();
    void BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value);
    void Mp3Play1_ActFrame(std::int32_t frame);
    void Mp3Play1_ThreadEnded();

    std::shared_ptr<player::SoundPlayer> m_mp3;
    std::shared_ptr<CartaInterattivaZEL2> m_carta;
    std::string m_nome_file1;
    std::string m_nome_file2;
    std::string m_nome_file_aperto;
    bool m_prima_apertura_immagine = false;
    OspiteDelMedia m_ospite;
    AttesaApertura m_attesa;
    int m_risposta = player::SoundPlayer::kBusy;  // the last opening's answer
    std::uint64_t m_spegnimenti = 0;              // how many stops so far
};

}  // namespace vek
