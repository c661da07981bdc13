// The arithmetic of printouts: fitting a picture to the page, placing it, the caption's
// start and the regions handed to the engine.
#include <gtest/gtest.h>

#include "articles/GeometriaStampa.h"
#include "platform/forms/Printer.h"

namespace vek {
namespace {

using forms::Printer;

struct CasoAdattamento {
    const char* nome;
    std::int64_t W, H, scale_width, scale_height;
    DimensioniStampa atteso;
};

TEST(GeometriaStampa, APictureFitsTheRoomWithOneScale) {
    const CasoAdattamento casi[] = {
        // 800 x 600 pixels on 11000 x 15000: the width limits, 9500 x 7125.
        {"wide picture, tall room", 12000, 9000, 11000, 15000, {9500, 7125}},
        {"small picture keeps its size", 3000, 2000, 11000, 15000, {3000, 2000}},
        {"exactly the room", 9500, 13500, 11000, 15000, {9500, 13500}},
        {"too wide only", 20000, 5000, 11000, 15000, {9500, 2375}},
        {"too tall only", 4000, 27000, 11000, 15000, {2000, 13500}},
        // Both too wide and too tall: one scale (0.45), not the width's applied to the
        // already limited height (which gave 4274 x 6412).
        {"too wide and too tall", 20000, 30000, 11000, 15000, {9000, 13500}},
        {"A4 printable area", 30000, 20000, Printer::kPaperWidth - 2 * Printer::kMargin,
         Printer::kPaperHeight - 2 * Printer::kMargin, {9926, 6617}},
        {"no picture", 0, 0, 11000, 15000, {0, 0}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(AdattaImmagineAllaPagina(c.W, c.H, c.scale_width, c.scale_height), c.atteso) << c.nome;
    }
}

TEST(GeometriaStampa, APictureIsCentredALittleLeftAndAbove) {
    struct {
        DimensioniStampa d;
        PosizioneStampa atteso;
    } casi[] = {
        // (11906 - 9500) / 2 - 375 = 828; (16838 - 7125) / 2 - 150 = 4706.5, rounded.
        {{9500, 7125}, {828, 4706}},
        // Wider than the paper less 25 pixels: held at the corner.
        {{11500, 16800}, {0, 0}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CentraImmagineNellaPagina(c.d, Printer::kPaperWidth, Printer::kPaperHeight), c.atteso);
    }
}

TEST(GeometriaStampa, TheCaptionStartsHalfwayDownTheRoomUnderThePicture) {
    // Picture from 4706 to 11831 on 16838: (16838 - 11831 - 600) / 2 = 2203.5 below it.
    EXPECT_EQ(InizioDidascalia(4706, 7125, 16838), 11831 + 2204);
    // No room at all: it starts 20 pixels above the picture's foot.
    EXPECT_EQ(InizioDidascalia(0, 16838, 16838), 16838 - 300);
}

TEST(GeometriaStampa, RegionsOfTheThreePrintouts) {
    const double SH = Printer::kPaperHeight - 2 * Printer::kMargin;  // 16358
    const double W = Printer::kPaperWidth;                            // 11906
    struct {
        const char* nome;
        std::int32_t left, top;
        std::int16_t fattore;
        RegioneStampa atteso;
    } casi[] = {
        {"heading decoration", 550, 480, 1, {550, 480, 16358 - 480, 11906 - 1990}},
        {"caption", 0, 14035, 1, {0, 14035, 16358 - 14035, 11906 - 1440}},
        {"text", 0, 1000, 2, {0, 1000, 16358 - 2000, 11906 - 1440}},
    };
    for (const auto& c : casi) {
        const RegioneStampa r = CalcolaRegioneStampa(c.left, c.top, c.fattore, SH, W);
        EXPECT_EQ(r, c.atteso) << c.nome;
    }
    // Read as extents, factor 1 reaches the foot of the printable area, factor 2 leaves
    // there the room it leaves at the top, and every region ends 1440 before the paper's
    // right edge.
    EXPECT_EQ(CalcolaRegioneStampa(0, 14035, 1, SH, W).Bottom(), 16358);
    EXPECT_EQ(CalcolaRegioneStampa(0, 1000, 2, SH, W).Bottom(), 16358 - 1000);
    EXPECT_EQ(CalcolaRegioneStampa(550, 480, 1, SH, W).Right(), 11906 - 1440);
}

TEST(GeometriaStampa, MaxAndMinOnEqualValues) {
    EXPECT_EQ(Max(3, 7), 7);
    EXPECT_EQ(Max(7, 3), 7);
    EXPECT_EQ(Min(3, 7), 3);
    EXPECT_EQ(Min(7, 3), 3);
    // On a tie Max answers its first argument and Min its second.
    struct V {
        int v;
        int tag;
        bool operator>=(const V& o) const { return v >= o.v; }
    };
    EXPECT_EQ(Max(V{1, 1}, V{1, 2}).tag, 1);
    EXPECT_EQ(Min(V{1, 1}, V{1, 2}).tag, 2);
}

}  // namespace
}  // namespace vek
