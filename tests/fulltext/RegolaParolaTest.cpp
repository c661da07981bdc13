// One word rule: the index, the search text and the highlighter cut and compare words
// alike, for every character of Windows-1252, for combining sequences typed or stored in
// either form, and with the operator words at the ends, inside and between terms.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "fulltext/FullTextFixture.h"
#include "platform/base/Utf8.h"
#include "platform/fulltext/Words.h"
#include "platform/richtext/OccurrenceFinder.h"
#include "platform/richtext/detail/Codepage.h"

namespace vek::test {
namespace {

using Codes = std::vector<std::string>;
using Spans = std::vector<std::pair<int, int>>;
using Words = std::vector<std::string>;

class RegolaParolaTest : public FullTextTest {
protected:
    // The words the index keeps for each document (rowids from 1), in text order, read
    // from the index file itself.
    std::map<std::int64_t, Words> IndexWords() {
        std::map<std::int64_t, Words> words;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(IndexPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE VIRTUAL TABLE temp.parole USING fts5vocab(main, indice, instance)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT doc, term FROM temp.parole ORDER BY doc, offset", -1, &st, nullptr),
                  SQLITE_OK);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            words[sqlite3_column_int64(st, 0)].emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return words;
    }

    // The words of a text as the highlighter cuts it, folded.
    static Words TextWords(const std::string& text) {
        Words out;
        const std::optional<std::vector<fulltext::Word>> words = fulltext::WordsOf(richtext::detail::Utf8ToU32(text));
        for (const fulltext::Word& w : words.value()) out.push_back(w.folded);
        return out;
    }

    // The words a search text asks for, folded, term after term.
    static Words SearchWords(const std::string& typed) {
        Words out;
        const std::optional<fulltext::SearchText> read = fulltext::ReadSearchText(typed);
        for (const fulltext::SearchTerm& t : read.value().terms)
            out.insert(out.end(), t.folded.begin(), t.folded.end());
        return out;
    }

    // What the highlighter colours: position and length in characters.
    static Spans Coloured(const std::string& typed, const std::string& text) {
        richtext::OccurrenceFinder finder;
        Spans spans;
        if (!finder.Search(typed, text)) return spans;
        int position = 0, length = 0;
        for (bool more = finder.FirstOffset(position, length); more; more = finder.NextOffset(position, length))
            spans.emplace_back(position, length);
        return spans;
    }

    static int CharacterAt(const std::string& text, const std::string& what) {
        return static_cast<int>(richtext::detail::Utf8ToU32(text).find(richtext::detail::Utf8ToU32(what)));
    }

    static int Characters(const std::string& text) { return static_cast<int>(richtext::detail::Utf8ToU32(text).size()); }
};

TEST_F(RegolaParolaTest, EveryWindows1252CharacterIsCutAlikeByIndexSearchAndHighlighter) {
    std::vector<fulltext::Document> docs;
    Words typed;
    for (int byte = 1; byte < 256; ++byte) {
        std::string c;
        text::AppendUtf8(c, text::CodePointOf1252(static_cast<unsigned char>(byte)));
        typed.push_back("k" + c + "m");
        docs.push_back({std::to_string(byte), "L", "", "alfa " + typed.back() + " omega"});
    }
    BuildDiscIndex(docs);
    auto db = Open();
    const std::map<std::int64_t, Words> index = IndexWords();
    for (int byte = 1; byte < 256; ++byte) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", byte);
        SCOPED_TRACE(name);
        const fulltext::Document& doc = docs[static_cast<std::size_t>(byte - 1)];
        const std::string& word = typed[static_cast<std::size_t>(byte - 1)];
        ASSERT_TRUE(index.count(byte));
        const Words& kept = index.at(byte);
        ASSERT_GE(kept.size(), 3u);
        EXPECT_EQ(TextWords(doc.text), kept);
        const Words inner(kept.begin() + 1, kept.end() - 1);
        EXPECT_EQ(SearchWords(word), inner);
        // The word typed as the text has it is found there, and coloured where it stands.
        const Codes hits = HitCodes(*db, word);
        if (byte == '"') {
            EXPECT_EQ(hits, Codes{"#37000"}) << "an unclosed quote";
        } else {
            EXPECT_NE(std::find(hits.begin(), hits.end(), doc.code), hits.end());
        }
        EXPECT_EQ(Coloured(word, doc.text), inner.size() == 1 ? (Spans{{5, 3}}) : (Spans{{5, 1}, {7, 1}}));
        // The rich-text engine's word characters are the same.
        EXPECT_EQ(richtext::detail::IsWordChar(text::CodePointOf1252(static_cast<unsigned char>(byte))), inner.size() == 1);
    }
    // Superscripts, ordinals, the micro sign and fractions belong inside a word.
    for (const char* c : {"²", "³", "¹", "ª", "º", "µ", "¼", "½", "¾"}) EXPECT_EQ(TextWords(std::string("k") + c + "m").size(), 1u) << c;
}

TEST_F(RegolaParolaTest, TheWordsAsTheTextsSayThemAreFound) {
    BuildDiscIndex({
        {"402", "L", "", "Ha una superficie di circa 2,5 milioni di km²; le acque sono calde."},
        {"403", "L", "", "La più grande isola del Mediterraneo (25 711 km²)."},
        {"404", "L", "", "Il 1º maggio è la festa del lavoro."},
        {"405", "L", "", "Una superficie di 300 km e un maggio piovoso."},
    });
    auto db = Open();
    const struct {
        const char* typed;
        Codes expected;
    } cases[] = {
        {"km²", {"402", "403"}},
        {"superficie km²", {"402"}},
        {"1º maggio", {"404"}},
        {"\"1º maggio\"", {"404"}},
        {"km", {"405"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HitCodes(*db, c.typed), c.expected) << c.typed;
    const std::string text = "Una superficie di 25 711 km², non di 300 km.";
    EXPECT_EQ(Coloured("km²", text), (Spans{{CharacterAt(text, "km²"), 3}}));
    EXPECT_EQ(Coloured("km", text), (Spans{{CharacterAt(text, "km."), 2}}));
}

TEST_F(RegolaParolaTest, ACombiningSequenceIsOneWordInEitherForm) {
    const struct {
        const char* composed;
        const char* decomposed;
    } cases[] = {
        {"città", "citta\u0300"},
        {"señor", "sen\u0303or"},
        {"garçon", "garc\u0327on"},
        {"Ἀθῆναι", "\u0391\u0313\u03b8\u03b7\u0342\u03bd\u03b1\u03b9"},
        {"Việt", "Vie\u0323\u0302t"},
        {"Ṩaṩ", "S\u0323\u0307as\u0307\u0323"},  // two marks, stored in either order
        {"Ångström", "\u212Bngstro\u0308m"},     // the angstrom sign is the letter Å
    };
    std::vector<fulltext::Document> docs;
    for (const auto& c : cases) {
        docs.push_back({std::to_string(docs.size()), "L", "", std::string("Visita ") + c.composed + " oggi."});
        docs.push_back({std::to_string(docs.size()), "L", "", std::string("Visita ") + c.decomposed + " oggi."});
    }
    BuildDiscIndex(docs);
    auto db = Open();
    const std::map<std::int64_t, Words> index = IndexWords();
    for (std::size_t d = 0; d < docs.size(); ++d) EXPECT_EQ(TextWords(docs[d].text), index.at(static_cast<std::int64_t>(d + 1)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.composed);
        const fulltext::Document& stored_composed = docs[2 * i];
        const fulltext::Document& stored_decomposed = docs[2 * i + 1];
        EXPECT_EQ(TextWords(c.composed).size(), 1u);
        EXPECT_EQ(TextWords(c.decomposed), TextWords(c.composed));
        for (const char* typed : {c.composed, c.decomposed}) {
            EXPECT_EQ(HitCodes(*db, typed), (Codes{stored_composed.code, stored_decomposed.code})) << typed;
            EXPECT_EQ(SearchWords(typed), TextWords(c.composed));
            // The whole sequence is coloured, counted in the characters of the text shown.
            for (const fulltext::Document* doc : {&stored_composed, &stored_decomposed}) {
                const std::string shown = doc == &stored_composed ? c.composed : c.decomposed;
                EXPECT_EQ(Coloured(typed, doc->text), (Spans{{7, Characters(shown)}})) << typed << " in " << doc->text;
            }
        }
    }
    // A mark standing after a blank belongs to no word.
    EXPECT_EQ(TextWords("a \u0301roma"), (Words{"a", "roma"}));
    EXPECT_EQ(Coloured("roma", "a \u0301roma"), (Spans{{3, 4}}));
}

TEST_F(RegolaParolaTest, AnOperatorWordIsAnOperatorOnlyBetweenTwoTerms) {
    std::vector<fulltext::Document> docs = SampleDocuments();
    docs.push_back({"105", "L", "", "Or dunque Orazio disse: not e near sono parole inglesi, and anche."});
    BuildDiscIndex(docs);
    auto db = Open();
    const struct {
        const char* typed;
        Words words;
        Codes expected;
    } cases[] = {
        // What a pause while typing Orazio, Andrea, notte or a bracket sends.
        {"or", {"or"}, {"103", "105"}},
        {"and", {"and"}, {"102", "103", "105"}},
        {"NOT", {"not"}, {"105"}},
        {"near", {"near"}, {"105"}},
        {"(", {}, {}},
        {"-", {}, {}},
        {"( -", {}, {}},
        // Inside a hyphenated word, at the start or the end: a plain word.
        {"rock-and-roll", {"rock", "and", "roll"}, {"102"}},
        {"AND arte", {"and", "arte"}, {"102"}},
        {"arte OR", {"arte", "or"}, {}},
        {"AND OR", {"and", "or"}, {"103", "105"}},
        // Between two terms: no word.
        {"arte AND firenze", {"arte", "firenze"}, {"101"}},
        {"città AND NOT firenze", {"citta", "firenze"}, {"101"}},
        {"arte (OR) storia", {"arte", "storia"}, {"101"}},
        {"\"or\" arte", {"or", "arte"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchWords(c.typed), c.words) << c.typed;
        EXPECT_EQ(HitCodes(*db, c.typed), c.expected) << c.typed;
        for (const std::string& code : c.expected) {
            const auto doc = std::find_if(docs.begin(), docs.end(), [&](const auto& d) { return d.code == code; });
            EXPECT_FALSE(Coloured(c.typed, doc->text).empty()) << c.typed << " in " << code;
        }
    }
    const std::string& rock = docs[2].text;
    EXPECT_EQ(Coloured("rock-and-roll", rock),
              (Spans{{CharacterAt(rock, "rock"), 4}, {CharacterAt(rock, "and"), 3}, {CharacterAt(rock, "roll"), 4}}));
    EXPECT_EQ(Coloured("arte AND firenze", rock), (Spans{{CharacterAt(rock, "arte"), 4}})) << "the operator is not coloured";
    // No word: nothing to colour, and the engine answers no hits without a message.
    EXPECT_EQ(Coloured("( -", rock), Spans{});
    auto rs = db->OpenResultSet(CountSql("("));
    ASSERT_TRUE(rs);
    EXPECT_FALSE(db->ErrorPending());
    ASSERT_TRUE(rs->GoToRow(1));
    EXPECT_EQ(rs->Value("TOTALE"), "0");
}

}  // namespace
}  // namespace vek::test
