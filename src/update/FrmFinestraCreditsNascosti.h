// The hidden credits: a modal window that closes on any click or key. For now an empty
// dark window.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class FrmFinestraCreditsNascosti : public forms::Form {
public:
    FrmFinestraCreditsNascosti();

    // The default instance (created on first use, not loaded).
    static FrmFinestraCreditsNascosti& Instance();
    static bool HasInstance();

protected:
    void Design() override;
    void Wire() override;
};

}  // namespace vek
