// The user's own folders as the desktop names them (the XDG user directories).
#pragma once

#include <filesystem>

namespace vek {

// The user's documents folder, as `xdg-user-dir DOCUMENTS` finds it: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else of the environment, else
// ~/Documents, else the home folder itself. A folder named but not there is passed over.
// Empty only when not even the home folder can be found.
std::filesystem::path DocumentsFolder();

}  // namespace vek
