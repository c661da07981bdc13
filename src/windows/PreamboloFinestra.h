// What every content window's designer sets first: the borderless form kept off the
// taskbar with its own few settings, then the frame (FinestraZEL) added to it with its
// rectangle, kind, titles and sub-title colours. Each field left empty is left as the form or
// the frame has it; the rest are applied in the order they are declared here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Gfx.h"
#include "windows/FinestraZEL2001.h"
#include "windows/GeometriaFinestra.h"

namespace vek {

namespace forms {
class Form;
}

// A form's rectangle, twips; without left and top the form keeps its place.
struct RettangoloForm {
    std::optional<std::int32_t> left{};
    std::optional<std::int32_t> top{};
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The sub-title text colour most windows use, with and without focus.
inline constexpr gfx::Color kColoreTestoBacchettoneGrigio = gfx::Rgb(178, 180, 166);

struct PreamboloFinestra {
    // The form (border style none and no taskbar button always).
    std::optional<bool> control_box{};
    std::optional<bool> key_preview{};
    std::optional<std::string> caption{};
    std::optional<gfx::Color> back_color{};
    // True for a window the unload queue disables before unloading it: the form object
    // outlives the unload, so the next load starts enabled again, as the designer made it.
    std::optional<bool> enabled{};
    std::optional<RettangoloForm> form{};
    // The frame.
    std::optional<RettangoloTwips> cornice{};
    std::optional<std::int32_t> tipo{};
    std::optional<std::int32_t> sottotipo{};
    std::optional<std::string> titolo{};
    std::optional<std::string> titolo_bacchettone{};
    // Both the focus and the no-focus colour.
    std::optional<double> colore_testo_bacchettone{};
};

// The form's part alone, for a form that adds a control of its own below the frame.
void ImpostaFormDellaFinestra(forms::Form& form, const PreamboloFinestra& p);
// The frame's part alone: adds the frame to the form and sets it.
std::shared_ptr<FinestraZEL2001> AggiungiCornice(forms::Form& form, const PreamboloFinestra& p);
// Both parts; returns the frame.
std::shared_ptr<FinestraZEL2001> ApplicaPreamboloFinestra(forms::Form& form, const PreamboloFinestra& p);

}  // namespace vek
