// What the video player's tests add to the media players' set-up: a player on the form
// with its FinePlay counted, and the steps a host takes to open a file.
#pragma once

#include <memory>
#include <string>

#include "FakeVideoPlayer.h"
#include "RiproduttoreFixture.h"
#include "media/FilmatoZEL2001.h"

namespace vek::test {

using MotoreVideoRegistrato = MotoreConVisibilita<testsupport::FakeVideoPlayer>;

class FilmatoFixture : public RiproduttoreFixture<MotoreVideoRegistrato> {
protected:
    // `finto`: the scripted engine in place of the real one.
    explicit FilmatoFixture(bool finto) : RiproduttoreFixture("FormFilmato", finto, &ImpostaCreatoreMotoreVideo) {}

    // A player sited on the form at 0, 0, `w` x `h` twips, its FinePlay counted.
    std::shared_ptr<FilmatoZEL2001> NuovoPlayer(int w = 6000, int h = 4800) {
        return Sita<FilmatoZEL2001>("FilmatoZEL", w, h, [this](FilmatoZEL2001& p) { p.FinePlay = [this] { ++fine_play; }; });
    }

    // The steps a host takes: settings with AutoRefresh off, then the file and one Aggiorna.
    void Configura(FilmatoZEL2001& p, const std::string& file, bool auto_play = true) {
        p.SetAutoRefresh(false);
        p.SetAutoPlay(auto_play);
        EXPECT_TRUE(p.SetPictureBoxContenentePulsanti(striscia));
        EXPECT_TRUE(p.SetNomeFile(file));
        p.SetAutoRefresh(true);
        EXPECT_TRUE(p.Aggiorna());
    }

    std::shared_ptr<forms::PictureBox> striscia = StrisciaPulsanti();
    int fine_play = 0;
};

}  // namespace vek::test
