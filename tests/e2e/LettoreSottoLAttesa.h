// The reader acting while the wait window is up over a road of the whole program: a task posted
// again at each pass of the loop makes the reader's input at the passes with the wait window up,
// which a pass of the loop inside the road then reads, and notes what the road's windows showed
// meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "common/FrmAttendere.h"
#include "platform/display/Display.h"
#include "platform/forms/Application.h"

namespace vek::test {

struct LettoreSottoLAttesa {
    // The input made at the n-th pass with the wait window up, one entry a pass.
    std::vector<std::vector<display::InputEvent>> gesti;
    // Read at each pass with the wait window up.
    std::function<std::string()> osserva;
    std::vector<std::string> visti;
    int passi_con_attesa = 0;
    // Whether a pass read some of the input with the wait window up.
    bool letto_con_attesa = false;
    bool fermo = false;
};

inline bool AttesaSulloSchermo() {
    return FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded() && FrmAttendere::Instance().Visible();
}

inline void Posta(const std::shared_ptr<LettoreSottoLAttesa>& l, testsupport::HeadlessDriver& driver) {
    forms::Application::Get().Post([l, &driver] {
        if (l->fermo) return;
        if (AttesaSulloSchermo()) {
            if (l->osserva) l->visti.push_back(l->osserva());
            const std::size_t fatti = static_cast<std::size_t>(l->passi_con_attesa);
            if (fatti < l->gesti.size()) {
                for (const display::InputEvent& e : l->gesti[fatti]) driver.Backend().Inject(e);
                // A pass of the work reads it, the wait window still up (as a slow read's pump would).
                forms::Application::Get().DoEvents();
                if (!driver.Backend().HasPendingInput() && AttesaSulloSchermo()) l->letto_con_attesa = true;
                if (l->osserva) l->visti.push_back(l->osserva());
            }
            ++l->passi_con_attesa;
        }
        Posta(l, driver);
    });
}

// A click at `p`, as the display gives it.
inline std::vector<display::InputEvent> Clic(gfx::Point p) {
    std::vector<display::InputEvent> out;
    for (const auto type : {display::InputEvent::Type::MouseMove, display::InputEvent::Type::MouseDown,
                            display::InputEvent::Type::MouseUp}) {
        display::InputEvent e;
        e.type = type;
        e.pos = p;
        e.button = type == display::InputEvent::Type::MouseMove ? 0 : forms::vbLeftButton;
        out.push_back(e);
    }
    return out;
}

// A key pressed and released.
inline std::vector<display::InputEvent> Tasto(int key, int shift = 0) {
    display::InputEvent giu;
    giu.type = display::InputEvent::Type::KeyDown;
    giu.key = key;
    giu.shift = shift;
    display::InputEvent su = giu;
    su.type = display::InputEvent::Type::KeyUp;
    return {giu, su};
}

// `testo` typed (ASCII letters and spaces), as the display gives it: each key down, its
// character, the key up.
inline std::vector<display::InputEvent> Digitato(const std::string& testo) {
    std::vector<display::InputEvent> out;
    for (const char c : testo) {
        const bool maiuscola = c >= 'A' && c <= 'Z';
        const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        const std::vector<display::InputEvent> tasto = Tasto(key, maiuscola ? forms::vbShiftMask : 0);
        display::InputEvent carattere;
        carattere.type = display::InputEvent::Type::Text;
        carattere.text = std::string(1, c);
        out.push_back(tasto[0]);
        out.push_back(carattere);
        out.push_back(tasto[1]);
    }
    return out;
}

}  // namespace vek::test
