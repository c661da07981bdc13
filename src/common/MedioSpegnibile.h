// The stop of the medium a content window's media control (the control named "MediaZEL")
// plays, reached by its type: the stop may run a pass of the loop, and its answer, whether
// the caller's road may go on, is read wherever it is called.
#pragma once

#include "common/Avanti.h"
#include "platform/forms/Control.h"

namespace vek {

class MedioSpegnibile {
public:
    // Stops the medium now playing; with `chiudi_file` its file is closed too. False when
    // the caller's road must end (what the stop's pass ran closed its window, or the
    // program's end began).
    virtual Avanti SpegniMediaAttivoSulCD(bool chiudi_file = true) = 0;

protected:
    ~MedioSpegnibile() = default;
};

// The media control of `finestra` when it has one that stops its medium, else null.
inline MedioSpegnibile* MedioDi(const forms::Control& finestra) {
    return dynamic_cast<MedioSpegnibile*>(finestra.FindControl("MediaZEL"));
}

}  // namespace vek
