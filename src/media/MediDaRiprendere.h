// The media a stop of every medium loses for a while (the help animation plays over them):
// noted before the stop, shown again once what stopped them has gone, so that each shows
// as it would have without it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

namespace forms {
class Control;
class Form;
}  // namespace forms

class MediDaRiprendere {
public:
    // Notes, before every medium is stopped, the media controls (those named "MediaZEL") on
    // the screen whose stop loses their medium (MediaZEL2001::SpegnendoloSiPerde); those of
    // `esclusa` are passed over. What was noted before is forgotten.
    void Annota(const forms::Form* esclusa);
    // Posts to the loop the showing again of each medium noted: at its turn a control
    // still on the screen that has not set about a medium since (the same one included)
    // refreshes. The notes are forgotten.
    void Riprendi();

private:
    struct Medio {
        std::weak_ptr<forms::Control> controllo;
        std::uint64_t repaint = 0;  // the control's repaints begun when noted
    };

    std::vector<Medio> m_medi;
};

}  // namespace vek
