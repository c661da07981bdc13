// What the Flash player's tests add to the media players' set-up: a player on the form
// with its FinePlay counted.
#pragma once

#include <memory>

#include "FakeFlashPlayer.h"
#include "RiproduttoreFixture.h"
#include "media/FlashZEL2001.h"

namespace vek::test {

using MotoreFlashRegistrato = MotoreConVisibilita<testsupport::FakeFlashPlayer>;

// The Flash tests' strip of button icons (its own colours).
inline std::shared_ptr<forms::PictureBox> Striscia() { return StrisciaPulsanti({10, 20, 220}); }

class FlashFixture : public RiproduttoreFixture<MotoreFlashRegistrato> {
protected:
    // `finto`: the scripted engine in place of the real one.
    explicit FlashFixture(bool finto) : RiproduttoreFixture("FormFlash", finto, &ImpostaCreatoreMotoreFlash) {}

    // A player sited on the form at 0, 0, `w` x `h` twips, counting its FinePlay.
    std::shared_ptr<FlashZEL2001> NuovoPlayer(int w = 6000, int h = 4500) {
        return Sita<FlashZEL2001>("FlashZEL", w, h, [this](FlashZEL2001& p) { p.FinePlay = [this] { ++fine_play; }; });
    }

    int fine_play = 0;
};

}  // namespace vek::test
