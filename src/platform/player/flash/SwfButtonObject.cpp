// A button's state objects and its script side.
#include "platform/player/flash/SwfButtonObject.h"

#include "platform/player/flash/SwfActions.h"

namespace vek::player {

std::optional<SwfValue> SwfButtonObject::OwnMember(const std::string& name) {
    // `enabled` reads true until a script sets it.
    if (m_host.Machine().Convert().SameName(name, "enabled") && !Variables()->Own(name)) return SwfValue::Bool(true);
    return std::nullopt;
}

// The walk goes up from the lowest depth, so the first of two clips with the same name wins;
// shapes and text fields are passed over.
std::shared_ptr<SwfScriptClip> SwfButtonObject::Child(const std::string& name) {
    const SwfConvert& cv = m_host.Machine().Convert();
    for (const auto& [d, obj] : m_shown) {
        if (obj->AsClip() && cv.SameName(obj->name, name)) return std::static_pointer_cast<SwfClip>(obj);
    }
    return nullptr;
}

bool SwfButtonObject::Enabled() {
    if (!HasVariables()) return true;
    const SwfValue* v = Variables()->Own("enabled");
    return !v || m_host.Machine().Convert().ToBoolean(*v);
}

// Moves kept objects from `m_shown` into `next`, so whatever is left in `m_shown` at the end is
// what the new state dropped.
void SwfButtonObject::ShowState(SwfClip& owner, SwfButtonState new_state) {
    if (m_unloaded) return;
    state = new_state;
    // A state whose enum value is 2 tests bit 4 of a record's `states`.
    const int bit = 1 << static_cast<int>(new_state);
    std::map<int, std::shared_ptr<SwfObject>> next;
    for (const auto& record : m_button.records) {
        // The first record that yields an object at a depth holds it; later ones there are
        // skipped.
        if (!(record.states & bit) || next.count(record.depth)) continue;
        // A button in a button's state would make itself without end; Flash shows none.
        const SwfMovie& movie = owner.Source();  // a loaded movie's buttons show its characters
        auto def = movie.characters.find(record.character);
        if (def == movie.characters.end() || std::holds_alternative<SwfButton>(*def->second)) continue;
        std::shared_ptr<SwfObject> obj;
        if (auto it = m_shown.find(record.depth); it != m_shown.end() && it->second->character == record.character) {
            obj = it->second;
            m_shown.erase(it);
        } else {
            // MakeChild makes the owner its parent but does not put it in the owner's list: only
            // this button holds it.
            obj = owner.MakeChild(record.character, kSwfTimelineDepthBase + record.depth);
            if (!obj) continue;
            obj->matrix = record.matrix;
            obj->cxform = record.cxform;
            if (SwfClip* clip = obj->AsClip()) {
                clip->name = m_host.NextInstanceName();
                // Set before StartChild, which queues the clip's first actions: PathParent, and
                // Parent from Flash 6 on, lead through this link.
                clip->button = std::static_pointer_cast<SwfScriptClip>(shared_from_this());
            }
            owner.StartChild(obj);
        }
        next.emplace(record.depth, std::move(obj));
    }
    for (const auto& [d, gone] : m_shown) SwfClip::UnloadObject(*gone);
    m_shown = std::move(next);
}

// The flag also stops later ShowState calls from making objects. `m_shown` keeps its entries.
void SwfButtonObject::Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    for (const auto& [d, obj] : m_shown) SwfClip::UnloadObject(*obj);
}

}  // namespace vek::player
