// The content of the sample edition as data: articles, media, themes, glossary,
// dictionary, atlases, timelines, chronology, paths and media libraries. Texts are UTF-8
// here; writers convert them to Windows-1252 where a file format wants it.
#pragma once

#include <string>
#include <vector>

namespace vek::sample {

// Discs as a bit set: bit n (1..9) set when disc n holds the object. The DVD (disc 9)
// holds everything, so every set made with Disc includes it; OnlyDisc names one disc alone.
using DiscSet = unsigned;
constexpr int kDvdNumber = 9;
constexpr DiscSet OnlyDisc(int n) { return 1u << n; }
constexpr DiscSet kDvd = OnlyDisc(kDvdNumber);
constexpr DiscSet Disc(int n) { return OnlyDisc(n) | kDvd; }
// "123456789"-style presence string: digit n when disc n holds the object, else "N".
std::string PresenceString(DiscSet discs);

// An encyclopedia article. The body is written in a small markup (see RtfBody.h).
struct Article {
    int number = 0;        // three-digit article number (see ArticleCode)
    DiscSet discs = 0;
    std::string title;
    std::string theme;     // "L1.L2.L3" theme codes
    std::string body;
};

// A medium of MEDI_Mediateca. Codes are five digits (flags begin with "A").
struct Medium {
    std::string code;
    char type = '1';       // TipoLivello1
    char subtype = ' ';    // SottoTipoLivello1; blank = empty
    std::string support;   // ImmagineDiSupporto (picture code) or empty
    std::string caption;   // Didascalia
    DiscSet discs = 0;     // filled from the articles that show it when 0
};

struct Theme {
    std::string l1, l2, l3;  // codes; empty l2/l3 for upper levels
    std::string description;
    int order = 0;
};

// A glossary entry is a short article of its own (prefix "L"), listed by theme.
struct GlossaryEntry {
    int number = 0;        // article number
    std::string title;
    std::string theme;     // "L1.L2.L3"
    DiscSet discs = 0;
    std::string definition;
};

// A thematic path: a text of its own (prefix "PERC") walking through articles.
struct ThematicPath {
    std::string code;      // fifteen characters, beginning "001" as the discs number paths
    std::string title;
    DiscSet discs = 0;          // the discs that hold its text
    std::string stored_presence;  // PresenzaCD as the discs hold it; empty = from `discs`
    std::string body;      // markup as for articles
};

struct DictionaryEntry {
    std::string word;
    std::string body;      // lines separated by "\n"; written with CR separators
};

struct ChronologyEvent {
    int counter = 0;
    int year = 0;
    std::string text;
};

// The chronology's numbers that no event has (between 1 and the last made-up event), and
// the number of the doubled event that start-up deletes.
inline constexpr int kChronologyGaps[2] = {40, 160};
inline constexpr int kDoubledChronologyEvent = 22188;

const std::vector<Article>& Articles();
// The article media code whose catalogue entry has an empty presence.
inline constexpr const char* kMediumWithoutPresence = "90901";
// A medium an article shows that neither the media table nor the catalogue holds.
inline constexpr const char* kMediumMissingFromMedia = "90902";
// Catalogued media no disc holds a file of: the climate and economic tables, which have
// preview bitmaps only, and media whose files (main or supporting picture) are missing.
inline constexpr const char* kMediaWithoutFiles[] = {"10108", "40420", "40421", "70709", "70800"};
const std::vector<Medium>& Media();            // every medium, correction targets included
const std::vector<Theme>& Themes();
const std::vector<GlossaryEntry>& Glossary();
const std::vector<DictionaryEntry>& Dictionary();
const std::vector<DictionaryEntry>& SynonymsAndAntonyms();
const std::vector<ChronologyEvent>& Chronology();
const std::vector<ThematicPath>& ThematicPaths();

// The subject of each CD, 1..8, and the DVD's name for 9.
const char* DiscSubject(int disc);

// The search key the program makes of a title (lower case, marks and accents folded).
std::string NormalizeTitle(const std::string& utf8);
// Three-digit article number to the fifteen-character whole-article code: "301", the
// number, then nine zeros; the discs number their articles above 300 in the first three
// digits, and the article document derives the prefix "L" from them.
std::string ArticleCode(int number);

}  // namespace vek::sample
