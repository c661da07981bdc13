// The media a stop of every medium takes off the screen for a while (the help animation
// plays over them): noted before the stop, shown again once what stopped them has gone, so
// that each shows as it would have without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

namespace forms {
class Control;
class Form;
}  // namespace forms

class MediDaRiprendere {
public:
    // Notes, before every medium is stopped, the media controls (those named "MediaZEL") on
    // the screen whose stop takes their medium away (MediaZEL2001::SpegnendoloSparisce);
    // those of `esclusa` are passed over. What was noted before is forgotten.
    void Annota(const forms::Form* esclusa);
    // Posts to the loop the showing again of each medium noted: at its turn, a control
    // still on the screen, still set up for the same medium and not showing it already (nor
    // on its way to) refreshes. The notes are forgotten.
    void Riprendi();

private:
    struct Medio {
        std::weak_ptr<forms::Control> controllo;
        std::int32_t tipo = 0;
        std::int32_t sotto_tipo = 0;
        std::string file;
    };

    std::vector<Medio> m_medi;
};

}  // namespace vek
