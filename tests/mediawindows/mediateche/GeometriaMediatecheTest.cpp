// The media libraries window's layout: the list's share by library, the drag bar kept
// 100 pixels from either side, the list ending at a dropped bar, the media box taking
// the rest, and the title-band buttons chained leftwards from the Link button's place.
#include <gtest/gtest.h>

#include "mediawindows/GeometriaMediateche.h"

namespace vek {
namespace {

constexpr std::int32_t kPx = 15;

MisureMediateche Misure(std::int32_t tipo, std::int32_t splitter, bool spostato) {
    MisureMediateche m;
    m.sl = 4 * kPx;
    m.st = 30 * kPx;
    m.sw = 900 * kPx;
    m.sh = 500 * kPx;
    m.sinistra_splitter = splitter;
    m.larghezza_splitter = 2 * kPx;
    m.splitter_spostato = spostato;
    m.larghezza_form = 908 * kPx;
    m.tipo_finestra = tipo;
    m.sinistra_toolbar = 870 * kPx;
    m.larghezza_link = 40 * kPx;
    m.pixel = kPx;
    return m;
}

TEST(GeometriaMediateche, TheListTakesItsLibrarysShare) {
    const struct {
        std::int32_t tipo;
        std::int32_t larghezza;
    } casi[] = {{29, 360 * kPx}, {30, 360 * kPx}, {31, 360 * kPx}, {32, 200 * kPx}};
    for (const auto& c : casi) {
        const LayoutMediateche l = CalcolaLayoutMediateche(Misure(c.tipo, 5000, false));
        EXPECT_EQ(l.lista.left, 4 * kPx) << c.tipo;
        EXPECT_EQ(l.lista.top, 30 * kPx) << c.tipo;
        EXPECT_EQ(l.lista.width, c.larghezza) << c.tipo;
        EXPECT_EQ(l.lista.height, 500 * kPx) << c.tipo;
        EXPECT_EQ(l.splitter.left, l.lista.left + l.lista.width) << c.tipo;
        EXPECT_EQ(l.splitter.width, 2 * kPx);
        // The media box starts after the bar and reaches 4 pixels past the frame's width.
        EXPECT_EQ(l.media.left, l.splitter.left + 2 * kPx) << c.tipo;
        EXPECT_EQ(l.media.width, 900 * kPx - l.media.left + 4 * kPx) << c.tipo;
        EXPECT_EQ(l.media.height, 500 * kPx);
        EXPECT_EQ(l.limite_minimo, 100 * kPx);
        EXPECT_EQ(l.limite_massimo, 808 * kPx);
    }
}

TEST(GeometriaMediateche, ADroppedBarIsClampedAndTheListEndsAtIt) {
    const struct {
        std::int32_t caduta;
        std::int32_t sinistra;
    } casi[] = {
        {10 * kPx, 100 * kPx},   // too far left
        {-500, 100 * kPx},       // outside the window
        {500 * kPx, 500 * kPx},  // inside
        {850 * kPx, 800 * kPx},  // too far right: the frame's width less 100 pixels
    };
    for (const auto& c : casi) {
        const LayoutMediateche l = CalcolaLayoutMediateche(Misure(30, c.caduta, true));
        EXPECT_EQ(l.sinistra_splitter, c.sinistra) << c.caduta;
        EXPECT_EQ(l.lista.width, c.sinistra - 4 * kPx) << c.caduta;
        EXPECT_EQ(l.splitter.left, c.sinistra) << c.caduta;
        // Not dropped: the share again, wherever the bar stood.
        EXPECT_EQ(CalcolaLayoutMediateche(Misure(30, c.caduta, false)).lista.width, 360 * kPx) << c.caduta;
    }
}

TEST(GeometriaMediateche, TheLinkButtonSitsLeftOfTheTitleBarToolbar) {
    const LayoutMediateche l = CalcolaLayoutMediateche(Misure(30, 0, false));
    EXPECT_EQ(l.link_left, 4 * kPx + 870 * kPx - 40 * kPx - kPx);
    EXPECT_EQ(l.link_top, 7 * kPx);
}

TEST(GeometriaMediateche, WorkAndAuthorButtonsChainLeftwards) {
    const std::int32_t link = 800 * kPx;
    const std::int32_t w = 55 * kPx;
    const struct {
        bool opera, autore;
        std::int32_t opera_left, autore_left;
    } casi[] = {
        {true, true, link - w - kPx, link - 2 * w - 2 * kPx},
        {false, true, 0, link - w - kPx},
        {true, false, link - w - kPx, 0},
        {false, false, 0, 0},
    };
    for (const auto& c : casi) {
        const auto p = CalcolaPosizionePulsantiMediateche(link, c.opera, w, c.autore, w, kPx);
        if (c.opera) {
            EXPECT_EQ(p.opera_left, c.opera_left);
        }
        if (c.autore) {
            EXPECT_EQ(p.autore_left, c.autore_left);
        }
    }
}

}  // namespace
}  // namespace vek
