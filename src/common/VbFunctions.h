// The old runtime's conversions the program uses (Val, CInt, CLng, Format, CStr...) live
// with the platform base, which the database layer shares; this name stays for the
// program's own modules.
#pragma once

#include "platform/base/VbFunctions.h"
