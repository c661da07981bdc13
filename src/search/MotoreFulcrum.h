// The full-text engine as the running program makes it: its configuration folder is the
// installation's "Fultext", paths resolve through the drives, and a disc whose index file
// is missing or not one of ours gets one built once from its article library, under the
// wait window's bar.
#pragma once

#include <functional>
#include <memory>

#include "common/Avanti.h"
#include "platform/fulltext/FullText.h"

namespace vek {

std::unique_ptr<fulltext::Engine> CreaMotoreFulcrum();

// Tests put a scripted engine in place of the real one; an empty function restores it.
using CreatoreMotoreFulcrum = std::function<std::unique_ptr<fulltext::Engine>()>;
void ImpostaCreatoreMotoreFulcrum(CreatoreMotoreFulcrum creatore);

// The engine over `settings` with the program's rules around a build: when a query finds
// no usable index and the source provider gives documents, the build shows the wait
// window with a bar over the documents and lets pending messages through the guarded pump
// as it goes. A query made meanwhile (a timer's, during the pump) is not passed on: it
// answers no hits and leaves the index, the build and the databases as they were.
std::unique_ptr<fulltext::Engine> MotoreFulcrumConAttesa(fulltext::EngineSettings settings);

// The documents of disc `disc` as the running program finds them: the current disc's
// article index and library and the installation's catalogue, through the file locator.
// nullptr when `disc` is not the current disc (its files cannot be reached without asking
// for it) or a file is not there. Entries left out are written to the log.
std::unique_ptr<fulltext::DocumentSource> SorgenteFulcrumDelDisco(int disc);

// True while an index is being built under the wait window.
bool IndiceFulcrumInCostruzione();

// The engine's document sources answer only whether a document follows, so a build that a
// pass of its pump stopped (the program's end began) fails, leaving no index. The query
// that ran the build asks this afterwards: false when the last query's build was stopped
// so; the query then returns at once.
Avanti CostruzioneFulcrumProsegue();

}  // namespace vek
