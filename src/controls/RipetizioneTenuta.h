// The repeat of a held press (a repeating button, a toolbar's repeating button, a scroll
// bar's arrow or track) acts for the user who holds the control down: a tick acts only while
// the user could press the control, and never while the action before it still runs.
#pragma once

#include "platform/forms/Control.h"

namespace vek::controls {

class RipetizioneTenuta {
public:
    // Whether a tick of the repeat may act now for a press on `controllo`: the last action
    // has ended (a box it shows, or a pass of the loop it runs, fires the repeat's timer
    // inside it) and the control's window takes the user's input (no modal form is over it).
    // A tick that may not act leaves the repeat running: it acts again once both hold, if the
    // press is still held.
    bool PuoAgire(const forms::Control& controllo) const;

    // Runs an action of the press (its first, or a tick's), marked as under way meanwhile.
    template <class Azione>
    void Agisci(Azione&& azione) {
        const InCorso segno(m_in_corso);
        azione();
    }

private:
    // Marks an action under way until it ends, by an error too.
    class InCorso {
    public:
        explicit InCorso(bool& in_corso) : m_in_corso(in_corso), m_prima(in_corso) { m_in_corso = true; }
        ~InCorso() { m_in_corso = m_prima; }
        InCorso(const InCorso&) = delete;
        InCorso& operator=(const InCorso&) = delete;

    private:
        bool& m_in_corso;
        bool m_prima;
    };

    bool m_in_corso = false;
};

}  // namespace vek::controls
