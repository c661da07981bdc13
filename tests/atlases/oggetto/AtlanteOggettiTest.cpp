// The object atlases' page rules without a window: the forms a caller's code comes in, the
// level of a page from its "Livello" text, the tree items of a list of pages and the page a
// link of another page names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "atlases/AtlanteOggetti.h"
#include "platform/base/VbError.h"

namespace vek {
namespace {

TEST(AtlanteOggetti, EachWindowSubTypeServesItsAtlas) {
    const struct {
        std::int32_t sotto_tipo;
        const char* prefisso;
    } casi[] = {{15, "AMUS"}, {16, "AART"}, {17, "APOE"}, {18, "ATEA"}, {13, ""}, {14, ""}, {19, ""}, {0, ""}};
    for (const auto& c : casi) EXPECT_EQ(PrefissoAtlanteDaSottoTipo(c.sotto_tipo), c.prefisso) << c.sotto_tipo;
}

TEST(AtlanteOggetti, ACallersCodeNamesItsPageInEveryForm) {
    const struct {
        const char* codice;
        const char* senza_prefisso;
        std::int32_t pagina;
    } casi[] = {
        {"APOE040", "040", 40}, {"apoe040", "040", 40}, {"0040", "0040", 40}, {"40", "40", 40},
        {"040", "040", 40},     {"AART0012", "0012", 12}, {"AmUs16", "16", 16}, {"ATEA", "", 0},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CodiceSenzaPrefissoAtlante(c.codice), c.senza_prefisso) << c.codice;
        if (*c.senza_prefisso) {
            EXPECT_EQ(NumeroPaginaDaCodice(c.codice), c.pagina) << c.codice;
        }
    }
}

TEST(AtlanteOggetti, ACodeThatIsNoNumberAfterItsPrefixIsATypeMismatch) {
    // Other prefixes (a text card's among them) stay, and cannot be read as a number.
    for (const char* codice : {"ATPO0040", "ACOR0100", "L0040", "AMUSxy", ""}) {
        try {
            (void)NumeroPaginaDaCodice(codice);
            ADD_FAILURE() << codice << " was read as a number";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, 13) << codice;
        }
    }
    EXPECT_EQ(CodiceSenzaPrefissoAtlante("ATPO0040"), "ATPO0040");
}

TEST(AtlanteOggetti, APageCodeIsWrittenInFourDigits) {
    EXPECT_EQ(CodicePaginaTabelle(12), "0012");
    EXPECT_EQ(CodicePaginaTabelle(0), "0000");
    EXPECT_EQ(CodicePaginaTabelle(4321), "4321");
    EXPECT_EQ(CodicePaginaTabelle(54321), "54321");
}

TEST(AtlanteOggetti, TheLevelCountsTheGroupsAboveZero) {
    const struct {
        const char* livello;
        std::int16_t atteso;
    } casi[] = {
        {"01000000", 1}, {"01020000", 2}, {"01020300", 3}, {"01020304", 4},
        // Zero groups are passed over wherever they stand.
        {"00050000", 1}, {"00000007", 1}, {"00000000", 0},
        // A last group of one character counts when it is not zero.
        {"01020", 2}, {"01023", 3}, {"1", 1}, {"0", 0},
        // A group counts by the number it begins with (blanks read past); letters give 0.
        {"1.1.", 2}, {"1.2", 2}, {"AB01", 1}, {" 1  ", 1}, {"9x", 1}, {"xx", 0}, {"-1-1", 0},
        {"", 0},
        {"99999999999999999999", 10},
    };
    for (const auto& c : casi) EXPECT_EQ(CalcolaLivelloDaStringaLivello(c.livello), c.atteso) << c.livello;
}

TEST(AtlanteOggetti, TreeItemsDescendOneLevelAtATime) {
    const std::vector<PaginaAtlante> pagine = {
        {"01000000", "Uno", "0001"},
        {"01010000", "Uno, primo", "0002"},
        {"01020000", "Uno, secondo", "0003"},
        {"02000000", "Due", "0010"},
    };
    const auto voci = VociAlberoAtlante(pagine);
    ASSERT_EQ(voci.size(), 4u);
    const struct {
        std::int32_t livello, stato_sottolivello;
        bool visible;
        double numero;
    } attesi[] = {{1, 2, true, 1}, {2, 0, false, 2}, {2, 0, false, 3}, {1, 0, true, 10}};
    for (std::size_t i = 0; i < voci.size(); ++i) {
        EXPECT_EQ(voci[i].Livello, attesi[i].livello) << i;
        EXPECT_EQ(voci[i].StatoSottolivello, attesi[i].stato_sottolivello) << i;
        EXPECT_EQ(voci[i].Visible, attesi[i].visible) << i;
        EXPECT_EQ(voci[i].ItemDataNumerico, attesi[i].numero) << i;
        EXPECT_EQ(voci[i].testo, pagine[i].titolo) << i;
        EXPECT_EQ(voci[i].stato, 0);
        EXPECT_EQ(voci[i].IndiceIconaAggiuntiva, 0);
        EXPECT_TRUE(voci[i].CDCollegati.empty());
    }
}

TEST(AtlanteOggetti, OnlyTheNextPageDecidesWhetherAPageIsANode) {
    // Two levels down at once still makes a node; the last page is always a leaf, however
    // shallow; an empty Livello is level 0 and hidden.
    const auto voci = VociAlberoAtlante({
        {"01000000", "", "1"},
        {"01010100", "", "2"},
        {"02000000", "", "3"},
        {"", "", "4"},
        {"03000000", "", "x"},
    });
    ASSERT_EQ(voci.size(), 5u);
    EXPECT_EQ(voci[0].StatoSottolivello, 2);
    EXPECT_EQ(voci[1].Livello, 3);
    EXPECT_EQ(voci[1].StatoSottolivello, 0);
    EXPECT_EQ(voci[2].StatoSottolivello, 0);
    EXPECT_EQ(voci[3].Livello, 0);
    EXPECT_FALSE(voci[3].Visible);
    EXPECT_EQ(voci[3].StatoSottolivello, 2);
    EXPECT_EQ(voci[4].StatoSottolivello, 0);
    EXPECT_EQ(voci[4].ItemDataNumerico, 0) << "a code that is no number";
    EXPECT_TRUE(VociAlberoAtlante({}).empty());
}

TEST(AtlanteOggetti, ALinkNamesThePageOfItsLastFourCharacters) {
    const struct {
        const char* codice;
        std::int32_t pagina;
    } casi[] = {{"AART0012", 12}, {"0012", 12}, {"12", 12}, {"7", 7}, {"AMUS0016", 16}, {"XYZ", 0}, {"", 0},
                {"301705000000000", 0}, {"AMUSab12", 0}};
    for (const auto& c : casi) EXPECT_EQ(NumeroPaginaDaLink(c.codice), c.pagina) << c.codice;
}

}  // namespace
}  // namespace vek
