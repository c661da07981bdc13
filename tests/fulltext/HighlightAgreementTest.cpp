// The highlighter colours exactly the words the index matched.
#include <gtest/gtest.h>

#include "fulltext/FullTextFixture.h"
#include "platform/richtext/OccurrenceFinder.h"

namespace vek::test {
namespace {

TEST_F(FullTextTest, HighlighterColoursWhatTheIndexFinds) {
    const std::vector<std::string> texts = {
        "La città di Roma.",
        "CITTÀ e cittadini.",
        "Citta senza accento, Übersee e Ærø.",
        "Cittadella: storia dell'arte.",
        "L\u2019arte povera; l'uomo vitruviano.",
        "Numeri 1999 e 2000, anno-mille.",
        "Parole greche: λόγος, Ἀθῆναι.",
        "Niente da vedere qui.",
    };
    std::vector<fulltext::Document> docs;
    for (std::size_t i = 0; i < texts.size(); ++i) docs.push_back({std::to_string(i), "L", "", texts[i]});
    BuildDiscIndex(docs);
    auto db = Open();
    // Single words and prefixes: a text is a hit exactly when the highlighter finds
    // something to colour in it.
    for (const char* words : {"città", "CITTA", "citt*", "cittad*", "arte", "uomo", "1999", "mille", "ubersee", "aero",
                              "λογος", "αθηναι", "assente"}) {
        std::vector<std::string> coloured;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            richtext::OccurrenceFinder finder;
            int position = 0, length = 0;
            if (finder.Search(words, texts[i]) && finder.FirstOffset(position, length))
                coloured.push_back(std::to_string(i));
        }
        EXPECT_EQ(HitCodes(*db, words), coloured) << words;
    }
    // A phrase or several terms: every hit has something coloured.
    for (const char* words :
         {"dell'arte", "l\u2019arte", "\"storia dell'arte\"", "anno-mille", "roma AND città", "città NEAR roma"}) {
        for (const std::string& code : HitCodes(*db, words)) {
            ASSERT_NE(code[0], '#') << words;
            richtext::OccurrenceFinder finder;
            int position = 0, length = 0;
            EXPECT_TRUE(finder.Search(words, texts[std::stoul(code)]) && finder.FirstOffset(position, length))
                << words << " in " << code;
        }
    }
}

}  // namespace
}  // namespace vek::test
