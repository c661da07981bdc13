// The page toolbar of an object atlas without its window.
#include "atlases/ToolbarAtlante.h"

#include "windows/GeometriaFinestra.h"

namespace vek {

namespace {

// Compared with the whole prefix, so a longer prefix that merely begins with this letter is not a
// medium.
constexpr const char* kPrefissoMedia = "M";
constexpr int kPulsantiPerGruppo = 3;
constexpr std::int32_t kDistanzaDaiPulsantiCorniceInPixel = 17;
constexpr std::int32_t kTopInPixel = 4;

// Tells the two kinds of button apart by the stem alone, with case counting: "Testo2" is a text
// button, "Pulsante2" is not.
bool ETesto(const std::string& campo) { return campo.find("Testo") != std::string::npos; }

}  // namespace

std::vector<PulsanteAtlante> PulsantiDaRigaAtlante(const CampoRiga& riga) {
    std::vector<PulsanteAtlante> pulsanti;
    for (const char* radice : {"Pulsante", "Testo"}) {
        for (int v = 1; v <= kPulsantiPerGruppo; ++v) {
            const std::string campo = radice + std::to_string(v);
            std::string didascalia = riga(campo);
            // Empty captions close up the numbering: if Pulsante2 has none, Pulsante3 becomes
            // button 2 but keeps the stem "Pulsante3". The stem, not the button number, must
            // therefore be used to read a page's fields.
            if (!didascalia.empty()) pulsanti.push_back({campo, std::move(didascalia)});
        }
    }
    return pulsanti;
}

void ToolbarAtlante::Inizializza(const std::vector<std::string>& campi) {
    // The stem list is emptied before campi is copied in, so campi must not be that same list.
    m_campi.assign(1, std::string());
    m_campi.insert(m_campi.end(), campi.begin(), campi.end());
    m_prefissi.assign(m_campi.size(), std::string());
    m_codici.assign(m_campi.size(), std::string());
    // Until AssociaMedia gives a place, a media button has this value and Pressione answers
    // nothing for it.
    m_indici.assign(m_campi.size(), kNessunIndice);
}

// The length of the stem list rules: longer companion lists are cut as well as shorter ones
// filled. Element 0 is created if absent, so that NumPulsanti gives 0 rather than -1.
void ToolbarAtlante::Allinea() {
    if (m_campi.empty()) m_campi.emplace_back();
    m_prefissi.resize(m_campi.size());
    m_codici.resize(m_campi.size());
    m_indici.resize(m_campi.size(), kNessunIndice);
}

// Must run before AssociaMedia for each page, since that method matches the codes and prefixes
// stored here.
std::vector<bool> ToolbarAtlante::LegaPagina(const CampoRiga& riga) {
    Allinea();
    std::vector<bool> abilitati(m_campi.size(), false);
    int testi = 0;
    for (std::size_t i = 1; i < m_campi.size(); ++i) {
        const std::string& campo = m_campi[i];
        if (campo.empty()) continue;
        std::string prefisso = riga("Prefisso" + campo);
        if (prefisso.empty()) {
            // Clearing removes the previous page's binding. The old media place stays in m_indici
            // but does no harm, because Pressione sees the empty prefix and answers Nulla.
            m_prefissi[i].clear();
            m_codici[i].clear();
            continue;
        }
        abilitati[i] = true;
        m_prefissi[i] = std::move(prefisso);
        m_codici[i] = riga("Codice" + campo);
        if (ETesto(campo)) ++testi;
    }
    // Only the enabled state is taken away; prefix and code stay bound. With Testo1 alone bound
    // the count is 1 and it is disabled, while with Testo1 and Testo2 both stay enabled.
    if (testi <= 1) {
        for (std::size_t i = 1; i < m_campi.size(); ++i) {
            if (ETesto(m_campi[i])) abilitati[i] = false;
        }
    }
    return abilitati;
}

void ToolbarAtlante::AssociaMedia(ElencoMediaPagina& elenco) {
    Allinea();
    // Lists that do not go together are no list at all.
    if (elenco.codici.size() != elenco.prefissi.size()) elenco = {};
    for (std::size_t i = 1; i < m_prefissi.size(); ++i) {
        bool trovato = false;
        for (std::size_t k = 0; k < elenco.codici.size(); ++k) {
            if (elenco.codici[k] == m_codici[i] && elenco.prefissi[k] == m_prefissi[i]) {
                m_indici[i] = static_cast<std::int32_t>(k);
                trovato = true;
                break;
            }
        }
        // The inner loop reads the list's size afresh for each button, so a later button naming
        // the same medium finds the element appended here. Appending to a list of three gives
        // place 3.
        if (!trovato && m_prefissi[i] == kPrefissoMedia) {
            elenco.codici.push_back(m_codici[i]);
            elenco.prefissi.push_back(kPrefissoMedia);
            m_indici[i] = static_cast<std::int32_t>(elenco.codici.size()) - 1;
        }
    }
}

PressionePulsanteAtlante ToolbarAtlante::Pressione(int indice) const {
    PressionePulsanteAtlante p;
    if (indice < 1 || indice >= static_cast<int>(m_campi.size())) return p;
    // Being const, this method cannot call Allinea; lists of unequal length get the empty answer
    // instead of being indexed past their end.
    if (m_prefissi.size() != m_campi.size() || m_codici.size() != m_campi.size() || m_indici.size() != m_campi.size()) {
        return p;
    }
    const auto i = static_cast<std::size_t>(indice);
    p.prefisso = m_prefissi[i];
    p.codice = m_codici[i];
    // The media prefix is tested before the stem, so a text button bound to a medium asks for the
    // media window.
    if (p.prefisso == kPrefissoMedia) {
        // Returns a fresh value rather than p, which already holds the prefix and code.
        if (m_indici[i] == kNessunIndice) return {};
        p.azione = AzionePulsanteAtlante::Media;
        p.indice_media = m_indici[i];
    } else if (p.prefisso.empty()) {
        p.azione = AzionePulsanteAtlante::Nulla;
    } else if (ETesto(m_campi[i])) {
        p.azione = AzionePulsanteAtlante::Testo;
    } else {
        p.azione = AzionePulsanteAtlante::Oggetto;
    }
    return p;
}

PosizioneToolbarAtlante PosizionaToolbarAtlante(std::int32_t scale_left_cornice, std::int32_t left_toolbar_principale,
                                                std::int32_t larghezza_toolbar, std::int32_t larghezza_link,
                                                std::int32_t spessore_bordo_pixel, std::int32_t pixel_x,
                                                std::int32_t pixel_y) {
    PosizioneToolbarAtlante p;
    // With the frame at 0, the main toolbar at 9000, a width of 3000 and 15 twips per pixel, the
    // value to round is 9000 - 3000 - 255 = 5745.
    p.toolbar_left = ArrotondaPari(static_cast<double>(scale_left_cornice) + left_toolbar_principale -
                                   larghezza_toolbar - kDistanzaDaiPulsantiCorniceInPixel * pixel_x);
    // The border thickness lowers the toolbar but not the Link button: a border of 3 pixels at 15
    // twips gives 105 here and 60 for link_top.
    p.toolbar_top = (kTopInPixel + spessore_bordo_pixel) * pixel_y;
    p.link_left = p.toolbar_left - larghezza_link - pixel_x;
    p.link_top = kTopInPixel * pixel_y;
    return p;
}

}  // namespace vek
