// The human-body atlas's rules that need no window: the hot spots that lead to another
// entry, the places of the atlas's three windows, the node states of its tree, the search
// of an entry by its code and the length rules of a description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek {

// One row of the atlas's structure, as the atlas keeps it.
struct VoceCorpoUmano {
    std::string Ctr;  // the decimal text of the row's code
    std::int32_t ID2Iniziale = 0;
    std::string FileQTVR;
    bool operator==(const VoceCorpoUmano&) const = default;
};

// The hot spot's id that stands for "no hot spot".
inline constexpr std::int32_t kNessunHotSpot = 255;
// The delay before a hot spot's target entry opens, in milliseconds.
inline constexpr int kRitardoCambioPanorama = 1000;

// The code of the entry that hot spot `hotspot` of panorama `id2` opens, or nothing.
std::optional<std::int32_t> DestinazioneHotSpot(std::int32_t id2, std::int32_t hotspot);

// A rectangle in twips, screen coordinates.
struct RettangoloCorpoUmano {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const RettangoloCorpoUmano&) const = default;
};
struct DisposizioneCorpoUmano {
    RettangoloCorpoUmano struttura;  // top left: the tree
    RettangoloCorpoUmano media;      // right: the panorama
    RettangoloCorpoUmano testo;      // bottom left: the description
    bool operator==(const DisposizioneCorpoUmano&) const = default;
};

// The three windows over the background: the frame's client rectangle (`scale_left`,
// `scale_top`, `scale_width`), the main window's menu-bar height and useful height, and
// the screen's twips per pixel. The panorama is square-ish: as wide as the height left
// less 50 pixels; the tree and the text share the rest of the width, one above the other.
// The vertical amounts of 50 and 4 pixels are converted with the horizontal ratio, as the
// atlas always has.
DisposizioneCorpoUmano DisponiCorpoUmano(std::int32_t scale_left, std::int32_t scale_top, std::int32_t scale_width,
                                         std::int32_t altezza_barra_menu, std::int32_t altezza_utile,
                                         std::int32_t tppx, std::int32_t tppy);

// The node state of each row of a structure given its levels in order: 1 (open) when the
// next row is deeper, 0 otherwise (the last row included).
std::vector<std::int32_t> StatiNodo(const std::vector<std::int32_t>& livelli);

// The index (from 1) of the first entry whose code text equals `codice` exactly, or
// nothing: "0100" does not find "100".
std::optional<std::size_t> IndiceVoce(const std::vector<VoceCorpoUmano>& voci, const std::string& codice);

// A hot spot's description is shown only when it is longer than this, in characters, once
// the blanks at both ends are off.
inline constexpr std::size_t kLunghezzaMassimaSenzaTesto = 257;
// The description to show for a hot spot's `Corpo`: the text without the blanks at its
// ends when it is long enough, otherwise nothing (the article window is hidden).
std::optional<std::string> DescrizioneDaMostrare(const std::string& corpo);

// A description shown with fewer plain-text characters than this goes when the panorama
// changes, even after a hot spot's change.
inline constexpr std::size_t kCaratteriTestoDaTenere = 30;
// Whether the description on screen goes when an entry opens: always, unless the change
// comes from a hot spot and the text shows at least kCaratteriTestoDaTenere characters.
bool NascondiTestoAlCambio(const std::string& testo_semplice, bool cambio_da_hotspot);

// Characters of a UTF-8 text.
std::size_t NumeroCaratteri(const std::string& testo);

}  // namespace vek
