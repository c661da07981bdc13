// The filter's choices applied through its window on the sample edition (disc 3 current),
// each query run with its bound values on the main database: the rows each combination of
// kind, theme and disc selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FiltroFixture.h"

namespace vek::test {
namespace {

std::string Articolo(int numero) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", numero);
    return "L|301" + std::string(buf) + "000000000";
}

class FiltroCampioneTest : public FiltroFixture {
protected:
    void SetUp() override {
        Avvia(3);
        filtro = &MostraFiltro();
    }

    // Chooses the kind row, the theme (by code, "" for "Tutti i Temi") and the disc row,
    // presses "Applica" and answers the request it made.
    RichiestaRegistrata Applica(int riga_tipo, const std::string& tema, int riga_cd) {
        EXPECT_TRUE(filtro->ListaZELTipiMedia()->EseguitoClickODoppioClick(0, riga_tipo));
        lists::TlistZEL2001& temi = *filtro->TlistZEL();
        EXPECT_TRUE(temi.SelezionaItemDaIndiceEScatenaEventoSelezione(tema.empty() ? 1 : ItemTema(temi, tema)));
        EXPECT_TRUE(filtro->ListaZELCD()->EseguitoClickODoppioClick(0, riga_cd));
        const std::size_t prima = richieste.size();
        driver->Click(*filtro->PulsanteZelApplica());
        driver->AdvanceClock(1000);
        EXPECT_EQ(richieste.size(), prima + 1);
        EXPECT_TRUE(Messaggi().empty()) << (Messaggi().empty() ? "" : Messaggi()[0]);
        return richieste.back();
    }

    static std::set<std::string> Insieme(const RichiestaRegistrata& r) { return {r.righe.begin(), r.righe.end()}; }
    static bool Prefisso(const std::string& riga, const std::string& p) { return riga.rfind(p + "|", 0) == 0; }

    FrmRicercaAvanzata2002* filtro = nullptr;
};

constexpr int kTutti = 1, kLemmi = 2, kAnimazioni = 3, kInni = 10, kPercorsi = 18;
constexpr int kTuttiICD = 1, kCDCorrente = 2;

TEST_F(FiltroCampioneTest, NoKindNoThemeAsksForTheIndexOfTheSetOrOfTheDisc) {
    const RichiestaRegistrata tutti = Applica(kTutti, "", kTuttiICD);
    EXPECT_EQ(tutti.sql, "");
    EXPECT_EQ(tutti.indice, "");
    const RichiestaRegistrata disco = Applica(kTutti, "", kCDCorrente);
    EXPECT_EQ(disco.sql, "");
    EXPECT_EQ(disco.indice, "CounterCD3");
}

TEST_F(FiltroCampioneTest, ArticlesOfTheCurrentDiscInTheOrderOfTheWholeSet) {
    const RichiestaRegistrata r = Applica(kLemmi, "", kCDCorrente);
    ASSERT_FALSE(r.righe.empty());
    for (const auto& riga : r.righe) EXPECT_TRUE(Prefisso(riga, "L")) << riga;
    const auto righe = Insieme(r);
    EXPECT_TRUE(righe.count(Articolo(301)));  // "Impero romano", disc 3
    EXPECT_TRUE(righe.count(Articolo(908)));  // the glossary's "Console", disc 3
    EXPECT_FALSE(righe.count(Articolo(101)));  // "Divina Commedia", disc 1
    EXPECT_TRUE(std::is_sorted(r.contatori.begin(), r.contatori.end()));

    const RichiestaRegistrata tutti = Applica(kLemmi, "", kTuttiICD);
    EXPECT_TRUE(Insieme(tutti).count(Articolo(101)));
    EXPECT_GT(tutti.righe.size(), r.righe.size());
}

TEST_F(FiltroCampioneTest, AnimationsByMediaTypeOnEveryDiscAndOnTheCurrentOne) {
    const RichiestaRegistrata tutti = Applica(kAnimazioni, "", kTuttiICD);
    const auto righe = Insieme(tutti);
    EXPECT_TRUE(righe.count("M|50501"));  // shown by a science article, disc 5
    EXPECT_TRUE(righe.count("M|55052"));  // a dynamic map, disc 3
    EXPECT_FALSE(righe.count("M|10101"));  // a picture
    for (const auto& riga : tutti.righe) EXPECT_TRUE(Prefisso(riga, "M")) << riga;

    const RichiestaRegistrata disco = Applica(kAnimazioni, "", kCDCorrente);
    const auto sul_disco = Insieme(disco);
    EXPECT_TRUE(sul_disco.count("M|55052"));
    EXPECT_FALSE(sul_disco.count("M|50501"));
}

TEST_F(FiltroCampioneTest, ALevelOneThemeWithoutKindListsEachObjectUnderItOnce) {
    const RichiestaRegistrata r = Applica(kTutti, "030000", kTuttiICD);
    const auto righe = Insieme(r);
    EXPECT_EQ(righe.size(), r.righe.size());  // no object twice
    EXPECT_TRUE(righe.count(Articolo(301)));  // Storia - Storia d'Europa - Età antica
    EXPECT_TRUE(righe.count(Articolo(303)));  // ... - Medioevo
    EXPECT_TRUE(righe.count("PERC|001301000000000"));  // tagged with two themes under Storia
    EXPECT_TRUE(righe.count("M|55052"));
    EXPECT_FALSE(righe.count(Articolo(101)));  // Letteratura
    EXPECT_FALSE(righe.count("PERC|001303000000000"));  // Geografia
}

TEST_F(FiltroCampioneTest, AKindThatIsNoMediumWithATheme) {
    const RichiestaRegistrata r = Applica(kPercorsi, "030000", kTuttiICD);
    EXPECT_EQ(r.righe, std::vector<std::string>{"PERC|001301000000000"});
    EXPECT_EQ(Applica(kPercorsi, "040102", kTuttiICD).righe, std::vector<std::string>{"PERC|001303000000000"});
    // The start-up corrections take that path off disc 3.
    EXPECT_TRUE(Applica(kPercorsi, "040102", kCDCorrente).righe.empty());
}

TEST_F(FiltroCampioneTest, AMediaTypeWithAThemeOfEachLevel) {
    // Level 2: every animation tagged with it or with one of its level-3 themes.
    EXPECT_EQ(Applica(kAnimazioni, "030100", kTuttiICD).righe, std::vector<std::string>{"M|55052"});
    const auto scienze = Insieme(Applica(kAnimazioni, "050100", kTuttiICD));
    EXPECT_EQ(scienze, (std::set<std::string>{"M|50501", "M|50507"}));
    // Level 3: only what is tagged with it.
    EXPECT_TRUE(Applica(kAnimazioni, "030101", kTuttiICD).righe.empty());
    EXPECT_EQ(Applica(kAnimazioni, "030103", kTuttiICD).righe, std::vector<std::string>{"M|55052"});
    // A theme with nothing of that kind: an empty list, the choice kept.
    EXPECT_TRUE(Applica(kInni, "010000", kTuttiICD).righe.empty());
    EXPECT_EQ(filtro->FiltroTipo(), "MB");
}

TEST_F(FiltroCampioneTest, ArticlesOfALevelThreeThemeAndOfItsLevelOne) {
    EXPECT_EQ(Applica(kLemmi, "020104", kTuttiICD).righe, std::vector<std::string>{Articolo(208)});
    const RichiestaRegistrata arte = Applica(kLemmi, "020000", kTuttiICD);
    const auto righe = Insieme(arte);
    EXPECT_EQ(righe.size(), arte.righe.size());
    EXPECT_TRUE(righe.count(Articolo(208)));  // "Mosaico", two themes under Arte
    EXPECT_TRUE(righe.count(Articolo(201)));
    EXPECT_TRUE(righe.count(Articolo(905)));  // a glossary entry of Arte
    for (const auto& riga : arte.righe) EXPECT_TRUE(Prefisso(riga, "L")) << riga;
    // On disc 3 only "Rinascimento", the text of the art atlas's first page.
    EXPECT_EQ(Applica(kLemmi, "020000", kCDCorrente).righe, std::vector<std::string>{Articolo(201)});
}

}  // namespace
}  // namespace vek::test
