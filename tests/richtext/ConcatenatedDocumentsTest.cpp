// Several complete RTF documents one after the other, as the copy and the printout put
// the pieces of a page together: they read as one document, and each piece keeps the
// fonts and colours of its own tables even where two tables give one index two meanings.
#include <gtest/gtest.h>

#include <string>

#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

// Font 0 and colour 1 mean something else in each piece.
constexpr const char* kPrimo =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 Uno {\\f1 mono} {\\cf1 rosso}\\par}";
constexpr const char* kSecondo =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs28 Due {\\cf1 blu}}";
struct Atteso {
    const char* parola;
    const char* font;
    double punti;
    gfx::Color colore;
};

void Verifica(RichTextEngine& e, const Atteso& a) {
    const std::string testo = e.Text();
    const auto at = testo.find(a.parola);
    ASSERT_NE(at, std::string::npos) << a.parola;
    e.SetSelStart(static_cast<int>(at));
    e.SetSelLength(1);
    EXPECT_EQ(e.SelFontName(), a.font) << a.parola;
    EXPECT_EQ(e.SelFontSize(), a.punti) << a.parola;
    EXPECT_EQ(e.SelColor(), a.colore) << a.parola;
}

const Atteso kAttesi[] = {
    {"Uno", "Arial", 10, 0},
    {"mono", "Courier New", 10, 0},
    {"rosso", "Arial", 10, gfx::Rgb(255, 0, 0)},
    {"Due", "Times New Roman", 14, 0},
    {"blu", "Times New Roman", 14, gfx::Rgb(0, 0, 255)},
};

TEST(ConcatenatedDocuments, ReadAsOneEachWithItsOwnTables) {
    RichTextEngine e;
    e.SetFText(std::string(kPrimo) + kSecondo);
    EXPECT_EQ(e.Text(), "Uno mono rosso\r\nDue blu");
    for (const Atteso& a : kAttesi) Verifica(e, a);
}

TEST(ConcatenatedDocuments, StreamedLoadAfterTextKeepsThePiecesApart) {
    RichTextEngine e;
    e.SetFText("{\\rtf1{\\fonttbl{\\f0 Symbol;}}\\f0 x}");
    e.ATXGet = [](int&, std::string&) {};
    e.LoadString(std::string(kPrimo) + kSecondo, RichTextEngine::Stream::Yes);
    EXPECT_EQ(e.Text(), "xUno mono rosso\r\nDue blu");
    for (const Atteso& a : kAttesi) Verifica(e, a);
}

TEST(ConcatenatedDocuments, ThePiecesOfOtherEnginesComeBackAsTheyWere) {
    // The copy's way: each engine's document as it writes it, joined.
    RichTextEngine a, b;
    a.SetFText(kPrimo);
    b.SetFText(kSecondo);
    RichTextEngine e;
    e.SetFText(a.FText() + b.FText());
    for (const Atteso& x : kAttesi) Verifica(e, x);
    // Written out and read again, the joined document is the same.
    RichTextEngine again;
    again.SetFText(e.FText());
    EXPECT_EQ(again.Text(), e.Text());
    for (const Atteso& x : kAttesi) Verifica(again, x);
}

}  // namespace
}  // namespace vek::richtext
