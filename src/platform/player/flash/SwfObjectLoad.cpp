// The loading actions as scripts write them: loadMovie, loadVariables and unloadMovie
// (the clip methods, and the GetURL2 flags they compile to), and loadMovieNum,
// loadVariablesNum and unloadMovieNum (a GetURL or GetURL2 to "_levelN"). They go to
// the player, which does them once the running actions end.
#include <cctype>

#include "platform/player/flash/detail/SwfObjectKit.h"

namespace vek::player::detail {

namespace {

// GetURL2's flags as Flash's own tool writes them, which is not the documented layout:
// "load variables" in the top bit, "the target is a clip" in the next, and the HTTP
// method (0 none, 1 GET, 2 POST) in the low two bits.
constexpr int kLoadVariablesFlag = 0x80;
constexpr int kLoadTargetFlag = 0x40;
constexpr std::size_t kLevelPrefix = 6;  // "_level"

// The N of "_levelN", when the text is one.
std::optional<int> LevelOf(const std::string& target) {
    if (target.size() <= kLevelPrefix || target.size() > kLevelPrefix + 4) return std::nullopt;
    static const char* kPrefix = "_level";
    for (std::size_t i = 0; i < kLevelPrefix; ++i) {
        if (std::tolower(static_cast<unsigned char>(target[i])) != kPrefix[i]) return std::nullopt;
    }
    int n = 0;
    for (std::size_t i = kLevelPrefix; i < target.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(target[i]))) return std::nullopt;
        n = n * 10 + (target[i] - '0');
    }
    return n;
}

SwfLoadRequest::Kind KindOf(int flags) {
    return flags & kLoadVariablesFlag ? SwfLoadRequest::Kind::Variables : SwfLoadRequest::Kind::Movie;
}

}  // namespace

bool SwfRouteLoad(SwfActionMachine& m, const std::string& url, const std::string& target, int flags,
                  const std::shared_ptr<SwfScriptClip>& from) {
    SwfObjectHost* host = m.Host().Objects();
    // An fscommand is the host's, whatever flags carry it: Flash looks for the prefix
    // before it looks at them.
    if (!host || SwfFsCommandOf(url)) return false;
    SwfLoadRequest request;
    request.kind = KindOf(flags);
    request.url = url;
    if (const auto level = LevelOf(target)) {
        request.level = *level;
        host->Load(request);
        return true;
    }
    if (!(flags & kLoadTargetFlag)) return false;  // a window's URL
    auto clip = m.ResolveTarget(target, from);
    if (!clip) {
        m.Host().Report("bersaglio " + target, "il bersaglio '" + target + "' non esiste: nulla viene caricato");
        return true;
    }
    request.clip = clip;
    host->Load(request);
    return true;
}

void InstallLoadMethods(SwfObjectKit& kit) {
    const SwfValue* ctor = kit.m.Global()->Own("MovieClip");
    if (!ctor || ctor->type != SwfValue::Type::Object) return;
    const SwfValue* proto = ctor->object->Own("prototype");
    if (!proto || proto->type != SwfValue::Type::Object) return;
    struct Method {
        const char* name;
        int flags;
        bool with_url;
    };
    constexpr Method kMethods[] = {{"loadMovie", kLoadTargetFlag, true},
                                   {"loadVariables", kLoadTargetFlag | kLoadVariablesFlag, true},
                                   {"unloadMovie", kLoadTargetFlag, false}};
    for (const auto& method : kMethods) {
        kit.Method(proto->object, method.name, [kit, method](SwfCall& c) {
            SwfObjectHost* host = kit.Host();
            auto clip = c.self.AsClip();
            if (!host || !clip) return SwfValue{};
            SwfLoadRequest request;
            request.kind = KindOf(method.flags);
            request.url = method.with_url ? kit.Str(c, 0) : std::string();
            request.clip = clip;
            host->Load(request);
            return SwfValue{};
        });
    }
}

}  // namespace vek::player::detail
