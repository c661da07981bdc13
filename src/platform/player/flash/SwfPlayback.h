// A movie in motion, without a window: its clips (the main timeline and every sprite's
// instance, each on its own timeline), the action machine that runs their frame
// actions, button events and clip events, the pointer's buttons, dragging, and what the
// movie asks of its host (FSCommand, sounds, the log).
//
// Each tick every clip that plays (those in buttons' states too) moves on one frame,
// parents before children; then the frames' actions run, a clip's before its parent's,
// while the clips a frame places start after that frame's own actions. They run within
// the frame's time (SwfActions.h): a movie whose
// scripts pass it has the rest of that frame's actions dropped, is logged once, and goes
// on at the next tick. Pointer events run their actions the same way at once.
//
// UI thread only. Positions are stage twips.
#pragma once

#include <cstdint>
#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/player/detail/MediaRead.h"
#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfClip.h"
#include "platform/player/flash/SwfObjectHost.h"
#include "platform/player/flash/detail/SwfTurns.h"

namespace vek::player {

// A timeline's streamed sound as the clips play it.
struct SwfStreamState {
    const void* key = nullptr;  // the clip
    const SwfTimeline* timeline = nullptr;
    int frame = 0;
    bool playing = false;
    bool jumped = false;  // it did not just go on to the next frame
};

class SwfPlayback : public SwfClipHost, public SwfScriptHost, public SwfObjectHost {
public:
    SwfPlayback();
    ~SwfPlayback() override;
    SwfPlayback(const SwfPlayback&) = delete;
    SwfPlayback& operator=(const SwfPlayback&) = delete;

    // Shows the first frame and runs its actions; a loaded movie starts playing. `url` is
    // what scripts read as _url. Whatever the movie holds that the engine leaves out is
    // logged once here.
    void Load(std::shared_ptr<const SwfMovie> movie, const std::string& url = "");
    void Unload();

    const SwfMovie* MoviePtr() const { return m_movie.get(); }
    int TotalFrames() const { return m_movie ? static_cast<int>(m_movie->frames.size()) : 0; }
    // The main timeline's frame, from 0.
    int Frame() const;
    const std::shared_ptr<SwfClip>& MainClip() const { return m_root; }
    bool Playing() const;
    void SetPlaying(bool playing);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // Shows the main timeline's `frame` (clamped) and runs its actions; the playing
    // state is kept unless an action changes it.
    void Goto(int frame);
    // One tick of the frame rate.
    void Advance();
    // The size of the view the movie is shown in, pixels: Stage reports it in "noScale",
    // and tells its listeners of a change at the next tick.
    void SetViewSize(int width, int height);

    // The pointer: moved to a stage point, its left button pressed or released, gone.
    void PointerMove(double x, double y);
    void PointerDown();
    void PointerUp();
    void PointerLeave();

    // The keyboard: a key (by its key code) pressed, with the character it types (0
    // none), and released. The text field with the focus takes the character (a press
    // of the pointer on a field the user may type into gives it the focus); clips' key
    // events, buttons' key presses and Key's listeners run at once.
    void KeyPress(int code, int ascii);
    void KeyRelease(int code);
    // Whether a script hid the pointer (Mouse.hide).
    bool PointerShown() const { return m_pointer_shown; }
    // The levels' roots to draw, the lowest first.
    std::vector<const SwfClip*> Levels() const;
    // How a sound of `owner` (a clip, as SwfSoundStart and SwfStreamState name it) reaches
    // the device: left from left, left from right, right from left, right from right.
    std::array<float, 4> GainOf(const void* owner);
    // Sounds that scripts started have ended: by token, whether they played to the end
    // (their Sound objects hear onSoundComplete).
    void SoundsEnded(const std::vector<std::pair<int, bool>>& ended);

    // The movie's time (for getTimer and intervals) in ms; without it, the frames ticked.
    void SetClock(std::function<double()> now_ms) { m_clock = std::move(now_ms); }
    // The clock a frame's scripts are timed on (ms; the steady clock unless set), for
    // movies loaded after the call.
    void SetScriptClock(std::function<double()> now_ms) { m_script_clock = std::move(now_ms); }

    // The files that loadMovie and loadVariables read, through `open` (null: the files
    // themselves). They are read on threads of their own, never on the UI thread, and
    // each arrives at the first tick after its read ended (SwfPlaybackLoads.cpp).
    void SetOpener(detail::ReaderOpener open) { m_open = std::move(open); }
    // Whether files asked for are still read, and the wait for the end of every such
    // read (blocking: no loop runs meanwhile; for tests); what they read arrives at the
    // next tick.
    bool LoadsReading() const;
    void AwaitLoads();

    // What the movie asks of its host.
    std::function<void(const std::string& command, const std::string& args)> OnFSCommand;
    std::function<void(const std::string& line)> OnLog;

    // Since the last call: the sounds started (or stopped), and whether a script stopped
    // every sound.
    std::vector<SwfSoundStart> TakeSoundStarts();
    bool TakeStopSounds();
    // Every streamed sound's timeline as it stands now; reading clears the jumps.
    std::vector<SwfStreamState> Streams();
    // Whether anything shown may have changed since the last call.
    bool TakeChanged();

    // A variable as a script reads it from the main timeline ("a", "/clip:a", "_root.a").
    SwfValue Variable(const std::string& name);
    std::string VariableText(const std::string& name);
    SwfActionMachine* MachinePtr() { return m_machine.get(); }

    // SwfClipHost
    const SwfMovie& Movie() const override { return *m_movie; }
    SwfActionMachine& Machine() override { return *m_machine; }
    std::shared_ptr<SwfClip> RootClip() override { return m_root; }
    void QueueActions(const SwfActionCode& code, const std::shared_ptr<SwfClip>& clip) override;
    void QueueInitActions(int sprite, const SwfActionCode& code) override;
    void QueueClipEvent(const std::shared_ptr<SwfClip>& clip, std::uint32_t event) override;
    void StartSound(const SwfSoundStart& start) override;
    bool MayCreate() override;
    std::shared_ptr<std::size_t> Census() override { return m_census; }
    void Keep(const std::weak_ptr<SwfScriptClip>& object) override { m_clips.push_back(object); }
    std::pair<double, double> Pointer() const override { return m_pointer; }
    std::string Url() const override { return m_url; }
    std::string NextInstanceName() override { return "instance" + std::to_string(m_next_instance++); }

    // SwfScriptHost
    std::shared_ptr<SwfScriptClip> Root() override { return m_root; }
    void GetUrl(const std::string& url, const std::string& target) override;
    void StartDrag(const std::shared_ptr<SwfScriptClip>& clip, bool lock_center,
                   std::optional<std::array<double, 4>> bounds) override;
    void EndDrag() override;
    double TimeMs() override;
    double Random() override;
    void Trace(const std::string& text) override;
    void StopSounds() override { m_stop_sounds = true; }
    void Report(const std::string& key, const std::string& text) override;
    int SetInterval(SwfValue self, SwfValue function, std::vector<SwfValue> args, double interval_ms) override;
    void ClearInterval(int id) override;
    SwfObjectHost* Objects() override { return this; }

    // SwfObjectHost (SwfPlaybackObjects.cpp)
    std::optional<SwfCxform> ColorOf(SwfScriptClip& clip) override;
    void SetColorOf(SwfScriptClip& clip, const SwfCxform& cxform) override;
    bool KeyDown(int code) override { return m_keys.count(code) > 0; }
    int LastKeyCode() override { return m_last_code; }
    int LastKeyAscii() override { return m_last_ascii; }
    void ShowPointer(bool show) override { m_pointer_shown = show; }
    std::optional<int> ExportedSound(SwfScriptClip* clip, const std::string& name) override;
    void StartSound(SwfScriptObject* sound, SwfScriptClip* owner, int id, double offset, int loops) override;
    void StopSound(SwfScriptClip* owner, int id) override;
    SwfSoundMix& MixOf(SwfScriptClip* owner) override { return m_mixes[owner]; }
    std::string Focus() override;
    bool SetFocus(const std::string& path, const std::shared_ptr<SwfScriptClip>& from) override;
    int FocusTextLength() override;
    void Load(const SwfLoadRequest& request) override;
    std::shared_ptr<SwfScriptClip> Level(int level) override;

    static constexpr std::size_t kMaxObjects = 10000;  // display objects alive at once

private:
    struct Queued {
        SwfActionCode code;
        std::weak_ptr<SwfClip> clip;
        std::uint32_t event = 0;  // a clip event, else `code` runs
        std::weak_ptr<SwfScriptClip> object;  // the button whose handler runs for `event`, if not the clip
    };
    struct Interval {
        int id = 0;
        SwfValue self, function;
        std::vector<SwfValue> args;
        double period = 0, next = 0;
    };
    struct Drag {
        std::weak_ptr<SwfClip> clip;
        bool lock_center = false;
        std::optional<std::array<double, 4>> bounds;
        double dx = 0, dy = 0;
    };

    void BeginFrame();
    // SwfPlaybackObjects.cpp
    void Broadcast(const char* object, const char* method);
    void KeyActions(int code, int ascii);
    // SwfPlaybackLoads.cpp
    struct Arrival;
    struct Reading;
    struct PendingLoad {
        SwfLoadRequest request;
        std::shared_ptr<Reading> reading;
    };
    // Starts reading what the actions asked to load (unloads are done at once; those of
    // clips come here held back by a tick, HoldUnloads).
    void StartLoads();
    void StartLoad(const SwfLoadRequest& request);
    std::shared_ptr<Reading> ReadingOf(const std::filesystem::path& file, SwfLoadRequest::Kind kind);
    // Applies the loads whose reads ended, in the order they were asked for.
    void ApplyArrived();
    void ApplyMovie(const SwfLoadRequest& request, const Reading& reading);
    void ApplyUnload(const SwfLoadRequest& request);
    void LoadVariables(const std::vector<std::pair<std::string, std::string>>& pairs, const std::shared_ptr<SwfClip>& clip);
    // Whether a pending load and a request act on the same clip or level.
    static bool SameTarget(const SwfLoadRequest& a, const SwfLoadRequest& b);
    std::shared_ptr<SwfClip> ClipOf(const void* owner) const;
    // The text field the user may type into under a stage point, and a key typed into the
    // one with the focus.
    std::shared_ptr<SwfObject> InputFieldAt(double x, double y) const;
    void Type(int code, int ascii);
    void AddObjectRoots(std::vector<SwfScriptObject*>& roots) const;
    void ResetObjects();
    void RunQueue();
    void RunEvent(const std::shared_ptr<SwfClip>& clip, std::uint32_t event);
    bool RunHandler(const std::shared_ptr<SwfScriptClip>& object, std::uint32_t event, const std::shared_ptr<SwfClip>& clip);
    void RunIntervals();
    void Settle();
    void Collect();
    // Stage's size, and a resize told to its listeners.
    void UpdateStage();
    void Hover();
    void Transition(const std::shared_ptr<SwfObject>& object, int condition, SwfButtonState state);
    void MouseEvent(std::uint32_t event);
    void FollowDrag();
    std::pair<double, double> PointerIn(const SwfClip& clip) const;
    bool Interactive(const SwfClip& clip) const;
    // Whether the object takes the pointer: a script may set `enabled` to false.
    bool Enabled(SwfObject& object);
    std::vector<std::shared_ptr<SwfClip>> Clips() const;

    std::shared_ptr<const SwfMovie> m_movie;
    std::unique_ptr<SwfActionMachine> m_machine;
    std::shared_ptr<SwfClip> m_root;
    std::string m_url;
    bool m_loop = true;
    std::deque<Queued> m_queue;
    std::vector<SwfSoundStart> m_sound_starts;
    bool m_stop_sounds = false;
    bool m_changed = true;
    std::set<std::string> m_reported;
    std::set<int> m_initialised;  // sprites whose DoInitAction ran
    std::vector<Interval> m_intervals;
    int m_next_interval = 1;
    std::uint64_t m_next_instance = 1;  // the number of the next unnamed instance
    std::vector<std::weak_ptr<SwfScriptClip>> m_clips;  // the objects with variables, for the collection
    std::shared_ptr<std::size_t> m_census = std::make_shared<std::size_t>(0);
    std::size_t m_collect_at = 4096;
    std::function<double()> m_clock;
    std::function<double()> m_script_clock;
    double m_ticks_ms = 0;
    std::mt19937 m_random{2002};
    std::pair<double, double> m_pointer{-1e9, -1e9};
    std::shared_ptr<SwfObject> m_hover;
    std::shared_ptr<SwfObject> m_pressed;
    bool m_pressed_inside = false;
    std::optional<Drag> m_drag;

    // What the built-in objects keep.
    std::set<int> m_keys;
    int m_last_code = 0, m_last_ascii = 0;
    bool m_pointer_shown = true;
    std::map<const void*, SwfSoundMix> m_mixes;          // by clip (null: the whole movie)
    std::map<int, SwfValue> m_sounding;                  // Sound objects by their sounds' tokens
    int m_next_token = 1;
    std::weak_ptr<SwfObject> m_focus;                    // the text field with the focus
    std::vector<SwfLoadRequest> m_loads;                 // to start once the actions end
    // The unloads of clips asked for, each with the tick it was asked in. Flash takes a
    // clip's content away once the next tick's scripts have run: the first onEnterFrame
    // after the unload still sees the clip's members. A load of the same clip asked later
    // takes the unload's place.
    struct HeldUnload {
        SwfLoadRequest request;
        std::uint64_t tick = 0;
    };
    std::vector<HeldUnload> m_unloads;
    std::uint64_t m_tick = 0;  // the ticks played
    // Takes the unloads of clips out of what the actions asked, to be held; lets those
    // asked before this tick go.
    void HoldUnloads();
    void ApplyHeldUnloads();
    std::vector<PendingLoad> m_pending;                  // read meanwhile, in the order asked
    // The turns in which the loads make what they read, shared with their reading threads.
    std::shared_ptr<detail::SwfTurns> m_turns = std::make_shared<detail::SwfTurns>();
    // Movies loaded and still shown, by file: a movie loaded again is shared, not read again.
    std::map<std::filesystem::path, std::weak_ptr<const SwfMovie>> m_shared_movies;
    detail::ReaderOpener m_open;
    std::map<int, std::shared_ptr<SwfClip>> m_levels;    // the loaded levels, 1 and up
    std::filesystem::path m_folder;                      // where the movie came from
    int m_view_width = 0, m_view_height = 0;             // the view's size, pixels; 0 unknown
    bool m_view_resized = false;                         // since Stage last heard
};

}  // namespace vek::player
