// The object atlas's page toolbar without its window: the buttons an atlas row gives, the
// binding of a page (the one-text rule), the media buttons' places in the page's media
// list, the kind of each press and the toolbar's place on the title band.
#include <gtest/gtest.h>

#include <map>

#include "atlases/ToolbarAtlante.h"

namespace vek {
namespace {

// Exercises a toolbar without a window or a database: a row is a lookup by field name, and the
// lists the toolbar fills belong to the test, which reads them back. A toolbar is taken through
// the calls in a fixed order: Inizializza names the buttons, LegaPagina ties them to a page's row,
// AssociaMedia gives media buttons a place in the page's media list, and Pressione answers from
// what those steps stored. The free functions that build the button list from a row and place the
// toolbar are tested on their own.
constexpr std::int32_t kPx = 15;

// The map is moved into the closure, so the lookup stays valid after the argument is gone. A field
// that is not in the map reads as empty text, and here names must match in case.
CampoRiga Riga(std::map<std::string, std::string> campi) {
    return [campi = std::move(campi)](std::string_view nome) {
        auto it = campi.find(std::string(nome));
        return it == campi.end() ? std::string() : it->second;
    };
}

// The window's four button lists and a view on them.
struct Liste {
    // The lists run in parallel by button number. Buttons count from 1, so element 0 belongs to no
    // button.
    std::vector<std::string> campi, prefissi, codici;
    std::vector<std::int32_t> indici;
};

// Liste must stay the first base: bases are built in the order listed, so the four vectors exist
// before the ToolbarAtlante constructor receives them.
struct Barra : Liste, ToolbarAtlante {
    Barra() : ToolbarAtlante(campi, prefissi, codici, indici) {}
    const std::vector<std::string>& PrefissiPulsanti() const { return prefissi; }
    const std::vector<std::string>& CodiciPulsanti() const { return codici; }
    const std::vector<std::int32_t>& IndiciMediaPulsanti() const { return indici; }
};

// Marks a button with no place in the media list. Zero cannot serve for that, because it is the
// place of the first medium.
constexpr std::int32_t kNo = ToolbarAtlante::kNessunIndice;

std::vector<std::string> Campi(const std::vector<PulsanteAtlante>& pulsanti) {
    std::vector<std::string> campi;
    for (const auto& p : pulsanti) campi.push_back(p.campo);
    return campi;
}

// Empty fields leave no gap: with Pulsante1 missing, Pulsante2 becomes the first button. Prefisso
// has a value too but yields no button.
TEST(ToolbarAtlante, ARowWithOnlyPulsante2AndTesto1GivesTwoButtonsInThatOrder) {
    const auto pulsanti = PulsantiDaRigaAtlante(Riga({{"Prefisso", "AMUS"}, {"Pulsante2", "Ascolta"}, {"Testo1", "Scheda"}}));
    ASSERT_EQ(pulsanti.size(), 2u);
    EXPECT_EQ(pulsanti[0].campo, "Pulsante2");
    EXPECT_EQ(pulsanti[0].didascalia, "Ascolta");
    EXPECT_EQ(pulsanti[1].campo, "Testo1");
    EXPECT_EQ(pulsanti[1].didascalia, "Scheda");
}

// The map sorts its keys and is read by name, so the order written here never reaches the
// function; the order of the result is the function's own.
TEST(ToolbarAtlante, ObjectButtonsComeBeforeTextButtonsWhateverTheFieldOrder) {
    const auto pulsanti = PulsantiDaRigaAtlante(Riga({{"Testo3", "c"}, {"Testo1", "a"}, {"Pulsante3", "z"},
                                                      {"Pulsante1", "x"}, {"Testo2", "b"}, {"Pulsante2", "y"}}));
    EXPECT_EQ(Campi(pulsanti), (std::vector<std::string>{"Pulsante1", "Pulsante2", "Pulsante3", "Testo1", "Testo2", "Testo3"}));
    EXPECT_TRUE(PulsantiDaRigaAtlante(Riga({})).empty());
}

struct CasoLegame {
    const char* nome;
    std::map<std::string, std::string> riga;
    std::vector<bool> abilitati;  // buttons 1..4: Pulsante1, Pulsante2, Testo1, Testo2
};

// A single bound text disables the text buttons, whichever of them holds it, while object buttons
// keep their own state: in the second case Pulsante1 stays enabled and Testo1 does not.
TEST(ToolbarAtlante, BindingAPageAndTheOneTextRule) {
    const CasoLegame casi[] = {
        {"two texts leave both text buttons enabled",
         {{"PrefissoTesto1", "L"}, {"CodiceTesto1", "A1"}, {"PrefissoTesto2", "L"}, {"CodiceTesto2", "A2"}},
         {false, false, true, true}},
        {"one text disables every text button",
         {{"PrefissoTesto1", "L"}, {"CodiceTesto1", "A1"}, {"PrefissoPulsante1", "M"}, {"CodicePulsante1", "301"}},
         {true, false, false, false}},
        {"a text bound only to the second text button is disabled too",
         {{"PrefissoTesto2", "L"}, {"CodiceTesto2", "A2"}},
         {false, false, false, false}},
        {"an empty prefix disables the button whatever its code",
         {{"PrefissoPulsante2", ""}, {"CodicePulsante2", "999"}, {"PrefissoPulsante1", "L"}, {"CodicePulsante1", "X"}},
         {true, false, false, false}},
    };
    for (const auto& c : casi) {
        // A new toolbar for each case, so no binding carries over from the case before.
        Barra t;
        t.Inizializza({"Pulsante1", "Pulsante2", "Testo1", "Testo2"});
        const std::vector<bool> abilitati = t.LegaPagina(Riga(c.riga));
        // Five entries for four buttons, as entry 0 is unused. The assertion stops the test before
        // the loop could read past a shorter result.
        ASSERT_EQ(abilitati.size(), 5u) << c.nome;
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(abilitati[i], c.abilitati[i - 1]) << c.nome << " button " << i;
    }
}

TEST(ToolbarAtlante, AnUnboundButtonKeepsEmptyPrefixAndCodeAfterAPageThatBoundIt) {
    Barra t;
    t.Inizializza({"Pulsante2", "Testo1"});
    t.LegaPagina(Riga({{"PrefissoPulsante2", "L"}, {"CodicePulsante2", "ABC"}}));
    EXPECT_EQ(t.PrefissiPulsanti()[1], "L");
    EXPECT_EQ(t.CodiciPulsanti()[1], "ABC");
    // The second page gives a code but no prefix. Both stored values must be cleared, or a press
    // would still act on the first page's object.
    t.LegaPagina(Riga({{"CodicePulsante2", "ABC"}}));
    EXPECT_EQ(t.PrefissiPulsanti()[1], "");
    EXPECT_EQ(t.CodiciPulsanti()[1], "");
    EXPECT_EQ(t.Pressione(1).azione, AzionePulsanteAtlante::Nulla);
}

TEST(ToolbarAtlante, AnAtlasWithoutButtonsBindsNothing) {
    Barra t;
    t.Inizializza({});
    EXPECT_EQ(t.NumPulsanti(), 0);
    // With no buttons the result holds just the unused entry 0, and the row's medium is ignored,
    // so the media list below stays as it was.
    EXPECT_EQ(t.LegaPagina(Riga({{"PrefissoPulsante1", "M"}})).size(), 1u);
    ElencoMediaPagina elenco{{"301"}, {"M"}};
    t.AssociaMedia(elenco);
    EXPECT_EQ(elenco, (ElencoMediaPagina{{"301"}, {"M"}}));
    EXPECT_EQ(t.Pressione(1).azione, AzionePulsanteAtlante::Nulla);
}

// In each list the codes come first and the prefixes second, paired by position. The expected
// indices are places counted from 0, though buttons count from 1.
struct CasoMedia {
    const char* nome;
    std::map<std::string, std::string> riga;
    ElencoMediaPagina elenco;
    ElencoMediaPagina atteso;
    std::vector<std::int32_t> indici;  // buttons 1..3
};

// A place needs both code and prefix to match, and only prefix "M" may append. With 301 and 302
// listed, 399 goes to place 2. When two buttons name 399 after 301 alone, the first appends it at
// place 1 and the second finds it there. Lists of unequal length are dropped before the search, so
// 301 lands at place 0 of a new list.
TEST(ToolbarAtlante, MediaButtonsFindOrAppendTheirMedium) {
    const CasoMedia casi[] = {
        {"a listed medium is not appended",
         {{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "302"}},
         {{"301", "302"}, {"M", "M"}},
         {{"301", "302"}, {"M", "M"}},
         {1, kNo, kNo}},
        {"an unlisted medium is appended after the listed ones",
         {{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "399"}},
         {{"301", "302"}, {"M", "M"}},
         {{"301", "302", "399"}, {"M", "M", "M"}},
         {2, kNo, kNo}},
        {"two buttons naming one unlisted medium append it once",
         {{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "399"}, {"PrefissoPulsante2", "M"}, {"CodicePulsante2", "399"}},
         {{"301"}, {"M"}},
         {{"301", "399"}, {"M", "M"}},
         {1, 1, kNo}},
        {"a page without media gets the button's medium as its only one",
         {{"PrefissoPulsante3", "M"}, {"CodicePulsante3", "305"}},
         {},
         {{"305"}, {"M"}},
         {kNo, kNo, 0}},
        {"the code alone does not match: the prefix must too",
         {{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "301"}},
         {{"301"}, {"I"}},
         {{"301", "301"}, {"I", "M"}},
         {1, kNo, kNo}},
        {"another prefix takes a matching place but appends nothing",
         {{"PrefissoPulsante1", "I"}, {"CodicePulsante1", "301"}, {"PrefissoPulsante2", "L"}, {"CodicePulsante2", "X"}},
         {{"301"}, {"I"}},
         {{"301"}, {"I"}},
         {0, kNo, kNo}},
        {"lists of different lengths count as none",
         {{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "301"}},
         {{"301", "302"}, {"M"}},
         {{"301"}, {"M"}},
         {0, kNo, kNo}},
    };
    for (const auto& c : casi) {
        Barra t;
        t.Inizializza({"Pulsante1", "Pulsante2", "Pulsante3"});
        t.LegaPagina(Riga(c.riga));
        // AssociaMedia changes the list it is given, so it works on a copy of the constant case.
        ElencoMediaPagina elenco = c.elenco;
        t.AssociaMedia(elenco);
        EXPECT_EQ(elenco, c.atteso) << c.nome;
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.IndiciMediaPulsanti()[i], c.indici[i - 1]) << c.nome << " button " << i;
    }
}

TEST(ToolbarAtlante, KindOfEachPress) {
    Barra t;
    t.Inizializza({"Pulsante1", "Pulsante2", "Pulsante3", "Testo1", "Testo2", "Testo3"});
    t.LegaPagina(Riga({{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "301"},
                       {"PrefissoPulsante2", "L"}, {"CodicePulsante2", "BEETHO"},
                       {"PrefissoTesto1", "L"}, {"CodiceTesto1", "T1"},
                       {"PrefissoTesto2", "L"}, {"CodiceTesto2", "T2"},
                       {"PrefissoTesto3", "M"}, {"CodiceTesto3", "302"}}));
    // One medium is already listed at place 0, so 301 from button 1 is appended at place 1 and 302
    // from button 6 at place 2.
    ElencoMediaPagina elenco{{"300"}, {"M"}};
    t.AssociaMedia(elenco);
    // Button 3 exists but the row binds nothing to it; 0 and 7 lie outside the six buttons. All
    // three must give Nulla with empty texts.
    const struct {
        int indice;
        AzionePulsanteAtlante azione;
        const char* prefisso;
        const char* codice;
        std::int32_t indice_media;
    } casi[] = {
        {1, AzionePulsanteAtlante::Media, "M", "301", 1},
        {2, AzionePulsanteAtlante::Oggetto, "L", "BEETHO", 0},
        {3, AzionePulsanteAtlante::Nulla, "", "", 0},
        {4, AzionePulsanteAtlante::Testo, "L", "T1", 0},
        {5, AzionePulsanteAtlante::Testo, "L", "T2", 0},
        {6, AzionePulsanteAtlante::Media, "M", "302", 2},  // "M" wins over the text stem
        {0, AzionePulsanteAtlante::Nulla, "", "", 0},
        {7, AzionePulsanteAtlante::Nulla, "", "", 0},
    };
    for (const auto& c : casi) {
        const PressionePulsanteAtlante p = t.Pressione(c.indice);
        EXPECT_EQ(p.azione, c.azione) << c.indice;
        EXPECT_EQ(p.prefisso, c.prefisso) << c.indice;
        EXPECT_EQ(p.codice, c.codice) << c.indice;
        // The place has a meaning only for a media press; the zeros in the other rows are fillers
        // and are not compared.
        if (c.azione == AzionePulsanteAtlante::Media) {
            EXPECT_EQ(p.indice_media, c.indice_media) << c.indice;
        }
    }
}

// AssociaMedia is left out on purpose: the button is bound to a medium but has no place yet, so
// the press must give Nulla and not a media action with an unusable index.
TEST(ToolbarAtlante, AMediaButtonWithoutAPlaceAsksForNothing) {
    Barra t;
    t.Inizializza({"Pulsante1"});
    t.LegaPagina(Riga({{"PrefissoPulsante1", "M"}, {"CodicePulsante1", "301"}}));
    EXPECT_EQ(t.Pressione(1).azione, AzionePulsanteAtlante::Nulla);
}

// The right edge does not depend on the toolbar's width, so a wider toolbar grows to the left. In
// the first case the edge is 60 + 9000 - 255 = 8805; a width of 3900 puts the left at 4905, and
// the link, 600 wide with a one-pixel gap, at 4290. With width 0 the left is the edge itself.
TEST(ToolbarAtlante, TheToolbarsRightEdgeStays17PixelsLeftOfTheFrameButtons) {
    const struct {
        std::int32_t larghezza_toolbar;
        std::int32_t left_principale;
    } casi[] = {{2 * 130 * kPx, 9000}, {130 * kPx, 9000}, {0, 9000}, {2 * 130 * kPx, 12000}};
    for (const auto& c : casi) {
        const PosizioneToolbarAtlante p = PosizionaToolbarAtlante(60, c.left_principale, c.larghezza_toolbar, 40 * kPx,
                                                                  0, kPx, kPx);
        EXPECT_EQ(p.toolbar_left + c.larghezza_toolbar, 60 + c.left_principale - 17 * kPx);
        EXPECT_EQ(p.toolbar_top, 4 * kPx);
        EXPECT_EQ(p.link_left, p.toolbar_left - 40 * kPx - kPx);
        EXPECT_EQ(p.link_top, 4 * kPx);
    }
}

}  // namespace
}  // namespace vek
