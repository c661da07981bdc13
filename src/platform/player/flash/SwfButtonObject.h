// A button on the stage: the objects its current state shows (a clip in a state plays
// its own timeline and runs its frame actions, as one on the stage does), and in Flash 6
// movies a script object with handlers (onPress, onRelease, ...) and `enabled`.
//
// When the state changes, what the new state shows at the same depth with the same
// character stays (a clip in it goes on playing); the rest is made anew. A clip a state
// shows is named as an unnamed instance is ("instanceN"), under the button.
#pragma once

#include <map>
#include <memory>

#include "platform/player/flash/SwfScriptedObject.h"

namespace vek::player {

class SwfButtonObject : public SwfScriptedObject {
public:
    SwfButtonObject(SwfClipHost& host, const SwfButton& button) : SwfScriptedObject(host, "Button"), m_button(button) {}

    SwfScriptKind Kind() override { return SwfScriptKind::Button; }
    std::optional<SwfValue> OwnMember(const std::string& name) override;
    // The clips its state shows, by name.
    std::shared_ptr<SwfScriptClip> Child(const std::string& name) override;

    const SwfButton& Definition() const { return m_button; }
    // The objects the state shows, by the depth of their record, lowest drawn first.
    const std::map<int, std::shared_ptr<SwfObject>>& Shown() const { return m_shown; }
    // Shows `state`: `owner` (the clip that holds the button) makes the new objects.
    void ShowState(SwfClip& owner, SwfButtonState state);
    // Takes the pointer: false once a script set `enabled` to false.
    bool Enabled();
    // The button leaves the stage: the clips it shows unload.
    void Unload();

private:
    const SwfButton& m_button;
    std::map<int, std::shared_ptr<SwfObject>> m_shown;
    bool m_unloaded = false;
};

}  // namespace vek::player
