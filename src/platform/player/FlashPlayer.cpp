// The Flash engine's members by name, shared by the real engine and the test fakes.
#include "platform/player/FlashPlayer.h"

namespace vek::player {

// Binds the names a caller may use at run time to the engine's virtual members, converting between
// Variant and the C++ types. The lambdas only capture `this` here; the pure virtuals run when a
// name is used, once the derived engine exists.
FlashPlayer::FlashPlayer() : forms::Control("FlashPlayer") {
    using forms::Variant;
    using forms::VariantList;
    RegisterProperty("Movie", [this] { return Variant{Movie()}; },
                     [this](const Variant& v) { SetMovie(forms::CStr(v)); });
    RegisterProperty("Loop", [this] { return Variant{Loop()}; }, [this](const Variant& v) { SetLoop(forms::CBool(v)); });
    RegisterProperty("FrameNum", [this] { return Variant{std::int64_t{FrameNum()}}; },
                     [this](const Variant& v) { SetFrameNum(static_cast<int>(forms::CLng(v))); });
    // Registered with a getter alone, as is Playing: the engine determines both.
    RegisterProperty("TotalFrames", [this] { return Variant{std::int64_t{TotalFrames()}}; });
    RegisterProperty("Playing", [this] { return Variant{Playing()}; });
    RegisterMethod("Play", [this](VariantList&) { Play(); return Variant{}; });
    RegisterMethod("Stop", [this](VariantList&) { Stop(); return Variant{}; });
    RegisterMethod("StopPlay", [this](VariantList&) { StopPlay(); return Variant{}; });
    // Without an argument this goes to frame 0, the first; arguments after the first are ignored.
    RegisterMethod("GotoFrame", [this](VariantList& args) {
        GotoFrame(args.empty() ? 0 : static_cast<int>(forms::CLng(args[0])));
        return Variant{};
    });
}

}  // namespace vek::player
