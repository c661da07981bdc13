// The media control's rules on their own: the type and sub-type texts, the child each
// type needs, and the layout arithmetic of a video and of a picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "media/RegoleMediaZEL.h"

namespace vek {
namespace {

TEST(RegoleMediaZELTest, TheTypeIsACharacterOrItsCodeInDecimal) {
    struct Caso {
        std::string testo;
        std::optional<std::int32_t> codice;
    } const casi[] = {
        {"5", 53},  {"53", 53}, {"Q", 81},   {"81", 81},  {"1", 49},   {"A", 65},
        {"", std::nullopt},      // no first character: a failure for the caller
        {"5x", 53},              // not a number: the first character
        {"053", 53}, {" 53", 53}, {"52.6", 53},  // numbers, rounded
        {"52.5", 52},            // halves to the even neighbour
    };
    for (const Caso& c : casi) EXPECT_EQ(CodiceTipoOggetto(c.testo), c.codice) << '"' << c.testo << '"';
}

TEST(RegoleMediaZELTest, TheSubTypeKeepsItsValueForAnEmptyOrBlankText) {
    struct Caso {
        std::string testo;
        std::optional<std::int32_t> codice;
    } const casi[] = {
        {"", std::nullopt}, {" ", std::nullopt}, {"   ", std::nullopt},
        {"2", 50},  {"50", 50}, {"32", 32}, {"1", 49},
        {" 2", 2},   // a number: 2
        {" x", 32},  // not a number: the space's code
    };
    for (const Caso& c : casi) EXPECT_EQ(CodiceSottoTipoOggetto(c.testo), c.codice) << '"' << c.testo << '"';
}

TEST(RegoleMediaZELTest, EachTypeHasItsChild) {
    using F = FiglioMediaZEL;
    struct Caso {
        std::int32_t tipo, sotto_tipo;
        F figlio;
        GenereMediaZEL genere;
    } const casi[] = {
        {'1', '1', F::Immagine, GenereMediaZEL::Immagine}, {'2', '1', F::Immagine, GenereMediaZEL::Immagine},
        {'7', '1', F::Immagine, GenereMediaZEL::Immagine}, {'A', '1', F::Immagine, GenereMediaZEL::Immagine},
        {'3', '1', F::Sonoro, GenereMediaZEL::Sonoro},     {'9', '1', F::Sonoro, GenereMediaZEL::Sonoro},
        {'B', '1', F::Sonoro, GenereMediaZEL::Sonoro},     {'4', '1', F::Filmato, GenereMediaZEL::Altro},
        {'4', '2', F::Filmato, GenereMediaZEL::Altro},  // a QuickTime video is still a video
        {'5', '2', F::Flash, GenereMediaZEL::Altro},       {'5', '1', F::Filmato, GenereMediaZEL::Altro},
        {'5', ' ', F::Filmato, GenereMediaZEL::Altro},     {'6', '1', F::Tabella, GenereMediaZEL::Altro},
        {'Q', '1', F::Panorama, GenereMediaZEL::Panorama}, {'8', '1', F::Nessuno, GenereMediaZEL::Altro},
        {0, 0, F::Nessuno, GenereMediaZEL::Altro},         {5, '2', F::Nessuno, GenereMediaZEL::Altro},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(FiglioPerTipo(c.tipo, c.sotto_tipo), c.figlio) << c.tipo << '/' << c.sotto_tipo;
        EXPECT_EQ(GenerePerTipo(c.tipo), c.genere) << c.tipo;
    }
}

TEST(RegoleMediaZELTest, AVideoKeepsItsAspectFillsTheWidthOrTheHeightAndIsCentred) {
    const RettangoloMediaZEL interno{0, 0, 6000, 4500};
    struct Caso {
        double w, h;
        std::int32_t iw, ih;
        RettangoloMediaZEL atteso;
    } const casi[] = {
        {6000, 4500, 320, 240, {0, 0, 6000, 4500}},      // same aspect
        {6000, 4500, 640, 240, {0, 1125, 6000, 2250}},   // wide: full width, centred down
        {6000, 4500, 240, 320, {1313, 0, 3375, 4500}},   // tall: full height, 3000 - 3375 / 2 across
        {6000, 4500, 80, 60, {0, 0, 6000, 4500}},        // enlarged beyond its own size
        {6001, 4500, 640, 240, {0, 1125, 6001, 2250}},   // 6001 / 2 - 6001 / 2 = 0
        {6000, 4500, 0, 240, interno},                   // no measured width: the inner rectangle
        {6000, 4500, 320, 0, interno},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(DisponiFilmato(c.w, c.h, c.iw, c.ih, interno), c.atteso) << c.iw << 'x' << c.ih << " in " << c.w;
}

TEST(RegoleMediaZELTest, APictureFitsAtTheLargestZoomUpToAHundred) {
    struct Caso {
        std::int32_t iw, ih;
        float zoom;
        double w, h;
        float atteso;
    } const casi[] = {
        {200, 100, 100, 6000, 4500, 100},        // smaller than the control
        {800, 600, 100, 6000, 4500, 50},         // 400 x 300 pixels of room
        {1600, 600, 100, 6000, 4500, 25},        // the width decides
        {600, 1200, 100, 6000, 4500, 25},        // the height decides
        {400, 300, 50, 6000, 4500, 50},          // shown at 50: its own size is 800 x 600
        {0, 300, 100, 6000, 4500, 100},          // no width: 100
        {400, 300, 0, 6000, 4500, 100},          // a zoom of 0 gives no own size: 100
        {800, 600, 100, 0, 0, 0},                // no room: 0, passed on as it is
    };
    for (const Caso& c : casi)
        EXPECT_FLOAT_EQ(ZoomAdattato(c.iw, c.ih, c.zoom, c.w, c.h, 15), c.atteso) << c.iw << 'x' << c.ih << '@' << c.zoom;
}

}  // namespace
}  // namespace vek
