// The full-text engine as the running program makes it: its configuration folder is the
// installation's "Fultext", paths resolve through the drives, and a disc whose index file
// is missing or not one of ours gets one built once from its article library, under the
// wait window's bar.
#pragma once

#include <functional>
#include <memory>

#include "platform/fulltext/FullText.h"

namespace vek {

std::unique_ptr<fulltext::Engine> CreaMotoreFulcrum();

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreFulcrum = std::function<std::unique_ptr<fulltext::Engine>()>;
void ImpostaCreatoreMotoreFulcrum(CreatoreMotoreFulcrum creatore);

}  // namespace vek
