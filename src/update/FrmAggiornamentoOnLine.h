// The online update window: checks the update site for a newer program and, when the user
// accepts, downloads and starts the updater. In this build the window shows itself and the
// check does nothing yet.
#pragma once

#include "platform/forms/Form.h"

namespace vek {

class FrmAggiornamentoOnLine : public forms::Form {
public:
    FrmAggiornamentoOnLine();

    // The default instance (created on first use, not loaded).
    static FrmAggiornamentoOnLine& Instance();
    static bool HasInstance();

    // Runs the update check against the update site.
    void EseguiCollegamento();

protected:
    void Design() override;
};

}  // namespace vek
