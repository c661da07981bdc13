// The system layer: what the program asks of the operating system beyond drawing and
// data. Drive letters and Windows-form paths over Linux folders (Drives.h), files and
// folders (Files.h), processes (Process.h), version resources of program files
// (Version.h), free system resources (FreeResources.h) and opening a web address
// (Url.h). It reads its settings through registry::Default() (see
// platform/registry/Registry.h); nothing here shows a window. Everything is meant for
// the user-interface thread. Failures are VbError with the old runtime's numbers.
#pragma once

#include "platform/system/Drives.h"
#include "platform/system/Files.h"
#include "platform/system/FreeResources.h"
#include "platform/system/Process.h"
#include "platform/system/Url.h"
#include "platform/system/Version.h"
