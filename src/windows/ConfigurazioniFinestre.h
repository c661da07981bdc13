// The fixed tables of the window manager: what the frame of each window type and sub-type
// shows (titles, title-bar buttons, bars, rights, margins, borders), which title-bar button
// closes and which maximises a window of each type, and the environment of a window type.
// Plain data: the window manager applies it, tests read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek {

// One title-bar button as the toolbar's AddButton takes it.
struct DefinizionePulsanteToolbar {
    std::int32_t NumPulsanteInBitmapDaDestra = 0;  // strip column, 1-based
    std::int32_t NumStatiPulsante = 4;
    std::int32_t TipoPulsante = 0;  // 0 push, 1 latching, 3 auto-repeat
    std::int32_t CodiceGruppo = 0;
    std::string ToolTip;
    bool operator==(const DefinizionePulsanteToolbar&) const = default;
};

// Strip columns of the title-bar buttons.
inline constexpr std::int32_t kColonnaRipristina = 3;
inline constexpr std::int32_t kColonnaIngrandisci = 4;

// What a configuring branch sets on a frame that was not found open. An empty optional
// leaves the value as the form's design or an earlier configuration left it.
struct ConfigurazioneFinestra {
    std::optional<std::string> titolo;       // TitoloFinestra
    std::optional<std::string> bacchettone;  // TitoloBacchettone
    std::optional<bool> mostra_barra_sotto;
    std::optional<std::string> titolo_barra_sotto;
    std::optional<bool> mostra_barra_finestra;
    std::optional<bool> toolbar_visibile;
    std::vector<DefinizionePulsanteToolbar> pulsanti;
    std::optional<bool> spostamento;  // AbilitazioneSpostamento
    std::optional<bool> resize;       // AbilitazioneResize
    // NumPixelDaLasciareLiberiSopra = menu-bar pixels + this.
    std::optional<std::int32_t> margine_sopra_extra;
    std::optional<std::int32_t> bordo_px;
    std::optional<std::int32_t> bordo_destro_px;
    std::optional<std::int32_t> bordo_sinistro_px;
    std::optional<std::int32_t> minima_px;  // DimensioneOrizzontaleMinimaInPixel
    std::optional<std::int32_t> stato;      // StatoFinestra when configured
    bool imposta_sottotipo = true;          // the branch sets SottoTipoFinestra
    bool primo_pulsante_premuto = false;    // the first button starts pressed
};

// Whether `tipo` is a window type the window manager configures (2, 5, 6, 7, 10 to 14,
// 19 to 26, 28 to 32). Type 9 (a message only) and type 27 (nothing) are not.
bool TipoFinestraConfigurabile(std::int32_t tipo);

// The configuration of a window type and sub-type; empty for a type without one.
std::optional<ConfigurazioneFinestra> ConfigurazionePerTipo(std::int32_t tipo, std::int32_t sottotipo);

// How a title-bar close button closes a window of a type.
enum class AzioneChiusura {
    NascondiLemma,       // article: hide, with the windows beside it
    NascondiStruttura,   // structure or index: hide, release the linked button
    NascondiMedia,       // media: stop and close the medium, hide, release the button
    DisabilitaEAccoda,   // disable the frame and queue the window for unloading
    AccodaSfondoAtlanti  // disable, and queue the atlas background window instead
};

struct RegolaPulsanti {
    std::int32_t chiudi = 0;  // index of the close button
    AzioneChiusura azione = AzioneChiusura::DisabilitaEAccoda;
    std::int32_t massimizza = 0;  // index of the maximise/restore button; 0 none
};

// The close and maximise buttons of a window type, by its buttons as the window manager
// gives them; empty for a type without title-bar rules.
std::optional<RegolaPulsanti> RegolaPulsantiPerTipo(std::int32_t tipo);

// The index of the maximise/restore button of a type and sub-type; 0 when there is none.
std::int32_t IndicePulsanteMassimizza(std::int32_t tipo, std::int32_t sottotipo);

// The environment of a window type; empty for a type without one (the caller tells the user).
std::optional<std::int32_t> TipoAmbientePerTipoFinestra(std::int32_t tipo);

// The caption of the search window's go-to button for the window type it searches.
std::string CaptionVaiAlLemma(std::int32_t sottotipo);

}  // namespace vek
