// The video player: a player of the RiproduttoreMedia family whose media child, FXVid1,
// is the video engine (AVI files, and QuickTime movies: names holding ".MOV"). It opens
// its file at each Refresh and plays it (or holds it at its start without AutoPlay),
// keeps the seek bar in step with the engine, seeks where the user lets go of the knob,
// and raises FinePlay once when a playing video reaches its end. The media control
// measures it with CalcolaDimensioniOriginaliMedia before placing it, and stops it with
// SpegniVideo.
//
// The engine opens without waiting: what follows an open (playing it, reading its
// length, the measure) runs when the engine tells the open's end, unless another open, a
// stop or the player's going came first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/OspiteDelMedia.h"
#include "media/AttesaApertura.h"
#include "media/RiproduttoreMedia.h"
#include "platform/player/VideoPlayer.h"

namespace vek {

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreVideo = std::function<std::shared_ptr<player::VideoPlayer>()>;
void ImpostaCreatoreMotoreVideo(CreatoreMotoreVideo creatore);

class FilmatoZEL2001 : public RiproduttoreMedia {
public:
    FilmatoZEL2001();
    ~FilmatoZEL2001() override;

    static constexpr const char* kTipoControllo = "FilmatoZEL";
    std::string TipoControllo() const override { return kTipoControllo; }

    // The engine, for hosts and tests.
    player::VideoPlayer& FXVid1() const { return *m_vid; }

    // Opens `sNomeFile` at its own size and stores that size (the bar's height added while
    // the bar shows) in LarghezzaOriginale and AltezzaOriginale, in twips; the file is
    // closed again. `poi` runs once the size is stored (not when another open, a stop or
    // the player's going came first) and answers as this does: false when the caller's road
    // must end (a pump let the player go, or another of its reads begin).
    Avanti CalcolaDimensioniOriginaliMedia(std::string sNomeFile, std::function<Avanti()> poi = nullptr);
    // Stops the video; with `bChiudiloAnche` (the default) the file is closed too, and a
    // later Play opens it again. Answers as CalcolaDimensioniOriginaliMedia.
    Avanti SpegniVideo(bool bChiudiloAnche = true);

    // True while an open (the measure's or the play's) waits for the engine.
    bool AperturaInCorso() const { return m_attesa.InCorso(); }

    // Raised once when a playing video reaches its end.
    std::function<void()> FinePlay;
    // Raised when an opening that plays or holds the video has ended, opened or not (the
    // state then tells which).
    std::function<void()> AperturaFinita;

protected:
    Avanti EseguiPlayDaInizio(const std::string& nome_file) override;
    void Detached() override;

private:
    // Opens the video for `lettura`, one of this player's reads, and once it is open starts
    // it (AutoPlay) or holds it at its start; then `poi`, while the player is still there.
    // These answer as CalcolaDimensioniOriginaliMedia.
    Avanti Apri(const std::string& nome_file, const OspiteDelMedia::Lettura& lettura,
                            std::function<Avanti()> poi = nullptr);
    Avanti DopoApertura(const std::string& nome_file, const std::function<Avanti()>& poi);
    // The Play button's steps once the engine holds the file.
    Avanti Riproduci(const OspiteDelMedia::Lettura& lettura);
    Avanti DopoLaMisura(const std::string& nome_file, std::int32_t larghezza, std::int32_t altezza,
                                    const std::function<Avanti()>& poi);
    void FXVid1_Signal();
    Avanti BarraAvanzamentoZEL_PremutoPlay();
    void BarraAvanzamentoZEL_PremutoPause();
    void BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value);

    std::shared_ptr<player::VideoPlayer> m_vid;
    OspiteDelMedia m_ospite;
    AttesaApertura m_attesa;
};

}  // namespace vek
