// What the sound player's tests share: a headless screen with a form holding one player,
// the program's scripted user (who answers failure reports), the scripted engine in place
// of the real one (or not), a log of the message pumps the player makes, written into
// the engine's call list, and the strip of button icons a host hands over.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeSoundPlayer.h"
#include "media/SonoroZEL2001.h"
#include "platform/forms/Forms.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"

namespace vek::test {

class FormSonoro : public forms::Form {
public:
    FormSonoro() : forms::Form("FormSonoro") { SetName("FormSonoro"); }
};

// A strip of 10 x 10 pixel cells, one plain colour each, as the hosts hand over.
inline std::shared_ptr<forms::PictureBox> StrisciaPulsantiSonoro() {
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

class SonoroFixture : public ::testing::Test, public TestProgram {
protected:
    static constexpr int kTpp = 15;

    // `finto`: the scripted engine in place of the real one.
    explicit SonoroFixture(bool finto) {
        if (finto) ImpostaCreatoreMotoreSonoro([this] { return motore; });
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        form->Move(0, 0, 640 * kTpp, 480 * kTpp);
        form->Show();
    }
    ~SonoroFixture() override { ImpostaCreatoreMotoreSonoro({}); }

    // A player sited on the form at 0, 0, `w` x `h` twips.
    std::shared_ptr<SonoroZEL2001> NuovoPlayer(int w = 6000, int h = 4800) {
        auto p = std::make_shared<SonoroZEL2001>();
        p->SetName("SonoroZEL");
        form->AddChild(p);
        p->Move(0, 0, w, h);
        driver.Pump();
        return p;
    }

    // What the media control does: settings with AutoRefresh off (the sound and the
    // picture crosswise from its own names), then AutoRefresh on and one Refresh.
    void Configura(SonoroZEL2001& p, const std::string& sonoro, const std::string& immagine = "",
                   bool auto_play = true) {
        p.SetAutoRefresh(false);
        p.SetAutoPlay(auto_play);
        p.SetPictureBoxContenentePulsanti(striscia);
        p.SetNomeFile2(sonoro);
        p.SetNomeFile1(immagine);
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
            motore->calls.push_back("Pump");
            if (auto ancora = self.lock()) forms::Application::Get().Post(*ancora);
        };
        forms::Application::Get().Post(*segno);
        std::forward<F>(f)();
        ++m_turno;
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<FormSonoro> form = std::make_shared<FormSonoro>();
    std::shared_ptr<testsupport::FakeSoundPlayer> motore = std::make_shared<testsupport::FakeSoundPlayer>();
    std::shared_ptr<forms::PictureBox> striscia = StrisciaPulsantiSonoro();

private:
    int m_turno = 0;
};

}  // namespace vek::test
