// Display objects that scripts reach besides movie clips: in Flash 6 movies a named
// button or text field is an object with the clip's position properties, its own
// variables (where handlers such as onRelease go) and, through them, its class's
// prototype (Button.prototype, TextField.prototype). Also the position properties every
// display object shares, clips included.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/player/flash/SwfClip.h"

namespace vek::player {

// The properties of position, size, turn, alpha, visibility and name (by their number,
// SwfScript.h), which every display object has alike; nullopt (false) for the others.
// `content` gives the bounds of what the object shows, in its own twips.
using SwfContentBounds = std::function<std::optional<SwfRect>()>;
std::optional<SwfValue> SwfGeometryProperty(const SwfObject& object, const SwfContentBounds& content, int index,
                                            const SwfConvert& cv);
bool SwfSetGeometryProperty(SwfObject& object, const SwfContentBounds& content, int index, const SwfValue& value,
                            const SwfConvert& cv);

class SwfScriptedObject : public SwfObject, public SwfScriptClip, public std::enable_shared_from_this<SwfScriptedObject> {
public:
    // `class_name` names the global constructor whose prototype the object inherits.
    SwfScriptedObject(SwfClipHost& host, const char* class_name) : m_host(host), m_class(class_name) {}

    SwfScriptClip* AsScript() override { return this; }

    SwfScriptObject* Variables() override;
    std::shared_ptr<SwfScriptClip> Parent() override { return parent.lock(); }
    std::shared_ptr<SwfScriptClip> Child(const std::string&) override { return nullptr; }
    std::string Name() override { return name; }
    SwfValue Property(int index) override;
    void SetProperty(int index, const SwfValue& value) override;
    // No timeline of their own.
    int CurrentFrame() override { return 0; }
    int TotalFrames() override { return 0; }
    void GotoFrame(int, bool) override {}
    std::optional<int> FrameOfLabel(const std::string&) override { return std::nullopt; }
    bool IsPlaying() override { return false; }
    void Play() override {}
    void Stop() override {}
    void NextFrame() override {}
    void PrevFrame() override {}
    std::vector<SwfActionCode> FrameActions(int) override { return {}; }
    int Depth() override { return depth; }
    std::shared_ptr<SwfScriptClip> Duplicate(const std::string&, int) override { return nullptr; }
    std::shared_ptr<SwfScriptClip> Attach(const std::string&, const std::string&, int) override { return nullptr; }
    void Remove() override {}
    void SwapDepths(int) override {}
    bool HitTest(double x, double y) override;

    bool HasVariables() const { return m_variables != nullptr; }
    // Its matrix to the stage.
    SwfMatrix ToStage() const;
    // The movie whose characters it shows: its clip's (a loaded movie's, or the host's).
    const SwfMovie& Source() const {
        auto p = parent.lock();
        return p ? p->Source() : m_host.Movie();
    }

protected:
    SwfClipHost& m_host;

private:
    const char* m_class;
    SwfScriptObject* m_variables = nullptr;
};

}  // namespace vek::player
