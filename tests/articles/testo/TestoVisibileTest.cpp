// The text a reader sees of a stored body, as the full-text index takes it (UTF-8).
#include "articles/ModLemma.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CpuTime.h"

namespace vek {
namespace {

TEST(TestoVisibileTest, RtfAndTagsGiveWhatTheReaderSees) {
    struct Riga {
        const char* corpo;
        const char* atteso;
    };
    const Riga righe[] = {
        {"Testo semplice", "Testo semplice"},
        {"Prima\\par Seconda\\line Terza", "Prima\nSeconda\nTerza"},
        {"a\r\nb", "ab"},
        {"\\b grassetto\\b0  e \\fs28 grande", "grassetto e grande"},
        {"{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}x", "x"},
        {"{\\*\\bkmkstart a}x{\\*\\bkmkend a}", "x"},
        {"caff\\'e8 e caff\xe8 \\'80", "caff\xc3\xa8 e caff\xc3\xa8 \xe2\x82\xac"},
        {"a\\\\b\\{c\\}d\\~e", "a\\b{c}d e"},
        // Headings on a line of their own; the article's own tag gives nothing.
        {"Intro@x1000001001000000#a#b#c#Capitolo primo@-1testo", "Intro\nCapitolo primo\ntesto"},
        {"@x1000001000000000#a#b#c#Titolo@-1testo", "testo"},
        {"@ 1 000001000001000 #a#b#c#Sotto@-1x", "Sotto\nx"},
        {"@x11#a#b#c#Paragrafo@-1x", "Paragrafo\nx"},
        {"@x10000010000000001#a#b#c#Troppo lungo@-1x", "x"},
        // Links show their text; media their caption on a line; formulas nothing.
        {"vedi @x2L#000002000000000#Roma@-2 e", "vedi Roma e"},
        {"vedi @x2AGEO#12#Italia@-2.", "vedi Italia."},
        {"testo@x2M#30044#Il Colosseo@-2altro", "testo\nIl Colosseo\naltro"},
        {"a@x2F1#12#formula@-2b@x2F2#3#x@-2c", "abc"},
        {"a@x2XYZ#12#altro@-2b", "ab"},
        {"vedi @x2L#1#{\\b Ro}ma@-2", "vedi Roma"},
        {"@x2L#1#citt\\'e0@-2", "citt\xc3\xa0"},
        // Tags of other types stay; an "@" without a digit is text.
        {"a@x3qualcosa@-3b", "a@x3qualcosa@-3b"},
        {"scrivi a posta@esempio.it", "scrivi a posta@esempio.it"},
        {"@", "@"},
        {"@x", "@x"},
        // A tag without its closing mark ends the reading of tags.
        {"a @x2L#1#Roma@-2 b @x2L#2#Milano senza fine", "a Roma b @x2L#2#Milano senza fine"},
        // Tags do not nest: the first closing mark of the type ends the tag.
        {"@x2L#2#Milano @x2L#3#Napoli@-2 x@-2", "Milano @x2L x@-2"},
        // Short tags read missing fields as empty.
        {"a@x2L@-2b", "ab"},
        {"a@x1000001001000000@-1b", "a\n\nb"},
        {"a@x1@-1b", "ab"},
        // Damaged RTF.
        {"{{{{a", "a"},
        {"a}}}}b", "ab"},
        {"a\\", "a"},
        {"a\\'", "a"},
        {"a\\'zz", "azz"},
    };
    for (const Riga& r : righe) EXPECT_EQ(TestoVisibileDelCorpo(r.corpo), r.atteso) << r.corpo;
}

// Tenfold the CPU seconds the texts below take on a quiet machine (0.03 s; 0.4 s under
// the sanitizers).
constexpr double kSecondiDiUnaPassata = test::CpuBound(0.3, 4.0);

TEST(TestoVisibileTest, ManyAtSignsAndTagsAreReadInOnePass) {
    const double inizio = test::ThreadCpuSeconds();
    const std::string chiocciole(40000, '@');
    EXPECT_EQ(TestoVisibileDelCorpo(chiocciole), chiocciole);
    std::string aperture;
    for (int i = 0; i < 20000; ++i) aperture += "@x1";
    EXPECT_EQ(TestoVisibileDelCorpo(aperture), aperture);
    std::string link;
    for (int i = 0; i < 40000; ++i) link += "@x2L#1#a@-2";
    EXPECT_EQ(TestoVisibileDelCorpo(link), std::string(40000, 'a'));
    // In one pass this takes milliseconds; a read that went back over the text at each
    // sign would take many seconds.
    EXPECT_LT(test::ThreadCpuSeconds() - inizio, kSecondiDiUnaPassata) << "CPU seconds";
}

}  // namespace
}  // namespace vek
