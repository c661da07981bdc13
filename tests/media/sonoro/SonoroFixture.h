// What the sound player's tests add to the media players' set-up: a player on the form,
// and the steps the media control takes to open a sound and its picture.
#pragma once

#include <memory>
#include <string>

#include "FakeSoundPlayer.h"
#include "RiproduttoreFixture.h"
#include "media/SonoroZEL2001.h"

namespace vek::test {

class SonoroFixture : public RiproduttoreFixture<testsupport::FakeSoundPlayer> {
protected:
    // `finto`: the scripted engine in place of the real one.
    explicit SonoroFixture(bool finto) : RiproduttoreFixture("FormSonoro", finto, &ImpostaCreatoreMotoreSonoro) {}

    // A player sited on the form at 0, 0, `w` x `h` twips.
    std::shared_ptr<SonoroZEL2001> NuovoPlayer(int w = 6000, int h = 4800) { return Sita<SonoroZEL2001>("SonoroZEL", w, h); }

    // What the media control does: settings with AutoRefresh off (the sound and the
    // picture crosswise from its own names), then AutoRefresh on and one Aggiorna.
    void Configura(SonoroZEL2001& p, const std::string& sonoro, const std::string& immagine = "",
                   bool auto_play = true) {
        p.SetAutoRefresh(false);
        p.SetAutoPlay(auto_play);
        EXPECT_TRUE(p.SetPictureBoxContenentePulsanti(striscia));
        EXPECT_TRUE(p.SetNomeFile2(sonoro));
        EXPECT_TRUE(p.SetNomeFile1(immagine));
        p.SetAutoRefresh(true);
        EXPECT_TRUE(p.Aggiorna());
    }

    std::shared_ptr<forms::PictureBox> striscia = StrisciaPulsanti();
};

}  // namespace vek::test
