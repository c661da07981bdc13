// The sound engine's members by name, shared by the real engine and the test fakes.
#include "platform/player/SoundPlayer.h"

namespace vek::player {

SoundPlayer::SoundPlayer() : forms::Control("SoundPlayer") {
    using forms::Variant;
    using forms::VariantList;
    SetVisible(false);  // it shows nothing
    auto text = [](VariantList& args, std::size_t i) { return args.size() > i ? forms::CStr(args[i]) : std::string(); };
    RegisterMethod("Open", [this, text](VariantList& args) {
        return Variant{std::int64_t{Open(text(args, 0), text(args, 1))}};
    });
    RegisterMethod("Play", [this](VariantList&) { return Variant{std::int64_t{Play()}}; });
    RegisterMethod("Pause", [this](VariantList&) { Pause(); return Variant{}; });
    RegisterMethod("GotoFrame", [this](VariantList& args) {
        GotoFrame(args.empty() ? 0 : static_cast<std::int32_t>(forms::CLng(args[0])));
        return Variant{};
    });
    RegisterMethod("Stop", [this](VariantList&) { Stop(); return Variant{}; });
    RegisterMethod("Close", [this](VariantList&) { Close(); return Variant{}; });
    RegisterProperty("Length", [this] { return Variant{std::int64_t{Length()}}; });
}

}  // namespace vek::player
