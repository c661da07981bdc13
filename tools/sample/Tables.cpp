// Rows of the installation's databases ("0_VEK2002.mdb", "0_Cronol.mdb", "0_Dizion.mdb"),
// written as the discs hold them: before the start-up corrections, with the rows the
// corrections look for.
#include "Tables.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "Content.h"
#include "TimelinePictures.h"
#include "platform/jet/Database.h"

namespace vek::sample {

using jet::Value;

TableRows& DatabaseContent::Table(const std::string& name) {
    for (auto& t : tables) {
        if (t.table == name) return t;
    }
    tables.push_back({name, {}});
    return tables.back();
}

namespace {

Value Text(const std::string& s) { return Value::Text(s); }
Value Long(int n) { return Value::Long(n); }
Value Int(int n) { return Value::Integer(static_cast<std::int16_t>(n)); }

std::string Pad4(int n) {
    std::string s = std::to_string(n);
    return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
}

// A level code as the tables hold it: two characters ("001" is written "01").
std::string LevelCode(const std::string& code) { return code.size() > 2 ? code.substr(code.size() - 2) : code; }

std::vector<std::string> SplitTheme(const std::string& theme) {
    return {LevelCode(theme.substr(0, 3)), LevelCode(theme.substr(4, 3)), LevelCode(theme.substr(8, 3))};
}

bool IsSupportPicture(const Medium& m) { return m.caption == "Immagine di supporto"; }

// Pages of the object atlases: prefix, code, outline level (two-digit groups), title, the
// articles of its one to three texts, and the objects of its three object buttons ("L" an
// article, "M" a medium; an empty prefix binds nothing).
struct AtlasButton {
    const char* prefix;
    const char* code;
};

struct AtlasPage {
    const char* prefix;
    const char* code;
    const char* level;
    const char* title;
    int texts[3];
    AtlasButton buttons[3];
};

constexpr AtlasButton kNone{"", ""};
constexpr AtlasButton ArticleButton(const char* code) { return {"L", code}; }
constexpr AtlasButton MediumButton(const char* code) { return {"M", code}; }

// Every page the atlas home pages open is here (music 1, 2, 3, 4, 5 and 16; art 1 to 4;
// poetry 8, 15, 20, 39, 40, 56, 63 and 70; theatre 5, 7, 19 and 26).
const AtlasPage kAtlasPages[] = {
    {"AMUS", "0001", "01000000", "La musica in Italia", {701, 702, 0},
     {ArticleButton("301705000000000"), MediumButton("70701"), kNone}},
    {"AMUS", "0002", "01010000", "Il melodramma", {701, 702, 703},
     {ArticleButton("301701000000000"), MediumButton("70701"), ArticleButton("301702000000000")}},
    {"AMUS", "0003", "01020000", "Gli strumenti", {704, 0, 0}, {ArticleButton("301704000000000"), MediumButton("70704"), kNone}},
    {"AMUS", "0004", "01030000", "La canzone", {708, 0, 0}, {ArticleButton("301708000000000"), kNone, kNone}},
    {"AMUS", "0005", "01040000", "L'orchestra italiana", {705, 704, 0},
     {ArticleButton("301705000000000"), MediumButton("70705"), kNone}},
    {"AMUS", "0016", "01040100", "Ascolti guidati: l'orchestra", {703, 0, 0}, {kNone, MediumButton("70702"), kNone}},
    {"AMUS", "0055", "02000000", "L'orchestra", {705, 0, 0}, {ArticleButton("301705000000000"), ArticleButton("301705000000000"), kNone}},
    {"AMUS", "0112", "02010000", "Gli archi", {704, 0, 0}, {ArticleButton("301704000000000"), ArticleButton("301704000000000"), kNone}},
    {"AMUS", "0130", "02020000", "L'opera buffa", {703, 0, 0},
     {ArticleButton("301703000000000"), ArticleButton("301703000000000"), kNone}},
    {"AMUS", "0169", "02030000", "Il coro", {702, 0, 0}, {ArticleButton("301702000000000"), kNone, kNone}},
    {"AMUS", "0193", "02040000", "L'aria", {701, 0, 0}, {ArticleButton("301701000000000"), kNone, kNone}},
    {"AMUS", "0226", "03000000", "Ascolti guidati", {705, 0, 0}, {ArticleButton("301705000000000"), kNone, kNone}},
    // The one page whose text lies on another disc than its atlas (disc 2): the first page's
    // text links it, so following the link asks for that disc.
    {"AMUS", "0240", "04000000", "La musica barocca", {207, 0, 0}, {ArticleButton("301207000000000"), kNone, kNone}},
    {"AART", "0001", "01000000", "Il Rinascimento fiorentino", {201, 203, 204},
     {ArticleButton("301201000000000"), MediumButton("20201"), kNone}},
    {"AART", "0002", "01010000", "L'affresco", {202, 0, 0}, {ArticleButton("301202000000000"), kNone, kNone}},
    {"AART", "0003", "02000000", "Il Barocco romano", {207, 0, 0}, {ArticleButton("301207000000000"), kNone, kNone}},
    {"AART", "0004", "03000000", "L'Impressionismo", {206, 0, 0}, {ArticleButton("301206000000000"), MediumButton("20206"), kNone}},
    {"APOE", "0001", "01000000", "La poesia delle origini", {101, 102, 0},
     {ArticleButton("301101000000000"), kNone, kNone}},
    {"APOE", "0002", "01010000", "Il Canzoniere", {103, 104, 0}, {ArticleButton("301103000000000"), kNone, kNone}},
    {"APOE", "0003", "02000000", "I Canti", {107, 0, 0}, {ArticleButton("301107000000000"), MediumButton("10107"), kNone}},
    {"APOE", "0008", "03000000", "Le origini", {101, 0, 0}, {ArticleButton("301101000000000"), MediumButton("10101"), kNone}},
    {"APOE", "0015", "03010000", "Il Quattrocento", {105, 0, 0}, {kNone, kNone, kNone}},
    {"APOE", "0020", "03020000", "Il Cinquecento", {104, 103, 0}, {ArticleButton("301104000000000"), kNone, kNone}},
    {"APOE", "0039", "04000000", "L'Ottocento", {107, 106, 0}, {ArticleButton("301107000000000"), MediumButton("10107"), kNone}},
    {"APOE", "0040", "04010000", "Il Trecento", {102, 103, 105},
     {ArticleButton("301102000000000"), MediumButton("10102"), ArticleButton("301101000000000")}},
    {"APOE", "0056", "04020000", "Il Settecento", {108, 0, 0}, {kNone, kNone, kNone}},
    {"APOE", "0063", "05000000", "Il Novecento", {106, 0, 0}, {ArticleButton("301106000000000"), kNone, kNone}},
    {"APOE", "0070", "05010000", "Il Seicento", {104, 0, 0}, {ArticleButton("301104000000000"), MediumButton("10103"), kNone}},
    {"ATEA", "0001", "01000000", "Il teatro greco", {707, 0, 0}, {kNone, ArticleButton("301707000000000"), kNone}},
    {"ATEA", "0002", "02000000", "Il melodramma a teatro", {701, 0, 0}, {kNone, MediumButton("70703"), kNone}},
    {"ATEA", "0005", "02010000", "Il melodramma", {701, 0, 0}, {kNone, ArticleButton("301702000000000"), kNone}},
    {"ATEA", "0007", "03000000", "La commedia dell'arte", {703, 0, 0}, {kNone, MediumButton("70707"), kNone}},
    {"ATEA", "0019", "03010000", "Il teatro greco e le sue maschere", {707, 0, 0}, {kNone, kNone, kNone}},
    {"ATEA", "0026", "04000000", "Il teatro latino", {707, 0, 0}, {kNone, ArticleButton("301707000000000"), kNone}},
};

// Objects linked to atlas pages, as the discs hold them (the music atlas's links to
// its second-button media come from the start-up corrections).
const char* const kLinkedObjects[][4] = {
    {"AART", "0001", "M", "20203"}, {"AART", "0001", "M", "20204"}, {"AART", "0002", "M", "20202"},
    {"AART", "0003", "M", "20207"}, {"AART", "0004", "M", "20208"}, {"AMUS", "0001", "M", "70705"},
    {"AMUS", "0004", "M", "70708"}, {"APOE", "0001", "M", "10101"}, {"APOE", "0002", "M", "10103"},
    {"ATEA", "0001", "M", "70707"}, {"ATEA", "0002", "M", "70703"},
    {"AMUS", "0016", "M", "70702"}, {"AMUS", "0016", "M", "70703"}, {"APOE", "0040", "M", "10102"},
    {"APOE", "0040", "M", "10105"}, {"ATEA", "0019", "M", "70707"},
};

struct AtlasHome {
    const char* prefix;
    const char* buttons[3];
    const char* texts[3];
};

const AtlasHome kAtlasHomes[] = {
    {"AMUS", {"ASCOLTA", "PERSONAGGI", "OPERE"},
     {"STORIA", "INTERPRETI", "BRANI"}},
    {"AART", {"OPERE", "ARTISTI", "MOVIMENTI"},
     {"CAPOLAVORI", "BIOGRAFIE", "STILI"}},
    {"APOE", {"POESIE", "POETI", "METRICA"},
     {"ANTOLOGIA", "BIOGRAFIE", "FORME"}},
    // Only an object button and a text button.
    {"ATEA", {"", "AUTORI", ""}, {"TESTI", "", ""}},
};

struct TimelineEntry {
    const char* code;
    const char* title;
};

const TimelineEntry kHistoryTimeline[] = {
    {"0001", "Linea del tempo: la preistoria"},  {"0002", "Linea del tempo: le civiltà antiche"},
    {"0003", "Linea del tempo: Roma"},           {"0004", "Linea del tempo: l'alto Medioevo"},
    {"0005", "Linea del tempo: il basso Medioevo"}, {"0006", "Linea del tempo: il Rinascimento"},
    {"0007", "Linea del tempo: il Seicento"},    {"0008", "Linea del tempo: il Settecento"},
    {"0009", "Linea del tempo: l'Ottocento"},    {"0010", "Linea del tempo: il Novecento"},
};

// Items of the media libraries, by Id: library, title, medium, author article, work
// article. The main menu opens "MALE" on 149, "MCDP" on 1 and "MVAR" on 123.
struct LibraryItem {
    int id;
    const char* library;
    const char* title;
    const char* medium;  // nullptr = none
    int author_article;  // 0 = none
    const char* author_code;  // overrides the author article's code when set
    int work_article = 0;  // 0 = none
};

const LibraryItem kLibraryItems[] = {
    {149, "MALE", "Lettura: una poesia dei Canti", "10107", 107, nullptr},
    {2, "MALE", "Lettura: un'aria d'opera", "70701", 702, nullptr, 701},
    {3, "MALE", "Lettura: una canzone popolare", "70708", 0, nullptr},
    {4, "MALE", "Lettura: un segnale radio", "80803", 0, nullptr},
    // Paintings; the titles the start-up corrections rewrite are stored as the discs hold them.
    {1, "MCDP", "Il cenacolo", "20203", 203, nullptr, 205},
    {14, "MCDP", "Ritratto di giovane donna", "20201", 203, nullptr},
    {18, "MCDP", "Ritratto di un cavaliere", "20203", 203, nullptr},
    {23, "MCDP", "Cattedrale di Salisbuty", "20207", 0, nullptr},
    {47, "MCDP", "Ritratto di un musicista", "20204", 204, nullptr},
    {48, "MCDP", "Autoritratto con cappello", "20206", 0, nullptr},
    {53, "MCDP", "L'occhio come uno strano pallone", "20206", 0, nullptr},
    {61, "MCDP", "La zattera della medusa", "20202", 0, nullptr},
    {63, "MCDP", "Le dejeuner sur l'herbe", "20206", 0, nullptr},
    {66, "MCDP", "Les demoiselles d'Avignon", "20208", 0, nullptr},
    {76, "MCDP", "Ritratto di dama con ermellino", "20203", 203, nullptr},
    {79, "MCDP", "Nave Nave Moe", "20206", 0, nullptr},
    {85, "MCDP", "Aspen winter jazz", "20208", 0, "497837000000000"},
    {98, "MCDP", "Ritratto del doge", "30308", 0, nullptr},
    {106, "MCDP", "Ritratto di un umanista", "10103", 0, nullptr},
    {107, "MCDP", "Ritratto di un poeta", "10102", 102, nullptr},
    {110, "MVAR", "Visita: il teatro greco di Siracusa", "70707", 0, nullptr},
    {111, "MVAR", "Visita: un nuraghe", "40406", 0, nullptr},
    {112, "MVAR", "Visita: un castello medievale", "30303", 0, nullptr},
    {113, "MVAR", "Visita: un palazzo comunale", "30304", 0, nullptr},
    {123, "MVAR", "Visita: le terme di Caracalla", "30301", 0, nullptr},
    {124, "MVAR", "Visita: un anfiteatro romano", nullptr, 301, nullptr},
    {147, "MCDP", "Ritratto di un condottiero", "30302", 302, nullptr},
    {150, "ASMD", "L'Italia dei Comuni", "55050", 0, nullptr},
    {151, "ASMD", "Le repubbliche marinare", "55051", 0, nullptr},
    {152, "ASMD", "Il Risorgimento", "55052", 0, nullptr},
    {153, "ASMD", "L'Impero romano", "55053", 0, nullptr},
};

std::map<std::string, const Medium*> MediaByCode() {
    std::map<std::string, const Medium*> by_code;
    for (const auto& m : Media()) by_code[m.code] = &m;
    return by_code;
}

std::vector<CatalogueObject> BuildCatalogue() {
    std::vector<CatalogueObject> objects;
    for (const auto& a : Articles()) {
        objects.push_back({"L", ArticleCode(a.number), a.title, a.discs, ""});
    }
    for (const auto& g : Glossary()) {
        objects.push_back({"L", ArticleCode(g.number), g.title, g.discs, ""});
    }
    for (const auto& m : Media()) {
        if (IsSupportPicture(m)) continue;
        std::string stored;
        // The discs hold these media with the presence of disc 3 only.
        if (m.code == "40056" || m.code == "40058" || m.code == "40061" || m.code == "40062") stored = "NN3NNNNN9";
        objects.push_back({"M", m.code, m.caption, m.discs, stored});
    }
    for (const auto& p : ThematicPaths()) {
        objects.push_back({"PERC", p.code, p.title, p.discs, p.stored_presence});
    }
    for (const auto& page : kAtlasPages) {
        // Each atlas is on the discs of its environment: music 7, art 3, the anthologies 4.
        const std::string prefix = page.prefix;
        const DiscSet discs = prefix == "AMUS" ? Disc(7) : prefix == "AART" ? Disc(3) : Disc(4);
        objects.push_back({page.prefix, page.code, page.title, discs, ""});
    }
    for (const auto& t : kHistoryTimeline) {
        // The history timeline is on discs 6 and 8; the discs list it on the DVD alone.
        objects.push_back({"TSTO", t.code, t.title, Disc(6) | Disc(8), "NNNNNNNN9"});
    }
    std::sort(objects.begin(), objects.end(), [](const CatalogueObject& a, const CatalogueObject& b) {
        return std::tie(a.prefix, a.code) < std::tie(b.prefix, b.code);
    });
    for (auto& o : objects) {
        if (o.stored_presence.empty()) o.stored_presence = PresenceString(o.discs);
        // One medium the catalogue lists with no presence at all.
        if (o.prefix == "M" && o.code == kMediumWithoutPresence) o.stored_presence.clear();
    }
    return objects;
}

Row PivotRow(const CatalogueObject& o, const std::map<std::string, int> counters[10]) {
    Row row{{"Prefisso", Text(o.prefix)},
            {"Codice", Text(o.code)},
            {"Titolo", Text(o.title)},
            {"TitoloNormalizzato", Text(NormalizeTitle(o.title))},
            {"PresenzaCD", Text(o.stored_presence)}};
    for (int n = 1; n <= 9; ++n) {
        const auto it = counters[n].find(o.prefix + "|" + o.code);
        if (it != counters[n].end()) row.emplace_back("CounterCD" + std::to_string(n), Long(it->second));
    }
    return row;
}

// Position of every object in the alphabetical index of each disc, by the stored presence.
void Counters(const std::vector<CatalogueObject>& objects, std::map<std::string, int> counters[10]) {
    for (int n = 1; n <= 9; ++n) {
        std::vector<const CatalogueObject*> on_disc;
        for (const auto& o : objects) {
            // An empty presence puts the object on no disc.
            if (o.stored_presence.size() >= 9 && o.stored_presence[n - 1] != 'N') on_disc.push_back(&o);
        }
        std::stable_sort(on_disc.begin(), on_disc.end(), [](const CatalogueObject* a, const CatalogueObject* b) {
            const int c = jet::CompareText(NormalizeTitle(a->title), NormalizeTitle(b->title));
            if (c != 0) return c < 0;
            return std::tie(a->prefix, a->code) < std::tie(b->prefix, b->code);
        });
        int k = 0;
        for (const auto* o : on_disc) counters[n][o->prefix + "|" + o->code] = ++k;
    }
}

// Links and media of a markup text, in text order: (prefix, code).
std::vector<std::pair<std::string, std::string>> References(const std::string& markup) {
    std::vector<std::pair<std::string, std::string>> refs;
    for (std::size_t i = markup.find('{'); i != std::string::npos; i = markup.find('{', i + 1)) {
        const auto close = markup.find('}', i);
        const std::string inner = markup.substr(i + 1, close - i - 1);
        const std::string head = inner.substr(0, inner.find('|'));
        if (head.rfind("L:", 0) == 0) refs.emplace_back("L", ArticleCode(std::stoi(head.substr(2))));
        if (head.rfind("M:", 0) == 0) refs.emplace_back("M", head.substr(2));
    }
    return refs;
}

}  // namespace

const std::vector<CatalogueObject>& CatalogueObjects() {
    static const std::vector<CatalogueObject> all = BuildCatalogue();
    return all;
}

std::vector<StoredText> StoredTexts() {
    std::vector<StoredText> texts;
    for (const auto& a : Articles()) texts.push_back({"L", ArticleCode(a.number), a.title, a.discs, a.body});
    for (const auto& g : Glossary()) texts.push_back({"L", ArticleCode(g.number), g.title, g.discs, g.definition});
    for (const auto& p : ThematicPaths()) texts.push_back({"PERC", p.code, p.title, p.discs, p.body});
    std::sort(texts.begin(), texts.end(), [](const StoredText& a, const StoredText& b) {
        return std::tie(a.prefix, a.code) < std::tie(b.prefix, b.code);
    });
    return texts;
}

std::string MediumCaption(const std::string& code) {
    static const auto by_code = MediaByCode();
    const auto it = by_code.find(code);
    return it == by_code.end() ? std::string() : it->second->caption;
}

DatabaseContent MainDatabaseContent() {
    DatabaseContent db;
    db.schema = &MainDatabaseSchema();
    const auto& objects = CatalogueObjects();
    std::map<std::string, int> counters[10];
    Counters(objects, counters);

    auto& pivot = db.Table("OGGE_TabellaPivot");
    for (const auto& o : objects) pivot.rows.push_back(PivotRow(o, counters));

    auto& media = db.Table("MEDI_Mediateca");
    for (const auto& m : Media()) {
        media.rows.push_back({{"Prefisso", Text("M")},
                              {"Codice", Text(m.code)},
                              {"TipoLivello1", Text(std::string(1, m.type))},
                              {"SottoTipoLivello1", Text(m.subtype == ' ' ? "" : std::string(1, m.subtype))},
                              {"ImmagineDiSupporto", Text(m.support)},
                              {"Didascalia", Text(m.caption)}});
    }

    // Relations: every article, glossary entry and path contains what it links and shows.
    auto& relations = db.Table("OGGE_Relazioni");
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
    for (const auto& t : StoredTexts()) {
        for (const auto& [prefix, code] : References(t.body_markup)) {
            if (!seen.insert({t.prefix, t.code, prefix, code}).second) continue;
            relations.rows.push_back({{"PrefissoOggettoContenitore", Text(t.prefix)},
                                      {"CodiceOggettoContenitore", Text(t.code)},
                                      {"PrefissoOggettoContenuto", Text(prefix)},
                                      {"CodiceOggettoContenuto", Text(code)},
                                      {"CodicePadreContenitore", Text(t.code)},
                                      {"CodicePadreContenuto", Text(code)}});
        }
    }
    // An atlas page contains its texts, the objects of its buttons and its linked objects.
    auto relate = [&](const std::string& prefix, const std::string& code, const std::string& content_prefix,
                      const std::string& content_code) {
        if (!seen.insert({prefix, code, content_prefix, content_code}).second) return;
        relations.rows.push_back({{"PrefissoOggettoContenitore", Text(prefix)},
                                  {"CodiceOggettoContenitore", Text(code)},
                                  {"PrefissoOggettoContenuto", Text(content_prefix)},
                                  {"CodiceOggettoContenuto", Text(content_code)},
                                  {"CodicePadreContenitore", Text(code)},
                                  {"CodicePadreContenuto", Text(content_code)}});
    };
    for (const auto& p : kAtlasPages) {
        for (int text : p.texts) {
            if (text != 0) relate(p.prefix, p.code, "L", ArticleCode(text));
        }
        for (const auto& b : p.buttons) {
            if (*b.prefix) relate(p.prefix, p.code, b.prefix, b.code);
        }
    }
    for (const auto& l : kLinkedObjects) relate(l[0], l[1], l[2], l[3]);

    auto& pages = db.Table("ATLA_StrutturaPagina");
    for (const auto& p : kAtlasPages) {
        Row row{{"Prefisso", Text(p.prefix)}, {"Codice", Text(p.code)}, {"Livello", Text(p.level)}};
        for (int i = 0; i < 3; ++i) {
            if (p.texts[i] == 0) continue;
            const std::string n = std::to_string(i + 1);
            row.emplace_back("PrefissoTesto" + n, Text("L"));
            row.emplace_back("CodiceTesto" + n, Text(ArticleCode(p.texts[i])));
        }
        for (int i = 0; i < 3; ++i) {
            if (*p.buttons[i].prefix == 0) continue;
            const std::string n = std::to_string(i + 1);
            row.emplace_back("PrefissoPulsante" + n, Text(p.buttons[i].prefix));
            row.emplace_back("CodicePulsante" + n, Text(p.buttons[i].code));
        }
        pages.rows.push_back(std::move(row));
    }
    auto& linked = db.Table("ATLA_OggettiCollegati");
    for (const auto& l : kLinkedObjects) {
        linked.rows.push_back({{"PrefissoAtlante", Text(l[0])},
                               {"CodiceAtlante", Text(l[1])},
                               {"PrefissoOggetto", Text(l[2])},
                               {"CodiceOggetto", Text(l[3])},
                               {"MostraDidascalia", Value::Boolean(true)}});
    }
    auto& homes = db.Table("ATLA_StrutturaAtlante");
    for (const auto& h : kAtlasHomes) {
        homes.rows.push_back({{"Prefisso", Text(h.prefix)},
                              {"Pulsante1", Text(h.buttons[0])},
                              {"Pulsante2", Text(h.buttons[1])},
                              {"Pulsante3", Text(h.buttons[2])},
                              {"Testo1", Text(h.texts[0])},
                              {"Testo2", Text(h.texts[1])},
                              {"Testo3", Text(h.texts[2])}});
    }

    // Timelines: every picture of the timelines and of the year scale, and the areas over
    // their events' boxes; the sport timeline's scale rows come from the start-up corrections.
    auto& strips = db.Table("TLIN_Immagini");
    for (const TimelineSheet& sheet : TimelineSheets()) {
        strips.rows.push_back({{"Prefisso", Text(sheet.prefix)},
                               {"Codice", Text(Pad4(sheet.number))},
                               {"NomeFileImmagine", Text(sheet.file)}});
    }
    auto& areas = db.Table("TLIN_Link");
    for (const TimelineArea& a : TimelineAreas()) {
        const gfx::Rect& b = a.box;
        const std::string x1 = std::to_string(b.left), y1 = std::to_string(b.top);
        const std::string x2 = std::to_string(b.right), y2 = std::to_string(b.bottom);
        areas.rows.push_back({{"Prefisso", Text(a.prefix)},
                              {"Codice", Text(Pad4(a.picture))},
                              {"CodiceArea", Int(a.code_area)},
                              {"CoordinateVertici", Text(x1 + "," + y1 + "," + x2 + "," + y1 + "," + x2 + "," + y2 +
                                                         "," + x1 + "," + y2)},
                              {"LinkTarget", Text(ArticleCode(a.article))},
                              {"PrefissoLinkTarget", Text("L")},
                              {"LinkType", Int(a.link_type)}});
    }

    auto& libraries = db.Table("Mediateche");
    for (const auto& item : kLibraryItems) {
        Row row{{"Id", Long(item.id)},
                {"PrefissoAmbiente", Text(item.library)},
                {"Titolo", Text(item.title)},
                {"TitoloNormalizzato", Text(NormalizeTitle(item.title))},
                {"PrefissoMedia", Text("M")}};
        if (item.medium) row.emplace_back("CodiceMedia", Text(item.medium));
        if (item.author_code) {
            row.emplace_back("PrefissoAutore", Text("L"));
            row.emplace_back("CodiceAutore", Text(item.author_code));
        } else if (item.author_article) {
            row.emplace_back("PrefissoAutore", Text("L"));
            row.emplace_back("CodiceAutore", Text(ArticleCode(item.author_article)));
        }
        if (item.work_article) {
            row.emplace_back("PrefissoOpera", Text("L"));
            row.emplace_back("CodiceOpera", Text(ArticleCode(item.work_article)));
        }
        libraries.rows.push_back(std::move(row));
    }

    auto& object_themes = db.Table("OGGE_Temi");
    std::set<std::string> glossary_themes;
    auto add_theme = [&](const std::string& prefix, const std::string& code, const std::string& theme) {
        const auto t = SplitTheme(theme);
        object_themes.rows.push_back({{"Prefisso", Text(prefix)},
                                      {"Codice", Text(code)},
                                      {"Livello1", Text(t[0])},
                                      {"Livello2", Text(t[1])},
                                      {"Livello3", Text(t[2])}});
    };
    std::set<std::string> themed;  // "prefix|code|theme"
    for (const auto& a : Articles()) {
        add_theme("L", ArticleCode(a.number), a.theme);
        // A medium takes the themes of the articles that show it.
        for (const auto& [prefix, code] : References(a.body)) {
            if (prefix == "M" && themed.insert(code + "|" + a.theme).second) add_theme("M", code, a.theme);
        }
    }
    for (const auto& g : Glossary()) {
        add_theme("L", ArticleCode(g.number), g.theme);
        glossary_themes.insert(g.theme);
    }
    auto& glossary_list = db.Table("OGGE_TemiPerGlossario");
    for (const auto& theme : glossary_themes) {
        const auto t = SplitTheme(theme);
        glossary_list.rows.push_back({{"Livello1", Text(t[0])}, {"Livello2", Text(t[1])}, {"Livello3", Text(t[2])}});
    }
    for (const auto& th : Themes()) {
        if (th.l2.empty()) {
            db.Table("TEMI_Livello1").rows.push_back(
                {{"Livello1", Text(LevelCode(th.l1))}, {"Descrizione", Text(th.description)}, {"Ordinamento", Int(th.order)}});
        } else if (th.l3.empty()) {
            db.Table("TEMI_Livello2").rows.push_back({{"Livello1", Text(LevelCode(th.l1))},
                                                       {"Livello2", Text(LevelCode(th.l2))},
                                                       {"Descrizione", Text(th.description)},
                                                       {"Ordinamento", Int(th.order)}});
        } else {
            db.Table("TEMI_Livello3").rows.push_back({{"Livello1", Text(LevelCode(th.l1))},
                                                       {"Livello2", Text(LevelCode(th.l2))},
                                                       {"Livello3", Text(LevelCode(th.l3))},
                                                       {"Descrizione", Text(th.description)},
                                                       {"Ordinamento", Int(th.order)}});
        }
    }
    // Glossary entries: the glossary's own short articles, plus an atlas page listed in a
    // glossary and an article whose glossary row has no CounterCD9 (never listed).
    struct GlossaryRow {
        std::string prefix, code, title, presence;
        bool counted = true;
    };
    std::vector<GlossaryRow> entries;
    for (const auto& g : Glossary()) {
        entries.push_back({"L", ArticleCode(g.number), g.title, PresenceString(g.discs)});
    }
    // Themes that only glossary entries use: a second level-2 theme in the art group, two
    // level-2 themes of the same name in two groups, and one whose only entry is not counted.
    struct GlossaryTheme {
        const char* l1;
        const char* l2;
        const char* l3;
        const char* description2;
        const char* description3;
    };
    const GlossaryTheme kGlossaryThemes[] = {
        {"02", "02", "01", "Pittura murale", "Affresco e mosaico"},
        {"05", "02", "01", "Esercizi", "Problemi svolti"},
        {"06", "02", "01", "Generalità", "Concetti di base"},
        {"07", "02", "01", "Generalità", "Concetti di base"},
    };
    for (const auto& t : kGlossaryThemes) {
        db.Table("TEMI_Livello2").rows.push_back({{"Livello1", Text(t.l1)},
                                                   {"Livello2", Text(t.l2)},
                                                   {"Descrizione", Text(t.description2)},
                                                   {"Ordinamento", Int(2)}});
        db.Table("TEMI_Livello3").rows.push_back({{"Livello1", Text(t.l1)},
                                                   {"Livello2", Text(t.l2)},
                                                   {"Livello3", Text(t.l3)},
                                                   {"Descrizione", Text(t.description3)},
                                                   {"Ordinamento", Int(1)}});
        glossary_list.rows.push_back({{"Livello1", Text(t.l1)}, {"Livello2", Text(t.l2)}, {"Livello3", Text(t.l3)}});
    }
    add_theme("L", ArticleCode(906), "002.002.001");  // Intonaco: two art themes, listed once under "Arte"
    add_theme("AART", "0002", "002.002.001");
    entries.push_back({"AART", "0002", "L'affresco", PresenceString(Disc(3))});
    add_theme("L", ArticleCode(505), "005.002.001");  // Teorema di Pitagora, also under 005.001.003
    entries.push_back({"L", ArticleCode(505), "Teorema di Pitagora", PresenceString(Disc(5)), false});
    add_theme("L", ArticleCode(917), "006.002.001");  // Habitat
    add_theme("L", ArticleCode(919), "007.002.001");  // Libretto

    auto& glossary = db.Table("OGGE_Glossario");
    std::stable_sort(entries.begin(), entries.end(), [](const GlossaryRow& a, const GlossaryRow& b) {
        return jet::CompareText(NormalizeTitle(a.title), NormalizeTitle(b.title)) < 0;
    });
    int position = 0;
    for (const auto& g : entries) {
        Row row{{"Prefisso", Text(g.prefix)},
                {"Codice", Text(g.code)},
                {"Titolo", Text(g.title)},
                {"TitoloNormalizzato", Text(NormalizeTitle(g.title))},
                {"PresenzaCD", Text(g.presence)}};
        if (g.counted) row.emplace_back("CounterCD9", Long(++position));
        glossary.rows.push_back(std::move(row));
    }
    CompleteThemeRows(db);
    return db;
}

DatabaseContent ChronologyContent() {
    DatabaseContent db;
    db.schema = &ChronologyDatabaseSchema();
    auto& events = db.Table("Cronologia");
    for (const auto& e : Chronology()) {
        events.rows.push_back({{"Contatore", Long(e.counter)}, {"Anno", Long(e.year)}, {"Testo_Evento", Text(e.text)}});
    }
    auto& themes = db.Table("Tabtematica");
    const char* const kThemes[][2] = {{"01", "Storia politica"}, {"02", "Arte e cultura"}, {"03", "Scienza e tecnica"}};
    for (const auto& t : kThemes) themes.rows.push_back({{"Cmon", Text(t[0])}, {"Tmon", Text(t[1])}});
    return db;
}

DatabaseContent DictionaryContent() {
    DatabaseContent db;
    db.schema = &DictionaryDatabaseSchema();
    auto fill = [&](const char* table, const std::vector<DictionaryEntry>& entries) {
        std::vector<const DictionaryEntry*> sorted;
        for (const auto& e : entries) sorted.push_back(&e);
        std::stable_sort(sorted.begin(), sorted.end(), [](const DictionaryEntry* a, const DictionaryEntry* b) {
            return jet::CompareText(NormalizeTitle(a->word), NormalizeTitle(b->word)) < 0;
        });
        auto& rows = db.Table(table);
        int counter = 0;
        for (const auto* e : sorted) {
            std::string body = e->body;
            std::replace(body.begin(), body.end(), '\n', '\r');
            rows.rows.push_back({{"Contatore", Long(++counter)},
                                 {"Voce", Text(e->word)},
                                 {"VoceNormalizzata", Text(NormalizeTitle(e->word))},
                                 {"Corpo", Text(body)}});
        }
    };
    fill("Tabella_Dizionario_Italiano", Dictionary());
    fill("Tabella_Sinonimi_Contrari", SynonymsAndAntonyms());
    return db;
}

namespace {

jet::DataType ToJet(JetType t) {
    switch (t) {
        case JetType::Text: return jet::DataType::Text;
        case JetType::Memo: return jet::DataType::Memo;
        case JetType::Byte: return jet::DataType::Byte;
        case JetType::Integer: return jet::DataType::Integer;
        case JetType::Long: return jet::DataType::Long;
        case JetType::Counter: return jet::DataType::Counter;
        case JetType::Double: return jet::DataType::Double;
        case JetType::Boolean: return jet::DataType::Boolean;
        case JetType::Date: return jet::DataType::Date;
    }
    return jet::DataType::Text;
}

}  // namespace

jet::TableDef JetTable(const TableDef& table) {
    jet::TableDef def;
    def.name = table.name;
    for (const auto& f : table.fields) def.fields.push_back({f.name, ToJet(f.type), f.size, f.required});
    for (const auto& i : table.indexes) {
        jet::IndexDef idx;
        idx.name = i.name;
        for (const auto& c : i.columns) idx.keys.push_back({c, false});
        idx.primary = i.primary;
        idx.unique = i.unique || i.primary;
        def.indexes.push_back(std::move(idx));
    }
    return def;
}

void WriteDatabase(const DatabaseContent& content, const std::filesystem::path& file) {
    // No password: the program passes the one of its settings, which a file made
    // without one accepts.
    auto db = jet::Database::Create(file.string(), "");
    for (const auto& t : content.schema->tables) db->CreateTable(JetTable(t));
    for (const auto& q : content.schema->queries) db->CreateQuery(q.name, q.sql);
    db->BeginTrans();
    for (const auto& t : content.tables) {
        if (!content.schema->Find(t.table)) throw std::logic_error("rows for an unknown table " + t.table);
        auto rs = db->OpenRecordset(t.table, jet::RecordsetType::Table);
        for (const auto& row : t.rows) {
            rs->AddNew();
            for (const auto& [name, value] : row) rs->SetField(name, value);
            rs->Update();
        }
        rs->Close();
    }
    db->CommitTrans();
    db->Close();
}

}  // namespace vek::sample
