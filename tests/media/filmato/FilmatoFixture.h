// What the video player's tests share: a headless screen with a form holding one player,
// the program's scripted user (who answers failure reports), the scripted engine in place
// of the real one (or not), a log of the message pumps the player makes, written into
// the engine's call list, and the strip of button icons a host hands over.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeVideoPlayer.h"
#include "media/FilmatoZEL2001.h"
#include "platform/forms/Forms.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"

namespace vek::test {

// The fake, also logging what the container does to it.
class MotoreVideoRegistrato : public testsupport::FakeVideoPlayer {
public:
    void SetVisible(bool on) override {
        calls.push_back(std::string("Visible=") + (on ? "1" : "0"));
        FakeVideoPlayer::SetVisible(on);
    }
};

class FormFilmato : public forms::Form {
public:
    FormFilmato() : forms::Form("FormFilmato") { SetName("FormFilmato"); }
};

// A strip of 10 x 10 pixel cells, one plain colour each, as the hosts hand over.
inline std::shared_ptr<forms::PictureBox> StrisciaPulsanti() {
    gfx::Bitmap bmp(100, 40);
    gfx::Dc dc(bmp);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 4; ++r)
            dc.FillRect(gfx::Rect::FromXYWH(c * 10, r * 10, 10, 10), gfx::Rgb(30 + c * 20, 40 + r * 50, 200 - c * 10));
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    box->SetPicture(forms::MakePicture(std::move(bmp)));
    return box;
}

class FilmatoFixture : public ::testing::Test, public TestProgram {
protected:
    static constexpr int kTpp = 15;

    // `finto`: the scripted engine in place of the real one.
    explicit FilmatoFixture(bool finto) {
        if (finto) ImpostaCreatoreMotoreVideo([this] { return motore; });
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        form->Move(0, 0, 640 * kTpp, 480 * kTpp);
        form->Show();
    }
    ~FilmatoFixture() override { ImpostaCreatoreMotoreVideo({}); }

    // A player sited on the form at 0, 0, `w` x `h` twips, its FinePlay counted.
    std::shared_ptr<FilmatoZEL2001> NuovoPlayer(int w = 6000, int h = 4800) {
        auto p = std::make_shared<FilmatoZEL2001>();
        p->SetName("FilmatoZEL");
        form->AddChild(p);
        p->Move(0, 0, w, h);
        p->FinePlay = [this] { ++fine_play; };
        driver.Pump();
        return p;
    }

    // The steps a host takes (Part of the media control's work): settings with
    // AutoRefresh off, then the file and one Refresh.
    void Configura(FilmatoZEL2001& p, const std::string& file, bool auto_play = true) {
        p.SetAutoRefresh(false);
        p.SetAutoPlay(auto_play);
        p.SetPictureBoxContenentePulsanti(striscia);
        p.SetNomeFile(file);
        p.SetAutoRefresh(true);
        p.Refresh();
    }

    // Runs `f`, logging "Pump" into the fake's calls at each pass of message handling
    // that `f` makes.
    template <class F>
    void ContaPompe(F&& f) {
        const int turno = ++m_turno;
        auto segno = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> self = segno;
        *segno = [this, turno, self] {
            if (turno != m_turno) return;
            ++pompe;
            motore->calls.push_back("Pump");
            if (auto ancora = self.lock()) forms::Application::Get().Post(*ancora);
        };
        forms::Application::Get().Post(*segno);
        std::forward<F>(f)();
        ++m_turno;
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<FormFilmato> form = std::make_shared<FormFilmato>();
    std::shared_ptr<MotoreVideoRegistrato> motore = std::make_shared<MotoreVideoRegistrato>();
    std::shared_ptr<forms::PictureBox> striscia = StrisciaPulsanti();
    int fine_play = 0;
    int pompe = 0;

private:
    int m_turno = 0;
};

}  // namespace vek::test
