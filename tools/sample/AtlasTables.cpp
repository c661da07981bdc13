// Rows of the per-disc databases: the article index and the atlases (geographic,
// historical, thematic maps, human body).
#include <optional>
#include <string>

#include "ArticleLibrary.h"
#include "Content.h"
#include "GeographicMaps.h"
#include "RtfBody.h"
#include "Tables.h"

namespace vek::sample {

using jet::Value;

namespace {
Value Text(const std::string& s) { return Value::Text(s); }
Value Long(int n) { return Value::Long(n); }
Value Int(int n) { return Value::Integer(static_cast<std::int16_t>(n)); }

}  // namespace

DatabaseContent ArticleIndexContent(const ArticleLibrary& library) {
    DatabaseContent db;
    db.schema = &ArticleIndexSchema();
    auto& rows = db.Table("Lemmario");
    for (const auto& e : library.Entries()) {
        rows.rows.push_back({{"Prefisso", Text(e.prefix)},
                             {"Codice", Text(e.code)},
                             {"StartOffset", Long(e.start_offset)},
                             {"LenTestoCompresso", Long(e.compressed_length)},
                             {"LenTestoDecompresso", Long(e.decompressed_length)}});
    }
    return db;
}

DatabaseContent GeographicAtlasContent() {
    DatabaseContent db;
    db.schema = &GeographicAtlasSchema();
    auto& maps = db.Table("Immagini");
    auto& areas = db.Table("LinkSuImmagini");
    // ElementiGeografici stays empty: the program builds the places from the areas.
    db.Table("ElementiGeografici");
    for (const GeoMap& m : GeographicMaps()) {
        maps.rows.push_back({{"Codice", Long(m.code)},
                             {"Descrizione", Text(m.description)},
                             {"NomeFileImmagine", Text(m.FileName())},
                             {"Livello", Text(m.level)},
                             {"LinkTarget", Text(m.article)}});
        for (const GeoArea& a : m.areas) {
            areas.rows.push_back({{"CodiceImmagine", Long(m.code)},
                                  {"CodiceArea", Long(a.code)},
                                  {"CoordinateVertici", Text(VertexText(a.outline))},
                                  {"DescrizioneLink", Text(a.description)},
                                  {"LinkType", Int(a.link_type)},
                                  {"LinkTarget", Text(a.target)}});
        }
    }
    return db;
}

const std::vector<HistoricalMap>& HistoricalMaps() {
    // Groups two levels deep (CR 210 > 211 > 204, 212; GE 205 > 206), maps with and without
    // a text, an entry with a picture name missing (323), a map naming a layer button the
    // toolbar lacks (204's 7), media keys that are blank or hold an apostrophe.
    static const std::vector<HistoricalMap> maps = {
        {203, "CR", "1", "L'Impero romano al tempo di Traiano", 301, true, true, "C203", {1, 2, 3, 4, 5, 6}},
        {210, "CR", "2", "Il Medioevo", 0, false, false, "", {}},
        {211, "CR", "2.1", "L'Italia dei Comuni", 0, true, false, "", {1, 2}},
        {204, "CR", "2.1.1", "L'Europa dei Comuni", 304, true, false, "C'204", {1, 2, 3, 7}},
        {212, "CR", "2.1.2", "Le Signorie", 0, false, false, "   ", {1, 4}},
        {205, "GE", "1", "L'Italia e il Mediterraneo", 308, true, true, "C205", {1, 2, 3, 4, 5, 6}},
        {206, "GE", "1.1", "La Repubblica di Venezia e i suoi domini", 308, false, false, "C206", {1, 2, 3}},
        {322, "TE", "1", "Le Crociate", 305, true, false, "C322", {1, 2, 3, 6}},
        {323, "TE", "2", "Le grandi scoperte", 0, false, false, "", {}, false},
        {303, "AL", "1", "L'Italia nel 1861", 306, false, false, "C303", {1, 2}},
        {310, "AL", "2", "L'Italia nel 1918", 306, true, false, "", {1}},
    };
    return maps;
}

const std::vector<HistoricalLayerButton>& HistoricalLayerButtons() {
    // Drawn in another order than numbered; the opaque layers at positions 1 and 4.
    static const std::vector<HistoricalLayerButton> buttons = {
        {"Confini", 2, false},  {"Città", 5, false},       {"Vie di comunicazione", 3, false},
        {"Rilievo", 1, true},   {"Popolazioni", 6, false}, {"Carta politica", 4, true},
    };
    return buttons;
}

DatabaseContent HistoricalAtlasContent() {
    DatabaseContent db;
    db.schema = &HistoricalAtlasSchema();
    auto& structure = db.Table("Struttura");
    auto& maps = db.Table("Carte");
    auto& layers = db.Table("Layers");
    auto& media = db.Table("Immagini");
    const auto& buttons = HistoricalLayerButtons();
    for (const HistoricalMap& m : HistoricalMaps()) {
        const std::string n = std::to_string(m.code);
        const bool text = m.article != 0;
        structure.rows.push_back({{"Codice", Long(m.code)},
                                  {"Descrizione", Text(m.description)},
                                  {"CodiceTesto", Text(text ? ArticleCode(m.article) : "")},
                                  {"PrefissoTesto", Text(text ? "L" : "")},
                                  {"CodicePerCarta", Text(m.media_key)}});
        maps.rows.push_back({{"Codice", Long(m.code)},
                             {"Tipologia", Text(m.type)},
                             {"Livello", Text(m.level)},
                             {"DescrizioneStruttura", Text(m.description)},
                             {"NomeFileTesto", Text(std::string(m.type) == "AL" || !text ? "" : "ASTO" + n + ".rtf")},
                             {"NomeFileLegenda", Text(m.legend ? "ASTO_LEG" + n + ".jpg" : "")},
                             {"NomeFileTavolaSinottica", Text(m.synoptic ? "ASTO_SIN" + n + ".jpg" : "")}});
        layers.rows.push_back({{"Codice", Long(m.code)},
                               {"CodiceDescrizioneLayer", Long(0)},
                               {"NomeFileImmagineLayer", Text(m.picture ? "ASTO" + n + ".jpg" : "")},
                               {"NumPulsante", Int(0)},
                               {"Trasparenza", Value::Boolean(false)},
                               {"VisibilitàIniziale", Value::Boolean(true)},
                               {"DescrizioneForzata", Text("")}});
        for (int b : m.buttons) {
            const bool known = b >= 1 && b <= static_cast<int>(buttons.size());
            const bool opaque = known && buttons[static_cast<std::size_t>(b - 1)].opaque;
            layers.rows.push_back({{"Codice", Long(m.code)},
                                   {"CodiceDescrizioneLayer", Long(b)},
                                   {"NomeFileImmagineLayer", Text("ASTO" + n + "_" + std::to_string(b) + ".bmp")},
                                   {"NumPulsante", Int(b)},
                                   {"Trasparenza", Value::Boolean(!opaque)},
                                   {"VisibilitàIniziale", Value::Boolean(b == 1 || (b == 5 && m.code == 203))},
                                   {"DescrizioneForzata", Text(b == 2 && m.code == 203 ? "Città dell'impero" : "")}});
        }
        if (!std::string(m.media_key).empty() && std::string(m.media_key) != "   ") {
            media.rows.push_back({{"CodicePerCarta", Text(m.media_key)}, {"CodiceMedia", Text("30301")}});
        }
    }
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        db.Table("DescrizioneLayer")
            .rows.push_back({{"NumPulsante", Int(static_cast<int>(b) + 1)},
                             {"DescrizioneLayer", Text(buttons[b].description)},
                             {"OrdineVisualizzazione", Long(buttons[b].position)}});
    }
    return db;
}

DatabaseContent ThematicMapsContent() {
    DatabaseContent db;
    db.schema = &ThematicMapsSchema();
    struct Map {
        int code;
        const char* description;
        const char* level;
        const char* title;
        int article;
    };
    const Map kMaps[] = {
        {1, "Il rilievo", "1", "Il rilievo dell'Italia", 401},
        {2, "I fiumi", "1.1", "I fiumi e i laghi", 403},
        {3, "Il clima", "2", "Le regioni climatiche", 408},
        {4, "I vulcani", "3", "I vulcani attivi", 407},
        // A second row of map 3, after the first in Descrizione order; entries without text.
        {3, "Il clima: le piogge", "2.1", "Le piogge in Italia", 0},
        {5, "Le regioni", "4", "Le regioni d'Italia", 0},
        {6, "Le regioni del Nord", "4.1", "L'Italia settentrionale", 0},
    };
    auto& rows = db.Table("Struttura");
    for (const auto& m : kMaps) {
        char map[32], legend[32];
        std::snprintf(map, sizeof map, "CTEM%04d.jpg", m.code);
        std::snprintf(legend, sizeof legend, "CTEM_LEG%04d.jpg", m.code);
        rows.rows.push_back({{"Codice", Long(m.code)},
                             {"Descrizione", Text(m.description)},
                             {"Livello", Text(m.level)},
                             {"NomeFileCarta", Text(map)},
                             {"NomeFileLegenda", Text(legend)},
                             {"TitoloCartaELegenda", Text(m.title)},
                             {"CodiceTesto", Text(m.article != 0 ? ArticleCode(m.article) : "")},
                             {"PrefissoTesto", Text(m.article != 0 ? "L" : "")}});
    }
    return db;
}

const std::vector<HumanBodyItem>& HumanBodyItems() {
    // The home page opens 100, 200 and 300. The hot spots that lead elsewhere: on panorama
    // 3, 41 to 46 open 550; on 4, 254 opens 150; on 7, 216, 227 and 236 open 720, 760 and
    // 740; on 12, 1 and 17 open 960 and 930. Hot spot 99 of panorama 3 has no description.
    static const std::vector<HumanBodyItem> items = {
        {100, 1, "Il corpo umano", "ACOR0100.MOV", 3, {41, 42, 43, 44, 45, 46, 99}},
        {150, 2, "Lo scheletro", "ACOR0150.MOV", 4, {254, 2}},
        {200, 2, "Il sistema muscolare", "ACOR0200.MOV", 13, {1, 2, 3, 4}},
        {300, 2, "Il sistema nervoso", "ACOR0300.MOV", 14, {1, 2}},
        {550, 2, "L'apparato circolatorio", "ACOR0550.MOV", 7, {216, 227, 236}},
        {720, 3, "Il cuore", "ACOR0720.MOV", 12, {1, 17}},
        {740, 3, "Le arterie", "ACOR0740.MOV", 5, {3}},
        {760, 3, "Le vene", "ACOR0760.MOV", 6, {4}},
        {930, 2, "L'apparato respiratorio", "ACOR0930.MOV", 8, {5}},
        {960, 3, "I polmoni", "ACOR0960.MOV", 9, {6}},
    };
    return items;
}

namespace {

// A description long enough for the article window (more than 257 characters), or a short
// one that only the tooltip-sized texts get.
std::string DescrizioneCorpo(const std::string& titolo, bool lunga) {
    std::string testo = titolo + ": ";
    testo += lunga ? "questa parte del corpo umano collabora con gli altri organi e apparati. "
                     "Le sue cellule formano tessuti specializzati che svolgono funzioni precise, "
                     "nutrite dal sangue che vi giunge attraverso le arterie e ne riparte per le vene. "
                     "Lo studio della sua struttura e del suo funzionamento appartiene all'anatomia "
                     "e alla fisiologia."
                   : "breve nota.";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0\\fs20 " + RtfText(testo) + "\\par}";
}

// A description whose rich text is `lunghezza` characters long between two blanks at each
// end, so that the blanks' trimming decides: its visible text is the title and as many
// dots as fill the length.
std::string DescrizioneDiLunghezza(const std::string& titolo, std::size_t lunghezza) {
    const std::string testa = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0\\fs20 " + titolo;
    const std::string coda = "\\par}";
    return "  " + testa + std::string(lunghezza - testa.size() - coda.size(), '.') + coda + "  ";
}

// A description longer than the article window's threshold whose visible text is
// `visibili` characters: the rest of its length is a long font table.
std::string DescrizioneConTestoVisibile(std::size_t visibili) {
    std::string tabella;
    for (int f = 0; f < 12; ++f) tabella += "{\\f" + std::to_string(f) + "\\fswiss Arial Narrow Condensed;}";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl" + tabella + "}\\pard\\plain\\f0\\fs20 " + std::string(visibili, 'x') + "\\par}";
}

// The descriptions made for a hot spot's edge cases, by panorama and hot spot: on 3, 44
// shows 40 characters and 46 shows 20, both long enough for the article window; on 13,
// 1 is 257 characters long once trimmed and 2 is 258.
std::optional<std::string> DescrizioneSpeciale(int panorama, int hot_spot, const std::string& titolo) {
    if (panorama == 3 && hot_spot == 44) return DescrizioneConTestoVisibile(40);
    if (panorama == 3 && hot_spot == 46) return DescrizioneConTestoVisibile(20);
    if (panorama == 13 && hot_spot == 1) return DescrizioneDiLunghezza(titolo, 257);
    if (panorama == 13 && hot_spot == 2) return DescrizioneDiLunghezza(titolo, 258);
    return std::nullopt;
}

}  // namespace

DatabaseContent HumanBodyAtlasContent() {
    DatabaseContent db;
    db.schema = &HumanBodyAtlasSchema();
    auto& structure = db.Table("Struttura");
    auto& texts = db.Table("Lemmi");
    for (const HumanBodyItem& item : HumanBodyItems()) {
        structure.rows.push_back({{"Ctr", Long(item.ctr)},
                                  {"Livello", Int(item.level)},
                                  {"Descrizione", Text(item.description)},
                                  {"FileQTVR", Text(item.panorama)},
                                  {"ID2Iniziale", Long(item.panorama_id)}});
        for (std::size_t k = 0; k < item.hot_spots.size(); ++k) {
            const int id = item.hot_spots[k];
            if (id == 99) continue;  // the hot spot without a row
            const std::string titolo = std::string(item.description) + " - punto " + std::to_string(id);
            texts.rows.push_back({{"ID", Long(id)},
                                  {"ID2", Long(item.panorama_id)},
                                  {"ToolTip", Text(titolo)},
                                  {"Corpo", Text(DescrizioneSpeciale(item.panorama_id, id, titolo)
                                                     .value_or(DescrizioneCorpo(titolo, k % 2 == 0)))}});
        }
    }
    return db;
}

}  // namespace vek::sample
