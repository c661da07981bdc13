// The deferred unloading of windows: a window is never unloaded from inside its own event
// handlers nor a handler of a control it hosts. UnloadFormPerBacoSP4 disables it and puts
// it in a queue of 31 slots; the main window's 10 ms timer unloads the queued windows once
// the handler has returned to the message loop, the window queued last first. Without a
// loaded main window the first drain is posted to the event queue, and one held back tries
// again every 10 ms of the program's clock, the loop sleeping meanwhile.
//
// The queue holds strong references, so a queued window object stays alive until it has
// been unloaded and its slot cleared. One thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

inline constexpr int kSlotCodaUnload = 31;
// The period of the drain's retries while it is held back, when no main window runs it.
inline constexpr int kIntervalloCodaUnloadMs = 10;

// Slots 0 to gNumFormInCodaUnload - 1 are occupied, in the order of queueing.
extern std::array<std::shared_ptr<forms::Form>, kSlotCodaUnload> gCodaUnloadForm;
extern std::int16_t gNumFormInCodaUnload;

// Queues the window for unloading. The main-menu window, a window that is not loaded and one
// whose unload the queue is running right now (asked from that unload's own handlers) are
// ignored; every other window but the main one is disabled at once. A window already in the
// queue keeps its one slot. A full queue is reported as error 9; the drain timer is running
// again whatever the answer, and a window the user chose to pass over is unloaded from the
// event queue once the current handler has returned. Returns at once.
void UnloadFormPerBacoSP4(forms::Form& finestra);

// The same, and with `wait` True returns once the window is gone (see
// AttendiCheSiScarichiQuestaForm), having run passes of the loop meanwhile. Answers whether the
// caller may go on: false when the program is ending.
Avanti UnloadFormPerBacoSP4(forms::Form& finestra, bool wait);
// The same for a road `richiedente` started: go on only while it is still loaded, in the same
// load (FinestraRichiedente).
Avanti UnloadFormPerBacoSP4(forms::Form& finestra, bool wait, forms::Form& richiedente);

// True when one of the occupied slots holds this very window.
bool IsFinestraInCodaDiUnloadPerSP4(const forms::Form& finestra);

// While the window is loaded, pumps messages (never on behalf of the pump's own helper
// window); from the 25th pass on unloads it directly. A window that keeps refusing its
// unload is given up after 50 passes, so the wait always ends; the program's end ends it at
// once. Asked from inside the window's own unload (run by a drain or by a wait), it returns
// at once: that unload is the answer. A window found gone, however the wait ended, leaves
// the queue, so that a later load of it is not unloaded by the old slot. Answers whether the
// caller may go on (the program not ending).
Avanti AttendiCheSiScarichiQuestaForm(forms::Form& finestra);

// One drain of the queue, as the main window's timer runs it: the insert-disc window, when
// visible and not queued, holds every queued window back (answers false and drains nothing);
// when it is queued it is unloaded first. Then the slots are emptied from the last down,
// reading the count afresh on each pass; a window whose unload is already under way further
// down the stack is not unloaded again. Answers true when it ran; `principale_scaricata`
// tells whether the main window was among the drained windows. The count ends at 0.
bool SvuotaCodaDiUnload(bool& principale_scaricata);

// The number of passes after which AttendiCheSiScarichiQuestaForm unloads directly, and the
// number after which it gives up.
inline constexpr int kPassaggiPrimaDiScaricare = 25;
inline constexpr int kPassaggiMassimi = 50;

}  // namespace vek
