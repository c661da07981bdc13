// The online update window: checks the update site for a newer program and, when the user
// accepts, downloads and starts the updater. In this build the window says that the check
// is not available yet, and the check does nothing.
#pragma once

#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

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
    void Wire() override;

private:
    // Goes through the unload queue, once.
    void Chiudi();

    std::shared_ptr<forms::Label> m_avviso;
};

}  // namespace vek
