// The video engine's members by name, shared by the real engine and the test fakes.
#include "platform/player/VideoPlayer.h"

namespace vek::player {

VideoPlayer::VideoPlayer() : forms::Control("VideoPlayer") {
    using forms::Variant;
    auto whole = [](const Variant& v) { return forms::CLng(v); };
    RegisterProperty("SizeMode", [this] { return Variant{std::int64_t{SizeMode()}}; },
                     [this, whole](const Variant& v) { SetSizeMode(static_cast<int>(whole(v))); });
    RegisterProperty("Engine", [this] { return Variant{std::int64_t{Engine()}}; },
                     [this, whole](const Variant& v) { SetEngine(static_cast<int>(whole(v))); });
    RegisterProperty("FileName", [this] { return Variant{FileName()}; },
                     [this](const Variant& v) { SetFileName(forms::CStr(v)); });
    RegisterProperty("Command", [this] { return Variant{std::int64_t{LastCommand()}}; },
                     [this, whole](const Variant& v) { SetCommand(static_cast<int>(whole(v))); });
    RegisterProperty("Position", [this] { return Variant{Position()}; });
    RegisterProperty("Length", [this] { return Variant{Length()}; });
    RegisterProperty("SeekTarget", [this] { return Variant{SeekTarget()}; },
                     [this, whole](const Variant& v) { SetSeekTarget(whole(v)); });
    for (int number : {72, 76, 78}) {
        RegisterProperty("Option" + std::to_string(number), [this, number] { return Option(number); },
                         [this, number](const Variant& v) { SetOption(number, v); });
    }
    RegisterProperty("VideoWidth", [this] { return Variant{std::int64_t{VideoWidth()}}; });
    RegisterProperty("VideoHeight", [this] { return Variant{std::int64_t{VideoHeight()}}; });
    RegisterProperty("Playing", [this] { return Variant{Playing()}; });
}

}  // namespace vek::player
