// Whether the current disc carries a newer build of the program than the one installed.
// Versions are the four parts of the file version of each program file, compared as
// numbers part by part (1.0.0.1000 is newer than 1.0.0.999).
#pragma once

#include <optional>
#include <string>

#include "common/Avanti.h"
#include "platform/system/Version.h"

namespace vek {

// The disc's program, under its root: "Setup\Program Files\Quendar New Media\Vek2002\".
inline constexpr const char* kProgrammaSulDisco = "Setup\\Program Files\\Quendar New Media\\Vek2002\\Vek2002.exe";

// True only when both versions are known and the disc's is the greater: an unknown
// version (a missing file, no version resource) never asks for an update.
bool VersioneDiscoPiuRecente(const std::optional<system::FileVersion>& programma,
                             const std::optional<system::FileVersion>& disco);

// The file version of a program file named by a Windows-form path; nothing when the file
// is missing or holds no version resource.
std::optional<system::FileVersion> VersioneDelFile(const std::string& path);

// Closes every loaded window but the main window, the main menu and the insert-disc window,
// pass after pass until a pass finds none to close; a window that refuses to go is given up
// after a few passes. Answers whether the caller may go on (the program not ending).
Avanti ChiudiLeAltreFinestre();

// Hands the program over to an updater: starts `aggiornamento` (a Windows-form path, through
// the configured runner), then closes the other windows and ends the program at once. When
// the updater cannot be started the VbError of the start comes back to the caller, with
// every window still open.
[[noreturn]] void AvviaAggiornamentoEdEsci(const std::string& aggiornamento);

// When the current disc carries a newer program: says so, closes every window but the
// main window, the main menu and the insert-disc window, starts the disc's updater
// ("Upd\SetupUpd.exe") and ends the program. Without the updater it says that it is missing
// and the program goes on; an updater that cannot be started goes through the failure
// protocol and the program goes on too. Never acts inside the development environment.
void ControlloAggiornamentiSuCD();

}  // namespace vek
