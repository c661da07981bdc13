// The text view's click and double-click rules, on an engine without a window.
#include <gtest/gtest.h>

#include <string>

#include "articles/VekTextInput.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek {
namespace {

struct CasoLink {
    std::int32_t numero;
    TipoLinkCliccato tipo;
};

TEST(ClassificaLink, NoneMediaOrText) {
    const CasoLink casi[] = {
        {0, TipoLinkCliccato::Nessuno},      {-2147483647 - 1, TipoLinkCliccato::Nessuno},
        {1, TipoLinkCliccato::Testo},        {5, TipoLinkCliccato::Testo},
        {999, TipoLinkCliccato::Testo},      {-7, TipoLinkCliccato::Testo},
        {1000, TipoLinkCliccato::Media},     {1002, TipoLinkCliccato::Media},
        {2147483647, TipoLinkCliccato::Media},
    };
    for (const CasoLink& c : casi) EXPECT_EQ(ClassificaLink(c.numero), c.tipo) << c.numero;
}

struct CasoParola {
    const char* selezione;
    const char* parola;
    bool evento;
};

TEST(ParolaDoppioClick, StripsBreaksAtsBlanksAndTrailingPunctuation) {
    const CasoParola casi[] = {
        {"Roma,", "Roma", true},
        {"1999.", "1999", false},
        {"fine\r\n", "fine", true},
        {"  @Firenze@ ", "Firenze", true},
        {"citt\xC3\xA0;", "citt\xC3\xA0", true},
        {"etc.:;", "etc", true},
        {"a.", "a", true},
        {".", "", false},
        {",,", "", false},
        {"\xC3\xA8.", "\xC3\xA8", false},  // a letter, but not one from A to Z
        {"", "", false},
        {"   ", "", false},
        {"due\r\nparole", "dueparole", true},
    };
    for (const CasoParola& c : casi) {
        const std::string w = ParolaDoppioClick(c.selezione);
        EXPECT_EQ(w, c.parola) << c.selezione;
        EXPECT_EQ(ParolaConLettera(w), c.evento) << c.selezione;
    }
}

struct CasoSelezione {
    const char* rtf;
    const char* sotto;   // the word the position is taken in
    int dentro;          // characters into that word
    const char* selezione;
};

TEST(SelezioneDoppioClick, FromTheWordToBeforeTheNextOne) {
    const CasoSelezione casi[] = {
        {"{\\rtf1 Poi Roma, capitale}", "Roma", 2, "Roma,"},
        {"{\\rtf1 Poi Roma, capitale}", "Roma", 0, "Roma,"},
        // Two blanks: the selection keeps one, the pick trims it.
        {"{\\rtf1 Poi Roma,  capitale}", "Roma", 1, "Roma, "},
        {"{\\rtf1 Nel 1999. Poi}", "1999", 3, "1999."},
        // At a paragraph's end the selection runs into the next paragraph unchanged.
        {"{\\rtf1 la fine\\par Nuovo}", "fine", 1, "fine\r\n"},
        {"{\\rtf1 la fine\\par\\par Nuovo}", "fine", 1, "fine\r\n\r\n"},
        // The last word of the text keeps its last letter.
        {"{\\rtf1 ultima parola}", "parola", 5, "parola"},
        {"{\\rtf1 la citt\\'e0, poi}", "citt", 1, "citt\xC3\xA0,"},
    };
    for (const CasoSelezione& c : casi) {
        richtext::RichTextEngine e;
        e.SetFText(c.rtf);
        const int at = static_cast<int>(e.Text().find(c.sotto)) + c.dentro;
        EXPECT_EQ(SelezioneDoppioClick(e, at), c.selezione) << c.rtf;
        EXPECT_EQ(e.SelText(), c.selezione) << "the engine's selection, " << c.rtf;
    }
}

TEST(SelezioneDoppioClick, NothingOnABlankBetweenBlanks) {
    richtext::RichTextEngine e;
    e.SetFText("{\\rtf1 uno   due}");
    EXPECT_EQ(SelezioneDoppioClick(e, 5), "");
}

}  // namespace
}  // namespace vek
