// What a movie's actions act on: its movie clips and the player around them. The action
// machine sees only these two interfaces, so tests can drive it with stand-ins and no
// renderer; the engine's clips (SwfClip) and playback (SwfPlayback) implement them.
//
// Frames are counted from 0 here; the properties are Flash's, by their number:
// 0 _x, 1 _y, 2 _xscale, 3 _yscale, 4 _currentframe, 5 _totalframes, 6 _alpha,
// 7 _visible, 8 _width, 9 _height, 10 _rotation, 11 _target, 12 _framesloaded, 13 _name,
// 14 _droptarget, 15 _url, 16 _highquality, 17 _focusrect, 18 _soundbuftime,
// 19 _quality, 20 _xmouse, 21 _ymouse. Positions and sizes are pixels, as scripts see
// them.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/flash/SwfValue.h"

namespace vek::player {

class SwfObjectHost;

inline constexpr int kSwfPropertyCount = 22;

// What a script's display object is: a movie clip, or (in Flash 6 movies) a named button
// or text field, which scripts reach by name as they reach clips.
enum class SwfScriptKind { Clip, Button, TextField };

class SwfScriptClip {
public:
    virtual ~SwfScriptClip() = default;

    virtual SwfScriptKind Kind() { return SwfScriptKind::Clip; }
    // The members an object answers itself beyond the numbered properties (a text
    // field's text, ...): their value, or nullopt for a name it does not have; and their
    // setting, false for a name it does not have.
    virtual std::optional<SwfValue> OwnMember(const std::string& /*name*/) { return std::nullopt; }
    virtual bool SetOwnMember(const std::string& /*name*/, const SwfValue& /*value*/) { return false; }

    // The clip's own variables; an object of the action machine's heap.
    virtual SwfScriptObject* Variables() = 0;
    virtual std::shared_ptr<SwfScriptClip> Parent() = 0;
    // What its path (_target, its name as text) goes through: its parent, save where a
    // script's _parent skips the object that holds it.
    virtual std::shared_ptr<SwfScriptClip> PathParent() { return Parent(); }
    // The level a movie's root clip stands on, which names it "_levelN"; 0 for the rest.
    virtual int LevelNumber() { return 0; }
    // A child clip by its instance name (compared as the movie's version compares names).
    virtual std::shared_ptr<SwfScriptClip> Child(const std::string& name) = 0;
    virtual std::string Name() = 0;
    // The instance names of its child clips, the highest depth first, for for...in.
    virtual std::vector<std::string> ChildNames() { return {}; }

    virtual SwfValue Property(int index) = 0;
    virtual void SetProperty(int index, const SwfValue& value) = 0;

    virtual int CurrentFrame() = 0;
    virtual int TotalFrames() = 0;
    // Shows `frame` (clamped to the timeline) and queues its actions; then plays or halts.
    virtual void GotoFrame(int frame, bool play) = 0;
    // The frame of a label (compared without regard to case), when there is one.
    virtual std::optional<int> FrameOfLabel(const std::string& label) = 0;
    virtual bool IsPlaying() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // The next or previous frame, halted there.
    virtual void NextFrame() = 0;
    virtual void PrevFrame() = 0;
    // The actions of a frame, for Call.
    virtual std::vector<SwfActionCode> FrameActions(int frame) = 0;

    // Depths as scripts number them: the timeline's objects below 0, the ones scripts
    // make from 0 up.
    virtual int Depth() = 0;
    // A copy of this clip beside it, under `name` at `depth`, or null.
    virtual std::shared_ptr<SwfScriptClip> Duplicate(const std::string& name, int depth) = 0;
    // A new clip of the exported symbol `symbol` (or an empty one for "") inside this one.
    virtual std::shared_ptr<SwfScriptClip> Attach(const std::string& symbol, const std::string& name, int depth) = 0;
    // Removes a clip that a script made; the timeline's own stay.
    virtual void Remove() = 0;
    virtual void SwapDepths(int depth) = 0;
    // Whether the stage point (pixels) lies in the clip's bounds.
    virtual bool HitTest(double x, double y) = 0;
};

// Where a clip stands: the level its root is on, and the names from below that root
// down to the clip's own (none for the root itself).
struct SwfClipPlace {
    int level = 0;
    std::vector<std::string> names;
};
inline SwfClipPlace SwfPlaceOf(const std::shared_ptr<SwfScriptClip>& clip) {
    constexpr int kMostHops = 256;
    SwfClipPlace place;
    std::shared_ptr<SwfScriptClip> c = clip;
    for (int hops = 0; c && hops < kMostHops; ++hops) {
        auto parent = c->PathParent();
        if (!parent) {
            place.level = c->LevelNumber();
            break;
        }
        place.names.push_back(c->Name());
        c = std::move(parent);
    }
    std::reverse(place.names.begin(), place.names.end());
    return place;
}

// A clip's _target: "/a/b" on level 0, "_levelN/a/b" on another level; a level's root is
// "/" on every level.
inline std::string SwfTargetOf(const std::shared_ptr<SwfScriptClip>& clip) {
    const SwfClipPlace place = SwfPlaceOf(clip);
    if (place.names.empty()) return "/";
    std::string path = place.level ? "_level" + std::to_string(place.level) : std::string();
    for (const auto& name : place.names) path += "/" + name;
    return path;
}

// A clip as a text, in dot syntax from its level: "_level0.a.b", "_level1".
inline std::string SwfDotPathOf(const std::shared_ptr<SwfScriptClip>& clip) {
    const SwfClipPlace place = SwfPlaceOf(clip);
    std::string path = "_level" + std::to_string(place.level);
    for (const auto& name : place.names) path += "." + name;
    return path;
}

// The command of an "FSCommand:" URL (its prefix compared without regard to case), when
// the URL is one: what a movie's fscommand() sends its host, whatever load flags carry it.
inline std::optional<std::string> SwfFsCommandOf(const std::string& url) {
    static constexpr char kPrefix[] = "fscommand:";
    constexpr std::size_t kLength = sizeof kPrefix - 1;
    if (url.size() < kLength) return std::nullopt;
    for (std::size_t i = 0; i < kLength; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kPrefix[i]) return std::nullopt;
    }
    return url.substr(kLength);
}

class SwfScriptHost {
public:
    virtual ~SwfScriptHost() = default;

    virtual std::shared_ptr<SwfScriptClip> Root() = 0;
    // A URL a script asks for, with its window or target ("" none).
    virtual void GetUrl(const std::string& url, const std::string& target) = 0;
    virtual void StartDrag(const std::shared_ptr<SwfScriptClip>& clip, bool lock_center,
                           std::optional<std::array<double, 4>> bounds) = 0;  // left, top, right, bottom
    virtual void EndDrag() = 0;
    // Milliseconds since the movie was loaded.
    virtual double TimeMs() = 0;
    // A number in [0, 1).
    virtual double Random() = 0;
    virtual void Trace(const std::string& text) = 0;
    virtual void StopSounds() = 0;
    // Something the engine leaves out or gives up on, said once per movie per `key`.
    virtual void Report(const std::string& key, const std::string& text) = 0;
    // setInterval and clearInterval: calls `function` (on `self`) with `args` every
    // `interval_ms`; answers the interval's id.
    virtual int SetInterval(SwfValue self, SwfValue function, std::vector<SwfValue> args, double interval_ms) = 0;
    virtual void ClearInterval(int id) = 0;
    // What the built-in objects and the loading actions need of the player (SwfObjectHost.h);
    // null leaves them inert.
    virtual SwfObjectHost* Objects() { return nullptr; }
};

}  // namespace vek::player
