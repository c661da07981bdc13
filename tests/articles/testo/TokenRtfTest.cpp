// The token reader's runs of text: a run ends at the first "\", "{" or "}" wherever it
// stands, with any bytes before it (high bytes, blanks, controls) kept in the run.
#include "articles/TokenRtf.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

TEST(TokenRtfTest, ARunOfTextEndsAtTheFirstMarkWhereverItStands) {
    struct Caso {
        const char* riempimento;  // the bytes repeated before the mark
        char segno;               // the mark that ends the run; 0: none, the text ends
    };
    const Caso casi[] = {
        {"a", '\\'},   {"a", '{'},    {"a", '}'},    {"a", 0},
        {"\xe0", '\\'}, {"\xff", '{'}, {"\x80", '}'}, {" ", 0},
        {"|", '\\'},   {"[", '{'},    {"]", '}'},    {"\x01", '\\'},
    };
    for (const Caso& c : casi) {
        // Every length up to two and a half blocks of sixteen bytes, from every start
        // inside the first block.
        for (std::size_t inizio = 0; inizio < 16; ++inizio) {
            for (std::size_t lunghezza = 1; lunghezza <= 40; ++lunghezza) {
                std::string s(inizio, '}');
                for (std::size_t k = 0; k < lunghezza; ++k) s += c.riempimento;
                if (c.segno != 0) s += std::string(1, c.segno) + "par x";
                const TokenRtf t = LeggiTokenRtf(s, inizio, true);
                SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(*c.riempimento))
                                                << " mark " << int(c.segno) << " from " << inizio << " length "
                                                << lunghezza);
                EXPECT_EQ(t.tipo, TipoTokenRtf::Testo);
                EXPECT_EQ(t.lunghezza, lunghezza);
            }
        }
    }
}

TEST(TokenRtfTest, MarksAreTheirOwnTokens) {
    struct Caso {
        const char* testo;
        TipoTokenRtf tipo;
        std::size_t lunghezza;
    };
    const Caso casi[] = {
        {"{abc", TipoTokenRtf::ApriGruppo, 1},
        {"}abc", TipoTokenRtf::ChiudiGruppo, 1},
        {"\\fs24 abcdefghij", TipoTokenRtf::ParolaDiControllo, 6},
        {"\\'e0abcdefghij", TipoTokenRtf::Esadecimale, 4},
        {"\\{abcdefghij", TipoTokenRtf::Simbolo, 2},
    };
    for (const Caso& c : casi) {
        const TokenRtf t = LeggiTokenRtf(c.testo, 0, true);
        EXPECT_EQ(t.tipo, c.tipo) << c.testo;
        EXPECT_EQ(t.lunghezza, c.lunghezza) << c.testo;
    }
}

}  // namespace
}  // namespace vek
