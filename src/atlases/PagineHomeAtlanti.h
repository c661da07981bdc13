// What the atlas home pages are made of, without a window: each page's file prefix, the
// names of its pictures, what each item of its picture menu does, and the numbers that
// place the home picture and tile the side strip. The home page window composes itself
// from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One home page: the environment type that shows it and the prefix of its picture files.
struct PaginaHome {
    std::int32_t codice_atlante;
    const char* prefisso;
};

// The page of environment type `codice_atlante` (4, 5, 7, 9, 12, 14, 16, 18, 20), or null.
const PaginaHome* PaginaHomeDi(std::int32_t codice_atlante);

// The files of a page's pictures, as bare names for the file locator.
struct ImmaginiHome {
    std::string menu_normale;      // the menu's normal-state picture
    std::string menu_evidenziato;  // its highlighted-state picture
    std::string home;              // the home picture
    std::string striscia;          // the side strip that paints the background
    std::string logo;
};

// The ".jpg" home picture, which is looked for first.
std::string NomeHomeJpg(const std::string& prefisso);
// With `home_jpg` (the ".jpg" home picture exists) the home picture and the side strip are
// both ".jpg", otherwise both ".bmp". The logo is the page's own while the DVD (disc 9) is
// current, else the current disc's.
ImmaginiHome NomiImmaginiHome(const std::string& prefisso, bool home_jpg, std::int32_t numero_cd);

// What choosing a menu item does.
enum class AzioneHome {
    Nessuna,       // only closes the page
    ApriAmbiente,  // opens an atlas environment through the environment opener
    Simulazione,   // starts a laboratory program; the page stays
    IndiceCodici,  // hands a code index to the opener and records the step itself
};

struct VoceHome {
    AzioneHome azione = AzioneHome::Nessuna;
    std::int32_t ambiente = 0;        // environment opened
    std::string codice;               // the object it opens on; empty when the item has none
    std::int32_t tipo_finestra = 0;   // the background window's atlas set first (0: none)
    bool attesa = false;              // the wait window is shown first
    std::string descrizione;          // a code index's description, for its history step
    std::int16_t simulazione = -1;    // the laboratory program's index
};

// Item `item` (from 0) of the menu of page `codice_atlante`.
VoceHome VoceHomeAtlanti(std::int32_t codice_atlante, int item);

// The home picture's top edge, in twips: centred in the client area, except on a screen
// less than 768 pixels high, where it is 86 pixels from the top. The screen height and
// the twips per pixel are each rounded to whole numbers before they are divided.
std::int32_t TopImmagineHome(std::int32_t altezza_client, std::int32_t altezza_immagine, double altezza_schermo,
                             double twips_per_pixel_y);

// The left edges (twips) of the side strip's copies across a window `larghezza_finestra`
// twips wide: one more copy than fits whole, so the strip reaches the right edge. A strip
// without width gives none.
std::vector<std::int32_t> PosizioniTessere(std::int32_t larghezza_finestra, std::int32_t larghezza_striscia);

}  // namespace vek
