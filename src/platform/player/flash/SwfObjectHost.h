// What the built-in objects of Flash 5 and 6 (Sound, Color, Key, Mouse, Selection) and the
// loading actions (loadMovie, loadVariables and their unloads) need of the player that
// runs the movie. The action machine reaches it through SwfScriptHost::Objects(); a host
// without it (a test's stand-in) leaves these objects inert.
//
// Clips are the ones scripts name; sounds are the movie's DefineSound characters. UI
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/player/flash/SwfScript.h"

namespace vek::player {

// A Sound object's mix, as Flash keeps it: the volume and the pan (percent), and the
// transform's four percentages (left to left, right to left, right to right, left to
// right).
struct SwfSoundMix {
    double volume = 100, pan = 0;
    double ll = 100, lr = 0, rr = 100, rl = 0;
};

// What a load action asks: a movie (SWF or JPEG) or variables, into a clip or a level;
// an empty `url` unloads.
struct SwfLoadRequest {
    enum class Kind { Movie, Variables };
    Kind kind = Kind::Movie;
    std::string url;
    std::weak_ptr<SwfScriptClip> clip;  // the target clip, when it is one
    std::optional<int> level;           // else the level
};

class SwfObjectHost {
public:
    virtual ~SwfObjectHost() = default;

    // Color: the clip's colour transform.
    virtual std::optional<SwfCxform> ColorOf(SwfScriptClip& clip) = 0;
    virtual void SetColorOf(SwfScriptClip& clip, const SwfCxform& cxform) = 0;

    // Key: whether a key (by its key code) is down, and the last key pressed.
    virtual bool KeyDown(int code) = 0;
    virtual int LastKeyCode() = 0;
    virtual int LastKeyAscii() = 0;

    // Mouse: the pointer shown over the movie or not.
    virtual void ShowPointer(bool show) = 0;

    // Sound: the id of a sound the movie of `clip` exports by `name`; a start of it for the
    // Sound object `sound`, `offset` seconds in, `loops` times, heard through the mix of
    // `owner` (null: the whole movie's); its stop (`id` 0: every sound of the owner).
    virtual std::optional<int> ExportedSound(SwfScriptClip* clip, const std::string& name) = 0;
    virtual void StartSound(SwfScriptObject* sound, SwfScriptClip* owner, int id, double offset, int loops) = 0;
    virtual void StopSound(SwfScriptClip* owner, int id) = 0;
    virtual SwfSoundMix& MixOf(SwfScriptClip* owner) = 0;

    // Selection: the text field with the focus, as its target path ("" none), and a new
    // one by path (false when it names no text field).
    virtual std::string Focus() = 0;
    virtual bool SetFocus(const std::string& path, const std::shared_ptr<SwfScriptClip>& from) = 0;
    virtual int FocusTextLength() = 0;

    // The loading actions, done once the running actions end (an unload of a clip once
    // the next tick's have).
    virtual void Load(const SwfLoadRequest& request) = 0;
    // The root of a level, when one is loaded (0: the movie's own).
    virtual std::shared_ptr<SwfScriptClip> Level(int level) = 0;
};

}  // namespace vek::player
