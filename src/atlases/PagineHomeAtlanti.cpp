// The atlas home pages' tables and numbers.
#include "atlases/PagineHomeAtlanti.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "shell/TipiAmbiente.h"

namespace vek {

namespace {

// NomiImmaginiHome compares the current disc with this number; a match gives the page's own logo
// file instead of the numbered one.
constexpr std::int32_t kDVD = 9;
constexpr int kAltezzaSchermoPiena = 768;  // pixels: from here up the picture is centred
constexpr int kTopSuSchermoBasso = 86;     // pixels

// Static storage keeps the entries alive for the whole run, so the pointers PaginaHomeDi hands out
// never dangle. Each code stands here once; with a duplicate the search would stop at the earlier
// row.
constexpr std::array<PaginaHome, 9> kPagine = {{
    {kAmbienteHomeLaboratorioInterattivo, "Labo_"},
    {kAmbienteHomeAtlanteGeopolitico, "AGeo_"},
    {kAmbienteHomeAtlanteMusica, "AMus_"},
    {kAmbienteHomeAtlanteStoria, "ASto_"},
    {kAmbienteHomeAtlanteArte, "AArt_"},
    {kAmbienteHomeAtlanteCorpoUmano, "ACor_"},
    {kAmbienteHomeAntologiaPoesia, "APoe_"},
    {kAmbienteHomeAntologiaTeatro, "ATea_"},
    {kAmbienteHomeCodici, "Codi_"},
}};

struct IndiceCodici {
    const char* codice;
    const char* descrizione;
};

// Row order is menu order, because VoceHomeAtlanti uses the item number as the index: item 2 gives
// CODI00871. Moving a row changes what a menu item opens.
constexpr std::array<IndiceCodici, 4> kIndiciCodici = {{
    {"CODI00870", "Indice sistematico dei codici"},
    {"CODI06613", "Indice della legislazione complementare"},
    {"CODI00871", "Indice analitico (civile)"},
    {"CODI05017", "Indice analitico (penale)"},
}};

// The fixed codes of a page's items; an item past the list has an empty code.
template <std::size_t N>
std::string CodiceDa(const std::array<const char*, N>& codici, int item) {
    // The test comes before the cast, since a negative item turned into std::size_t would become a
    // huge index. N is deduced from the table, so a longer table widens the accepted range by
    // itself.
    if (item < 0 || item >= static_cast<int>(N)) return {};
    return codici[static_cast<std::size_t>(item)];
}

// Fills what an opening needs and leaves descrizione empty and simulazione at -1, their defaults.
VoceHome Apertura(std::int32_t ambiente, std::string codice, std::int32_t tipo_finestra, bool attesa) {
    VoceHome v;
    v.azione = AzioneHome::ApriAmbiente;
    v.ambiente = ambiente;
    v.codice = std::move(codice);
    v.tipo_finestra = tipo_finestra;
    v.attesa = attesa;
    return v;
}

}  // namespace

const PaginaHome* PaginaHomeDi(std::int32_t codice_atlante) {
    for (const auto& p : kPagine) {
        if (p.codice_atlante == codice_atlante) return &p;
    }
    return nullptr;
}

std::string NomeHomeJpg(const std::string& prefisso) { return prefisso + "Home.jpg"; }

ImmaginiHome NomiImmaginiHome(const std::string& prefisso, bool home_jpg, std::int32_t numero_cd) {
    const char* estensione = home_jpg ? ".jpg" : ".bmp";
    ImmaginiHome i;
    i.menu_normale = prefisso + "MenuN.bmp";
    i.menu_evidenziato = prefisso + "MenuR.bmp";
    i.home = prefisso + "Home" + estensione;
    i.striscia = prefisso + "Side" + estensione;
    // With prefix "AArt_", disc 3 gives "3_LogoColor.bmp" and disc 9 gives "AArt_LogoColor.bmp".
    // The extension stays ".bmp" whatever home_jpg says.
    i.logo = numero_cd == kDVD ? prefisso + "LogoColor.bmp" : std::to_string(numero_cd) + "_LogoColor.bmp";
    return i;
}

VoceHome VoceHomeAtlanti(std::int32_t codice_atlante, int item) {
    const std::string successivo = std::to_string(item + 1);
    switch (codice_atlante) {
        case kAmbienteHomeAtlanteGeopolitico: {
            static constexpr std::array<const char*, 3> kCodici = {"1", "2", "7"};
            // Item 2 opens on "7". An item past the table still asks for the environment to be
            // opened, only with an empty code; it does not turn into AzioneHome::Nessuna.
            return Apertura(kAmbienteAtlanteGeopolitico, CodiceDa(kCodici, item), 0, false);
        }
        case kAmbienteHomeAtlanteStoria: {
            static constexpr std::array<const char*, 4> kCodici = {"CR203", "GE205", "TE322", "AL303"};
            return Apertura(kAmbienteAtlanteStoria, CodiceDa(kCodici, item), 0, false);
        }
        case kAmbienteHomeAtlanteMusica: {
            static constexpr std::array<const char*, 6> kCodici = {"1", "2", "3", "4", "5", "16"};
            return Apertura(kAmbienteAtlanteMusica, CodiceDa(kCodici, item), 15, true);
        }
        // No table limits this page: the code is the item's number counted from 1, so item 0 opens
        // on "1".
        case kAmbienteHomeAtlanteArte: return Apertura(kAmbienteAtlanteArte, successivo, 16, true);
        case kAmbienteHomeAntologiaPoesia: {
            static constexpr std::array<const char*, 8> kCodici = {"APOE040", "APOE070", "APOE015", "APOE008",
                                                                   "APOE020", "APOE056", "APOE039", "APOE063"};
            return Apertura(kAmbienteAntologiaPoesia, CodiceDa(kCodici, item), 17, true);
        }
        case kAmbienteHomeAntologiaTeatro: {
            static constexpr std::array<const char*, 4> kCodici = {"ATEA019", "ATEA026", "ATEA007", "ATEA005"};
            return Apertura(kAmbienteAntologiaTeatro, CodiceDa(kCodici, item), 18, true);
        }
        // The human-body atlas opens through the opener like the others, so that its
        // background window is placed, titled and recorded as the opener does for it.
        case kAmbienteHomeAtlanteCorpoUmano:
            // Codes go up in hundreds from the first item: item 0 gives "100", item 2 gives "300".
            return Apertura(kAmbienteAtlanteCorpoUmano, std::to_string((item + 1) * 100), 13, true);
        case kAmbienteHomeCodici: {
            VoceHome v;
            // Action, environment and wait flag are set before the range test, so an item outside
            // the table still returns IndiceCodici, with code and description empty.
            v.azione = AzioneHome::IndiceCodici;
            v.ambiente = kAmbienteCodici;
            v.attesa = true;
            if (item >= 0 && item < static_cast<int>(kIndiciCodici.size())) {
                v.codice = kIndiciCodici[static_cast<std::size_t>(item)].codice;
                v.descrizione = kIndiciCodici[static_cast<std::size_t>(item)].descrizione;
            }
            return v;
        }
        case kAmbienteHomeLaboratorioInterattivo: {
            VoceHome v;
            v.azione = AzioneHome::Simulazione;
            // The item number itself is the program's index, narrowed to 16 bits to fit the field;
            // no range is tested here.
            v.simulazione = static_cast<std::int16_t>(item);
            return v;
        }
        // A code that is no home page gets a default VoceHome, whose action is Nessuna.
        default: return {};
    }
}

std::int32_t TopImmagineHome(std::int32_t altezza_client, std::int32_t altezza_immagine, double altezza_schermo,
                             double twips_per_pixel_y) {
    // std::lround takes halves away from zero, so 14.5 twips per pixel counts as 15.
    const auto tpp = static_cast<std::int32_t>(std::lround(twips_per_pixel_y));
    const auto schermo = static_cast<std::int32_t>(std::lround(altezza_schermo));
    // The tpp > 0 test guards the division; a value that rounds to zero or less falls through to
    // centring. At 15 twips per pixel, a screen of 9000 twips is 600 pixels high and the top is 86
    // * 15 = 1290, while 11520 twips is exactly 768 pixels and is centred.
    if (tpp > 0 && schermo / tpp < kAltezzaSchermoPiena) return kTopSuSchermoBasso * tpp;
    // Integer division as the centring does it: towards zero, also for a picture taller
    // than the window.
    return (altezza_client - altezza_immagine) / 2;
}

std::vector<std::int32_t> PosizioniTessere(std::int32_t larghezza_finestra, std::int32_t larghezza_striscia) {
    std::vector<std::int32_t> x;
    // A strip width of zero would divide by zero below. A window of width 0 passes and gets one
    // copy at 0.
    if (larghezza_striscia <= 0 || larghezza_finestra < 0) return x;
    const std::int32_t n = larghezza_finestra / larghezza_striscia;
    // The <= adds the extra copy: 10000 over 3000 gives n = 3 and edges 0, 3000, 6000 and 9000.
    // When the width divides exactly, the last copy starts right at the window's edge.
    for (std::int32_t i = 0; i <= n; ++i) x.push_back(i * larghezza_striscia);
    return x;
}

}  // namespace vek
