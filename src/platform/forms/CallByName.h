// Late binding: a member of a form or control named at run time (the old CallByName and
// late-bound `obj.Member`), and the loaded forms by name. A missing member raises
// VbError 438, which the caller may catch.
#pragma once

#include <string_view>

#include "platform/forms/Control.h"

namespace vek::forms {

enum class CallType { Method = 1, Get = 2, Let = 4, Set = 8 };

Variant CallByName(Control& object, std::string_view name, CallType type, VariantList args = {});

// The first loaded form of that name (its class name), or null.
Form* FormByName(std::string_view name);

}  // namespace vek::forms
