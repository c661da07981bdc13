// What the media players' tests share: a headless screen with a form that holds the
// player, the program's scripted user (only the guard window FrmSafeDoEvents may open
// modally), the scripted engine put in place of the real one through the player's seam
// (or not) and the seam reset at the end, a log of the message pumps the player makes,
// written into the engine's call list, the strip of button icons a host hands over, and
// a file read whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/forms/Forms.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"

namespace vek::test {

// The fake engine `Base`, also logging what the container does to it.
template <class Base>
class MotoreConVisibilita : public Base {
public:
    void SetVisible(bool on) override {
        this->calls.push_back(std::string("Visible=") + (on ? "1" : "0"));
        Base::SetVisible(on);
    }
};

class ModuloRiproduttore : public forms::Form {
public:
    explicit ModuloRiproduttore(const std::string& nome) : forms::Form(nome) { SetName(nome); }
};

// The colour of the top-left cell of a strip of button icons; each column to the right
// adds 20 to red and takes 10 from blue, each row down adds 50 to green.
struct PrimaCella {
    int r = 30, g = 40, b = 200;
};

// A strip of button icons as the hosts hand over: ten columns of 10 x 10 pixel cells,
// four rows, one plain colour each.
inline std::shared_ptr<forms::PictureBox> StrisciaPulsanti(PrimaCella prima = {}) {
    gfx::Bitmap bmp(100, 40);
    gfx::Dc dc(bmp);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 4; ++r)
            dc.FillRect(gfx::Rect::FromXYWH(c * 10, r * 10, 10, 10),
                        gfx::Rgb(prima.r + c * 20, prima.g + r * 50, prima.b - c * 10));
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    box->SetPicture(forms::MakePicture(std::move(bmp)));
    return box;
}

// The whole content of a file, empty when it cannot be read.
inline std::string Leggi(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `n` bytes of noise, the same for the same `seme`: a damaged file as long as a good one.
inline std::string Rumore(std::size_t n, unsigned seme = 5) {
    std::mt19937 rng(seme);
    std::string rumore(n, '\0');
    for (auto& c : rumore) c = static_cast<char>(rng() & 0xFF);
    return rumore;
}

// `Motore`: the scripted engine's class (its `calls` list takes the "Pump" lines).
template <class Motore>
class RiproduttoreFixture : public ::testing::Test, public TestProgram {
protected:
    static constexpr int kTpp = 15;

    // A form named `nome_form`, 640 x 480 pixels, shown. `finto`: the scripted engine
    // in place of the real one, set through `imposta` (the player's
    // ImpostaCreatoreMotore... function), which is given an empty creator at the end.
    template <class Creatore>
    RiproduttoreFixture(const std::string& nome_form, bool finto, void (*imposta)(Creatore))
        : form(std::make_shared<ModuloRiproduttore>(nome_form)), m_ripristina([imposta] { imposta({}); }) {
        if (finto) imposta([this] { return motore; });
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        form->Move(0, 0, 640 * kTpp, 480 * kTpp);
        form->Show();
    }
    ~RiproduttoreFixture() override { m_ripristina(); }

    // A `Player` named `nome` sited on the form at 0, 0, `w` x `h` twips; `aggancia`
    // hooks its events before the screen is brought up to date.
    template <class Player>
    std::shared_ptr<Player> Sita(const std::string& nome, int w, int h,
                                 const std::function<void(Player&)>& aggancia = {}) {
        auto p = std::make_shared<Player>();
        p->SetName(nome);
        form->AddChild(p);
        p->Move(0, 0, w, h);
        if (aggancia) aggancia(*p);
        driver.Pump();
        return p;
    }

    // Runs `f`, logging "Pump" into the fake's calls (and counting it in `pompe`) at
    // each pass of message handling that `f` makes.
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

    // Whether the player's bar shows it playing (Play down, Pause up), or stopped (the
    // other way round).
    template <class Player>
    static bool BarraInPlay(Player& p) {
        return p.Barra().PulsantePlay().Value() && !p.Barra().PulsantePause().Value();
    }
    template <class Player>
    static bool BarraFerma(Player& p) {
        return !p.Barra().PulsantePlay().Value() && p.Barra().PulsantePause().Value();
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<ModuloRiproduttore> form;
    std::shared_ptr<Motore> motore = std::make_shared<Motore>();
    int pompe = 0;

private:
    std::function<void()> m_ripristina;
    int m_turno = 0;
};

}  // namespace vek::test
