// What the files of the built-in objects share: a small kit to make natives, constructors
// and global objects on an action machine, and the table of installers that the machine
// runs once, after its core natives.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfObjectHost.h"

namespace vek::player::detail {

// The kinds of SwfScriptObject::internal_kind.
enum SwfInternalKind : int { kSwfPlain = 0, kSwfDate = 1, kSwfSound = 2, kSwfColor = 3, kSwfClipSound = 4, kSwfStage = 5 };

struct SwfObjectKit {
    SwfActionMachine& m;

    const SwfConvert& Cv() const { return m.Convert(); }
    double Num(const SwfCall& c, std::size_t i) const { return Cv().ToNumber(c.Arg(i)); }
    std::string Str(const SwfCall& c, std::size_t i) const { return Cv().ToString(c.Arg(i)); }
    SwfObjectHost* Host() const { return m.Host().Objects(); }

    void Method(SwfScriptObject* o, const char* name, SwfNative fn) const {
        o->Set(name, SwfValue::Object(m.NewNative(std::move(fn))));
    }
    // A global object (Key, Mouse, Selection).
    SwfScriptObject* Global(const char* name) const {
        SwfScriptObject* o = m.NewObject();
        m.Global()->Set(name, SwfValue::Object(o));
        return o;
    }
    // A global constructor whose native makes the object itself (of `proto`, marked as
    // `kind`): natives cannot reach the `this` that `new` makes.
    SwfScriptObject* Constructor(const char* name, SwfScriptObject* proto, SwfNative fn) const {
        // The native makes its objects of `proto` whatever a script does to "prototype".
        m.KeepAlive(proto);
        SwfScriptObject* ctor = m.NewNative(std::move(fn));
        ctor->Set("prototype", SwfValue::Object(proto));
        proto->Set("constructor", SwfValue::Object(ctor));
        m.Global()->Set(name, SwfValue::Object(ctor));
        return ctor;
    }
    SwfScriptObject* Made(SwfScriptObject* proto, int kind) const {
        SwfScriptObject* o = m.NewObject();
        o->proto = proto;
        o->internal_kind = kind;
        return o;
    }
    // `this` when it is a built-in object of `kind`.
    static SwfScriptObject* Self(const SwfCall& c, int kind) {
        return c.self.type == SwfValue::Type::Object && c.self.object->internal_kind == kind ? c.self.object : nullptr;
    }
    // A clip named by a value: a reference, or a target path from the root.
    std::shared_ptr<SwfScriptClip> ClipOf(const SwfValue& v) const {
        if (auto clip = v.AsClip()) return clip;
        if (v.IsUndefined()) return nullptr;
        return m.ResolveTarget(Cv().ToString(v), m.Host().Root());
    }
};

void InstallColorObject(SwfObjectKit& kit);
void InstallDateObject(SwfObjectKit& kit);
void InstallInputObjects(SwfObjectKit& kit);  // Key, Mouse, Selection
void InstallSoundObject(SwfObjectKit& kit);
void InstallLoadMethods(SwfObjectKit& kit);  // the clips' loadMovie, loadVariables, unloadMovie
void InstallStageObjects(SwfObjectKit& kit);  // Stage and System (Flash 6)

using SwfObjectInstaller = void (*)(SwfObjectKit&);
inline constexpr SwfObjectInstaller kSwfObjectInstallers[] = {InstallColorObject, InstallDateObject, InstallInputObjects,
                                                              InstallSoundObject, InstallLoadMethods, InstallStageObjects};

// addListener and removeListener on `object`, which keeps its listeners in its own
// `_listeners` array, as Flash keeps them.
void SwfAddListenerMethods(const SwfObjectKit& kit, SwfScriptObject* object);
// Calls `method` of each listener in `object`'s `_listeners` that has it, with `clip` as
// the clip the calls run in. The listeners are those there when it starts: one may add or
// remove listeners as it hears.
void SwfTellListeners(SwfActionMachine& m, SwfScriptObject* object, const char* method,
                      const std::shared_ptr<SwfScriptClip>& clip);

// Stage's width and height: the movie's size in pixels, or in "noScale" the view's
// (when known, not 0); `resized` (the view's size changed) in that mode tells Stage's
// listeners through onResize.
void SwfUpdateStage(SwfActionMachine& m, int movie_width, int movie_height, int view_width, int view_height,
                    bool resized);
// Whether a Flash 6 movie asked for loaded text in the system's code page
// (System.useCodepage) rather than in UTF-8.
bool SwfUsesCodepage(SwfActionMachine& m);

// A GetURL or GetURL2 (with its flags) that loads or unloads a movie or variables: handed
// to the player, true; false for a plain URL or an fscommand (or a host without loading).
bool SwfRouteLoad(SwfActionMachine& m, const std::string& url, const std::string& target, int flags,
                  const std::shared_ptr<SwfScriptClip>& from);

}  // namespace vek::player::detail
