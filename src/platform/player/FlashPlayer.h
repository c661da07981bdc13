// The Flash engine: a forms control that loads a movie file and plays it in place. It
// reads, draws and runs SWF 1 to 6 itself (our reader and cairo renderer): every tag
// and every action of those versions but these, which it leaves out:
// - the tags ImportAssets (a shared library's symbols), DefineVideoStream and
//   VideoFrame (video), each logged once;
// - Nellymoser sound (not played); a sound's in and out points and its envelope (the
//   whole sound plays at its set volume); the sounds of a movie loaded into a clip or a
//   level;
// - the network, the devices and the printer: a web address is not opened, a movie and
//   its variables are loaded only from the movie's own folder, the variables of a load
//   "GET" or "POST" are not sent, and the print actions print nothing;
// - the objects XML, XMLNode, XMLSocket, LoadVars, LocalConnection, SharedObject,
//   NetConnection, NetStream, Camera, Microphone, Video, CustomActions, Accessibility
//   and TextSnapshot;
// - the functions getVersion, updateAfterEvent and ASnative; the clip methods
//   getBounds, globalToLocal, localToGlobal, getTextSnapshot, attachAudio and
//   attachVideo; Object's isPropertyEnumerable and isPrototypeOf; Sound's loadSound,
//   getBytesLoaded, getBytesTotal, duration, position and id3; each call of one logged
//   once by its name;
// - the text fields' members beyond text, htmlText, html, variable, textColor, scroll,
//   maxscroll and the ones of their look and format that Flash MX movies set (autoSize,
//   border, background, their colours, TextFormat): the others read as undefined and
//   are kept as plain members when set; in HTML text the tags beyond a, b, br, font,
//   i, li, p, span, textformat and u, and the links of <a> (shown, not followed);
// - the player's own settings, which read as fixed values: _quality "HIGH",
//   _highquality and _focusrect 1, _soundbuftime 5, _droptarget "", a clip's
//   getBytesLoaded and getBytesTotal 1 (a movie is read whole before it plays),
//   Key.isToggled false; ASSetPropFlags and Selection.setSelection change nothing;
// - every other global or class a movie touches that is not built is logged once by
//   name.
// A later version loads and plays, and each tag or action of it that the engine does
// not build is logged once. It advances frames at the movie's rate on a forms Timer
// (so the virtual clock drives it in tests), and draws the stage scaled to fit, its
// aspect kept, the rest in the movie's background colour.
//
// Members mirror the ones the media window drives: Movie (load; "" unloads), Loop,
// FrameNum (get and set), Play, Stop and StopPlay (halt), TotalFrames, GotoFrame: they
// act on the main timeline. The movie's clips play their own timelines meanwhile (also
// on a halted main timeline), and its actions run as frames, buttons and clip events
// come (SwfPlayback.h). After every load attempt OnReadyStateChange(4) is posted
// through the forms queue (not for a load given up for another), and so is each
// FSCommand a movie's script sends. A file that cannot be read, or whose read fails on
// the way, gives a movie of 0 frames, shows nothing and raises no error; a go-to
// past the end shows the last frame. Frames count from 0. Everything runs on the UI
// thread but the sounds' decoding: streamed sounds play while their timelines play,
// event sounds as their frames and buttons start them (SwfSounds.h), through sound out;
// all of them stop with the movie. The control's keys reach the movie (its clips' and
// buttons' key events and Key); Mouse.hide shows a custom pointer of one blank pixel.
// Movies, JPEG pictures and variables that a movie loads are read only from its own
// folder (SwfLoader.h).
//
// What a movie holds that the engine leaves out, a movie whose scripts run past a
// frame's time (2 s) or past what its scripts may hold (64 MB), are logged once per movie
// through the log set with SetFlashLog (standard error by default); the movie goes on at
// its next frame.
//
// Setting Movie starts reading and parsing the file on a thread of its own and returns
// at once; no loop runs meanwhile. While it loads, Opening() answers true and the movie
// has 0 frames; its end raises OpenEnded on the UI thread, from posted work (an empty
// name unloads at once and raises nothing). Setting Movie again meanwhile gives the
// first load up: no OpenEnded and no ready state come for it. The movie shown before
// leaves the screen, silent, when the next is asked for.
//
// Paths are local file paths; the caller resolves the program's drive letters.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Control.h"

namespace vek::player {

class FlashPlayer : public forms::Control {
public:
    static constexpr int kReadyStateComplete = 4;

    FlashPlayer();

    virtual std::string Movie() const = 0;
    virtual void SetMovie(const std::string& path) = 0;
    virtual bool Loop() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual int FrameNum() const = 0;
    virtual void SetFrameNum(int frame) = 0;
    virtual int TotalFrames() const = 0;
    virtual bool Playing() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;      // halts on the frame shown
    virtual void StopPlay() = 0;  // halts
    virtual void GotoFrame(int frame) = 0;
    // A load started and not yet ended (nor given up).
    virtual bool Opening() const { return false; }

    // The load's end (see Movie), raised once its ready state is posted: the ready state
    // comes at the first pump after.
    std::function<void()> OpenEnded;
    // Raised with the new ready state (4: the movie is completely loaded).
    std::function<void(int ready_state)> OnReadyStateChange;
    // A movie's fscommand(command, args), as "FSCommand:" URLs carry it. A host that
    // leaves it unset ignores it.
    std::function<void(const std::string& command, const std::string& args)> OnFSCommand;

    bool CanFocus() const override { return true; }
};

std::shared_ptr<FlashPlayer> MakeFlashPlayer();

// Where the Flash engine's log lines go (null: nowhere).
void SetFlashLog(std::function<void(const std::string& line)> sink);

}  // namespace vek::player
