// The running program's full-text engine.
#include "search/MotoreFulcrum.h"

#include "platform/system/Drives.h"
#include "startup/ModGloMoravent.h"

namespace vek {

std::unique_ptr<fulltext::Engine> CreaMotoreFulcrum() {
    fulltext::EngineSettings settings;
    settings.config_folder = system::ResolvePath(PathProgramma() + "\\Fultext\\");
    return fulltext::MakeEngine(std::move(settings));
}

}  // namespace vek
