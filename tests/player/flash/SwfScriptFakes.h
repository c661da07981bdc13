// Stand-ins for the clips and the player that the action machine acts on: a clip that
// records what actions ask of its timeline and keeps its properties in a table, and a
// host that records URLs, drags, traces and reports, with a fixed clock and dice.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/flash/SwfActions.h"

namespace vek::player::test {

// Clips form a tree in which a parent owns its children and a child points back weakly. Create
// them with `make_shared`: `Add` and the target property rely on the object being held by a shared
// pointer.
class FakeClip : public SwfScriptClip, public std::enable_shared_from_this<FakeClip> {
public:
    // The machine is kept by reference and must outlive the clip.
    FakeClip(SwfActionMachine& machine, std::string name, int frames = 10)
        : m_machine(machine), m_name(std::move(name)), m_frames(frames) {}

    std::shared_ptr<FakeClip> Add(const std::string& name, int frames = 10) {
        auto child = std::make_shared<FakeClip>(m_machine, name, frames);
        // On a clip that no shared pointer holds, `weak_from_this` is empty and the child would
        // find no parent.
        child->m_parent = weak_from_this();
        m_children.push_back(child);
        return child;
    }

    SwfScriptObject* Variables() override {
        // Made in the machine's heap at the first request, and the same object is returned from
        // then on.
        if (!m_variables) m_variables = m_machine.Heap().New();
        return m_variables;
    }
    std::shared_ptr<SwfScriptClip> Parent() override { return m_parent.lock(); }
    std::shared_ptr<SwfScriptClip> Child(const std::string& name) override {
        for (auto& c : m_children) {
            // The machine's own rule decides whether names match; among children of the same name,
            // the one added first wins.
            if (m_machine.Convert().SameName(c->m_name, name)) return c;
        }
        return nullptr;
    }
    std::string Name() override { return m_name; }
    std::vector<std::string> ChildNames() override {
        std::vector<std::string> names;
        // Last added comes first: after adding "a" and then "b" the list is "b", "a".
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) names.push_back((*it)->m_name);
        return names;
    }
    SwfValue Property(int index) override {
        // Properties 4, 5, 11 and 13 are the current frame, the frame count, the target path and
        // the name, answered from the clip's state. Scripts count frames from 1, `frame` from 0.
        // Other numbers come from the table, where one never set reads 0 and gains an entry.
        if (index == 4) return SwfValue::Number(frame + 1);
        if (index == 5) return SwfValue::Number(m_frames);
        if (index == 11) return SwfValue::String(SwfTargetOf(shared_from_this()));
        if (index == 13) return SwfValue::String(m_name);
        return SwfValue::Number(properties[index]);
    }
    void SetProperty(int index, const SwfValue& value) override {
        // Every value is stored as a number, even for the four properties that `Property` answers
        // without the table.
        properties[index] = m_machine.Convert().ToNumber(value);
    }
    int CurrentFrame() override { return frame; }
    int TotalFrames() override { return m_frames; }
    void GotoFrame(int f, bool play) override {
        // Held within the timeline, and logged after that: with 10 frames, a request for 12 is
        // recorded as "goto 9" and one for -3 as "goto 0".
        frame = std::max(0, std::min(f, m_frames - 1));
        playing = play;
        calls.push_back("goto " + std::to_string(frame) + (play ? " play" : " stop"));
    }
    std::optional<int> FrameOfLabel(const std::string& label) override {
        auto it = labels.find(label);
        return it == labels.end() ? std::nullopt : std::optional<int>(it->second);
    }
    bool IsPlaying() override { return playing; }
    void Play() override { playing = true; calls.push_back("play"); }
    void Stop() override { playing = false; calls.push_back("stop"); }
    // Only recorded: unlike `GotoFrame`, these two steps leave `frame` and `playing` as they were.
    void NextFrame() override { calls.push_back("next"); }
    void PrevFrame() override { calls.push_back("prev"); }
    std::vector<SwfActionCode> FrameActions(int f) override {
        auto it = frame_actions.find(f);
        return it == frame_actions.end() ? std::vector<SwfActionCode>{} : it->second;
    }
    int Depth() override { return 0; }
    std::shared_ptr<SwfScriptClip> Duplicate(const std::string& name, int depth) override {
        calls.push_back("duplicate " + name + " " + std::to_string(depth));
        // The copy becomes a sibling, under the same parent, but it is a new clip with the default
        // 10 frames and none of this one's properties or labels. Without a parent the result is
        // null, though the call is still logged.
        if (auto p = m_parent.lock()) return std::static_pointer_cast<FakeClip>(p)->Add(name);
        return nullptr;
    }
    std::shared_ptr<SwfScriptClip> Attach(const std::string& symbol, const std::string& name, int depth) override {
        calls.push_back("attach " + symbol + " " + name + " " + std::to_string(depth));
        // The new clip is a child of this one; the symbol and depth appear only in the log.
        return Add(name);
    }
    // The clip stays among its parent's children, so `Child` still finds it afterwards.
    void Remove() override { calls.push_back("remove"); }
    void SwapDepths(int depth) override { calls.push_back("swap " + std::to_string(depth)); }
    bool HitTest(double, double) override { return false; }

    int frame = 0;
    bool playing = true;
    std::map<int, double> properties;
    std::map<std::string, int> labels;
    std::map<int, std::vector<SwfActionCode>> frame_actions;
    // What was asked of the clip, in order, as text for the tests to compare.
    std::vector<std::string> calls;

private:
    SwfActionMachine& m_machine;
    std::string m_name;
    int m_frames;
    std::weak_ptr<FakeClip> m_parent;
    std::vector<std::shared_ptr<FakeClip>> m_children;
    SwfScriptObject* m_variables = nullptr;
};

class FakeHost : public SwfScriptHost {
public:
    std::shared_ptr<SwfScriptClip> Root() override { return root; }
    void GetUrl(const std::string& url, const std::string& target) override { urls.push_back(url + " | " + target); }
    void StartDrag(const std::shared_ptr<SwfScriptClip>& clip, bool lock, std::optional<std::array<double, 4>> b) override {
        // Keeps the clip's name and whether there were bounds, not their values; `clip` must not
        // be null.
        drags.push_back(clip->Name() + (lock ? " lock" : "") + (b ? " bounded" : ""));
    }
    void EndDrag() override { drags.push_back("end"); }
    double TimeMs() override { return 1234.5; }
    double Random() override { return 0.5; }
    void Trace(const std::string& text) override { traces.push_back(text); }
    void StopSounds() override { ++stop_sounds; }
    // Only the key is kept, so tests can't check the message text.
    void Report(const std::string& key, const std::string&) override { reports.push_back(key); }
    // Nothing is scheduled and the callback is dropped; each call returns the same id, 1.
    int SetInterval(SwfValue, SwfValue, std::vector<SwfValue>, double) override { return 1; }
    void ClearInterval(int id) override { cleared.push_back(id); }

    // Null until a test sets it.
    std::shared_ptr<SwfScriptClip> root;
    std::vector<std::string> urls, drags, traces, reports;
    std::vector<int> cleared;
    int stop_sounds = 0;
};

}  // namespace vek::player::test
