// The temporary files of an earlier run, removed at the start.
#include "startup/TemporaneiLasciati.h"

#include "platform/forms/Printer.h"
#include "platform/registry/Registry.h"

namespace vek {

void RimuoviTemporaneiLasciati() {
    registry::Default().RemoveLeftWrites();
    forms::RemoveLeftPrintouts();
}

}  // namespace vek
