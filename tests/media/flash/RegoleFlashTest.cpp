// The Flash player's frame rules: the end of the movie, the end of a portion, and the
// frame shown for the value a released knob hands over.
#include <gtest/gtest.h>

#include <climits>

#include "media/RegoleFlash.h"

namespace vek {
namespace {

TEST(RegoleFlashTest, EndOfTheMovie) {
    struct Caso {
        std::int32_t frame, lunghezza;
        bool fine;
    };
    // The last frame is the length minus one, and frames beyond it count as the end too. A length
    // of 0 ends at frame 0. The INT_MIN row needs a comparison that does not compute INT_MIN - 1,
    // which overflows.
    for (const Caso c : {Caso{18, 20, false}, Caso{19, 20, true}, Caso{25, 20, true}, Caso{0, 1, true},
                         Caso{0, 0, true}, Caso{0, 2, false}, Caso{INT_MIN, INT_MIN, true}}) {
        SCOPED_TRACE(std::to_string(c.frame) + "/" + std::to_string(c.lunghezza));
        EXPECT_EQ(FineFilmatoFlash(c.frame, c.lunghezza), c.fine);
    }
}

TEST(RegoleFlashTest, ARoundBetweenTwoPolls) {
    struct Caso {
        std::int32_t frame, precedente;
        bool giro;
    };
    // A frame lower than the one polled before means a round, as with 1 after 15. An equal frame
    // does not, and a previous frame of -1 never makes one for a frame of 0 or more.
    for (const Caso c : {Caso{1, 15, true}, Caso{0, 1, true}, Caso{15, 15, false}, Caso{16, 15, false},
                         Caso{0, -1, false}, Caso{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.frame) + "/" + std::to_string(c.precedente));
        EXPECT_EQ(GiroCompiutoFlash(c.frame, c.precedente), c.giro);
    }
}

TEST(RegoleFlashTest, EndOfAPortion) {
    struct Caso {
        std::int32_t frame, frame_finale;
        bool fine;
    };
    // The end frame belongs to the portion's end test, so 8 of 8 ends it. An end of 0 or less
    // means no portion, even at frame 30.
    for (const Caso c : {Caso{7, 8, false}, Caso{8, 8, true}, Caso{9, 8, true}, Caso{30, 0, false},
                         Caso{30, -5, false}, Caso{1, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.frame) + "/" + std::to_string(c.frame_finale));
        EXPECT_EQ(FinePorzioneFlash(c.frame, c.frame_finale), c.fine);
    }
}

TEST(RegoleFlashTest, AReleasedKnobShowsAFrameOfTheMovie) {
    struct Caso {
        std::int32_t valore, lunghezza, frame;
    };
    // The value is held between 0 and the length minus one. With a length of 0 there is no upper
    // limit, so 7 stays 7.
    for (const Caso c : {Caso{36, 36, 35}, Caso{35, 36, 35}, Caso{12, 36, 12}, Caso{0, 36, 0}, Caso{1, 1, 0},
                         Caso{-3, 36, 0}, Caso{INT_MAX, 36, 35}, Caso{7, 0, 7}}) {
        SCOPED_TRACE(std::to_string(c.valore) + "/" + std::to_string(c.lunghezza));
        EXPECT_EQ(FrameDaValoreBarra(c.valore, c.lunghezza), c.frame);
    }
}

}  // namespace
}  // namespace vek
