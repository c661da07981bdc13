// The page toolbar of an object atlas without its window: which buttons an atlas has, what
// each page binds to them, how media buttons find their place in the page's media list,
// what a press asks for, and where the toolbar and the Link button sit on the title band.
// Buttons are numbered from 1, as the toolbar numbers them; element 0 of every list is an
// unused empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// A field of a row as text, a missing field or a Null as "".
using CampoRiga = std::function<std::string(std::string_view nome)>;

// One button of an atlas: the stem of its fields ("Pulsante1".."Pulsante3",
// "Testo1".."Testo3") and its caption.
struct PulsanteAtlante {
    std::string campo;
    std::string didascalia;
};

// The buttons an atlas's toolbar row gives, in order: the object buttons Pulsante1 to
// Pulsante3, then the text buttons Testo1 to Testo3; an empty caption gives no button.
std::vector<PulsanteAtlante> PulsantiDaRigaAtlante(const CampoRiga& riga);

// What a press on a button asks for.
enum class AzionePulsanteAtlante {
    Nulla,    // nothing bound
    Media,    // show the media list's element `indice_media` in the media window
    Testo,    // put the bound article into the text pane
    Oggetto,  // open the bound object in the article window
};

struct PressionePulsanteAtlante {
    AzionePulsanteAtlante azione = AzionePulsanteAtlante::Nulla;
    std::string prefisso;
    std::string codice;
    std::int32_t indice_media = 0;
};

// The page's media list: parallel codes and prefixes, positions from 0.
struct ElencoMediaPagina {
    std::vector<std::string> codici;
    std::vector<std::string> prefissi;
    bool operator==(const ElencoMediaPagina&) const = default;
};

// The button lists of the window (one element per button, from 1; element 0 an unused
// empty text), worked on in place. The lists must outlive the view.
class ToolbarAtlante {
public:
    // A place in the media list that no page has given yet.
    static constexpr std::int32_t kNessunIndice = -1;

    ToolbarAtlante(std::vector<std::string>& campi, std::vector<std::string>& prefissi,
                   std::vector<std::string>& codici, std::vector<std::int32_t>& indici_media)
        : m_campi(campi), m_prefissi(prefissi), m_codici(codici), m_indici(indici_media) {}

    // Starts the lists over with the stems of the atlas's buttons (none: no buttons).
    void Inizializza(const std::vector<std::string>& campi);
    int NumPulsanti() const { return static_cast<int>(m_campi.size()) - 1; }

    // Binds every button to the page row: a button whose "Prefisso" + stem is not empty is
    // enabled and keeps the prefix and "Codice" + stem; the others are disabled and keep "".
    // When at most one text button was bound, every text button is disabled: the page's
    // only text is already on show. Answers the enabled state of buttons 1 to n (element 0
    // unused).
    std::vector<bool> LegaPagina(const CampoRiga& riga);

    // Gives each button its place in the page's media list: the first element equal in
    // code and prefix; a medium bound with prefix "M" that the list lacks is appended
    // (once, however many buttons name it). Buttons with another prefix keep what a match
    // gave them.
    void AssociaMedia(ElencoMediaPagina& elenco);

    // What a press on button `indice` asks for. A media button without a place (no page
    // shown since the toolbar was built) and a number outside the buttons ask for nothing.
    PressionePulsanteAtlante Pressione(int indice) const;

private:
    // Lists shorter than the stems (never so when built here) are brought to their length.
    void Allinea();

    std::vector<std::string>& m_campi;
    std::vector<std::string>& m_prefissi;
    std::vector<std::string>& m_codici;
    std::vector<std::int32_t>& m_indici;
};

// Where the toolbar and the Link button go on the title band, in twips.
struct PosizioneToolbarAtlante {
    std::int32_t toolbar_left = 0;
    std::int32_t toolbar_top = 0;
    std::int32_t link_left = 0;
    std::int32_t link_top = 0;
};

// The toolbar ends 17 pixels left of the frame's title-bar buttons, however many buttons
// it has; the Link button stands 1 pixel left of the toolbar.
PosizioneToolbarAtlante PosizionaToolbarAtlante(std::int32_t scale_left_cornice, std::int32_t left_toolbar_principale,
                                                std::int32_t larghezza_toolbar, std::int32_t larghezza_link,
                                                std::int32_t spessore_bordo_pixel, std::int32_t pixel_x,
                                                std::int32_t pixel_y);

}  // namespace vek
