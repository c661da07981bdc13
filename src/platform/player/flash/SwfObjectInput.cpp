// Flash's Key, Mouse and Selection objects: the keyboard's state and the last key
// pressed, the pointer shown or hidden, the text field with the focus, and (Flash 6) the
// listeners that hear key and mouse events. Listeners are kept in the object's own
// `_listeners` array, as Flash keeps them, so the player finds them there.
#include <algorithm>

#include "platform/player/flash/detail/SwfObjectKit.h"

namespace vek::player::detail {

namespace {

// Key's constants: the key codes of the keys that have no character.
constexpr std::pair<const char*, int> kKeyCodes[] = {
    {"BACKSPACE", 8}, {"TAB", 9},     {"ENTER", 13},  {"SHIFT", 16},  {"CONTROL", 17}, {"CAPSLOCK", 20},
    {"ESCAPE", 27},   {"SPACE", 32},  {"PGUP", 33},   {"PGDN", 34},   {"END", 35},     {"HOME", 36},
    {"LEFT", 37},     {"UP", 38},     {"RIGHT", 39},  {"DOWN", 40},   {"INSERT", 45},  {"DELETEKEY", 46}};

constexpr int kFirstListenerVersion = 6;

// The `_listeners` array of the object a listener method is called on, made anew when a
// script took it away.
SwfScriptObject* ListenersOf(const SwfObjectKit& kit, const SwfCall& c) {
    if (c.self.type != SwfValue::Type::Object) return nullptr;
    SwfScriptObject* holder = c.self.object;
    const SwfValue* list = holder->Own("_listeners");
    if (list && list->type == SwfValue::Type::Object && list->object->IsArray()) return list->object;
    SwfScriptObject* made = kit.m.NewArray();
    holder->Set("_listeners", SwfValue::Object(made));
    return made;
}

bool SameListener(const SwfValue& a, const SwfValue& b) {
    return a.type == b.type && ((a.type == SwfValue::Type::Object && a.object == b.object) ||
                                (a.type == SwfValue::Type::Clip && a.AsClip() == b.AsClip()));
}

}  // namespace

void SwfAddListenerMethods(const SwfObjectKit& kit, SwfScriptObject* object) {
    object->Set("_listeners", SwfValue::Object(kit.m.NewArray()));
    kit.Method(object, "addListener", [kit](SwfCall& c) {
        const SwfValue who = c.Arg(0);
        SwfScriptObject* list = ListenersOf(kit, c);
        if (!list || (who.type != SwfValue::Type::Object && who.type != SwfValue::Type::Clip)) return SwfValue::Bool(false);
        kit.m.Charge(1 + list->Length());  // each listener is compared, before any is
        for (std::size_t i = 0; i < list->Length(); ++i) {
            if (SameListener(list->At(i), who)) return SwfValue::Bool(true);
        }
        list->Push(who);
        return SwfValue::Bool(true);
    });
    kit.Method(object, "removeListener", [kit](SwfCall& c) {
        SwfScriptObject* list = ListenersOf(kit, c);
        if (!list) return SwfValue::Bool(false);
        kit.m.Charge(1 + list->Length());  // each listener is compared and kept, before any is
        std::vector<SwfValue> kept;
        bool removed = false;
        for (std::size_t i = 0; i < list->Length(); ++i) {
            if (SameListener(list->At(i), c.Arg(0))) removed = true;
            else kept.push_back(list->At(i));
        }
        list->SetLength(0);
        for (auto& v : kept) list->Push(std::move(v));
        return SwfValue::Bool(removed);
    });
}

void SwfTellListeners(SwfActionMachine& m, SwfScriptObject* object, const char* method,
                      const std::shared_ptr<SwfScriptClip>& clip) {
    const SwfValue* list = object->Own("_listeners");
    if (!list || list->type != SwfValue::Type::Object || !list->object->IsArray()) return;
    std::vector<SwfValue> listeners;
    for (std::size_t i = 0; i < list->object->Length(); ++i) listeners.push_back(list->object->At(i));
    for (const auto& listener : listeners) {
        const SwfValue fn = m.GetMember(listener, method);
        if (fn.type == SwfValue::Type::Object && fn.object->IsFunction()) m.Call(fn, listener, {}, clip);
    }
}

void InstallInputObjects(SwfObjectKit& kit) {
    const bool listeners = kit.m.Version() >= kFirstListenerVersion;

    SwfScriptObject* key = kit.Global("Key");
    for (const auto& [name, code] : kKeyCodes) key->Set(name, SwfValue::Number(code));
    kit.Method(key, "isDown", [kit](SwfCall& c) {
        const double code = kit.Num(c, 0);
        SwfObjectHost* host = kit.Host();
        return SwfValue::Bool(host && code >= 0 && code < 256 && host->KeyDown(static_cast<int>(code)));
    });
    kit.Method(key, "isToggled", [](SwfCall&) { return SwfValue::Bool(false); });
    kit.Method(key, "getCode", [kit](SwfCall&) {
        SwfObjectHost* host = kit.Host();
        return SwfValue::Number(host ? host->LastKeyCode() : 0);
    });
    kit.Method(key, "getAscii", [kit](SwfCall&) {
        SwfObjectHost* host = kit.Host();
        return SwfValue::Number(host ? host->LastKeyAscii() : 0);
    });
    if (listeners) SwfAddListenerMethods(kit, key);

    SwfScriptObject* mouse = kit.Global("Mouse");
    kit.Method(mouse, "hide", [kit](SwfCall&) {
        if (SwfObjectHost* host = kit.Host()) host->ShowPointer(false);
        return SwfValue{};
    });
    kit.Method(mouse, "show", [kit](SwfCall&) {
        if (SwfObjectHost* host = kit.Host()) host->ShowPointer(true);
        return SwfValue{};
    });
    if (listeners) SwfAddListenerMethods(kit, mouse);

    SwfScriptObject* selection = kit.Global("Selection");
    kit.Method(selection, "getFocus", [kit](SwfCall&) {
        SwfObjectHost* host = kit.Host();
        const std::string path = host ? host->Focus() : std::string();
        return path.empty() ? SwfValue::Null() : SwfValue::String(path);
    });
    kit.Method(selection, "setFocus", [kit](SwfCall& c) {
        SwfObjectHost* host = kit.Host();
        const SwfValue target = c.Arg(0);
        const std::string path = target.type == SwfValue::Type::Null || target.IsUndefined() ? "" : kit.Str(c, 0);
        return SwfValue::Bool(host && host->SetFocus(path, kit.m.Host().Root()));
    });
    // The caret stands at the end of the focused field's text; there is no selection.
    for (const char* name : {"getBeginIndex", "getEndIndex", "getCaretIndex"}) {
        kit.Method(selection, name, [kit](SwfCall&) {
            SwfObjectHost* host = kit.Host();
            if (!host || host->Focus().empty()) return SwfValue::Number(-1);
            return SwfValue::Number(host->FocusTextLength());
        });
    }
    kit.Method(selection, "setSelection", [](SwfCall&) { return SwfValue{}; });
    if (listeners) SwfAddListenerMethods(kit, selection);
}

}  // namespace vek::player::detail
