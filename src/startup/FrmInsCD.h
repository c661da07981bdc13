// The insert-disc window, as far as the rest of the program needs it while it is not built:
// one shared instance that can be loaded, shown, asked whether it is visible and queued for
// unloading.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class FrmInsCD : public forms::Form {
public:
    FrmInsCD();

    // The default instance (created on first use, not loaded).
    static FrmInsCD& Instance();
    static bool HasInstance();
};

}  // namespace vek
