// The object atlas window's layout: each atlas's shares to the twip, the vertical bar's
// clamp (inverted in a narrow frame), the two bars' drops, the text pane's place and the
// layout with no background window.
#include <gtest/gtest.h>

#include "atlases/LayoutAtlante.h"

namespace vek {
namespace {

constexpr std::int32_t kPx = 15;

// The window of the worked example: free area (225, 900, 9600, 6900), a text on show.
PannelliAtlante Esempio() {
    PannelliAtlante p;
    p.larghezza_finestra = 10050;
    p.altezza_finestra = 8100;
    p.area = {225, 900, 9600, 6900};
    p.pixel_x = kPx;
    p.pixel_y = kPx;
    p.testo_visibile = true;
    p.barra_verticale = {4000, 0, 2 * kPx, 100};
    return p;
}

std::string Testo(const RettangoloTwips& r) {
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height);
}

TEST(LayoutAtlante, SharesByBackgroundWindow) {
    const struct {
        bool caricato;
        std::int32_t tipo;
        float media;
        float colonna;
    } casi[] = {
        {true, 15, 2.0f / 3.0f, 3.0f / 5.0f}, {true, 16, 2.0f / 3.0f, 3.0f / 5.0f},
        {true, 17, 1.0f / 3.0f, 2.0f / 5.0f}, {true, 18, 2.0f / 3.0f, 2.0f / 5.0f},
        {true, 13, 2.0f / 3.0f, 3.0f / 5.0f}, {false, 17, 0.0f, 0.0f},
    };
    for (const auto& c : casi) {
        const QuoteAtlante q = QuoteAtlanteDaSfondo(c.caricato, c.tipo);
        EXPECT_EQ(q.media, c.media) << c.tipo << " " << c.caricato;
        EXPECT_EQ(q.colonna, c.colonna) << c.tipo << " " << c.caricato;
    }
}

// The worked example, every rectangle to the twip.
TEST(LayoutAtlante, WorkedExampleToTheTwip) {
    const struct {
        std::int32_t tipo;
        const char* barra_orizzontale;
        const char* media;
        const char* albero;
        const char* barra_verticale;
        const char* testo;
    } casi[] = {
        {15, "300, 3150, 5679, 30", "255, 3180, 5724, 4560", "255, 900, 5724, 2250", "5979, 900, 30, 6840",
         "6009, 900, 3816, 6840"},
        {16, "300, 3150, 5679, 30", "255, 3180, 5724, 4560", "255, 900, 5724, 2250", "5979, 900, 30, 6840",
         "6009, 900, 3816, 6840"},
        {17, "300, 5430, 3771, 30", "255, 5460, 3816, 2280", "255, 900, 3816, 4530", "4071, 900, 30, 6840",
         "4101, 900, 5724, 6840"},
        {18, "300, 3150, 3771, 30", "255, 3180, 3816, 4560", "255, 900, 3816, 2250", "4071, 900, 30, 6840",
         "4101, 900, 5724, 6840"},
    };
    for (const auto& c : casi) {
        PannelliAtlante p = Esempio();
        DisponiFinestraAtlante(p, QuoteAtlanteDaSfondo(true, c.tipo));
        EXPECT_EQ(Testo(p.barra_orizzontale), c.barra_orizzontale) << c.tipo;
        EXPECT_TRUE(p.barra_orizzontale_visibile);
        EXPECT_EQ(Testo(p.media), c.media) << c.tipo;
        EXPECT_EQ(Testo(p.albero), c.albero) << c.tipo;
        EXPECT_EQ(Testo(p.barra_verticale), c.barra_verticale) << c.tipo;
        EXPECT_EQ(Testo(p.testo), c.testo) << c.tipo;
        EXPECT_EQ(p.testo.left + p.testo.width, 9825) << c.tipo;
        // L, T and H are the same for every atlas.
        EXPECT_EQ(p.contenitore.left, 255);
        EXPECT_EQ(p.contenitore.top, 900);
        EXPECT_EQ(p.contenitore.height, 6840);
        EXPECT_EQ(Testo(p.sfondo), "225, 900, 9600, 6900");
    }
}

TEST(LayoutAtlante, DragLimitsOfBothBars) {
    PannelliAtlante p = Esempio();
    DisponiFinestraAtlante(p, QuoteAtlanteDaSfondo(true, 15));
    EXPECT_EQ(p.barra_orizzontale_minimo, 100 * kPx);
    EXPECT_EQ(p.barra_orizzontale_massimo, 8100 - 200 * kPx);
    EXPECT_EQ(p.barra_verticale_minimo, 100 * kPx);
    EXPECT_EQ(p.barra_verticale_massimo, 10050 - 100 * kPx);
}

TEST(LayoutAtlante, WithTheTextHiddenTheVerticalBarIsAsTallAsTheTree) {
    PannelliAtlante p = Esempio();
    p.testo_visibile = false;
    DisponiFinestraAtlante(p, QuoteAtlanteDaSfondo(true, 17));
    EXPECT_EQ(p.barra_verticale.height, 4530);
    EXPECT_EQ(p.barra_verticale.height, p.albero.height);
}

// The bar's clamp: within [100 px, ScaleWidth - 100 px], the upper bound tested first, so
// in a frame narrower than 200 pixels a bar right of the upper bound goes to it and any
// other to 100 pixels.
TEST(LayoutAtlante, VerticalBarClampIncludingInvertedBounds) {
    const struct {
        std::int32_t larghezza;
        std::int32_t barra;
        std::int32_t attesa;
    } casi[] = {
        {9600, 9000, 9600 - 100 * kPx},  // dropped right of the bound: pulled back
        {9600, 500, 100 * kPx},          // left of the lower bound
        {9600, 4000, 4000},              // inside
        {2400, 1000, 900},               // narrow frame: right of the upper bound (900)
        {2400, 900, 100 * kPx},          // narrow frame: at the upper bound is "any other"
        {2400, 200, 100 * kPx},          // narrow frame: left of both
    };
    for (const auto& c : casi) {
        PannelliAtlante p = Esempio();
        p.area.width = c.larghezza;
        p.barra_verticale.left = c.barra;
        p.barra_verticale_spostata = true;
        DisponiFinestraAtlante(p, QuoteAtlanteDaSfondo(true, 15));
        // The column ends where the clamped bar stands.
        EXPECT_EQ(p.contenitore.width, c.attesa - (225 + 2 * kPx)) << c.larghezza << " " << c.barra;
        EXPECT_EQ(p.barra_verticale.left, c.attesa) << c.larghezza << " " << c.barra;
        EXPECT_FALSE(p.barra_verticale_spostata);
    }
}

TEST(LayoutAtlante, DroppingTheVerticalBarSetsTheColumnAndTheNextLayoutTakesTheShareAgain) {
    PannelliAtlante p = Esempio();
    const QuoteAtlante q = QuoteAtlanteDaSfondo(true, 15);
    DisponiFinestraAtlante(p, q);
    SpostaBarraVerticaleAtlante(p, q, 3000);
    EXPECT_EQ(p.contenitore.width, 3000 - 255);
    EXPECT_EQ(p.barra_verticale.left, 3000);
    EXPECT_EQ(p.testo.left, 3000 + 2 * kPx);
    EXPECT_EQ(p.testo.left + p.testo.width, 9825);
    EXPECT_EQ(p.barra_orizzontale.width, 3000 - 255 - 3 * kPx);

    DisponiFinestraAtlante(p, q);  // a resize, or a forced layout
    EXPECT_EQ(p.contenitore.width, 5724);
    EXPECT_EQ(p.barra_verticale.left, 5979);
}

TEST(LayoutAtlante, ADroppedHorizontalBarMovesTheColumnUntilTheColumnChangesSize) {
    PannelliAtlante p = Esempio();
    const QuoteAtlante q = QuoteAtlanteDaSfondo(true, 15);
    DisponiFinestraAtlante(p, q);
    SpostaBarraOrizzontaleAtlante(p, 5000);
    EXPECT_EQ(Testo(p.media), "255, 5030, 5724, " + std::to_string(6840 - (5000 - 900) - 30));
    EXPECT_EQ(p.albero.height, 6840 - p.media.height - 30);
    EXPECT_EQ(p.barra_orizzontale.top, 5000);

    // A layout that leaves the column's size alone puts the bar back at its share but
    // leaves the tree and the media panel where they are.
    const int colonne = p.colonne_disposte;
    DisponiFinestraAtlante(p, q);
    EXPECT_EQ(p.colonne_disposte, colonne);
    EXPECT_EQ(p.barra_orizzontale.top, 3150);
    EXPECT_EQ(p.media.top, 5030);

    // Dropping the vertical bar changes the column's size: everything goes back to its share.
    SpostaBarraVerticaleAtlante(p, q, 4000);
    EXPECT_EQ(p.colonne_disposte, colonne + 1);
    EXPECT_EQ(p.barra_orizzontale.top, 3150);
    EXPECT_EQ(p.media.top, 3180);
    EXPECT_EQ(p.albero.height, 2250);
}

// The box holds its size in whole pixels, as read back from the window: a width that
// rounds to the same pixels is no change of size.
TEST(LayoutAtlante, TheColumnIsLaidOutAgainOnlyWhenItsPixelSizeChanges) {
    PannelliAtlante p = Esempio();
    const QuoteAtlante q = QuoteAtlanteDaSfondo(true, 15);
    p.contenitore = {255, 900, 5730, 6840};  // 5724 as the window keeps it: 382 pixels
    DisponiFinestraAtlante(p, q);
    EXPECT_EQ(p.colonne_disposte, 0);
    p.contenitore.width = 5745;
    DisponiFinestraAtlante(p, q);
    EXPECT_EQ(p.colonne_disposte, 1);
}

// With no background window both shares are 0: the column has no width, and no size comes
// out negative.
TEST(LayoutAtlante, NoBackgroundWindowGivesAnEmptyColumnAndNoNegativeSize) {
    PannelliAtlante p = Esempio();
    DisponiFinestraAtlante(p, QuoteAtlanteDaSfondo(false, 0));
    EXPECT_EQ(p.contenitore.width, 0);
    EXPECT_EQ(p.barra_orizzontale.width, 0);
    EXPECT_EQ(p.barra_orizzontale.top, 900 + 6840 - 30);
    EXPECT_EQ(p.media.height, 0);
    EXPECT_EQ(Testo(p.testo), "285, 900, 9540, 6840");
    for (const RettangoloTwips* r : {&p.albero, &p.media, &p.barra_orizzontale, &p.testo, &p.contenitore}) {
        EXPECT_GE(r->width, 0);
        EXPECT_GE(r->height, 0);
    }
}

TEST(LayoutAtlante, ATinyFrameGivesNoNegativeSize) {
    PannelliAtlante p = Esempio();
    p.area = {225, 900, 30, 30};
    DisponiFinestraAtlante(p, QuoteAtlanteDaSfondo(true, 17));
    for (const RettangoloTwips* r : {&p.albero, &p.media, &p.barra_orizzontale, &p.testo, &p.contenitore}) {
        EXPECT_GE(r->width, 0);
        EXPECT_GE(r->height, 0);
    }
}

}  // namespace
}  // namespace vek
