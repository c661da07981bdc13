// The panorama engine's members by name, shared by the real engine and the test fakes.
#include "platform/player/PanoramaPlayer.h"

namespace vek::player {

// Publishes the engine's members under run-time names, each wrapped in a lambda that converts
// Variants and calls the virtual member. Nothing virtual is called during construction, when the
// derived engine does not exist yet; the calls come when a name is used.
PanoramaPlayer::PanoramaPlayer() : forms::Control("PanoramaPlayer") {
    using forms::Variant;
    using forms::VariantList;
    // Narrows a double to the float the setters take. The setters below capture it by copy,
    // because this local is gone by the time they run.
    auto number = [](const Variant& v) { return static_cast<float>(forms::CDbl(v)); };
    RegisterProperty("Status", [this] { return Variant{std::int64_t{Status()}}; });
    RegisterProperty("File", [this] { return Variant{File()}; }, [this](const Variant& v) { SetFile(forms::CStr(v)); });
    RegisterProperty("FieldOfView", [this] { return Variant{double{FieldOfView()}}; },
                     [this, number](const Variant& v) { SetFieldOfView(number(v)); });
    RegisterProperty("Pan", [this] { return Variant{double{Pan()}}; },
                     [this, number](const Variant& v) { SetPan(number(v)); });
    RegisterProperty("Tilt", [this] { return Variant{double{Tilt()}}; },
                     [this, number](const Variant& v) { SetTilt(number(v)); });
    RegisterProperty("Scale", [this] { return Variant{double{Scale()}}; },
                     [this, number](const Variant& v) { SetScale(number(v)); });
    // Width and height have no setter, since they come from the opened movie.
    RegisterProperty("MovieWidth", [this] { return Variant{std::int64_t{MovieWidth()}}; });
    RegisterProperty("MovieHeight", [this] { return Variant{std::int64_t{MovieHeight()}}; });
    // Both closing calls ignore their arguments and return an empty Variant.
    RegisterMethod("CloseMovie", [this](VariantList&) { CloseMovie(); return Variant{}; });
    RegisterMethod("ReleaseMovie", [this](VariantList&) { ReleaseMovie(); return Variant{}; });
}

}  // namespace vek::player
