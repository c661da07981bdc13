// Media, themes, glossary, dictionary and chronology of the sample edition, and the
// small text helpers shared by the writers.
#include "Content.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "WorkbookTables.h"

namespace vek::sample {

// Turns the bit set into nine characters whose position is fixed, so a reader can test one disc by
// looking at one place. Disc(4) has bits 4 and 9 set and gives "NNN4NNNN9"; an empty set gives
// nine times "N". Bits outside 1 to 9 are ignored.
std::string PresenceString(DiscSet discs) {
    std::string s(9, 'N');
    for (int n = 1; n <= 9; ++n) {
        // Bits count from 1 and string positions from 0, hence n - 1 on the left and n on the
        // right. Bit 0 stands for no disc. Adding n to '0' yields one digit, which holds because n
        // stops at 9.
        if (discs & (1u << n)) s[n - 1] = static_cast<char>('0' + n);
    }
    return s;
}

// Builds the code by plain concatenation: 3 + 3 + 9 characters make fifteen. Article 101 becomes
// "301101000000000" and article 7 becomes "301007000000000". Glossary entries number themselves in
// the same three-digit range, so 901 gives "301901000000000".
std::string ArticleCode(int number) {
    // The range check keeps the code at fifteen characters. A fourth digit or a minus sign would
    // shift the nine zeros and give a code of another length, so a bad number stops the caller
    // with an exception instead.
    if (number < 0 || number > 999) throw std::logic_error("article number out of range: " + std::to_string(number));
    char buf[8];
    // The zero padding matters for numbers below 100. After the check above there are three digits
    // and the terminator to write, which fit the buffer.
    std::snprintf(buf, sizeof buf, "%03d", number);
    return "301" + std::string(buf) + "000000000";
}

namespace {

// Decodes UTF-8 into code points; the content is our own, so it is well formed.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    // The index has no step in the loop header, because a character takes one to four bytes; the
    // body advances it by the length read from the lead byte.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        // The high bits of the lead byte give the length, and the mask keeps the payload bits. For
        // "à" (C3 A0), C3 >> 5 is 6, so the length is 2 and cp starts as 3. The last branch takes
        // whatever is left as a four-byte lead, so a stray continuation byte would be read that
        // way too; the function relies on well-formed input.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
        else { cp = c & 0x07; len = 4; }
        // Each continuation byte adds six bits: for "à", (3 << 6) | 0x20 gives 0xE0. The cast
        // stops a negative char from spreading its sign bits into cp. The size test keeps a
        // sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        // For a sequence cut short this can move i beyond the size; the loop test uses "less
        // than", so it still ends.
        i += len;
    }
    return out;
}

// The inverse of Decode, choosing the shortest form by the size of the code point. 0xE0 is below
// 0x800, so it becomes 0xC0 | 3 and 0x80 | 0x20, the bytes C3 A0 again. Surrogates and values
// above 0x10FFFF are not checked for, as Decode yields none from well-formed text.
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// Works on code points, not bytes, so that an accented letter is one unit to look up and replace.
// The steps are folding through the table, lowering what is still a capital, then dropping the
// marks. "Città d'arte" becomes "citta darte": the accent is folded, the apostrophe disappears and
// the space stays.
std::string NormalizeTitle(const std::string& utf8) {
    // The two strings are parallel: the character at one index of the source is replaced by the
    // one at the same index of the target. Both must keep the same length (56 code points), since
    // the target is indexed with a position found in the source. An insertion in one needs its
    // partner at the same place in the other. They are decoded once, on the first call.
    static const std::u32string kSource =
        Decode("*#?[|-_,'.ÇüéâäàåçêëèïîìÄÅÉôöòûùÿÖÜáíóúñÑãšŠÀÁÃÈÉÌÍÒÓÙÚ\"");
    static const std::u32string kTarget =
        Decode("**********cueaaaaceeeiiiaaeooouuyouaiounnassaaaeeiioouu*");
    std::u32string s = Decode(utf8);
    for (char32_t& c : s) {
        // The first match counts. "É" stands twice in the source, which does no harm because both
        // places map to "e". A character absent from the table, such as a parenthesis or the
        // typographic apostrophe U+2019, passes through as it is.
        const auto pos = kSource.find(c);
        if (pos != std::u32string::npos) c = kTarget[pos];
        // Lower case: ASCII and the Latin-1 capitals (the accented ones the table
        // leaves are only lowered).
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
    }
    // The asterisk serves as a deletion mark: the table maps punctuation to it, and this second
    // pass leaves it out. An asterisk typed in the title goes the same way. A title made of
    // nothing but such marks gives an empty key.
    std::u32string out;
    for (char32_t c : s) {
        if (c != U'*') out.push_back(c);
    }
    return Encode(out);
}

namespace {

// Captions and kinds of the media the articles show, by code.
struct MediumSeed {
    // Rows are filled by position, so the order of these fields is part of the table. There is no
    // field for discs: BuildMedia starts a seed with an empty set and fills it from the articles.
    const char* code;
    char type;
    char subtype;
    const char* support;
    const char* caption;
};

// A row needs an article whose body holds its code as {M:code}, or its disc set stays empty. The
// fourth column names a supporting picture, such as 10197 for 10107; these pictures need no row
// here, because BuildMedia makes entries for them from the column itself.
const MediumSeed kArticleMedia[] = {
    {"10101", '1', ' ', "", "Una pagina miniata di un codice trecentesco del poema"},
    {"10102", '1', ' ', "", "Ritratto immaginario del poeta con la corona d'alloro"},
    {"10103", '1', ' ', "", "La casa del poeta ad Arquà"},
    {"10105", '2', ' ', "", "Giovani in un giardino: illustrazione per le novelle"},
    {"10106", '1', ' ', "", "Il lago di Como, scenario del romanzo"},
    {"10107", '3', ' ', "10197", "Lettura di una poesia dei Canti"},
    {"20201", '1', ' ', "", "La cupola di Santa Maria del Fiore a Firenze"},
    {"20202", '1', ' ', "", "Particolare di un affresco trecentesco"},
    {"20203", '1', ' ', "", "Studio di macchina per il volo"},
    {"20204", '1', ' ', "", "Il David in marmo, alto oltre cinque metri"},
    {"20206", '2', ' ', "", "Ninfee in uno stagno al tramonto"},
    {"20207", '1', ' ', "", "Una facciata barocca con colonne e volute"},
    {"20208", 'A', ' ', "", "Tessere di un mosaico bizantino"},
    {"30301", '1', ' ', "", "L'estensione dell'impero sotto Traiano"},
    {"30302", '4', ' ', "", "Filmato: la battaglia di Alesia ricostruita"},
    {"30303", '1', ' ', "", "Un castello medievale su un colle"},
    {"30304", '1', ' ', "", "Il palazzo pubblico di un comune toscano"},
    {"30305", '1', ' ', "", "Cavalieri crociati in partenza"},
    {"30306", '7', ' ', "", "Il Tricolore del 1848"},
    {"30307", '1', ' ', "", "La presa della Bastiglia"},
    {"30308", '1', ' ', "", "Galere veneziane nel bacino di San Marco"},
    {"40401", '1', ' ', "", "Il massiccio del Monte Bianco"},
    {"40402", '1', ' ', "", "Il Mediterraneo visto dallo spazio"},
    {"40403", '1', ' ', "", "Il delta del Po"},
    {"40404", '1', ' ', "", "Il Gran Sasso d'Italia"},
    {"40405", '1', ' ', "", "L'Etna innevato"},
    {"40406", '1', ' ', "", "Un nuraghe"},
    {"40407", '4', '2', "", "Filmato: un'eruzione di lava fluida"},
    {"40408", '6', ' ', "", "Tabella: temperature e piogge medie di Palermo"},
    {"50501", '5', '2', "", "Animazione: gli elettroni attorno al nucleo"},
    {"50502", '1', ' ', "", "La Luna e la Terra"},
    {"50503", '1', ' ', "", "Schema di una cellula vegetale"},
    {"50504", '1', ' ', "", "Una foglia al microscopio"},
    {"50505", '1', ' ', "", "La dimostrazione grafica del teorema"},
    {"50506", '1', ' ', "", "Una centrale idroelettrica"},
    {"50507", '5', '2', "", "Animazione: i pianeti in orbita attorno al Sole"},
    {"50508", '1', ' ', "", "Il cannocchiale di Galileo"},
    {"60601", '1', ' ', "", "Una catena alimentare del bosco"},
    {"60602", '1', ' ', "", "Un bosco di faggi in autunno"},
    {"60603", '1', ' ', "", "Un lupo nella neve"},
    {"60604", '1', ' ', "", "Un'aquila reale in volo"},
    {"60605", '1', ' ', "", "Stambecchi nel Parco del Gran Paradiso"},
    {"60606", '4', ' ', "", "Filmato: delfini che saltano fuori dall'acqua"},
    {"60607", '1', ' ', "", "Una grande quercia isolata"},
    {"60608", '1', ' ', "", "Insetti di un prato fiorito"},
    {"70701", '3', ' ', "70791", "Ascolto: un'aria d'opera"},
    {"70702", '9', ' ', "70792", "Ascolto: un coro d'opera"},
    {"70703", '1', ' ', "", "Maschere dell'opera buffa"},
    {"70704", 'B', ' ', "70794", "Ascolto: il suono del violino"},
    {"70705", '1', ' ', "", "La disposizione dell'orchestra"},
    {"70706", '1', ' ', "", "Un set cinematografico all'aperto"},
    {"70707", '1', ' ', "", "Il teatro greco di Siracusa"},
    {"70708", '3', ' ', "70798", "Ascolto: una canzone popolare"},
    {"80801", '1', ' ', "", "Una locomotiva a vapore"},
    {"80802", '1', ' ', "", "Un apparecchio telegrafico"},
    {"80803", '3', ' ', "80893", "Ascolto: un segnale radio"},
    {"80804", '1', ' ', "", "Un'automobile dei primi del Novecento"},
    {"80805", '1', ' ', "", "Un personal computer"},
    {"80806", '1', ' ', "", "Schema di una rete di computer"},
    {"80807", '1', ' ', "", "La linea Napoli-Portici"},
    {"80808", '1', ' ', "", "Pannelli solari su un tetto"},
};

// Media whose supporting picture the start-up corrections set: as the discs hold
// them, each with an earlier picture.
const char* const kCorrectedSoundCodes[] = {"33856", "33857", "33858", "33859", "33860", "33861",
                                            "33862", "33863", "33864", "33865", "33866", "33867",
                                            "33868", "33869", "33870", "33871", "33872", "33873",
                                            "33874", "33875", "33876", "33877", "33878"};

// Media the music atlas pages link (the corrections add the links).
const char* const kMusicAtlasMedia[] = {
    "30001", "30005", "30006", "30012", "30016", "30019", "30024", "30025", "30029", "30030", "30031",
    "30033", "30044", "30046", "30050", "30504", "30505", "30509", "30510", "30512", "30525", "30526",
    "30527", "30530", "30533", "30534", "30538", "30549", "30551", "30556", "30561", "30569", "30571",
    "30573", "30581", "30582", "30583", "31041", "31045", "33887"};

// Both users of this table index it with i % 10, so it has to keep at least ten names; with fewer,
// the index would run past the end.
const char* const kInstruments[] = {"pianoforte", "flauto", "violoncello", "clavicembalo", "tromba",
                                    "arpa",       "organo", "chitarra",    "oboe",         "timpani"};

// Assembles the catalogue in an order that matters: seeds first, then their discs from the
// articles, then entries with discs of their own, then the supporting pictures, which need the
// disc sets of the media before them. Sorting comes last. An entry that names a supporting picture
// must be added before the pass that collects these pictures.
std::vector<Medium> BuildMedia() {
    std::vector<Medium> media;
    for (const auto& s : kArticleMedia) {
        media.push_back({s.code, s.type, s.subtype, s.support, s.caption, 0});
    }
    // Disc sets of the article media come from the articles that show them.
    for (auto& m : media) {
        // Scans the articles for each seed and joins the discs of those that show it. A medium
        // shown by one article on disc 1 and another on disc 3 ends with bits 1, 3 and 9. The loop
        // stands before the other push_back calls, so the disc sets given by hand below are not
        // touched.
        for (const auto& a : Articles()) {
            // The closing brace is part of the search text, so only the plain form {M:10101}
            // counts; a reference with its own caption, {M:10101|...}, does not match. The brace
            // also stops a code from matching the beginning of a longer one.
            if (a.body.find("{M:" + m.code + "}") != std::string::npos) m.discs |= a.discs;
        }
    }
    // A picture disc 1 holds but the catalogue lists without presence.
    media.push_back({kMediumWithoutPresence, '1', ' ', "", "Fotografia senza presenza", Disc(1)});
    // Kinds no article shows: a picture of type 8, an animation stored as a video, the
    // climate and economic tables (shown by their previews alone) and a sound without a
    // picture of its own.
    media.push_back({"80809", '8', ' ', "", "Il primo volo a motore dei fratelli Wright", Disc(8)});
    // The blank subtype is what sets this entry apart from the article animations 50501 and 50507,
    // which have the same type '5' but subtype '2'.
    media.push_back({"50509", '5', ' ', "", "Le fasi lunari in un mese, animate", Disc(5)});
    media.push_back({"40420", 'H', ' ', "", "Tabella climatica di Cagliari", Disc(4)});
    media.push_back({"40421", 'I', ' ', "", "Tabella economica della Lombardia", Disc(4)});
    // With an empty support field, this sound and the two after it add nothing to the collection
    // of supporting pictures further down.
    media.push_back({"80810", '3', ' ', "", "Il segnale orario della radio", Disc(8)});
    media.push_back({"70711", '9', ' ', "", "Un canto gregoriano senza immagine", Disc(7)});
    media.push_back({"70712", 'B', ' ', "", "Un assolo di clarinetto senza immagine", Disc(7)});
    // A virtual visit: a panorama the media window opens by its code.
    media.push_back({"50510", 'Q', ' ', "", "Visita virtuale: una piazza a tutto tondo", Disc(5)});
    // Catalogued media whose files no disc holds (see kMediaWithoutFiles).
    media.push_back({"10108", '1', ' ', "", "Ritratto di un letterato scomparso", Disc(1)});
    // Here the sound's own file is missing, as 70709 is in kMediaWithoutFiles. Its picture 70799
    // is not in that list and gets a catalogue entry on disc 7 from the supporting picture pass.
    media.push_back({"70709", '3', ' ', "70799", "Una registrazione di cui resta la sola immagine", Disc(7)});
    // The opposite case: 70710 is not in kMediaWithoutFiles, but its picture 70800 is. The picture
    // is still catalogued below like the others, so the entry exists while no disc holds the file.
    media.push_back({"70710", '9', ' ', "70800", "Un coro di cui manca l'immagine", Disc(7)});
    // Flags, pictures of the music and history libraries.
    media.push_back({"A0039", 'A', ' ', "", "Bandiera dell'Italia", Disc(3) | Disc(4)});
    media.push_back({"A0033", 'A', ' ', "", "Bandiera della Francia", Disc(3) | Disc(4)});
    // Tables of every shape, damaged ones among them, on the geography disc.
    for (const auto& [code, caption] : TableMedia()) media.push_back({code, '6', ' ', "", caption, Disc(4)});
    // The counter does two jobs in the loop: i % 10 picks the instrument, and i + 1 is printed in
    // the caption. There are 23 codes for ten names, so the number keeps the captions apart: the
    // first is "Ascolto guidato: il pianoforte (1)", the eleventh "Ascolto guidato: il pianoforte
    // (11)".
    int i = 0;
    for (const char* code : kCorrectedSoundCodes) {
        // Earlier supporting picture: the generic sound picture the corrections replace.
        // The music atlas and its sounds are on disc 7.
        media.push_back({code, '3', ' ', "10690",
                         std::string("Ascolto guidato: il ") + kInstruments[i % 10] + " (" + std::to_string(i + 1) + ")",
                         Disc(7)});
        ++i;
    }
    // Starting again from 0 makes the atlas examples begin with "pianoforte"; carrying on from 23
    // would begin them with "clavicembalo". These captions have no number, so the 40 codes share
    // ten captions, four codes to each. The code, not the caption, identifies the medium.
    i = 0;
    for (const char* code : kMusicAtlasMedia) {
        media.push_back({code, '3', ' ', "10690",
                         std::string("Atlante della musica: esempio per ") + kInstruments[i % 10], Disc(7)});
        ++i;
    }
    // Catalogue entries the corrections give new presence strings.
    for (const char* code : {"40056", "40058", "40061", "40062"}) {
        // The comparison goes through std::string because code is a pointer, and == on two
        // pointers would compare addresses instead of text. The test gives 40062 disc 4 as well,
        // so its presence is "NN34N6NN9" while the other three have "NN3NN6NN9".
        media.push_back({code, '1', ' ', "", std::string("Carta storica dell'Europa n. ") + code,
                         Disc(3) | Disc(6) | (std::string(code) == "40062" ? Disc(4) : 0u)});
    }
    // Dynamic maps of the historical atlas: the media library "ASMD".
    const char* const kMapTitles[] = {"L'Europa di Napoleone", "Roma contro Cartagine", "Le grandi esplorazioni",
                                      "Le Crociate", "L’epopea dei Mongoli",
                                      "L'Europa: dalla guerra fredda all’euro", "L'impero di Carlo Magno",
                                      "Nascita e crollo dell’impero romano", "L’espansione dell’Islam",
                                      "Le conquiste di Alessandro Magno", "La conquista del West"};
    const char* const kEarlierMaps[] = {"L'Italia dei Comuni", "Le repubbliche marinare", "Il Risorgimento",
                                        "L'Impero romano"};
    // Codes run on from the first group to the second without a gap: 55050 to 55053 here, 55054 to
    // 55064 in the next loop. A map added to the earlier titles would need the start of the next
    // loop moved, or two entries would share a code.
    for (int k = 0; k < 4; ++k) {
        media.push_back({std::to_string(55050 + k), '5', '2', "", std::string("Mappa dinamica: ") + kEarlierMaps[k],
                         Disc(3)});
    }
    // The bound must match the number of titles in kMapTitles, as both the index and the code come
    // from k: k = 0 gives 55054, "L'Europa di Napoleone", and k = 10 gives 55064, "La conquista
    // del West".
    for (int k = 0; k < 11; ++k) {
        media.push_back({std::to_string(55054 + k), '5', '2', "", std::string("Mappa dinamica: ") + kMapTitles[k],
                         Disc(3)});
    }
    // Supporting pictures of sounds, each on the discs of its sounds.
    std::map<std::string, DiscSet> supports;
    // Gathers the pictures in a map instead of appending them at once, since push_back during this
    // loop could move the vector's storage and invalidate the iteration. The map also merges
    // sounds that share a picture: 10690 is named by all the guided listening and atlas sounds and
    // ends as a single entry on disc 7.
    for (const auto& m : media) {
        if (!m.support.empty()) supports[m.support] |= m.discs;
    }
    // Pictures the corrections name as supporting pictures.
    for (const char* code : {"29629", "29637", "29636", "29663", "29669", "29667", "29710", "18331", "21306",
                             "29712", "20339", "21885", "20916", "16080", "23429"}) {
        // Using |= adds disc 1 to a picture some sound has already brought in and creates the
        // entry when none has; a plain assignment would lose the discs collected above.
        supports[code] |= Disc(1);
    }
    // The loop walks the map while it appends to media, so growth of the vector does not disturb
    // it. Each code is a key once, hence one new entry for each picture.
    for (const auto& entry : supports) {
        // Named references are used here because a C++17 lambda cannot capture a structured
        // binding, and the one below needs the code.
        const std::string& code = entry.first;
        const DiscSet discs = entry.second;
        // One sound of type 'B' among the users is enough to make the picture type 'A': 70794,
        // used by 70704, becomes 'A', while 70791, used by the type '3' sound 70701, becomes '1'.
        // Entries this loop has already appended have an empty support field and cannot match.
        const bool bmp = std::any_of(media.begin(), media.end(),
                                     [&](const Medium& m) { return m.support == code && m.type == 'B'; });
        media.push_back({code, bmp ? 'A' : '1', ' ', "", "Immagine di supporto", discs});
    }
    // Codes compare as text, which agrees with numeric order as long as the numeric ones have five
    // digits; the flags follow them, since 'A' sorts after the digits. Entries with equal codes
    // would both remain, in no fixed order, so codes need to be unique before this point.
    std::sort(media.begin(), media.end(), [](const Medium& a, const Medium& b) { return a.code < b.code; });
    return media;
}

// The levels are told apart by the empty codes: a main theme has two, a middle one has one. The
// last number ranks a theme among its siblings, so it starts again at 1 under each parent. The
// three codes joined by dots are what articles and glossary entries refer to: "001.001.002" is
// "Metrica e generi".
const Theme kThemes[] = {
    {"001", "", "", "Letteratura", 1},
    {"001", "001", "", "Letteratura italiana", 1},
    {"001", "001", "001", "Autori e opere", 1},
    {"001", "001", "002", "Metrica e generi", 2},
    {"001", "001", "003", "Ottocento", 3},
    {"002", "", "", "Arte", 2},
    {"002", "001", "", "Storia dell'arte", 1},
    {"002", "001", "001", "Artisti", 1},
    {"002", "001", "002", "Tecniche", 2},
    {"002", "001", "003", "Movimenti e stili", 3},
    {"003", "", "", "Storia", 3},
    {"003", "001", "", "Storia d'Europa", 1},
    {"003", "001", "001", "Età antica", 1},
    {"003", "001", "002", "Medioevo", 2},
    {"003", "001", "003", "Età moderna e contemporanea", 3},
    {"004", "", "", "Geografia", 4},
    {"004", "001", "", "Geografia d'Italia", 1},
    {"004", "001", "001", "Monti e fiumi", 1},
    {"004", "001", "002", "Mari e isole", 2},
    {"004", "001", "003", "Clima e fenomeni", 3},
    {"005", "", "", "Scienze", 5},
    {"005", "001", "", "Scienze fisiche e naturali", 1},
    {"005", "001", "001", "Fisica e chimica", 1},
    {"005", "001", "002", "Biologia", 2},
    {"005", "001", "003", "Matematica e astronomia", 3},
    {"006", "", "", "Natura", 6},
    {"006", "001", "", "Ambiente", 1},
    {"006", "001", "001", "Piante e boschi", 1},
    {"006", "001", "002", "Animali", 2},
    {"006", "001", "003", "Tutela della natura", 3},
    {"007", "", "", "Musica e spettacolo", 7},
    {"007", "001", "", "Musica, teatro e cinema", 1},
    {"007", "001", "001", "Opera e canzone", 1},
    {"007", "001", "002", "Strumenti e orchestra", 2},
    {"007", "001", "003", "Teatro e cinema", 3},
    {"008", "", "", "Tecnologia", 8},
    {"008", "001", "", "Invenzioni", 1},
    {"008", "001", "001", "Macchine e trasporti", 1},
    {"008", "001", "002", "Comunicazioni", 2},
    {"008", "001", "003", "Informatica ed energia", 3},
};

// Each theme string has to name a third-level row of kThemes. Numbers share one three-digit space
// with the articles because both go through ArticleCode, so a new entry needs a number no article
// has. An entry can be on several discs: 913 has discs 4 and 5 and thus the presence "NNN45NNN9".
const GlossaryEntry kGlossary[] = {
    {901, "Endecasillabo", "001.001.002", Disc(1), "Verso di undici sillabe, con l'ultimo accento sulla decima: il verso principe della poesia italiana."},
    {902, "Terzina", "001.001.002", Disc(1), "Strofa di tre versi; nella terzina incatenata il verso centrale rima con il primo e il terzo della successiva."},
    {903, "Allegoria", "001.001.001", Disc(1), "Figura per cui un racconto o un'immagine esprimono un significato diverso da quello letterale."},
    {904, "Novella", "001.001.001", Disc(1), "Breve racconto in prosa, di solito con un intreccio semplice e un finale a sorpresa."},
    {905, "Chiaroscuro", "002.001.002", Disc(2), "Uso dei passaggi graduali di luce e ombra per dare rilievo alle figure dipinte."},
    {906, "Intonaco", "002.001.002", Disc(2), "Strato di malta steso sul muro, che riceve i colori dell'affresco."},
    {907, "Punto di fuga", "002.001.002", Disc(2), "Il punto in cui sembrano convergere le rette parallele in una rappresentazione prospettica."},
    {908, "Console", "003.001.001", Disc(3), "Nella Roma repubblicana, ciascuno dei due magistrati supremi eletti ogni anno."},
    {909, "Podestà", "003.001.002", Disc(3), "Magistrato forestiero chiamato a governare un comune medievale per un periodo stabilito."},
    {910, "Doge", "003.001.002", Disc(3), "Il capo elettivo delle repubbliche di Venezia e di Genova."},
    {911, "Delta", "004.001.001", Disc(4), "Foce di un fiume divisa in più rami, che avanzano nel mare con i detriti trasportati."},
    {912, "Ghiacciaio", "004.001.001", Disc(4), "Massa di ghiaccio che si forma sopra il limite delle nevi perenni e scende lentamente a valle."},
    {913, "Magma", "004.001.003", Disc(4) | Disc(5), "Roccia fusa, ricca di gas, che si trova sotto la superficie terrestre."},
    {914, "Elettrone", "005.001.001", Disc(5), "Particella di carica elettrica negativa che si muove attorno al nucleo dell'atomo."},
    {915, "Ipotenusa", "005.001.003", Disc(5), "Il lato del triangolo rettangolo opposto all'angolo retto."},
    {916, "Clorofilla", "005.001.002", Disc(5) | Disc(6), "Pigmento verde delle piante che cattura la luce per la fotosintesi."},
    {917, "Habitat", "006.001.003", Disc(6), "L'ambiente in cui una specie trova le condizioni adatte per vivere."},
    {918, "Predatore", "006.001.002", Disc(6), "Animale che si nutre di altri animali catturandoli."},
    {919, "Libretto", "007.001.001", Disc(7), "Il testo poetico di un'opera lirica."},
    {920, "Recitativo", "007.001.001", Disc(7), "Nell'opera, parte cantata con ritmo vicino alla parola parlata, che fa procedere l'azione."},
    {921, "Liuteria", "007.001.002", Disc(7), "L'arte di costruire strumenti musicali a corda."},
    {922, "Locomotiva", "008.001.001", Disc(8), "Veicolo ferroviario a motore che traina i vagoni di un treno."},
    {923, "Microprocessore", "008.001.003", Disc(8), "Circuito integrato che contiene l'unità di elaborazione di un computer."},
    {924, "Cella fotovoltaica", "008.001.003", Disc(8), "Dispositivo che trasforma direttamente la luce del Sole in corrente elettrica."},
};

// The rows are not in alphabetical order: a second run starts at "acqua" after "zaino", so a user
// that needs sorted words must sort them. The first line of a body repeats the headword with its
// grammar, and the lines after it hold the senses. "àncora" and "ancóra" are separate entries
// though NormalizeTitle folds both to "ancora", so that key alone cannot tell them apart.
const DictionaryEntry kDictionary[] = {
    {"abete", "abete s.m.\nAlbero delle conifere, sempreverde, con foglie aghiformi e pigne erette."},
    {"affresco", "affresco s.m. (pl. -schi)\nPittura eseguita su intonaco fresco.\nL'opera così dipinta."},
    {"àncora", "àncora s.f.\nAttrezzo di ferro che, calato sul fondo, trattiene la nave."},
    {"ancóra", "ancóra avv.\nTuttora, anche adesso.\nDi nuovo, un'altra volta."},
    {"barca", "barca s.f.\nPiccola imbarcazione a remi, a vela o a motore."},
    {"cantiere", "cantiere s.m.\nLuogo dove si costruiscono navi o edifici."},
    {"città", "città s.f.\nCentro abitato di notevole estensione e importanza."},
    {"dizionario", "dizionario s.m.\nRaccolta ordinata delle parole di una lingua con il loro significato."},
    {"enciclopedia", "enciclopedia s.f.\nOpera che raccoglie, ordinate per voci, le conoscenze umane."},
    {"fiume", "fiume s.m.\nCorso d'acqua perenne che sfocia in un lago, in un altro fiume o nel mare."},
    {"ghiacciaio", "ghiacciaio s.m.\nMassa di ghiaccio che si forma sulle alte montagne e scende lentamente a valle."},
    {"isola", "isola s.f.\nTerra circondata interamente dalle acque."},
    {"lettera", "lettera s.f.\nSegno grafico dell'alfabeto.\nScritto che si manda a qualcuno."},
    {"montagna", "montagna s.f.\nRilievo della superficie terrestre di notevole altezza."},
    {"nave", "nave s.f.\nGrande imbarcazione per il trasporto di persone e merci."},
    {"opera", "opera s.f.\nLavoro, attività.\nComposizione teatrale in musica."},
    {"perché", "perché cong. e avv.\nPer quale ragione.\nPer il fatto che."},
    {"quadro", "quadro s.m.\nDipinto su tela o tavola, di solito con cornice."},
    {"radice", "radice s.f.\nParte della pianta che la fissa al terreno e ne assorbe il nutrimento."},
    {"sole", "sole s.m.\nLa stella attorno alla quale ruota la Terra."},
    {"teatro", "teatro s.m.\nEdificio destinato alle rappresentazioni sceniche.\nL'arte della scena."},
    {"uccello", "uccello s.m.\nAnimale vertebrato con il corpo coperto di penne e gli arti anteriori trasformati in ali."},
    {"vulcano", "vulcano s.m.\nRilievo da cui escono o sono uscite lava, gas e ceneri."},
    {"zaino", "zaino s.m.\nSacco da portare sulle spalle."},
    // Headwords with an apostrophe and with a parenthesis, a body holding the characters
    // rich text reads as its own markup, and enough entries to fill more than one screen.
    {"acqua", "acqua s.f.\nLiquido trasparente, incolore e inodore, essenziale alla vita."},
    {"albero", "albero s.m.\nPianta dal fusto legnoso e ramificato.\nSulla nave, il palo che regge le vele."},
    {"all'erta", "all'erta avv.\nIn posizione di guardia, pronto a reagire.\nStare all'erta: fare attenzione."},
    {"bosco", "bosco s.m. (pl. -schi)\nEstensione di terreno coperta di alberi."},
    {"campana", "campana s.f.\nStrumento di bronzo a forma di vaso rovesciato, che suona percosso dal batacchio."},
    {"casa", "casa s.f.\nEdificio destinato ad abitazione.\nLa famiglia che vi abita."},
    {"cielo", "cielo s.m.\nLo spazio sopra la Terra, che appare come una volta azzurra."},
    {"collina", "collina s.f.\nRilievo del terreno di altezza inferiore a quella della montagna."},
    {"d'accordo", "d'accordo avv.\nIn armonia, con lo stesso parere.\nEssere d'accordo: pensarla allo stesso modo."},
    {"finestra", "finestra s.f.\nApertura nel muro di un edificio per dare luce e aria agli ambienti."},
    {"fuoco", "fuoco s.m. (pl. -chi)\nSviluppo di calore e di luce prodotto da una combustione."},
    {"giardino", "giardino s.m.\nTerreno coltivato a piante ornamentali e fiori."},
    {"graffa", "graffa s.f.\nCiascuno dei due segni { e } che racchiudono un gruppo di elementi, come in {a, b}.\nDa non confondere con la barra rovescia \\ usata nei percorsi, come in C:\\Dati\\{nuovo}."},
    {"lago", "lago s.m. (pl. -ghi)\nMassa d'acqua raccolta in una cavità del terreno."},
    {"libro", "libro s.m.\nInsieme di fogli stampati e rilegati, che formano un volume."},
    {"luna", "luna s.f.\nIl satellite naturale della Terra."},
    {"mare", "mare s.m.\nLa grande distesa d'acqua salata che copre gran parte della Terra."},
    {"mulino", "mulino s.m.\nEdificio con le macchine per macinare i cereali."},
    {"nuvola", "nuvola s.f.\nAmmasso di minutissime gocce d'acqua o di ghiaccio sospeso nell'aria."},
    {"orologio", "orologio s.m.\nStrumento che misura e indica le ore."},
    {"pane", "pane s.m.\nAlimento fatto di farina, acqua e lievito, cotto in forno."},
    {"pesca (1)", "pesca (1) s.f.\nFrutto del pesco, dalla buccia vellutata.\nVedi anche (pesca (2))."},
    {"pesca (2)", "pesca (2) s.f.\nL'attività del pescare.\nLa pesca d'altura si fa in mare aperto."},
    {"po'", "po' avv.\nForma tronca di poco.\nUn po': una piccola quantità."},
    {"ponte", "ponte s.m.\nCostruzione che permette di attraversare un fiume o una valle.\nSulla nave, ciascuno dei piani."},
    {"porto", "porto s.m.\nTratto di costa riparato, attrezzato per l'approdo delle navi e della barca."},
    {"prato", "prato s.m.\nTerreno coperto d'erba."},
    {"scuola", "scuola s.f.\nIstituzione che provvede all'istruzione.\nL'edificio in cui si insegna."},
    {"stella", "stella s.f.\nCorpo celeste che brilla di luce propria."},
    {"strada", "strada s.f.\nVia di comunicazione fra luoghi diversi."},
    {"torre", "torre s.f.\nCostruzione molto più alta che larga, isolata o parte di un edificio."},
    {"vela", "vela s.f.\nTela che, spinta dal vento, fa muovere una barca."},
    {"vento", "vento s.m.\nMovimento di masse d'aria."},
    {"villaggio", "villaggio s.m.\nPiccolo centro abitato, di solito in campagna."},
};

// Unlike the dictionary bodies, these do not repeat the headword. They have two lines, synonyms
// and then opposites, and the second is kept even when there is nothing to list: "perché" has a
// dash there. That word is also in kDictionary, so a word is unique within one table, not across
// both.
const DictionaryEntry kSynonyms[] = {
    {"allegro", "Sinonimi: lieto, gioioso, contento, felice.\nContrari: triste, mesto, malinconico."},
    {"antico", "Sinonimi: vecchio, arcaico, remoto.\nContrari: moderno, recente, nuovo."},
    {"bello", "Sinonimi: grazioso, leggiadro, piacevole.\nContrari: brutto, sgradevole."},
    {"caldo", "Sinonimi: tiepido, torrido, rovente.\nContrari: freddo, gelido."},
    {"coraggioso", "Sinonimi: audace, ardito, valoroso.\nContrari: pauroso, vile, timoroso."},
    {"facile", "Sinonimi: semplice, agevole, elementare.\nContrari: difficile, arduo, complicato."},
    {"grande", "Sinonimi: ampio, vasto, grosso, enorme.\nContrari: piccolo, minuto."},
    {"lento", "Sinonimi: adagio, tardo, pigro.\nContrari: veloce, rapido, svelto."},
    {"lontano", "Sinonimi: distante, remoto.\nContrari: vicino, prossimo."},
    {"perché", "Sinonimi: poiché, giacché, siccome.\nContrari: -"},
    {"pieno", "Sinonimi: colmo, gremito, zeppo.\nContrari: vuoto, sgombro."},
    {"ricco", "Sinonimi: benestante, facoltoso, abbiente.\nContrari: povero, indigente."},
    {"tranquillo", "Sinonimi: calmo, quieto, sereno.\nContrari: agitato, inquieto."},
    {"vero", "Sinonimi: reale, autentico, esatto.\nContrari: falso, finto."},
};

// The events written by hand; the others are made up around them (MakeChronology).
const ChronologyEvent kChronologyNotable[] = {
    {0, -753, "Secondo la tradizione, Romolo fonda Roma."},
    {0, -509, "Cacciata dell'ultimo re, Tarquinio il Superbo: nasce la repubblica romana."},
    {0, -44, "Giulio Cesare viene ucciso alle Idi di marzo."},
    {0, 79, "L'eruzione del Vesuvio seppellisce Pompei ed Ercolano."},
    {0, 476, "Deposizione di Romolo Augustolo: fine dell'Impero romano d'Occidente."},
    {0, 800, "Carlo Magno è incoronato imperatore a Roma nella notte di Natale."},
    {0, 1099, "I crociati conquistano Gerusalemme."},
    {0, 1176, "La Lega lombarda sconfigge Federico Barbarossa a Legnano."},
    // The event the start-up corrections remove: a doubled entry of the 1176 battle.
    {kDoubledChronologyEvent, 1176, "Battaglia di Legnano: vittoria dei comuni lombardi."},
    {0, 1321, "Dante Alighieri muore a Ravenna."},
    {0, 1348, "La peste nera colpisce Firenze."},
    {0, 1492, "Cristoforo Colombo giunge in America."},
    {0, 1512, "Michelangelo termina la volta della Cappella Sistina."},
    {0, 1609, "Galileo punta il cannocchiale verso il cielo."},
    {0, 1769, "James Watt brevetta la sua macchina a vapore."},
    {0, 1789, "Presa della Bastiglia a Parigi."},
    {0, 1839, "Inaugurata la ferrovia Napoli-Portici."},
    {0, 1842, "Prima rappresentazione del Nabucco alla Scala di Milano."},
    {0, 1861, "Proclamazione del Regno d'Italia."},
    {0, 1895, "Guglielmo Marconi trasmette i primi segnali senza fili."},
    {0, 1924, "In Italia iniziano le trasmissioni radiofoniche regolari."},
    {0, 1946, "Referendum istituzionale: l'Italia diventa una repubblica."},
    {0, 1969, "Il primo uomo cammina sulla Luna."},
    {0, 1991, "Al CERN nasce il World Wide Web."},
};

// About three hundred events from 800 before Christ to 2000, several in some years, with
// line breaks, accents and braces; numbered from 1 in the order of their years, leaving
// two numbers out, and the doubled event at its own number.
std::vector<ChronologyEvent> MakeChronology() {
    // Seven texts are dealt out in turn with k % 7, so the modulus below must follow if a text is
    // added or removed. Two of them hold a CR LF break and one holds braces, which puts these
    // characters into the chronology many times over.
    static const char* const kMadeUp[] = {
        "Fondazione di una città sulla costa tirrenica.",
        "Si combatte una battaglia lungo il fiume.\r\nLe cronache ne parlano a lungo.",
        "Un poeta compone versi celebrati in tutta la penisola.",
        "Un'eruzione scuote la regione; la popolazione si rifugia sulle colline.",
        "Nasce un'università: gli studenti arrivano da ogni parte d'Europa.",
        "Un trattato {di pace} chiude la guerra tra le due città.",
        "Carestia nelle campagne.\r\nIl prezzo del grano sale del doppio.",
    };
    // Events go through four steps: made-up ones by year, the written ones appended, a sort by
    // year, then numbering. Numbers depend on the final order, so they cannot be given while the
    // events are being added, and a new event shifts the numbers of those after it.
    std::vector<ChronologyEvent> events;
    int k = 0;
    // The range has 280 years once year 0 is left out. Of these, 28 are full centuries with three
    // events and 252 have one, which makes 336 made-up events before the written ones join them.
    for (int year = -800; year <= 2000; year += 10) {
        if (year == 0) continue;  // there is no year 0
        // The remainder test works for years before Christ too, since -800 % 100 is 0 in C++ and
        // -790 % 100 is -90.
        const int per_year = year % 100 == 0 ? 3 : 1;
        // k is not reset for a new year, so neighbouring events get different texts: -800 takes
        // texts 0, 1 and 2, and -790 takes text 3.
        for (int i = 0; i < per_year; ++i, ++k) events.push_back({0, year, kMadeUp[k % 7]});
    }
    events.insert(events.end(), std::begin(kChronologyNotable), std::end(kChronologyNotable));
    // The sort has to be stable, because events of one year keep the order of insertion and their
    // numbers follow from it. In 800 the three made-up events come before the coronation, and in
    // 1176 the battle comes before its doubled entry. An unstable sort could number them
    // differently from one library to another.
    std::stable_sort(events.begin(), events.end(),
                     [](const ChronologyEvent& a, const ChronologyEvent& b) { return a.year < b.year; });
    int counter = 0;
    for (auto& e : events) {
        // The doubled event already has its number, so it is passed over without using one up, and
        // the event after it continues the sequence. Its high number stands in the middle of the
        // list, so the result is ordered by year and not by counter.
        if (e.counter != 0) continue;
        ++counter;
        // Skipping a gap moves the count on by one. The first event of -500 is the 39th and gets
        // 39; the second would get 40 and gets 41, and the third gets 42. A single step is enough
        // because the two gaps are not neighbours; adjacent gaps would need a loop.
        if (counter == kChronologyGaps[0] || counter == kChronologyGaps[1]) ++counter;
        e.counter = counter;
    }
    return events;
}

// The fourth column is empty where the presence follows from the discs. Two rows fill it with
// something else: the Mediterranean path has its text on discs 4 and 8, which would give
// "NNN4NNN89", but stores "NN34NN7N9". A writer must therefore keep the place of the text and the
// stored string apart. In the bodies, {L:101|...} names an article by number and must match an
// existing one.
const ThematicPath kPaths[] = {
    {"001101000000000", "Percorso: la poesia delle origini", Disc(1), "",
     "Un itinerario tra i padri della lingua italiana.\n"
     "== Le tappe\n"
     "Si parte dalla {L:101|Divina Commedia} e dal suo autore {L:102|Dante Alighieri}; si prosegue con il "
     "{L:104|sonetto} di {L:103|Petrarca} e con la prosa di {L:105|Boccaccio}.\n"
     "{M:10101}\n"
     "== Le immagini\n"
     "Una pagina miniata del poema e un ritratto del suo autore accompagnano il cammino.\n"
     "{M:10102}"},
    // A text of the paths' prefix whose code does not end in nine zeros: no list of paths
    // shows it.
    {"001101000000005", "Percorso: scheda di servizio", Disc(1), "",
     "Una scheda che accompagna il primo percorso e non compare tra i percorsi."},
    // A path that links nothing: it has no related objects.
    {"001102000000000", "Percorso: appunti senza rimandi", Disc(1), "",
     "Un percorso di sole parole, da leggere dall'inizio alla fine.\n"
     "== Le tappe\n"
     "Nessuna voce è richiamata: il testo basta a se stesso."},
    {"001301000000000", "Percorso: da Roma ai Comuni", Disc(3), "",
     "Dodici secoli di storia italiana in quattro tappe.\n"
     "== Le tappe\n"
     "L'{L:301|Impero romano}, il {L:303|Medioevo}, i {L:304|Comuni italiani} e le {L:305|Crociate}.\n"
     "Un titolo può stare dentro il testo: {H3:Le fonti}e il testo prosegue dopo.\n"
     "Un'immagine che la mediateca non conosce non compare:\n"
     "{M:90902|Immagine assente dalla mediateca}"},
    {"001303000000000", "Percorso: viaggio nel Mediterraneo", Disc(4) | Disc(8), "NN34NN7N9",
     "Un viaggio per mare tra coste, isole e città.\n"
     "== Le tappe\n"
     "Il {L:402|Mar Mediterraneo} e il suo {L:408|clima}, la {L:405|Sicilia}, la {L:406|Sardegna} e la "
     "{L:308|Repubblica di Venezia}."},
    {"001401000000000", "Percorso: scienza e tecnica", Disc(3) | Disc(8), "NN3NNN7N9",
     "Dalle scoperte della scienza alle macchine che hanno cambiato la vita quotidiana.\n"
     "== Le tappe\n"
     "{L:508|Galileo Galilei} e la {L:502|gravitazione universale}, la {L:801|macchina a vapore}, la "
     "{L:807|ferrovia} e il {L:805|computer}."},
};

}  // namespace

// The catalogue is built on the first call and then shared, so the returned reference stays valid
// until the program ends. That first call runs BuildMedia, which calls Articles() and
// TableMedia(); neither may call Media() in turn, as entering a static's initialisation again from
// within itself is undefined.
const std::vector<Medium>& Media() {
    static const std::vector<Medium> all = BuildMedia();
    return all;
}
// Copies the table once into a vector, in table order, so that a parent theme comes before its
// children.
const std::vector<Theme>& Themes() {
    static const std::vector<Theme> all(std::begin(kThemes), std::end(kThemes));
    return all;
}
const std::vector<GlossaryEntry>& Glossary() {
    static const std::vector<GlossaryEntry> all(std::begin(kGlossary), std::end(kGlossary));
    return all;
}
// Entries come in the order of the table, which is not alphabetical.
const std::vector<DictionaryEntry>& Dictionary() {
    static const std::vector<DictionaryEntry> all(std::begin(kDictionary), std::end(kDictionary));
    return all;
}
const std::vector<DictionaryEntry>& SynonymsAndAntonyms() {
    static const std::vector<DictionaryEntry> all(std::begin(kSynonyms), std::end(kSynonyms));
    return all;
}
// Numbering happens once, on the first call, so callers see the same counters throughout a run.
// The list still contains the doubled event; code that needs the state after its deletion has to
// leave out kDoubledChronologyEvent itself.
const std::vector<ChronologyEvent>& Chronology() {
    static const std::vector<ChronologyEvent> all = MakeChronology();
    return all;
}

// The service text 001101000000005 is among these entries, so a caller that wants just the listed
// paths has to check the code for its nine final zeros.
const std::vector<ThematicPath>& ThematicPaths() {
    static const std::vector<ThematicPath> all(std::begin(kPaths), std::end(kPaths));
    return all;
}

}  // namespace vek::sample
