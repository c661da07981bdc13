// The load filter: sizes scaled once to the reader's text size, small-capital runs shown
// as capitals one size smaller, the same result wherever the buffers are cut.
#include "articles/FiltroCaricamento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CpuTime.h"

namespace vek {
namespace {

struct Caso {
    int dimensione;
    const char* in;
    const char* out;
};

// Each case whole, then cut once at every byte, then one byte per buffer.
void VerificaATagli(const std::string& in, int dimensione, std::size_t salta, const std::string& atteso) {
    EXPECT_EQ(FiltraTestoRTF(in, dimensione, salta), atteso) << in << " at " << dimensione;
    FiltroCaricamento f;
    for (std::size_t k = 0; k <= in.size(); ++k) {
        f.Azzera(dimensione, salta);
        std::string out = f.Filtra(std::string_view(in).substr(0, k));
        out += f.Filtra(std::string_view(in).substr(k));
        out += f.Fine();
        ASSERT_EQ(out, atteso) << in << " cut at " << k << " at " << dimensione;
    }
    f.Azzera(dimensione, salta);
    std::string out;
    for (const char c : in) out += f.Filtra(std::string_view(&c, 1));
    out += f.Fine();
    EXPECT_EQ(out, atteso) << in << " byte by byte at " << dimensione;
}

TEST(FiltroCaricamentoTest, SizesAndSmallCapitalsAtTheThreeTextSizes) {
    const Caso casi[] = {
        // Sizes: n x size / 20 to the nearest, 20 included; a bare \fs takes the size.
        {24, "\\fs16 Testo", "\\fs19 Testo"},
        {24, "\\fs20 Testo", "\\fs24 Testo"},
        {24, "\\fs Testo", "\\fs24 Testo"},
        {24, "\\fs36 Testo", "\\fs43 Testo"},
        {28, "\\fs8 Testo", "\\fs11 Testo"},
        {24, "\\fs24\\b Testo", "\\fs29\\b Testo"},
        {20, "\\fs16 a\\fs36 b\\fs8 c", "\\fs16 a\\fs36 b\\fs8 c"},
        {20, "\\fs Testo", "\\fs20 Testo"},
        {28, "\\fs20 Testo", "\\fs28 Testo"},
        {28, "\\fs-10 x", "\\fs-14 x"},
        // A mark at the very end, without a blank after it, is scaled too.
        {24, "x\\fs16", "x\\fs19"},
        // Words that only begin with "fs" are not sizes.
        {28, "{\\f1\\fswiss Arial;}\\fsmilli2 x", "{\\f1\\fswiss Arial;}\\fsmilli2 x"},
        // Small capitals: one ladder step down per open run, back to the size before it.
        {20, "\\scaps Nome\\scaps0 resto", "\\fs16 NOME\\fs20 resto"},
        {24, "\\scaps Nome\\scaps0 resto", "\\fs20 NOME\\fs24 resto"},
        {28, "\\scaps Nome\\scaps0 resto", "\\fs24 NOME\\fs28 resto"},
        {20, "\\fs20 A \\scaps B\\scaps0 C", "\\fs20 A \\fs16 B\\fs20 C"},
        {24, "\\fs20 A \\scaps B\\scaps0 C", "\\fs24 A \\fs20 B\\fs24 C"},
        {28, "\\fs20 A \\scaps B\\scaps0 C", "\\fs28 A \\fs24 B\\fs28 C"},
        // The run closes back to the size in force before it, not to the reader's size.
        {28, "\\fs16 a \\scaps b\\scaps0 c", "\\fs22 a \\fs24 B\\fs22 c"},
        {24, "\\scaps a \\scaps b\\scaps0 c\\scaps0 d", "\\fs20 A \\fs16 B\\fs20 C\\fs24 d"},
        // A close with no run open stays, and the depth does not go below zero.
        {20, "\\scaps0 testo", "\\scaps0 testo"},
        {20, "\\scaps0 a \\scaps b\\scaps0 c", "\\scaps0 a \\fs16 B\\fs20 c"},
        // The group's end and \plain end a run.
        {24, "{\\scaps a} b", "{\\fs20 A} b"},
        {24, "\\scaps a\\plain b", "\\fs20 A\\plain\\fs24 b"},
        {24, "{\\scaps a{\\b b}c}d", "{\\fs20 A{\\b B}C}d"},
        // \plain resets the engine to 12 points: the reader's size follows it at once, and
        // a size named after it is scaled as any other.
        {20, "\\pard\\plain\\f0 Testo", "\\pard\\plain\\fs20\\f0 Testo"},
        {24, "\\pard\\plain\\f0 Testo", "\\pard\\plain\\fs24\\f0 Testo"},
        {28, "\\pard\\plain\\f0 Testo", "\\pard\\plain\\fs28\\f0 Testo"},
        {28, "\\plain 5 e\\plain\\fs20 x", "\\plain\\fs28 5 e\\plain\\fs28\\fs28 x"},
        {24, "\\fs16 a\\plain\\scaps b\\scaps0 c", "\\fs19 a\\plain\\fs24\\fs20 B\\fs24 c"},
        // Only the visible text becomes capitals: control words and symbols stay.
        {20, "\\scaps a\\b b\\par c\\scaps0 d", "\\fs16 A\\b B\\par C\\fs20 d"},
        {20, "\\scaps a\\{b\\}\\\\c\\scaps0 d", "\\fs16 A\\{B\\}\\\\C\\fs20 d"},
        {20, "\\scaps \\'e8 \\'e0x\\'E8\\scaps0 \\'e8", "\\fs16 \\'c8 \\'c0X\\'c8\\fs20 \\'e8"},
        {20, "\\scaps caff\xe8 \xdf\xff\\scaps0 \xe8", "\\fs16 CAFF\xc8 \xdf\x9f\\fs20 \xe8"},
        // \scaps1 opens a run as \scaps does.
        {20, "\\scaps1 a\\scaps0 b", "\\fs16 A\\fs20 b"},
        // No 16-bit limits; a number too long to be one is left.
        {28, "\\fs99999 x", "\\fs139999 x"},
        {20, "\\fs12345678901 x", "\\fs12345678901 x"},
        // Escapes, symbols and braces outside runs go out as they came, however they
        // stand against the buffers' ends; the first letters of a run after them change.
        {20, "ab\\'e8cd\\'E8{x}\\'zzy\\'e\\'", "ab\\'e8cd\\'E8{x}\\'zzy\\'e\\'"},
        {24, "\\'e8\\scaps \\'e8x\\scaps0 \\'e8\\~\\{", "\\'e8\\fs20 \\'c8X\\fs24 \\'e8\\~\\{"},
        {24, "\\b a\\plain\\'e8{\\scaps\\'e8}\\'e8", "\\b a\\plain\\fs24\\'e8{\\fs20\\'c8}\\'e8"},
        {28, "x\\fs16\\'e8\\fs\\'e8", "x\\fs22\\'e8\\fs28\\'e8"},
        // A backslash at the very end stays.
        {20, "a\\", "a\\"},
        {20, "a\\'e", "a\\'e"},
    };
    for (const Caso& c : casi) VerificaATagli(c.in, c.dimensione, 0, c.out);
}

TEST(FiltroCaricamentoTest, TheHeaderPassesUnchangedWhereverTheFirstBufferEnds) {
    const std::string intestazione = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
    const std::string corpo = "\\fs20 A \\scaps B\\scaps0 C";
    VerificaATagli(intestazione + corpo, 28, intestazione.size(), intestazione + "\\fs28 A \\fs24 B\\fs28 C");
}

TEST(FiltroCaricamentoTest, NothingIsHeldAfterTheEndAndTheNextTextStartsAfresh) {
    FiltroCaricamento f;
    f.Azzera(24, 2);
    EXPECT_EQ(f.Filtra("{x\\scaps a\\fs16"), "{x\\fs20 A");
    EXPECT_EQ(f.Fine(), "\\fs19");
    EXPECT_EQ(f.Fine(), "");
    // The run and the header count start again: "\fs16" of the header stays.
    EXPECT_EQ(f.Filtra("\\fs16 b\\fs16 c"), "\\fs16 b\\fs19 c");
}

TEST(FiltroCaricamentoTest, LongRunsAndBuffersHaveNoLengthLimit) {
    const std::string testo(100000, 'a');
    const std::string in = "\\scaps " + testo + "\\scaps0 " + testo;
    const std::string atteso = "\\fs20 " + std::string(100000, 'A') + "\\fs24 " + testo;
    FiltroCaricamento f;
    f.Azzera(24, 0);
    std::string out;
    for (std::size_t k = 0; k < in.size(); k += 4096) out += f.Filtra(std::string_view(in).substr(k, 4096));
    out += f.Fine();
    EXPECT_EQ(out, atteso);
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// Tenfold the CPU seconds the deep groups below take on a quiet machine (0.03 s; 0.12 s
// under the sanitizers).
constexpr double kSecondiDiUnaPassata = test::CpuBound(0.3, 1.5);

TEST(FiltroCaricamentoTest, BadInputPassesWithoutHangOrDamage) {
    const std::string chiocciole(40000, '@');
    for (const int dimensione : {20, 24, 28}) {
        EXPECT_EQ(FiltraTestoRTF(chiocciole, dimensione, 0), chiocciole);
        // Braces out of balance: the run ends at the text's own level and nothing breaks.
        EXPECT_EQ(FiltraTestoRTF("}}}\\scaps a}b{{", dimensione, 0),
                  "}}}\\fs" + std::to_string(dimensione - 4) + " A}b{{");
        // A header longer than the text.
        EXPECT_EQ(FiltraTestoRTF("\\fs16 a", dimensione, 1000), "\\fs16 a");
    }
    // An unset text size counts as the normal one.
    EXPECT_EQ(FiltraTestoRTF("\\fs16 a\\fs b\\scaps c", 0, 0), "\\fs16 a\\fs20 b\\fs16 C");
    // Many runs open at once stay at the smallest size.
    std::string in;
    for (int i = 0; i < 10000; ++i) in += "\\scaps ";
    const std::string out = FiltraTestoRTF(in + "x", 20, 0);
    EXPECT_TRUE(out.ends_with("\\fs8 X")) << out.substr(out.size() - 20);
    // Deep groups each opening a run: every group end gives its run back.
    std::string gruppi;
    for (int i = 0; i < 50000; ++i) gruppi += "{\\scaps a";
    for (int i = 0; i < 50000; ++i) gruppi += "}";
    gruppi += "b";
    // In one pass this takes milliseconds; a pass over the open runs at each group end
    // would take many seconds.
    const double inizio = test::ThreadCpuSeconds();
    const std::string profondo = FiltraTestoRTF(gruppi, 24, 0);
    EXPECT_LT(test::ThreadCpuSeconds() - inizio, kSecondiDiUnaPassata) << "CPU seconds";
    EXPECT_TRUE(profondo.ends_with("}b"));
    EXPECT_TRUE(profondo.starts_with("{\\fs20 A{\\fs16 A{\\fs12 A{\\fs8 A{\\fs8 A"));
}

}  // namespace
}  // namespace vek
