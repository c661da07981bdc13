// The rules of the timeline window's toolbar: its three buttons ("Cambia", "Confronta",
// "Cerca data", one radio group), the rows of the drop-down list the first two share (the
// timelines to switch to, the timelines to lay under the current one) and the button
// states once every drop-down is closed. The window applies them to its controls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek {

// Buttons of the window toolbar, in the order they are added.
inline constexpr int kPulsanteCambia = 1;
inline constexpr int kPulsanteConfronta = 2;
inline constexpr int kPulsanteCercaData = 3;
inline constexpr int kNumeroPulsantiToolbarTimeline = 3;
inline constexpr const char* kCaptionPulsantiToolbarTimeline[kNumeroPulsantiToolbarTimeline] = {
    "Cambia", "Confronta", "Cerca data"};

// Sizes in pixels of the toolbar's buttons, of the era buttons, of the start button and of
// the list's scroll buttons.
inline constexpr std::int32_t kAltezzaPulsantiBarraPixel = 21;
inline constexpr std::int32_t kLarghezzaPulsantiBarraPixel = 120;
inline constexpr std::int32_t kLarghezzaPulsantiEraPixel = 50;
inline constexpr std::int32_t kLarghezzaPulsanteAvviaPixel = 70;
inline constexpr std::int32_t kAltezzaPulsantiListaPixel = 18;
inline constexpr std::int32_t kLarghezzaPulsantiListaPixel = 19;

// States of a list row and of a toolbar button.
inline constexpr std::int32_t kStatoNormale = 0;
inline constexpr std::int32_t kStatoCorrente = 2;   // the row shown; a pressed button
inline constexpr std::int32_t kStatoDisabilitato = 3;

// The timelines, environment 28's sub-types.
inline constexpr std::int32_t kAmbienteTimeline = 28;
inline constexpr std::int32_t kPrimaTimeline = 29;
inline constexpr std::int32_t kUltimaTimeline = 35;
inline constexpr std::int32_t kTimelineGenerale = 29;
inline constexpr std::int32_t kTimelineSport = 34;
inline constexpr std::int32_t kSenzaConfronto = -99;
// The disc on which the general timeline is left out of the switch list, and the DVD.
inline constexpr std::int16_t kDiscoSenzaTimelineGeneraleInElenco = 4;
inline constexpr std::int16_t kDiscoDvd = 9;

// One row of the drop-down list: state, caption, numeric datum (the sub-type) and string
// datum (the timeline's table code).
struct RigaListaTimeline {
    std::int32_t stato = kStatoNormale;
    std::string testo;
    std::int32_t sotto_tipo = 0;
    std::string codice;
    bool operator==(const RigaListaTimeline&) const = default;
};

// The timeline's table code of a sub-type (the window's own coding).
using CodificaTimeline = std::function<std::string(std::int32_t sotto_tipo)>;

// The switch list on disc `disco` while `sotto_tipo` is shown: every timeline in sub-type
// order but the general one on disc 4; grey (disabled) when the disc does not hold it,
// except on the DVD; the one shown is the current row whatever the disc.
std::vector<RigaListaTimeline> RigheListaTimelines(std::int16_t disco, std::int32_t sotto_tipo,
                                                   const CodificaTimeline& codifica);

// The comparison list: the timelines the disc holds, but the one shown and the sport one;
// the comparison shown is the current row.
std::vector<RigaListaTimeline> RigheListaConfronto(std::int16_t disco, std::int32_t sotto_tipo, std::int32_t confronto,
                                                   const CodificaTimeline& codifica);

// A toolbar button's state once the drop-downs are closed: released, but "Confronta" stays
// disabled on the sport timeline.
std::int32_t StatoPulsanteATendineChiuse(int indice, std::int32_t sotto_tipo);

}  // namespace vek
