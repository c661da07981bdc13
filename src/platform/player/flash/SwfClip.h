// A movie's display objects as they play: every object a timeline places or a script
// makes, and among them the movie clips (the main timeline, each sprite's instance),
// each with its own frame, play state, display list and variables. A clip's timeline
// moves at the movie's frame rate whatever its parent does; its frames' actions, sounds
// and clip events go to the movie that plays it (SwfClipHost), which runs them in order.
//
// Depths are numbered as scripts number them: a timeline's depth d stands at d - 16384,
// objects that scripts make at 0 and up. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/flash/SwfDisplayList.h"
#include "platform/player/flash/SwfDrawing.h"
#include "platform/player/flash/SwfScript.h"

namespace vek::player {

class SwfActionMachine;
class SwfClip;

inline constexpr int kSwfTimelineDepthBase = -16384;
inline constexpr int kSwfMaxNesting = 24;  // clips within clips

// A button's state as the pointer makes it.
enum class SwfButtonState { Up = 0, Over = 1, Down = 2 };

// What clips need of the movie that plays them.
class SwfClipHost {
public:
    virtual ~SwfClipHost() = default;
    virtual const SwfMovie& Movie() const = 0;
    virtual SwfActionMachine& Machine() = 0;
    virtual std::shared_ptr<SwfClip> RootClip() = 0;
    // Actions to run, in the order queued, for `clip`.
    virtual void QueueActions(const SwfActionCode& code, const std::shared_ptr<SwfClip>& clip) = 0;
    // A sprite's initialisation actions (DoInitAction), run once for the movie.
    virtual void QueueInitActions(int sprite, const SwfActionCode& code) = 0;
    // The clip's own event actions (onClipEvent) for `event`.
    virtual void QueueClipEvent(const std::shared_ptr<SwfClip>& clip, std::uint32_t event) = 0;
    virtual void StartSound(const SwfSoundStart& start) = 0;
    // Whether one more object may be made (the movie's allowance), and the count of the
    // objects alive that each object made keeps up.
    virtual bool MayCreate() = 0;
    virtual std::shared_ptr<std::size_t> Census() = 0;
    // A clip (or other object) whose variables exist, for the heap's collection.
    virtual void Keep(const std::weak_ptr<SwfScriptClip>& object) = 0;
    // The pointer on the stage, twips.
    virtual std::pair<double, double> Pointer() const = 0;
    virtual std::string Url() const = 0;
    // The name of a clip, button or text field that a timeline places without one:
    // "instance1", "instance2" and on, counted across the player as Flash counts them.
    virtual std::string NextInstanceName() = 0;
};

// Bounds in twips: left, right, top, bottom.
struct SwfRect {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    void Add(const SwfRect& r);
    SwfRect Through(const SwfMatrix& m) const;
};

// The scales and the turn a script last gave an object, as it gave them (a scale may be
// negative, which the matrix alone does not tell from a turn; a turn is exact in
// degrees, which the matrix's sine and cosine are not), and the matrix they made: they
// read back so while the object's matrix keeps that scale and turn.
struct SwfScaleTurn {
    double xscale = 1, yscale = 1;  // 1 is 100%
    double degrees = 0;             // within a half turn either way; NaN for an infinite turn
    SwfMatrix made;
};

class SwfObject {
public:
    virtual ~SwfObject() {
        if (census) --*census;
    }
    virtual SwfClip* AsClip() { return nullptr; }
    virtual const SwfClip* AsClip() const { return nullptr; }
    // The object as scripts reach it, when they do.
    virtual SwfScriptClip* AsScript() { return nullptr; }
    // What the object shows when it is not its character's (a field a script made).
    virtual std::optional<SwfRect> OwnBounds() const { return std::nullopt; }

    int character = 0;
    int depth = 0;
    int placed_frame = -1;  // the parent's frame that placed it; -1 when a script made it
    SwfMatrix matrix;
    std::optional<SwfScaleTurn> scale_turn;  // what a script set of `matrix`
    SwfCxform cxform;
    double ratio = 0;
    std::optional<int> clip_depth;  // a mask over the depths up to this one
    std::string name;
    bool visible = true;
    bool scripted = false;  // a script moved it: the timeline no longer does
    bool masks_clip = false;  // a script made it another clip's mask: it is not drawn itself
    SwfButtonState state = SwfButtonState::Up;
    std::string text;  // an edit text's text shown
    std::vector<SwfClipAction> events;
    std::weak_ptr<SwfClip> parent;
    std::shared_ptr<std::size_t> census;  // the movie's count of objects alive
};

class SwfClip : public SwfObject, public SwfScriptClip, public std::enable_shared_from_this<SwfClip> {
public:
    // The main timeline (`character` 0) or a sprite's instance at `level` of nesting.
    SwfClip(SwfClipHost& host, const SwfTimeline& timeline, int character, int level,
            std::shared_ptr<const SwfMovie> source = nullptr);

    SwfClip* AsClip() override { return this; }
    const SwfClip* AsClip() const override { return this; }
    SwfScriptClip* AsScript() override { return this; }

    const SwfTimeline& Timeline() const { return m_timeline; }
    // The movie whose characters the clip shows: the host's, or the one `source` loaded
    // into it (which the clip and those inside it keep alive).
    const SwfMovie& Source() const { return *m_source; }
    // A clip that plays `movie` (null: nothing) in this one's place in its parent, with
    // its name, depth, position, colour and clip events; this one goes. Null when this
    // clip has no parent.
    std::shared_ptr<SwfClip> ReplaceWith(std::shared_ptr<const SwfMovie> movie);
    const std::map<int, std::shared_ptr<SwfObject>>& List() const { return m_list; }
    bool Playing() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing && TotalFrames() > 0; }
    // Whether the timeline goes back to its first frame after its last (sprites always).
    void SetLooping(bool loops) { m_loops = loops; }
    bool Removed() const { return m_removed; }
    // The frames entered since the last call (for the streamed sound), and whether the
    // timeline jumped rather than going on to the next frame.
    bool TakeJumped();

    // Shows the first frame: its objects, then queues its actions.
    void Start();
    // One tick of the frame rate.
    void Advance();
    // Edit texts bound to variables show their values (this clip and those inside).
    void SyncTexts();
    // Marks the clip and those inside it removed, queueing their unload events.
    void Unload();

    bool HasVariables() const { return m_variables != nullptr; }
    SwfClipHost& Host() { return m_host; }
    // The constructor a script registered (Object.registerClass) for the symbol its
    // movie exports the clip's character as; undefined when none.
    SwfValue RegisteredClass();
    // Makes the clip an instance of its registered class, if it has one: its class's
    // prototype, then its constructor run on it.
    void BecomeInstance();

    // An object of `character` with this clip as its parent, not in its list (a button's
    // state shows it), and its start: a clip's first frame, a button's up state.
    std::shared_ptr<SwfObject> MakeChild(int character, int depth);
    // A clip a script made becomes an instance of its registered class at once
    // (`construct_now`); one the timeline places, in the queue, before its frame's actions.
    // Its load event is queued, after its initialize event for one a script made (the
    // timeline's clips have theirs queued with their parent's frame).
    void StartChild(const std::shared_ptr<SwfObject>& object, bool construct_now = false);
    // Puts an object a script made at `depth`, in place of what stands there; false when
    // the movie may make no more objects.
    bool PutScripted(std::shared_ptr<SwfObject> object, int depth);
    // An object leaves the stage: a clip unloads, a button's clips do.
    static void UnloadObject(SwfObject& object);

    // What the drawing methods drew, shown below the clip's objects (null: nothing),
    // and the object that masks the clip (setMask).
    std::shared_ptr<SwfDrawing> drawing;
    std::weak_ptr<SwfObject> mask;
    // The button whose state shows the clip, when one does: the clip that holds the
    // button (`parent`) makes the clip and hosts it. The clip's _target and path go
    // through the button in every version; its _parent is the button in Flash 6 movies,
    // `parent` in Flash 5 ones.
    std::weak_ptr<SwfScriptClip> button;
    // The level the clip stands on as a movie's root ("_levelN").
    void SetLevelNumber(int level) { m_level_number = level; }

    // SwfScriptClip
    SwfScriptObject* Variables() override;
    std::shared_ptr<SwfScriptClip> Parent() override;
    std::shared_ptr<SwfScriptClip> PathParent() override;
    int LevelNumber() override { return m_level_number; }
    std::shared_ptr<SwfScriptClip> Child(const std::string& name) override;
    std::string Name() override { return name; }
    SwfValue Property(int index) override;
    void SetProperty(int index, const SwfValue& value) override;
    int CurrentFrame() override { return m_frame; }
    int TotalFrames() override { return static_cast<int>(m_timeline.frames.size()); }
    void GotoFrame(int frame, bool play) override;
    std::optional<int> FrameOfLabel(const std::string& label) override;
    bool IsPlaying() override { return m_playing; }
    void Play() override { SetPlaying(true); }
    void Stop() override { m_playing = false; }
    void NextFrame() override;
    void PrevFrame() override;
    std::vector<SwfActionCode> FrameActions(int frame) override;
    int Depth() override { return depth; }
    std::vector<std::string> ChildNames() override;
    std::shared_ptr<SwfScriptClip> Duplicate(const std::string& name, int depth) override;
    std::shared_ptr<SwfScriptClip> Attach(const std::string& symbol, const std::string& name, int depth) override;
    void Remove() override;
    void SwapDepths(int depth) override;
    bool HitTest(double x, double y) override;

    // The bounds of what the clip shows, in its own twips.
    std::optional<SwfRect> ContentBounds() const;
    // Its matrix to the stage.
    SwfMatrix ToStage() const;
    // Takes `object` out of the clip's list, when it stands there (removeTextField).
    void RemoveChild(const SwfObject& object);

private:
    void Enter(int frame);
    void Apply(const SwfFrame& frame, int index);
    void Rebuild(int frame);
    void QueueFrame(int frame);
    std::shared_ptr<SwfObject> Create(int character, int depth, int placed_frame);
    // A clip the timeline places starts once its parent's frame has queued its actions;
    // one a script makes starts at once.
    enum class Starts { Now, AfterFrame };
    void Put(std::shared_ptr<SwfObject> object, Starts starts);
    void RemoveAt(int depth);

    SwfClipHost& m_host;
    const SwfTimeline& m_timeline;
    int m_level;
    int m_level_number = 0;
    std::map<int, std::shared_ptr<SwfObject>> m_list;
    int m_frame = 0;
    bool m_playing = true;
    bool m_loops = true;
    bool m_removed = false;
    bool m_jumped = true;
    bool m_started = false;
    SwfScriptObject* m_variables = nullptr;
    std::vector<std::weak_ptr<SwfObject>> m_pending;  // placed, to start after the frame's actions
    std::shared_ptr<const SwfMovie> m_keep;
    const SwfMovie* m_source = nullptr;
};

// The bounds of a shape's outline, in its own twips.
SwfRect ShapeBounds(const SwfShape& shape);

// What an object shows, in its own twips: a shape's bounds, a text's box, a clip's
// children together, a button's up state.
std::optional<SwfRect> ObjectBounds(const SwfMovie& movie, const SwfObject& object);

}  // namespace vek::player
