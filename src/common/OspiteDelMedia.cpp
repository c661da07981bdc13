// The reads a host of a medium starts, checked again once they return.
#include "common/OspiteDelMedia.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

namespace {

// Before the forms layer runs there is no loop to ask, and depth 0 stands for that.
int ProfonditaDelLoop() {
    return forms::Application::IsInitialized() ? forms::Application::Get().PumpDepth() : 0;
}

std::function<void(PompaDelMedio)>& OsservatorePompe() {
    static std::function<void(PompaDelMedio)> osservatore;
    return osservatore;
}

}  // namespace

OspiteDelMedia::Lettura::Lettura(std::weak_ptr<const Segni> segni, std::uint64_t numero, int profondita,
                                 FinestraRichiedente finestra)
    : m_segni(std::move(segni)), m_numero(numero), m_profondita(profondita), m_finestra(std::move(finestra)) {}

// Checks the marks through the weak reference before the window, so a destroyed host is noticed
// without being touched.
bool OspiteDelMedia::Lettura::Presente() const {
    if (FineDelProgramma()) return false;
    const std::shared_ptr<const Segni> segni = m_segni.lock();
    if (!segni) return false;  // the host is gone
    // A read begun deeper in the loop than this one, after it, came in through its pumps.
    for (std::size_t p = static_cast<std::size_t>(m_profondita) + 1; p < segni->per_profondita.size(); ++p) {
        // With this read number 5 at depth 1, a read 6 begun at depth 2 leaves 6 there and ends
        // it. A read 6 begun at depth 1 is not scanned, and an older 4 at depth 2 is not greater
        // than 5.
        if (segni->per_profondita[p] > m_numero) return false;
    }
    return m_finestra.Presente();
}

// The observer runs before the pump. Presente is asked only after the pump has returned true,
// since the pass itself may have changed the answer.
Avanti OspiteDelMedia::Lettura::Pompa(PompaDelMedio pompa) const {
    if (OsservatorePompe()) OsservatorePompe()(pompa);
    switch (pompa) {
        case PompaDelMedio::SafeDoEvents: return SafeDoEvents(1) && Presente();
        case PompaDelMedio::NormalDoEvents: return NormalDoEvents(1) && Presente();
        case PompaDelMedio::DoEvents: return PassaggioDelLoop() && Presente();
    }
    return Presente();
}

void OspiteDelMedia::ImpostaOsservatorePompe(std::function<void(PompaDelMedio)> osservatore) {
    OsservatorePompe() = std::move(osservatore);
}

OspiteDelMedia::OspiteDelMedia() : m_segni(std::make_shared<Segni>()) {}

OspiteDelMedia::Lettura OspiteDelMedia::Inizia(forms::Control& ospite) { return Nuova(FinestraRichiedente(ospite)); }

OspiteDelMedia::Lettura OspiteDelMedia::Inizia(forms::Form& finestra) { return Nuova(FinestraRichiedente(&finestra)); }

// Segna fills `profondita` in a statement of its own, because the order in which constructor
// arguments are evaluated is not fixed.
OspiteDelMedia::Lettura OspiteDelMedia::Nuova(FinestraRichiedente finestra) {
    int profondita = 0;
    const std::uint64_t numero = Segna(profondita);
    return Lettura(m_segni, numero, profondita, std::move(finestra));
}

OspiteDelMedia::Lettura OspiteDelMedia::Osserva(forms::Form& finestra) const {
    // The last read's number, at the loop's depth now: any read begun deeper after it ends
    // the watch.
    return Lettura(m_segni, m_segni->ultimo, std::max(ProfonditaDelLoop(), 0), FinestraRichiedente(&finestra));
}

// Uses up a number that no Lettura holds. It ends only reads begun at a shallower depth; one begun
// at this same depth goes on.
void OspiteDelMedia::Interrompi() {
    int profondita = 0;
    Segna(profondita);
}

// Numbers start at 1, so the 0 that fills skipped depths never exceeds a read's number. A first
// mark at depth 2 grows the list to three entries, 0, 0 and the new number. Negative depths become
// 0 before serving as an index.
std::uint64_t OspiteDelMedia::Segna(int& profondita) {
    profondita = std::max(ProfonditaDelLoop(), 0);
    const std::uint64_t numero = ++m_segni->ultimo;
    if (m_segni->per_profondita.size() <= static_cast<std::size_t>(profondita)) {
        m_segni->per_profondita.resize(static_cast<std::size_t>(profondita) + 1, 0);
    }
    m_segni->per_profondita[static_cast<std::size_t>(profondita)] = numero;
    return numero;
}

bool OspiteDelMedia::FineDelProgramma() { return FineDelProgrammaRichiesta(); }

}  // namespace vek
