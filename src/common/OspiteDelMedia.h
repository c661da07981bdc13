// A host of a medium (a player, the media control, a window that shows media) across the
// reads it starts. The engines read a medium's file on threads of their own and tell its end
// through the forms loop; what the loop runs meanwhile (the program's own pumps, the end of
// a read delivered, an error box) may close the host's window (which releases the host and
// its players), show another medium in it, change the disc or end the program, all while
// the code that started the read is still on the stack.
//
// The rule is the disc question's (FinestraRichiedente), taken to every read: a host marks
// each read it starts, and once the loop has run the code that started it goes on only
// while the host is still on the window it read for, in the same load, no read of the host
// began inside the loop its read ran since, and the program is not ending. Otherwise it
// returns at once and touches nothing of its own: the host may be gone. The check never
// touches the host: the marks live in a block the host owns, watched through a weak
// reference.
//
// A read the host's own code starts further down the same call (the media control's
// repaint calling the player's open) is part of the outer one and does not end it; a read
// started by what a pump let in (the user showing another medium meanwhile) does. They are
// told apart by the depth of the loop they began at.
//
// What runs the loop in a host's road are the program's own pumps (SafeDoEvents,
// NormalDoEvents, DoEvents), which a host runs only through its read (Lettura::Pompa), and
// the road's own steps that reach one. Each of them answers whether the road may go on (an
// Avanti, which no caller can drop), and its caller returns at once on a stop: no pump in a
// host's road can be followed by a step that forgot to ask.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/Avanti.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"

namespace vek {

namespace forms {
class Control;
class Form;
}  // namespace forms

// The pumps a host's road runs.
enum class PompaDelMedio {
    SafeDoEvents,    // one guarded pass (SafeDoEvents with 1)
    NormalDoEvents,  // one plain pass (NormalDoEvents with 1)
    DoEvents,        // the toolkit's own pass
};

class OspiteDelMedia {
    struct Segni;

public:
    // One read of the host, from its start to the checks after it.
    class Lettura {
    public:
        // True while the host is there, on the window it read for, no read of the host
        // began inside a pump since this one began, and the program is not ending.
        bool Presente() const;
        // A step for a list of steps after one that ran the loop: the ones after it run only
        // while the read is present. It refers to this read, which must outlive the list.
        Step Verifica() const {
            return [this] { return Prosegue(Presente()); };
        }
        // Runs `pompa` once; answers whether the road may go on (Presente). Once it answers
        // false the caller returns at once, touching nothing of the host's.
        Avanti Pompa(PompaDelMedio pompa) const;
        // The same as a step: the ones after it run only while the read is present.
        Step Passo(PompaDelMedio pompa) const {
            return [this, pompa] { return Prosegue(Pompa(pompa)); };
        }

    private:
        friend class OspiteDelMedia;
        Lettura(std::weak_ptr<const Segni> segni, std::uint64_t numero, int profondita,
                FinestraRichiedente finestra);

        std::weak_ptr<const Segni> m_segni;
        std::uint64_t m_numero;
        int m_profondita;
        FinestraRichiedente m_finestra;
    };

    OspiteDelMedia();
    OspiteDelMedia(const OspiteDelMedia&) = delete;
    OspiteDelMedia& operator=(const OspiteDelMedia&) = delete;

    // A read begins now for `ospite`, a control that owns this object; it is judged by the
    // window that holds it now (a control on no window by its own life alone).
    Lettura Inizia(forms::Control& ospite);
    // The same for a window's own road, judged by the window's load.
    Lettura Inizia(forms::Form& finestra);
    // A watch on what the window `finestra` (which owns this object) shows now, for a road
    // that does not show a medium itself (a close): present while the window is in the same
    // load, no read of the host began inside a pump since, and the program is not ending.
    // It marks no read: reads under way go on as before.
    Lettura Osserva(forms::Form& finestra) const;

    // The host's medium is stopped or closed now: a read under way that this comes into
    // through its pumps goes no further, as if another read had begun.
    void Interrompi();

    // The program's end was asked: every read stops and nothing after it goes on.
    static bool FineDelProgramma();

    // Tests: called before every pump a host runs (null: nothing).
    static void ImpostaOsservatorePompe(std::function<void(PompaDelMedio)> osservatore);

private:
    struct Segni {
        std::uint64_t ultimo = 0;
        // The number of the last read begun at each depth of the loop.
        std::vector<std::uint64_t> per_profondita;
    };

    Lettura Nuova(FinestraRichiedente finestra);
    // Marks a new read at the loop's current depth; answers its number and depth.
    std::uint64_t Segna(int& profondita);

    std::shared_ptr<Segni> m_segni;
};

}  // namespace vek
