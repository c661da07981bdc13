// The side windows of the historical atlas window: the atlases' structure window with the
// tree of the maps of the current structure type (and the descent from a group item to its
// first map), the search window over the maps' descriptions and the media window stepping
// through the current map's media. Each gets the title-bar button that toggles it as its
// linked button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Avanti.h"

namespace vek {

class FrmAtlanteStorico;

// One row of the maps' query as the tree needs it.
struct RigaStrutturaCarte {
    std::string livello;  // "3", "3.2", "3.2.1"
    double codice = 0;    // the map number
    std::string testo;    // the map's text field: "NomeFileTesto" (historical), "CodiceTesto" (thematic)
    std::string descrizione;
};

// One item of the tree, in the order of AggiungiDatoItem's arguments that vary.
struct VoceStrutturaCarte {
    std::int32_t livello = 0;
    std::int32_t stato_sottolivello = 0;  // 2 closed node, 0 no children
    bool visibile = false;
    std::string testo;
    double numero = 0;
    bool operator==(const VoceStrutturaCarte&) const = default;
};

// The number of parts of a "Livello" text split at "." (an empty text has none).
std::int32_t NumeroLivelli(const std::string& livello);
// The tree's items: the level by the parts of "Livello", a closed node when the next row
// lies deeper, only the top level visible; in the thematic maps a map without a text
// carries the number 0 and leads nowhere.
std::vector<VoceStrutturaCarte> VociStrutturaCarte(const std::vector<RigaStrutturaCarte>& righe, bool atlante_storico);

// The structure window's rectangle in twips: the lower half of the map area along its left
// edge, 280 pixels wide.
struct RettangoloStruttura {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const RettangoloStruttura&) const = default;
};
RettangoloStruttura RettangoloFinestraStrutturaAtlante(std::int32_t scale_left, std::int32_t top_finestra,
                                                       std::int32_t scale_top, std::int32_t scale_height,
                                                       std::int32_t pixel);

// The search window's query over the maps of the current type: every map for "AL", only
// the maps with a text for the other types.
std::string SqlRicercaCarte(const std::string& query_carte, const std::string& tipologia);

class FinestreLaterali {
public:
    explicit FinestreLaterali(FrmAtlanteStorico& atlante) : m_atlante(atlante) {}

    // Opens, places and fills the structure window, selects the current map and descends
    // from a group item to its first map. Opening a window and the descent run the loop:
    // the answer says whether the caller may go on (the atlas still there).
    Avanti ApriFinestraStrutturaAtlante();
    // From the tree's current item, when it is a group, to its first child; then the
    // structure window's go-to. Re-entry through the opener returns at once. The go-to opens
    // a map, which runs the loop: the answer says whether the caller may go on.
    Avanti SeDeviAndareSuUnAltroItemVacci();
    // Refills the tree with the maps of the current structure type.
    void CompilaFinestraStruttura();
    // Opens the search window over the maps of the current structure type. Opening a window
    // runs the loop: the answer says whether the caller may go on.
    Avanti ApriFinestraRicerca();
    // Showing the window's first medium runs the loop: both answer whether the caller may
    // go on (the atlas still there).
    Avanti ApriFinestraMedia();
    // Reads the map's media and opens the media window hidden with them; a map without
    // media releases the media button and opens nothing.
    Avanti CompilaFinestraMedia();

    // The "CodicePerCarta" of the current map's row, as the last CompilaFinestraMedia read it.
    const std::string& ChiaveMedia() const { return m_chiave_media; }

private:
    FrmAtlanteStorico& m_atlante;
    std::string m_chiave_media;
    bool m_in_discesa = false;
};

}  // namespace vek
