// The private fonts of the current disc ("Setup\Fonts\" at its root), registered with the
// drawing layer for this run only. Nothing is copied into a system folder.
#pragma once

#include <string>

namespace vek {

// Registers every ordinary file of the folder (an empty folder text: the folder from
// which the program runs), in listing order; the folder gets its trailing backslash.
// A file that cannot be registered is passed over. Answers the number of files registered.
int CFG_InstallFonts(std::string& cartella);
inline int CFG_InstallFonts(std::string&& cartella) { return CFG_InstallFonts(cartella); }

// Nothing to remove: registrations end with the run.
void CFG_RemoveFonts();

}  // namespace vek
