// The tokenizer: chunks in the three modes, quoting, phrases, and the helpers that count,
// find and purge chunks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "articles/CParser.h"

namespace vek {
namespace {

// One case: a parser set up by `prepara`, the requests made, what they gave (chunks,
// phrases or numbers, as text) and where CharPos was left.
struct Caso {
    const char* nome;
    std::function<void(CParser&)> prepara;
    // Every result is turned into text, so chunks, positions, counts and flags can be compared as
    // one vector and a failure shows the whole sequence.
    std::function<std::vector<std::string>(CParser&)> richieste;
    std::vector<std::string> attese;
    // Positions count from 1, and the value is checked after all the requests have run. A chunk
    // that consumes the last of the text leaves 0, not length + 1.
    std::int32_t char_pos;
};

// Returned by value, so a case can assign it over the parser the loop made. The mode is a double
// because SetParseMode is also tried with 1.5.
CParser Con(const std::string& testo, double modo = 0, bool skip = false) {
    CParser p;
    p.SetTextToParse(testo);
    p.SetParseMode(modo);
    p.SetSkipPunc(skip);
    return p;
}

// The count is captured by value because the closure is stored in the case table and runs long
// after this call has returned.
std::function<std::vector<std::string>(CParser&)> Chunk(int n) {
    return [n](CParser& p) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(p.GetChunk());
        return out;
    };
}

std::function<std::vector<std::string>(CParser&)> Phrase(int n) {
    return [n](CParser& p) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(p.GetPhrase());
        return out;
    };
}

TEST(CParser, EdgeCases) {
    const Caso casi[] = {
        {"new object", [](CParser&) {},
         [](CParser& p) {
             // A braced list is evaluated from left to right, so these requests reach the parser
             // in the order written. The cases that mix GetChunk with CharPos rely on it.
             return std::vector<std::string>{p.EndOfParse() ? "end" : "not end", p.GetChunk(),
                                             std::to_string(p.GetChunkCount())};
         },
         {"end", "", "0"}, 1},
        {"mode 0 keeps the separators after a chunk, then starts again",
         [](CParser& p) { p = Con("Hello, World"); },
         [](CParser& p) {
             // "Hello, " fills positions 1 to 7, so CharPos stands at 8, on the W.
             std::vector<std::string> out{p.GetChunk(), std::to_string(p.CharPos()), p.GetChunk()};
             // "World" used up the text, so the parse is at its end here. The next GetChunk does
             // not return an empty chunk but begins again from the first, which is why CharPos
             // finishes at 8 once more.
             out.push_back(p.EndOfParse() ? "end" : "not end");
             out.push_back(p.GetChunk());
             return out;
         },
         {"Hello, ", "8", "World", "end", "Hello, "}, 8},
        {"mode 0 with SkipPunc gives the words alone", [](CParser& p) { p = Con("Hello, World", 0, true); },
         Chunk(2), {"Hello", "World"}, 0},
        {"mode 1 stops on the separator", [](CParser& p) { p = Con("Hello, World", 1); },
         [](CParser& p) {
             // "Hello" fills 1 to 5 and CharPos stops at 6, on the comma. The next chunk therefore
             // begins with the separators it stopped on: ", World".
             return std::vector<std::string>{p.GetChunk(), std::to_string(p.CharPos()), p.GetChunk()};
         },
         {"Hello", "6", ", World"}, 0},
        {"only separators left with SkipPunc: empty, CharPos kept, still counted",
         [](CParser& p) {
             p = Con("abc ,;", 0, true);
             // Position 4 is the space after "abc", so only " ,;" is left to read.
             p.SetCharPos(4);
         },
         [](CParser& p) {
             // The count comes first and must not move CharPos, because the GetChunk after it has
             // to start from the same place.
             return std::vector<std::string>{std::to_string(p.GetChunkCount()), p.GetChunk()};
         },
         {"1", ""}, 4},
        {"quoted words are one chunk without their quotes",
         [](CParser& p) {
             p = Con("uno \"due tre\" quattro", 0, true);
             // Without quote mode the space in "due tre" would split it in two.
             p.SetQuoteMode(true);
         },
         Chunk(3), {"uno", "due tre", "quattro"}, 0},
        {"an unterminated quote runs to the end",
         [](CParser& p) {
             p = Con("uno \"due tre", 0, true);
             p.SetQuoteMode(true);
         },
         Chunk(2), {"uno", "due tre"}, 0},
        {"mode 4 gives lines and skips empty ones",
         [](CParser& p) { p = Con("riga uno\r\nriga due\r\n\r\nriga tre", 4, true); },
         [](CParser& p) {
             std::vector<std::string> out{p.GetChunk(), p.GetChunk(), p.GetChunk()};
             // The mode was set to 4 but reads back as 0. Only the first character is kept, so
             // decimals added by to_string would not matter.
             out.push_back(std::to_string(p.ParseMode()).substr(0, 1));
             return out;
         },
         {"riga uno", "riga due", "riga tre", "0"}, 0},
        {"mode 2 with SkipPunc off keeps the delimiter", [](CParser& p) {
             p = Con("abc||def", 0, false);
             // The delimiter is the whole string "||". It is set before the mode and still holds
             // afterwards, whereas mode 4 puts its own separators in place.
             p.SetSeps("||");
             p.SetParseMode(2);
         },
         Chunk(2), {"abc||", "def"}, 0},
        {"mode 2 with SkipPunc on drops it", [](CParser& p) {
             p = Con("abc||def", 0, true);
             p.SetSeps("||");
             p.SetParseMode(2);
         },
         Chunk(2), {"abc", "def"}, 0},
        {"mode 2 with no delimiter never moves", [](CParser& p) {
             p = Con("abc", 0, false);
             p.SetSeps("");
             p.SetParseMode(2);
         },
         [](CParser& p) {
             // The brackets tell an empty chunk, "[]", from no chunk at all. With an empty
             // delimiter the chunk is present but empty, CharPos stays at 1, and the count still
             // comes to an end, with 1.
             auto r = p.GetChunk2();
             return std::vector<std::string>{r ? "[" + *r + "]" : "nothing", std::to_string(p.GetChunkCount())};
         },
         {"[]", "1"}, 1},
        {"CharPos past the text stores its length", [](CParser& p) {
             p = Con("0123456789");
             // The stored position is 10, the last character, not 11.
             p.SetCharPos(1000);
         },
         [](CParser&) { return std::vector<std::string>{}; }, {}, 10},
        {"CharPos below 1 is ignored", [](CParser& p) {
             p = Con("0123456789");
             p.SetCharPos(5);
             p.SetCharPos(0);
             p.SetCharPos(-3);
         },
         [](CParser& p) { return std::vector<std::string>{p.EndOfParse() ? "end" : "not end"}; }, {"not end"}, 5},
        {"CharEnd cut at the text's end from CharPos", [](CParser& p) {
             p = Con("0123456789");
             p.SetCharPos(4);
             // CharEnd is a number of characters counted from CharPos: from position 4 of 10 there
             // are 10 - 4 + 1 = 7 left, so 50 becomes 7. The later -1 is ignored and leaves 7.
             p.SetCharEnd(50);
         },
         [](CParser& p) {
             std::vector<std::string> out{std::to_string(p.CharEnd())};
             p.SetCharEnd(-1);
             out.push_back(std::to_string(p.CharEnd()));
             return out;
         },
         {"7", "7"}, 4},
        {"phrases: a decimal point does not end one", [](CParser& p) { p = Con("Costa 3.5 euro oggi. Poi basta"); },
         [](CParser& p) {
             // The phrase takes its trailing space along: "Costa 3.5 euro oggi. " is 21
             // characters, so the next phrase starts at 22.
             return std::vector<std::string>{p.GetPhrase(), std::to_string(p.CharPos()), p.GetPhrase()};
         },
         {"Costa 3.5 euro oggi. ", "22", "Poi basta"}, 0},
        {"phrases: abbreviations and double stops",
         [](CParser& p) { p = Con("Ms. Rossi e Mr. Bianchi alle 10 a.m. oppure P.M. arrivano.. dopo. Fine."); },
         Phrase(2), {"Ms. Rossi e Mr. Bianchi alle 10 a.m. oppure P.M. arrivano.. dopo. ", "Fine."}, 0},
        {"phrases: ms inside a word does end one", [](CParser& p) { p = Con("Items. Dopo"); }, Phrase(2),
         {"Items. ", "Dopo"}, 0},
        {"phrases: a one-character last phrase is returned", [](CParser& p) { p = Con("Uno. X"); }, Phrase(2),
         {"Uno. ", "X"}, 0},
        {"chunk index: inside a longer chunk only", [](CParser& p) { p = Con("casale, casetta, casino", 0, true); },
         [](CParser& p) {
             // "casa" occurs only as the beginning of "casale", and a chunk must match whole, so
             // the answer is 0. The search leaves SkipPunc and CharPos as it found them.
             return std::vector<std::string>{std::to_string(p.GetChunkIndex("casa")), p.SkipPunc() ? "on" : "off"};
         },
         {"0", "on"}, 1},
        {"chunk index: the third chunk from the current position", [](CParser& p) {
             p = Con("zero, uno, Due, tre, due", 0, true);
             // Position 7 is the u of "uno". Counting starts there, so uno is 1, Due is 2 and tre
             // is 3; "zero" is not counted.
             p.SetCharPos(7);
         },
         [](CParser& p) {
             return std::vector<std::string>{std::to_string(p.GetChunkIndex("tre")), p.SkipPunc() ? "on" : "off"};
         },
         {"3", "on"}, 7},
        {"chunk at a position, purged whatever SkipPunc", [](CParser& p) { p = Con("alfa, beta, gamma", 0, false); },
         [](CParser& p) {
             // There are three chunks, so 4 lies past the end and 0 before the start, and both
             // give an empty string. CharPos stays at 1 throughout.
             std::vector<std::string> out{p.GetChunkAtPos(2), p.GetChunkAtPos(4), p.GetChunkAtPos(0)};
             p.SetSkipPunc(true);
             out.push_back(p.GetChunkAtPos(2));
             return out;
         },
         {"beta", "", "", "beta"}, 1},
        {"count from position 0 counts the whole text", [](CParser& p) {
             p = Con("a b c d");
             p.GetChunk();
             p.GetChunk();
             p.GetChunk();
             // The fourth chunk is the last one and leaves CharPos at 0, the state this case
             // needs.
             p.GetChunk();
         },
         [](CParser& p) { return std::vector<std::string>{std::to_string(p.GetChunkCount())}; }, {"4"}, 0},
        {"skip spaces and unget", [](CParser& p) { p = Con("uno    due"); },
         [](CParser& p) {
             std::vector<std::string> out{p.GetChunk()};
             p.UngetChunk();
             out.push_back(std::to_string(p.CharPos()));
             // Position 4 is the first of the four spaces; skipping them lands on 8, the d of
             // "due".
             p.SetCharPos(4);
             p.SkipSpaces();
             out.push_back(std::to_string(p.CharPos()));
             out.push_back(p.GetChunk());
             return out;
         },
         {"uno    ", "1", "8", "due"}, 0},
    };
    for (const Caso& c : casi) {
        CParser p;
        c.prepara(p);
        // The requests run inside this expectation, so CharPos has to be read after it.
        EXPECT_EQ(c.richieste(p), c.attese) << c.nome;
        EXPECT_EQ(p.CharPos(), c.char_pos) << c.nome;
    }
}

TEST(CParser, ParseModeValuesAndTheErrorReturned) {
    CParser p;
    EXPECT_EQ(p.SetParseMode(1), CParserErrore::Nessuno);
    EXPECT_EQ(p.ParseMode(), 1);
    EXPECT_EQ(p.SetParseMode(7), CParserErrore::ModoNonValido);
    EXPECT_STREQ(CParser::TestoErrore(CParserErrore::ModoNonValido), "Invalid Parse Mode");
    EXPECT_EQ(p.SetParseMode(-1), CParserErrore::ModoNonValido);
    // 1.5 lies between two modes: unlike 7 and -1 it gives no error, yet the mode remains 1.
    EXPECT_EQ(p.SetParseMode(1.5), CParserErrore::Nessuno);
    EXPECT_EQ(p.ParseMode(), 1) << "out-of-range and in-between values keep the mode";
    // Mode 3 is accepted but reads back as 0, with the full list of separators.
    p.SetParseMode(3);
    EXPECT_EQ(p.ParseMode(), 0);
    EXPECT_EQ(p.Seps(), std::string("!,;.:?\"- \t\r\n"));
    p.SetParseMode(4);
    EXPECT_EQ(p.Seps(), "\r\n");
}

TEST(CParser, PurgePuncWorksOnTheWholeArgument) {
    CParser p;
    // Before any text: the whole argument still, not cut at the text's length.
    EXPECT_EQ(p.PurgePunc("(uno), due!"), "unodue");
    // The stored text is shorter than the argument below; a cut at its length would leave only
    // "tr".
    p.SetTextToParse("ab");
    EXPECT_EQ(p.PurgePunc("tre; quattro"), "trequattro");
    // The quote character goes with quoting on, even when it is not a separator.
    p.SetSeps(" ");
    // With the space as the only separator, the apostrophe can go only because it is the quote
    // character.
    p.SetQuoteMode(true);
    p.SetQuoteChar("'");
    EXPECT_EQ(p.PurgePunc("l'uno e"), "lunoe");
}

TEST(CParser, CountersAreNotSixteenBit) {
    std::string testo;
    // 40000 chunks exceed 32767 and their 80000 characters exceed 65535, so a 16-bit count or
    // position would fail here.
    for (int i = 0; i < 40000; ++i) testo += "a ";
    CParser p;
    p.SetTextToParse(testo);
    EXPECT_EQ(p.GetChunkCount(), 40000);
    EXPECT_EQ(p.GetChunkAtPos(39999), "a");
    testo += "fine";
    p.SetTextToParse(testo);
    // The added word is chunk 40001, and it is found although the case differs.
    EXPECT_EQ(p.GetChunkIndex("FINE"), 40001);
}

}  // namespace
}  // namespace vek
