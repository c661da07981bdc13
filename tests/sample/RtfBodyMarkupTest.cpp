// The article markup's rarer shapes, and the sample articles written to show them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/richtext/RichTextEngine.h"
#include "sample/Content.h"
#include "sample/RtfBody.h"
#include "sample/Tables.h"

namespace vek::sample {
namespace {

// Only medium 10101 has a caption here. Every other code gives an empty string, so a case with
// another code carries its caption in the markup.
std::string Caption(const std::string& code) { return code == "10101" ? "Una pagina miniata" : ""; }

// The fixed code is six digits for the article, 301123, then three groups of three digits that
// heading tags fill in.
std::string Body(const std::string& markup) {
    return BuildRtfBody("L", "301123000000000", "T", markup, Caption);
}

TEST(RtfBodyMarkup, RareShapesBecomeTheirRtf) {
    struct Caso {
        const char* markup;
        const char* atteso;
    };
    // Heading levels 2, 3 and 4 fill the first, second and third group of the code. After "== C"
    // an {H4:} gives 301123 001 000 001, the second group staying zero. A link works the same way:
    // 45:2.1.3 becomes 301045 002 001 003, and groups left out are zero. {R:scaps0} writes its own
    // delimiting space, so the space typed after it makes two.
    const Caso casi[] = {
        {"{M:99999|Immagine senza scheda}",
         "\\qc\\f0\\fs20 @@1301123000000000####T@-1@@2M#99999#Immagine senza scheda@-2\\par"},
        {"Testo\n{E}\n{E}\nAltro",
         "Testo\\par\r\n\\pard\\plain\\f0\\fs20 \\par\r\n\\pard\\plain\\f0\\fs20 \\par\r\n"},
        {"Prima {H3:Dentro}dopo", "Prima @@1301123000001000####Dentro@-1dopo"},
        {"== C\nPrima {H4:Dentro}dopo", "@@1301123001000001####Dentro@-1dopo"},
        {"{L:45:2.1.3|un paragrafo}", "@@2L#301045002001003#un paragrafo@-2"},
        {"{L:45:2|un capitolo}", "@@2L#301045002000000#un capitolo@-2"},
        {"a {R:scaps}b{R:scaps0} c", "a \\scaps b\\scaps0  c"},
        {"{(}{R:scaps}run{)} e {R:fs28}grande", "{\\scaps run} e \\fs28 grande"},
        {"scrivere a redazione@moravent.it", "redazione@moravent.it"},
    };
    // The expected text is searched for, not compared whole, so a case pins down only its own
    // fragment of the body.
    for (const Caso& c : casi) {
        const std::string body = Body(c.markup);
        EXPECT_NE(body.find(c.atteso), std::string::npos) << c.markup << "\n" << body;
    }
}

TEST(RtfBodyMarkup, EveryParagraphIsAtTheNormalSizeWhereverItIsRead) {
    // Read as it stands, without the viewer's load filter: \plain alone would leave the
    // engine's own 12 points.
    richtext::RichTextEngine e;
    // Body gives only paragraphs, so the test adds the document group and a font table that
    // defines the \f0 they select.
    e.SetFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" +
               Body("Primo paragrafo\n== Capitolo\nSecondo {R:fs28}grande{R:fs20} e normale\n{M:10101}\n{E}\nFine") +
               "}");
    const std::string testo = e.Text();
    // A text cut short would still pass the loop below, so the last word must have arrived.
    ASSERT_NE(testo.find("Fine"), std::string::npos) << testo;
    const std::size_t grande = testo.find("grande");
    // One character is selected at a time, so a wrong size cannot hide in a mixed selection.
    for (int pos = 0; pos < e.TextLength(); ++pos) {
        e.SetSelStart(pos);
        e.SetSelLength(1);
        // RTF sizes are in half points: \fs28 reads as 14 and \fs20 as 10. The 6 is the length of
        // "grande".
        const bool nel_grande = static_cast<std::size_t>(pos) >= grande && static_cast<std::size_t>(pos) < grande + 6;
        EXPECT_DOUBLE_EQ(e.SelFontSize(), nel_grande ? 14 : 10) << pos << " in " << testo;
    }
}

TEST(RtfBodyMarkup, HeadingWithBracesBackslashAndAccentsIsEscaped) {
    const std::string body = Body("==== Graffa { barra \\ città");
    // Left bare, the brace would open an RTF group and the backslash a control word.
    EXPECT_NE(body.find("@@1301123000000001####Graffa \\{ barra \\\\ citt\\'e0@-1"), std::string::npos) << body;
}

TEST(RtfBodyMarkup, BadShapesAreRefused) {
    EXPECT_THROW(Body("{H5:troppo}"), std::logic_error);
    EXPECT_THROW(Body("{L:45:x|gruppi}"), std::logic_error);
    // "#" separates the fields of a tag, so one inside a caption would add a field.
    EXPECT_THROW(Body("{M:99999|a#b}"), std::logic_error);
}

const Article& Voce(int numero) {
    const auto& all = Articles();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Article& a) { return a.number == numero; });
    EXPECT_NE(it, all.end());
    return *it;
}

TEST(SampleArticles, TheReadingGuideShowsEveryRareShape) {
    const Article& a = Voce(109);
    EXPECT_EQ(a.discs, Disc(1));
    const std::string body = BuildRtfBody("L", ArticleCode(a.number), a.title, a.body, MediumCaption);
    EXPECT_GT(body.size(), 20000u);
    // The link to 301109001001001 leads to a heading of this same article, whose tag is also in
    // the list.
    for (const char* parte : {"@@1301109001001000####", "@@1301109001001001####", "\\{ graffa, \\\\ barra",
                              "citt\\'e0", "@@2M#90901#", "@@2L#301109001001001#",
                              "redazione@moravent.it", "\\scaps0", "{\\scaps gruppo", "\\fs16 ", "\\fs40 "}) {
        EXPECT_NE(body.find(parte), std::string::npos) << parte;
    }
    // The same medium of another disc twice, then two empty paragraphs.
    const std::string media = "@@2M#40401#Le Alpi viste dal satellite@-2\\par\r\n";
    const std::string vuoto = "\\pard\\plain\\f0\\fs20 \\par\r\n";
    // One unbroken string is searched for, so the order and the adjacency of all four paragraphs
    // are checked.
    EXPECT_NE(body.find(media + "\\pard\\plain\\qc\\f0\\fs20 " + media + vuoto + vuoto), std::string::npos);
}

TEST(SampleArticles, APathShowsAHeadingInsideAParagraphAndAMediumTheMediaLack) {
    const auto& paths = ThematicPaths();
    const auto p = std::find_if(paths.begin(), paths.end(),
                                [](const ThematicPath& t) { return t.code == "001301000000000"; });
    ASSERT_NE(p, paths.end());
    const std::string body = BuildRtfBody("PERC", p->code, p->title, p->body, MediumCaption);
    // The heading closes with "@-1" and the sentence goes on at once, with no paragraph break
    // between.
    EXPECT_NE(body.find("testo: @@1001301001001000####Le fonti@-1e il testo prosegue"), std::string::npos) << body;
    EXPECT_NE(body.find(std::string("@@2M#") + kMediumMissingFromMedia + "#"), std::string::npos) << body;
}

TEST(SampleArticles, CatalogueKeepsTheRareMedia) {
    const auto& objects = CatalogueObjects();
    // Returns the end iterator when nothing matches, which lets the test check for absence too.
    auto trova = [&](const std::string& prefix, const std::string& code) {
        return std::find_if(objects.begin(), objects.end(),
                            [&](const CatalogueObject& o) { return o.prefix == prefix && o.code == code; });
    };
    const auto senza = trova("M", kMediumWithoutPresence);
    ASSERT_NE(senza, objects.end());
    EXPECT_EQ(senza->stored_presence, "");
    EXPECT_EQ(trova("M", kMediumMissingFromMedia), objects.end()) << "missing from the media";
    const auto alpi = trova("M", "40401");
    ASSERT_NE(alpi, objects.end());
    // Position 0 stands for disc 1, the guide's only disc.
    EXPECT_EQ(alpi->stored_presence[0], 'N') << "the guide's disc does not hold it";
    const auto dvd = trova("L", ArticleCode(990));
    ASSERT_NE(dvd, objects.end());
    // Eight N and a final 9: the object is on the ninth disc alone.
    EXPECT_EQ(dvd->stored_presence, "NNNNNNNN9");
}

}  // namespace
}  // namespace vek::sample
