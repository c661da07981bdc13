// The panorama player: a user control whose one child, SkyLight1, is the panorama engine.
// It opens a QuickTime VR movie fitted to its own size (the movie covers the whole
// player), turns and zooms the view a step at a time on command, closes the movie, and
// relays the engine's events (10: click, 14: pointer over, with the hot spot's number,
// 255 for none) to its host as QTVREvent. It has no seek bar and no play state; its
// visibility is its host's affair.
//
// A movie the engine cannot show (missing, damaged, or of a form it leaves out) shows
// nothing and is reported once through the failure protocol, under ApriQTVR, as the
// player shows it. Creating a player marks the panorama engine as available
// (gQuickTimeDisponibile).
//
// The engine opens without waiting: the fitting and showing that follow an open run when
// the engine tells the open's end, unless another open, a close or the player's going
// came first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/OspiteDelMedia.h"
#include "media/AttesaApertura.h"
#include "platform/base/VbError.h"
#include "platform/forms/UserControl.h"
#include "platform/player/PanoramaPlayer.h"

namespace vek {

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreQtvr = std::function<std::shared_ptr<player::PanoramaPlayer>()>;
void ImpostaCreatoreMotoreQtvr(CreatoreMotoreQtvr creatore);

class QtvrZEL2001 : public forms::UserControl {
public:
    QtvrZEL2001();
    ~QtvrZEL2001() override;

    static constexpr const char* kTipoControllo = "QtvrZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // The engine itself, for hosts that drive it directly (bring it to the front, focus).
    player::PanoramaPlayer* ObjSky() const { return m_sky.get(); }

    // Closes any open movie, opens `sNomeFile` (a full path) and shows it fitted to the
    // player. The player itself is not made visible. False when the caller's road must end:
    // a pump let the player go, or another of its reads begin.
    Avanti ApriQTVR(std::string sNomeFile);
    // Closes the open movie; nothing while none is open. False as for ApriQTVR.
    Avanti ChiudiQtvr();
    // One viewing step (see AzioneDaCodiceQtvr); other codes do nothing.
    void AzioneSulQTVR(std::int32_t CodAzione);
    // Moves and sizes the player in its container's twips; the movie is fitted again.
    using forms::Control::Move;
    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // True from the start of an opening until the movie is closed again.
    bool QtvrAperto() const { return m_qtvr_aperto; }

    // The engine's event, relayed unchanged: (EventType, Param1, Param2, Param3).
    std::function<void(std::int32_t, std::int32_t, std::int32_t, float)> QTVREvent;

protected:
    void RaiseResize() override;
    void Detached() override;

private:
    // Fits the movie to the player's size and lays the engine over the whole player.
    void Adatta();
    // What follows the engine's open of `sNomeFile`; false as for ApriQTVR.
    Avanti DopoApertura(const std::string& sNomeFile);
    // Closes the movie in the engine, pumping once for `lettura`. Never reports. False when
    // the road must end: the pump let the player go, or another of its reads begin.
    Avanti TerminaQtml(const OspiteDelMedia::Lettura& lettura);
    // TerminaQtml's steps before its pump, and after it (alone, without the pump, as the
    // player goes away).
    void SvuotaMotore();
    void ChiudiMotore();
    void SkyLight1_QTVREvent(std::int32_t tipo, std::int32_t param1, std::int32_t param2, float param3);

    std::shared_ptr<player::PanoramaPlayer> m_sky;
    bool m_qtvr_aperto = false;
    OspiteDelMedia m_ospite;
    AttesaApertura m_attesa;
    std::optional<VbError> m_non_letto;  // the engine refused the file as it was handed over
};

}  // namespace vek
