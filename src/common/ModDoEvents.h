// Letting pending window messages through during long operations and waits, and the modal
// forms whose loops let them through as well. SafeDoEvents
// guards the program's windows against input while it pumps (see FrmSafeDoEvents);
// NormalDoEvents pumps without the guard.
//
// What the passes run may close any window, the one that started the road included, or
// begin the program's end. Each pump answers whether its caller may go on (Avanti, which no
// caller can drop): the plain forms answer the program is not ending; the forms given the
// window or control that started the road answer too that it is still loaded, in the same
// load (FinestraRichiedente). On a stop the caller returns at once and touches nothing the
// window held; a function that pumps answers the same to its own caller.
#pragma once

#include <cstdint>

#include "common/Avanti.h"

namespace vek {

namespace forms {
class Control;
class Form;
}  // namespace forms

// `passes` passes of the message handling under the guard window; returns when that window
// is gone again. A call made while a pump runs returns at once. Never fails to its caller.
Avanti SafeDoEvents(std::int16_t passes);
// The same for a road `finestra` started: go on only while it is still there.
Avanti SafeDoEvents(std::int16_t passes, forms::Form& finestra);
// The same for a road the control `controllo` started: go on only while it is still on its
// window, in the same load.
Avanti SafeDoEvents(std::int16_t passes, forms::Control& controllo);

// `passes` passes of the message handling with no guard; below 1 nothing.
Avanti NormalDoEvents(std::int16_t passes);
Avanti NormalDoEvents(std::int16_t passes, forms::Form& finestra);

// One pass of the toolkit's own loop, as a wait between its own input checks makes it.
Avanti PassaggioDelLoop();
Avanti PassaggioDelLoop(forms::Form& finestra);

// Shows `finestra` modally and returns when it hides or unloads. Its loop is a pass (the
// program may end in it), so it answers as the pumps do; but the form holds the work below it
// (Form::HoldsWorkBelow: every modal form but the pumps' guard), so its loop runs nothing of
// the windows below it but what its wait needs. A question that waits for the reader's
// answer runs nothing of the windows below it and is no pass: QuestionForm::ShowQuestion.
Avanti MostraModale(forms::Form& finestra);

// A wait of `ms` of the forms clock through which the interface goes on: pending messages are
// handled as they come and the rest of the time is spent waiting for input (never spinning).
// On a virtual clock the time moves on at once, firing the timers that fall due.
Avanti AttesaNelLoop(std::int64_t ms);

// The program's end was asked: no road goes on.
bool FineDelProgrammaRichiesta();

}  // namespace vek
