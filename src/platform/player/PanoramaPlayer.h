// The panorama engine: a forms control that shows a QuickTime VR panorama (the forms
// QtvrPanorama.h reads) in perspective. Members mirror the ones the panorama window
// drives: Status (0: ready), File (opens; "" closes), FieldOfView, Pan and Tilt in
// degrees (kept so that the view never shows beyond the picture, at any of its pixels:
// see KeepInRange), Scale (the view is the movie's display size times the scale, drawn
// from the control's top left corner), MovieWidth and MovieHeight (the display size; 0
// while no movie is shown), three display switches and two closing calls that the
// window makes and the engine accepts.
//
// Dragging with the left button turns the view. The pointer reaching another hot spot,
// or leaving them all, raises OnQtvrEvent(kPointerOver, id); a click without a drag
// raises OnQtvrEvent(kClick, id); id is kNoHotSpot (255) for none. A movie it cannot
// show shows nothing and reads a width of 0. Setting File starts reading and decoding the
// file on a thread of its own and returns at once, running no loop; while it opens,
// Opening() answers true and the width reads 0. Its end raises OpenEnded on the UI
// thread, from posted work (an empty name closes at once and raises nothing); then
// RaiseOpenError raises the open's VbError once: 53 for a missing file, kBadMovie for one
// it cannot read or whose form it leaves out, the description saying why. A movie whose
// picture shows but whose hot-spot track cannot be read shows its picture, without hot
// spots, and raises kBadMovie so once. Setting File again meanwhile gives the first movie
// up: no OpenEnded comes for it. Everything else runs on the UI thread. Paths are local
// file paths.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Control.h"

namespace vek::player {

class PanoramaPlayer : public forms::Control {
public:
    static constexpr int kClick = 10;
    static constexpr int kPointerOver = 14;
    static constexpr int kNoHotSpot = 255;
    static constexpr int kBadMovie = 321;  // "Invalid file format"

    // The display switches the window sets while it opens and fits a movie.
    enum class DisplaySwitch { Hold = 13, Prepared = 36, Fitted = 39 };

    PanoramaPlayer();

    virtual int Status() const = 0;
    virtual std::string File() const = 0;
    virtual void SetFile(const std::string& path) = 0;
    virtual float FieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;
    virtual float Pan() const = 0;
    virtual void SetPan(float degrees) = 0;
    virtual float Tilt() const = 0;
    virtual void SetTilt(float degrees) = 0;
    virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    virtual int MovieWidth() const = 0;
    virtual int MovieHeight() const = 0;
    virtual void SetDisplaySwitch(DisplaySwitch which, bool on) = 0;
    virtual void CloseMovie() = 0;    // the first closing call
    virtual void ReleaseMovie() = 0;  // the second closing call
    // An open started and not yet ended (nor given up).
    virtual bool Opening() const { return false; }
    // Raises the VbError the last open ended with, once; nothing after a good open.
    virtual void RaiseOpenError() {}

    // The open's end (see File).
    std::function<void()> OpenEnded;

    // Raised with (event type, hot-spot id, 0, 0).
    std::function<void(int type, int param1, int param2, float param3)> OnQtvrEvent;

    bool CanFocus() const override { return true; }
};

std::shared_ptr<PanoramaPlayer> MakePanoramaPlayer();

}  // namespace vek::player
