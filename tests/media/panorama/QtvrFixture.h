// What the panorama player's tests add to the media players' set-up: a fake that also
// logs the z-order and can fail one call, a player on the form relaying its events, and
// QuickTime marked missing again at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakePanoramaPlayer.h"
#include "RiproduttoreFixture.h"
#include "media/QtvrZEL2001.h"
#include "platform/base/VbError.h"
#include "startup/ControlliSchermo.h"

namespace vek::test {

// The fake, also logging what the container does to it.
class MotoreRegistrato : public MotoreConVisibilita<testsupport::FakePanoramaPlayer> {
public:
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
    // How many of the next files handed over the engine cannot show: their open ends
    // failed, RaiseOpenError raising 321.
    int file_illeggibili = 0;
    void SetFile(const std::string& path) override {
        m_illeggibile.reset();
        if (!path.empty() && file_illeggibili > 0) {
            --file_illeggibili;
            m_illeggibile = VbError(kBadMovie, "SkyLight", "Invalid file format: " + path + " (damaged tiles)");
        }
        FakePanoramaPlayer::SetFile(path);
    }
    void RaiseOpenError() override {
        if (!m_illeggibile) return;
        const VbError errore = *m_illeggibile;
        m_illeggibile.reset();
        throw errore;
    }
    void SetDisplaySwitch(DisplaySwitch which, bool on) override {
        Guasto("Switch" + std::to_string(static_cast<int>(which)) + "=" + (on ? "1" : "0"));
        FakePanoramaPlayer::SetDisplaySwitch(which, on);
    }

private:
    std::optional<VbError> m_illeggibile;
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

class QtvrFixture : public RiproduttoreFixture<MotoreRegistrato> {
protected:
    // `finto`: the scripted engine in place of the real one.
    explicit QtvrFixture(bool finto) : RiproduttoreFixture("FormQtvr", finto, &ImpostaCreatoreMotoreQtvr) {}
    ~QtvrFixture() override { gQuickTimeDisponibile = false; }

    // A player sited on the form at 0, 0, `w` x `h` twips, relaying its events into `eventi`.
    std::shared_ptr<QtvrZEL2001> NuovoPlayer(int w = 6000, int h = 4500) {
        return Sita<QtvrZEL2001>("QtvrZEL", w, h, [this](QtvrZEL2001& p) {
            p.QTVREvent = [this](std::int32_t tipo, std::int32_t p1, std::int32_t p2, float p3) {
                eventi.push_back({tipo, p1, p2, p3});
            };
        });
    }

    struct Evento {
        std::int32_t tipo, param1, param2;
        float param3;
        bool operator==(const Evento&) const = default;
    };

    std::vector<Evento> eventi;
};

}  // namespace vek::test
