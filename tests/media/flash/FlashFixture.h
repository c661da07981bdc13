// What the Flash player's tests share: a headless screen with a form holding one player,
// the program's scripted user (who answers error reports), and a log of the guard
// window's message pumps, written into the scripted engine's call list.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeFlashPlayer.h"
#include "media/FlashZEL2001.h"
#include "platform/forms/Forms.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"

namespace vek::test {

// The fake, also logging what the container does to it.
class MotoreFlashRegistrato : public testsupport::FakeFlashPlayer {
public:
    void SetVisible(bool on) override {
        calls.push_back(std::string("Visible=") + (on ? "1" : "0"));
        FakeFlashPlayer::SetVisible(on);
    }
};

// A strip of button icons: ten columns of 10 x 10 pixel cells, four rows.
inline std::shared_ptr<forms::PictureBox> Striscia() {
    gfx::Bitmap bmp(100, 40);
    gfx::Dc dc(bmp);
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 4; ++r)
            dc.FillRect(gfx::Rect::FromXYWH(c * 10, r * 10, 10, 10), gfx::Rgb(10 + c * 20, 20 + r * 50, 220 - c * 10));
    }
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    box->SetPicture(forms::MakePicture(std::move(bmp)));
    return box;
}

class FormFlash : public forms::Form {
public:
    FormFlash() : forms::Form("FormFlash") { SetName("FormFlash"); }
};

class FlashFixture : public ::testing::Test, public TestProgram {
protected:
    // `finto`: the scripted engine in place of the real one.
    explicit FlashFixture(bool finto) {
        if (finto) ImpostaCreatoreMotoreFlash([this] { return motore; });
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
    }
    ~FlashFixture() override { ImpostaCreatoreMotoreFlash({}); }

    // A player sited on the form at 0, 0, `w` x `h` twips, counting its FinePlay.
    std::shared_ptr<FlashZEL2001> NuovoPlayer(int w = 6000, int h = 4500) {
        auto p = std::make_shared<FlashZEL2001>();
        p->SetName("FlashZEL");
        form->AddChild(p);
        p->Move(0, 0, w, h);
        p->FinePlay = [this] { ++fine_play; };
        driver.Pump();
        return p;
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
            motore->calls.push_back("Pump");
            if (auto ancora = self.lock()) forms::Application::Get().Post(*ancora);
        };
        forms::Application::Get().Post(*segno);
        std::forward<F>(f)();
        ++m_turno;
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<FormFlash> form = std::make_shared<FormFlash>();
    std::shared_ptr<MotoreFlashRegistrato> motore = std::make_shared<MotoreFlashRegistrato>();
    int fine_play = 0;

private:
    int m_turno = 0;
};

}  // namespace vek::test
