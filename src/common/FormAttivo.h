// The window activated last, as content windows record it from their activation handler;
// the help command reads it to choose its page.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

// Nothing clears it: after the window unloads it still names that window, so readers test
// whether it is loaded before touching it.
extern std::shared_ptr<forms::Form> gFormAttivo;

// Records the window as the active one; the first statement of a content window's
// activation handler.
void ImpostaFormAttivo(forms::Form& finestra);

}  // namespace vek
