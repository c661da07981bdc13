// The running program's full-text engine.
#include "search/MotoreFulcrum.h"

#include "platform/system/Drives.h"
#include "startup/ModGloMoravent.h"

namespace vek {

namespace {
CreatoreMotoreFulcrum& Creatore() {
    static CreatoreMotoreFulcrum creatore;
    return creatore;
}
}  // namespace

void ImpostaCreatoreMotoreFulcrum(CreatoreMotoreFulcrum creatore) { Creatore() = std::move(creatore); }

std::unique_ptr<fulltext::Engine> CreaMotoreFulcrum() {
    if (Creatore()) return Creatore()();
    fulltext::EngineSettings settings;
    settings.config_folder = system::ResolvePath(PathProgramma() + "\\Fultext\\");
    return fulltext::MakeEngine(std::move(settings));
}

}  // namespace vek
