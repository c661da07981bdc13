// What the panorama player's tests share: a headless screen with a form holding one
// player, the program's scripted user (who answers error reports), and a log of the
// guard window's message pumps, written into the scripted engine's call list when the
// engine is the fake.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePanoramaPlayer.h"
#include "media/QtvrZEL2001.h"
#include "platform/base/VbError.h"
#include "platform/forms/Forms.h"
#include "startup/ControlliSchermo.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"

namespace vek::test {

// The fake, also logging what the container does to it.
class MotoreRegistrato : public testsupport::FakePanoramaPlayer {
public:
    void SetVisible(bool on) override {
        calls.push_back(std::string("Visible=") + (on ? "1" : "0"));
        FakePanoramaPlayer::SetVisible(on);
    }
    void ZOrder(int position) override {
        calls.push_back("ZOrder=" + std::to_string(position));
        FakePanoramaPlayer::ZOrder(position);
    }
    // A call that fails (raises error 5), named as the log names it: "FieldOfView",
    // "Switch39=1"...
    std::string guasto;
    void SetFieldOfView(float v) override {
        Guasto("FieldOfView");
        FakePanoramaPlayer::SetFieldOfView(v);
    }
    void SetDisplaySwitch(DisplaySwitch which, bool on) override {
        Guasto("Switch" + std::to_string(static_cast<int>(which)) + "=" + (on ? "1" : "0"));
        FakePanoramaPlayer::SetDisplaySwitch(which, on);
    }

private:
    void Guasto(const std::string& nome) {
        if (nome == guasto) throw VbError(5, "SkyLight", "Invalid procedure call or argument");
    }
};

// A single as the fake logs it ("62", "0.751667").
inline std::string Numero(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

class FormQtvr : public forms::Form {
public:
    FormQtvr() : forms::Form("FormQtvr") { SetName("FormQtvr"); }
};

class QtvrFixture : public ::testing::Test, public TestProgram {
protected:
    // `finto`: the scripted engine in place of the real one.
    explicit QtvrFixture(bool finto) {
        if (finto) ImpostaCreatoreMotoreQtvr([this] { return motore; });
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
    }
    ~QtvrFixture() override {
        ImpostaCreatoreMotoreQtvr({});
        gQuickTimeDisponibile = false;
    }

    // A player sited on the form at 0, 0, `w` x `h` twips, relaying its events into `eventi`.
    std::shared_ptr<QtvrZEL2001> NuovoPlayer(int w = 6000, int h = 4500) {
        auto p = std::make_shared<QtvrZEL2001>();
        p->SetName("QtvrZEL");
        form->AddChild(p);
        p->Move(0, 0, w, h);
        p->QTVREvent = [this](std::int32_t tipo, std::int32_t p1, std::int32_t p2, float p3) {
            eventi.push_back({tipo, p1, p2, p3});
        };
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
            ++pompe;
            motore->calls.push_back("Pump");
            if (auto ancora = self.lock()) forms::Application::Get().Post(*ancora);
        };
        forms::Application::Get().Post(*segno);
        std::forward<F>(f)();
        ++m_turno;
    }

    struct Evento {
        std::int32_t tipo, param1, param2;
        float param3;
        bool operator==(const Evento&) const = default;
    };

    testsupport::HeadlessDriver driver;
    std::shared_ptr<FormQtvr> form = std::make_shared<FormQtvr>();
    std::shared_ptr<MotoreRegistrato> motore = std::make_shared<MotoreRegistrato>();
    std::vector<Evento> eventi;
    int pompe = 0;

private:
    int m_turno = 0;
};

}  // namespace vek::test
