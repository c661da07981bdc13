// The deferred-unload queue.
#include "common/CodaUnload.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmSafeDoEvents.h"
#include "common/LogFile.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "shell/FrmPrincipale.h"
#include "startup/FrmInsCD.h"
#include "startup/StartupGlobals.h"

namespace vek {

std::array<std::shared_ptr<forms::Form>, kSlotCodaUnload> gCodaUnloadForm;
std::int16_t gNumFormInCodaUnload = 0;

namespace {

constexpr int kErroreIndiceFuoriIntervallo = 9;

bool IsPrincipale(const forms::Form& finestra) {
    return FrmPrincipale::HasInstance() && &FrmPrincipale::Instance() == &finestra;
}

// Loaded: the very object is among the program's loaded windows (never loads it).
bool Caricata(const forms::Form& finestra) {
    if (!finestra.IsLoaded()) return false;
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f.get() == &finestra) return true;
    }
    return false;
}

// The drain timer lives on the main window. Without a loaded main window (start-up, or a
// program part run on its own) the drain is posted to the event queue instead, so that it
// still runs after the current handler; held back, it goes on from a timer (TimerRiprova).
forms::Timer* TimerCoda() {
    if (!FrmPrincipale::HasInstance()) return nullptr;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    if (!principale.IsLoaded()) return nullptr;
    return principale.TmrUnloadPerBacoSP4();
}

// Alive while a posted drain waits in the event queue: the drain holds the token, so it
// expires as the drain runs or as the application that held it goes (tests replace it, and a
// new one may sit at the same address), never leaving a queue that nothing drains.
std::weak_ptr<const void>& DrainPostato() {
    static std::weak_ptr<const void> posted;
    return posted;
}

// One drain run from outside the main window's timer; answers whether nothing is left for a
// later one (drained, or held back with no window waiting).
bool CodaEsaurita() {
    bool principale = false;
    return SvuotaCodaDiUnload(principale) || gNumFormInCodaUnload <= 0;
}

// A posted drain held back (a visible insert-disc window) tries again on this timer, at the
// main window's period, rather than posting itself again: the loop then sleeps between the
// tries instead of running a drain at every pass. It belongs to no window, so it never keeps
// the program running, and goes off once the queue is empty. Every posted drain sets it
// afresh, so an application made after the one it ran in gets it too.
forms::Timer& TimerRiprova() {
    static const std::shared_ptr<forms::Timer> timer = [] {
        auto t = std::make_shared<forms::Timer>();
        t->SetName("TmrRiprovaCodaUnload");
        t->SetEnabled(false);
        t->SetInterval(kIntervalloCodaUnloadMs);
        t->Tick = [] {
            if (CodaEsaurita()) TimerRiprova().SetEnabled(false);
        };
        return t;
    }();
    return *timer;
}

void AccendiTimer(bool on) {
    if (forms::Timer* timer = TimerCoda()) {
        timer->SetEnabled(on);
        return;
    }
    if (!on || !DrainPostato().expired()) return;
    auto token = std::make_shared<const int>(0);
    DrainPostato() = token;
    forms::Application::Get().Post([token] {
        DrainPostato().reset();
        TimerRiprova().SetEnabled(!CodaEsaurita());
    });
}

// The windows whose unload the queue runs right now (a drain's, or a wait's direct one),
// innermost last. A handler of that unload that asks for the same window again asks for
// what is under way: it is neither queued again nor unloaded a second time inside itself.
std::vector<const forms::Form*>& InUscita() {
    static std::vector<const forms::Form*> windows;
    return windows;
}

bool InUscitaOra(const forms::Form& finestra) {
    return std::find(InUscita().begin(), InUscita().end(), &finestra) != InUscita().end();
}

void Scarica(forms::Form& finestra) {
    struct Uscita {
        explicit Uscita(const forms::Form& f) { InUscita().push_back(&f); }
        ~Uscita() { InUscita().pop_back(); }
        Uscita(const Uscita&) = delete;
        Uscita& operator=(const Uscita&) = delete;
    } uscita(finestra);
    finestra.Unload();
}

// Loaded, and no unload of it already under way here.
bool DaScaricare(const forms::Form& finestra) { return Caricata(finestra) && !InUscitaOra(finestra); }

void Traccia(const std::string& testo) {
    if (gDebug) ScriviLogFile(testo);
}

// Takes the window's slots out of the queue; the other windows keep their order.
void TogliDallaCoda(const forms::Form& finestra) {
    const auto inizio = gCodaUnloadForm.begin();
    const auto occupati = inizio + std::clamp<int>(gNumFormInCodaUnload, 0, kSlotCodaUnload);
    const auto fine = std::remove_if(inizio, occupati, [&](const std::shared_ptr<forms::Form>& f) { return f.get() == &finestra; });
    std::for_each(fine, occupati, [](std::shared_ptr<forms::Form>& f) { f.reset(); });
    gNumFormInCodaUnload = static_cast<std::int16_t>(fine - inizio);
}

}  // namespace

bool IsFinestraInCodaDiUnloadPerSP4(const forms::Form& finestra) {
    bool trovata = false;
    RunStep("IsFinestraInCodaDiUnloadPerSP4", [&] {
        const int count = std::clamp<int>(gNumFormInCodaUnload, 0, kSlotCodaUnload);
        for (int i = 0; i < count; ++i) {
            if (gCodaUnloadForm[static_cast<std::size_t>(i)].get() == &finestra) {
                trovata = true;
                return;
            }
        }
    });
    return trovata;
}

// The queueing; answers whether the window waits in a slot (so that a wait for it may follow).
static bool Accoda(forms::Form& finestra) {
    bool accodata = false;
    const Flow flow = RunSteps("UnloadFormPerBacoSP4", {
        [&] { return finestra.Name() == "FrmMenu2002" ? Flow::Exit : Flow::Next; },
        [&] { return DaScaricare(finestra) ? Flow::Next : Flow::Exit; },
        [&] {
            if (IsPrincipale(finestra)) return;
            Traccia("Disabilito la Form prima di scaricarla: " + finestra.Name());
            finestra.SetEnabled(false);
        },
        [&] { AccendiTimer(false); },
        [&] {
            if (Caricata(finestra)) {
                Traccia("Inserito in coda di unload la form " + finestra.Name());
            } else {
                Traccia("Inserito in coda di unload una form già scaricata");
            }
        },
        [&] {
            // A window queued twice would be unloaded once and found gone the second time;
            // it keeps its one slot instead.
            if (IsFinestraInCodaDiUnloadPerSP4(finestra)) {
                accodata = true;
                return;
            }
            if (gNumFormInCodaUnload < 0) gNumFormInCodaUnload = 0;
            if (gNumFormInCodaUnload >= kSlotCodaUnload) {
                // The queue drains while the report is on screen: a retry can then succeed.
                AccendiTimer(true);
                throw VbError(kErroreIndiceFuoriIntervallo, "UnloadFormPerBacoSP4", "Indice non compreso nell'intervallo");
            }
            gCodaUnloadForm[static_cast<std::size_t>(gNumFormInCodaUnload)] =
                std::static_pointer_cast<forms::Form>(finestra.shared_from_this());
            ++gNumFormInCodaUnload;
            accodata = true;
        },
        [&] { AccendiTimer(true); },
    });
    if (flow == Flow::Exit) return false;
    if (!accodata) {
        // Passed over after a full queue: the window is disabled and waits in no slot, so it
        // is unloaded from the event queue rather than left behind.
        auto self = std::static_pointer_cast<forms::Form>(finestra.shared_from_this());
        forms::Application::Get().Post([self] {
            if (Caricata(*self)) self->Unload();
        });
        return false;
    }
    return true;
}

void UnloadFormPerBacoSP4(forms::Form& finestra) { Accoda(finestra); }

Avanti UnloadFormPerBacoSP4(forms::Form& finestra, bool wait) {
    if (!Accoda(finestra) || !wait) return !FineDelProgrammaRichiesta();
    Avanti avanti = true;
    RunStep("UnloadFormPerBacoSP4", [&] {
        Traccia("Attendo che sia scaricata la form durante la UnloadFormPerBacoSP4");
        // The unload asked for is the caller's last word on the window: only the program's
        // end ends the wait early, and the caller then goes no further.
        avanti = AttendiCheSiScarichiQuestaForm(finestra);
    });
    return avanti;
}

Avanti UnloadFormPerBacoSP4(forms::Form& finestra, bool wait, forms::Form& richiedente) {
    const FinestraRichiedente chi(&richiedente);
    if (!UnloadFormPerBacoSP4(finestra, wait)) return false;
    return chi.Presente();
}

Avanti AttendiCheSiScarichiQuestaForm(forms::Form& finestra) {
    int passaggi = 0;
    Avanti avanti = true;
    RunStep("AttendiCheSiScarichiQuestaForm", [&] {
        // Asked from inside its own unload: that unload is the answer, and it cannot end
        // before this returns.
        if (InUscitaOra(finestra)) {
            avanti = !FineDelProgrammaRichiesta();
            return;
        }
        const bool helper = &finestra == &FrmSafeDoEvents::Instance();
        while (Caricata(finestra) && passaggi < kPassaggiMassimi) {
            // At the program's end the wait ends: the window goes with the rest.
            if (!helper) avanti = SafeDoEvents(10);
            if (!avanti) break;
            ++passaggi;
            if (passaggi >= kPassaggiPrimaDiScaricare && DaScaricare(finestra)) Scarica(finestra);
        }
        // Gone without the drain (unloaded here, or by a handler the pump ran, even in the pass
        // that began the program's end): its slot would otherwise unload the same window at
        // the next drain, after it has been opened again.
        if (!Caricata(finestra)) TogliDallaCoda(finestra);
    });
    return avanti;
}

bool SvuotaCodaDiUnload(bool& principale_scaricata) {
    principale_scaricata = false;
    if (FrmInsCD::HasInstance()) {
        FrmInsCD& ins_cd = FrmInsCD::Instance();
        if (Caricata(ins_cd) && ins_cd.Visible()) {
            if (!IsFinestraInCodaDiUnloadPerSP4(ins_cd)) return false;
            if (!InUscitaOra(ins_cd)) Scarica(ins_cd);  // its slot keeps the reference and finds it gone
        }
    }
    while (gNumFormInCodaUnload > 0) {
        if (gNumFormInCodaUnload > kSlotCodaUnload) gNumFormInCodaUnload = kSlotCodaUnload;
        const auto slot = static_cast<std::size_t>(gNumFormInCodaUnload - 1);
        // The slot is cleared before the unload runs: an unload handler that queues windows
        // appends after it, and those are drained in this same pass.
        std::shared_ptr<forms::Form> finestra = std::move(gCodaUnloadForm[slot]);
        gCodaUnloadForm[slot].reset();
        --gNumFormInCodaUnload;
        if (!finestra) continue;
        if (IsPrincipale(*finestra)) principale_scaricata = true;
        // A window whose unload is under way below (a wait's, or this very drain's further
        // down the stack) is not unloaded a second time inside it.
        if (DaScaricare(*finestra)) Scarica(*finestra);
    }
    gNumFormInCodaUnload = 0;
    return true;
}

}  // namespace vek
