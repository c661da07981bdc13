// The structure window's rules without the window: which buttons each sub-type shows, where
// the tree and the buttons go, what going to an element does for each owner, and the
// historical atlas's four views. The window reads its frame's type and sub-type at every
// event and asks these functions; tests reach them directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vek {

// The sub-type of the human-body atlas, whose structure window has no buttons.
inline constexpr std::int32_t kSottoTipoStrutturaSenzaPulsanti = 13;
// The sub-type of the historical atlas, whose structure window offers the " Menu " views.
inline constexpr std::int32_t kSottoTipoStrutturaAtlanteStorico = 11;
inline constexpr const char* kCaptionPulsanteViste = " Menu ";

// The two buttons of one sub-type, once configured.
struct PulsantiStruttura {
    bool vai_visibile = true;    // "Vai all'elemento selezionato", a push button
    bool viste_visibile = false;  // " Menu ", a latching button
};
PulsantiStruttura PulsantiPerSottoTipo(std::int32_t sottotipo);

// A rectangle in twips.
struct RettangoloStruttura {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const RettangoloStruttura&) const = default;
};

// What the layout needs to know, in twips except where named.
struct MisureStruttura {
    RettangoloStruttura area;                // the frame's free rectangle
    std::int32_t altezza_vai = 0;            // the go-to button's height
    std::int32_t larghezza_viste = 0;        // the view button's width
    std::int32_t left_toolbar = 0;           // the title-bar toolbar's left edge
    std::int32_t twips_per_pixel_x = 15, twips_per_pixel_y = 15;
};

struct LayoutStruttura {
    bool pulsanti_nascosti = false;          // both buttons hidden (the tree fills the area)
    RettangoloStruttura tlist;
    std::int32_t left_vai = 0, top_vai = 0;
    std::int32_t larghezza_vai_in_pixel = 0;
    std::int32_t left_viste = 0, top_viste = 0;
};
LayoutStruttura CalcolaLayoutStruttura(std::int32_t sottotipo, const MisureStruttura& m);

// The windows loaded when an element is chosen.
struct FinestreCaricate {
    bool atlante_geografico = false;
    bool atlante_storico = false;
    bool articolo = false;
};

// What going to an element does.
struct AzioneVaiA {
    enum class Tipo {
        Niente,
        ApriAmbiente,  // ambiente, codice
        ScorriTesto,   // numero: the character offset to bring to the top
        SegnaMedia,    // numero: the media icon to mark
        Messaggio,     // testo: "Selezionato " and the element's text
    };
    Tipo tipo = Tipo::Niente;
    std::int32_t ambiente = 0;
    std::string codice;
    std::int32_t numero = 0;
    std::string testo;
    bool operator==(const AzioneVaiA&) const = default;
};

inline constexpr std::int32_t kTipoFinestraStrutturaAtlanti = 6;

// Going to the element (number, string, text) in a window of `tipo_finestra` and
// `sottotipo`. An article offset is the number rounded to the nearest whole number (halves
// to even); VbError 6 when it does not fit.
AzioneVaiA AzionePerVaiA(std::int32_t tipo_finestra, std::int32_t sottotipo, const FinestreCaricate& caricate,
                         double numero, const std::string& stringa, const std::string& testo);

// The article action alone (scroll, media icon or message), as the single click uses it.
AzioneVaiA AzioneArticolo(bool articolo_caricato, double numero, const std::string& stringa,
                          const std::string& testo);

// One of the historical atlas's views.
struct VistaAtlanteStorico {
    const char* testo;
    double numero;
    const char* codice;
};
extern const std::array<VistaAtlanteStorico, 4> kVisteAtlanteStorico;

}  // namespace vek
