// The human-body atlas's rules without a window: which hot spots lead where, the places
// of its three windows to the twip, the tree's node states, the search of an entry, the
// description's length rules; and the background's copies of the bar and its home picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlases/CorpoUmano.h"
#include "atlases/SfondoAtlanti.h"

namespace vek {
namespace {

TEST(CorpoUmano, HotSpotsLeadToTheirEntriesOnTheirPanoramaOnly) {
    const struct {
        std::int32_t id2, hotspot;
        std::optional<std::int32_t> destinazione;
    } casi[] = {
        {3, 40, std::nullopt}, {3, 41, 550}, {3, 44, 550}, {3, 46, 550}, {3, 47, std::nullopt},
        {4, 254, 150},         {4, 41, std::nullopt},      {7, 216, 720}, {7, 227, 760},
        {7, 236, 740},         {7, 217, std::nullopt},     {12, 1, 960},  {12, 17, 930},
        {12, 2, std::nullopt}, {5, 1, std::nullopt},       {0, 41, std::nullopt},
        {3, kNessunHotSpot, std::nullopt},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(DestinazioneHotSpot(c.id2, c.hotspot), c.destinazione) << c.id2 << "/" << c.hotspot;
    }
}

TEST(CorpoUmano, TheThreeWindowsShareTheScreenUnderTheMenuBar) {
    // A frame whose client area starts 0 from the left and 405 twips down, 1024 x 768 at
    // 15 twips a pixel, a menu bar 600 twips high, a useful height of 11400 twips.
    const DisposizioneCorpoUmano d = DisponiCorpoUmano(0, 405, 15360, 600, 11400, 15, 15);
    // T = 1005, A = 10395, P = 10395 - 750 = 9645.
    EXPECT_EQ(d.struttura, (RettangoloCorpoUmano{0, 1005, 15360 - 9645 - 135, (10395 - 60) / 2}));
    EXPECT_EQ(d.media, (RettangoloCorpoUmano{5580 + 45, 1005, 9645, 10395}));
    EXPECT_EQ(d.testo, (RettangoloCorpoUmano{0, 1005 + 5167 + 45, 5580, 5167}));
    // The halving truncates toward zero, and the vertical gap between tree and text is
    // converted with the vertical ratio while the others take the horizontal one.
    const DisposizioneCorpoUmano e = DisponiCorpoUmano(30, 0, 12000, 0, 9001, 12, 20);
    EXPECT_EQ(e.struttura.Height, (9001 - 48) / 2);
    EXPECT_EQ(e.media.Width, 9001 - 600);
    EXPECT_EQ(e.struttura.Width, 12000 - 8401 - 108);
    EXPECT_EQ(e.media.Left, 30 + e.struttura.Width + 36);
    EXPECT_EQ(e.testo.Top, e.struttura.Height + 60);
}

TEST(CorpoUmano, ARowFollowedByADeeperOneIsAnOpenNode) {
    const struct {
        std::vector<std::int32_t> livelli, stati;
    } casi[] = {
        {{1, 2, 2, 1}, {1, 0, 0, 0}},
        {{1, 2, 3, 2, 1}, {1, 1, 0, 0, 0}},
        {{2, 1, 1}, {0, 0, 0}},
        {{1}, {0}},
        {{}, {}},
    };
    for (const auto& c : casi) EXPECT_EQ(StatiNodo(c.livelli), c.stati);
}

TEST(CorpoUmano, AnEntryIsFoundByItsCodeTextExactly) {
    const std::vector<VoceCorpoUmano> voci = {{"100", 3, "A.MOV"}, {"150", 4, "B.MOV"}, {"100", 9, "C.MOV"}};
    EXPECT_EQ(IndiceVoce(voci, "100"), 1u);
    EXPECT_EQ(IndiceVoce(voci, "150"), 2u);
    EXPECT_EQ(IndiceVoce(voci, "0100"), std::nullopt);
    EXPECT_EQ(IndiceVoce(voci, "100 "), std::nullopt);
    EXPECT_EQ(IndiceVoce(voci, ""), std::nullopt);
    EXPECT_EQ(IndiceVoce({}, "100"), std::nullopt);
}

TEST(CorpoUmano, ADescriptionShowsWhenLongerThan257CharactersOnceTrimmed) {
    const std::string a257(257, 'a');
    const struct {
        std::string corpo;
        std::optional<std::string> mostrata;
    } casi[] = {
        {a257, std::nullopt},
        {a257 + "b", a257 + "b"},
        {"   " + a257 + "   ", std::nullopt},
        {"  " + a257 + "b ", a257 + "b"},
        {"", std::nullopt},
        // Characters, not bytes: 200 accented letters are 400 bytes.
        {std::string(200 * 1, ' ') + [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "\xC3\xA8";
             return s;
         }(),
         std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(DescrizioneDaMostrare(c.corpo), c.mostrata) << c.corpo.size();
}

TEST(CorpoUmano, OnlyAHotSpotsChangeKeepsADescriptionOfThirtyCharacters) {
    const struct {
        std::size_t caratteri;
        bool da_hotspot, nascondi;
    } casi[] = {
        {29, true, true}, {30, true, false}, {40, true, false}, {0, true, true},
        {30, false, true}, {400, false, true},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(NascondiTestoAlCambio(std::string(c.caratteri, 'x'), c.da_hotspot), c.nascondi)
            << c.caratteri << " " << c.da_hotspot;
    }
}

TEST(SfondoAtlanti, TheBarRepeatsAcrossTheWholeWidth) {
    const struct {
        std::int32_t larghezza_host;
        std::size_t copie;
        std::int32_t ultima_x;
    } casi[] = {
        {12000, 13, 12000},  // the last copy wholly outside the width
        {12500, 13, 12000},  // the last copy cut at the edge
        {999, 1, 0},
        {1000, 2, 1000},
    };
    for (const auto& c : casi) {
        const std::vector<CopiaBarra> copie = CopieBarra(c.larghezza_host, 1000, 9000, 9000, 15, 0);
        ASSERT_EQ(copie.size(), c.copie) << c.larghezza_host;
        EXPECT_EQ(copie.back().x, c.ultima_x) << c.larghezza_host;
        for (std::size_t i = 0; i < copie.size(); ++i) EXPECT_EQ(copie[i].x, static_cast<std::int32_t>(i) * 1000);
    }
    EXPECT_TRUE(CopieBarra(12000, 0, 9000, 9000, 15, 0).empty());
}

TEST(SfondoAtlanti, ABarTallerThanTheMainWindowGivesUpItsEndsEvenly) {
    const struct {
        std::int32_t h, principale;
        std::int32_t sorgente_y, altezza;
    } casi[] = {
        {9000, 9000, 0, 9000},   // as tall: whole, from its top
        {9200, 9000, 100, 9000}, // 200 taller: 100 off each end
        {9201, 9000, 100, 9000}, // odd: the extra twip goes below
        {8000, 9000, 0, 8000},   // shorter: painted whole
    };
    for (const auto& c : casi) {
        const CopiaBarra b = CopieBarra(3000, 600, c.h, c.principale, 15, 2).front();
        EXPECT_EQ(b.sorgente_y, c.sorgente_y) << c.h;
        EXPECT_EQ(b.altezza, c.altezza) << c.h;
        EXPECT_EQ(b.larghezza, 600);
        // Drawn from as many pixels above the frame's top as it leaves free there.
        EXPECT_EQ(b.y, -30);
    }
}

TEST(SfondoAtlanti, TheHomePictureIsCentredOverTheBar) {
    const PosizioneHome p = PosizioneHomeSfondo(15360, 10800, 6000, 4500, 15, 2);
    EXPECT_DOUBLE_EQ(p.x, (15360 - 6000) / 2.0);
    EXPECT_DOUBLE_EQ(p.y, (10800 - 4500 - 45) / 2.0);
    EXPECT_EQ(NomeBarraSfondo(3, "ACOR"), "3_ACOR_BarraVerticalePerSfondo.BMP");
    EXPECT_EQ(NomeHomeSfondo(9, "AMUS"), "9_AMUS_Home.bmp");
}

}  // namespace
}  // namespace vek
