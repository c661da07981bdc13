// Comparing the installed program's version with the disc's.
#include "startup/ControlloAggiornamenti.h"

#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/system/Drives.h"

namespace vek {

bool VersioneDiscoPiuRecente(const std::optional<system::FileVersion>& programma,
                             const std::optional<system::FileVersion>& disco) {
    return programma && disco && *disco > *programma;
}

std::optional<system::FileVersion> VersioneDelFile(const std::string& path) {
    if (!IsFile(path)) return std::nullopt;
    try {
        return system::ReadFileVersion(system::ResolvePath(path));
    } catch (const VbError&) {
        return std::nullopt;
    }
}

}  // namespace vek
