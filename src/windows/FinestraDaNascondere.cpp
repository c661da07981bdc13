// A window a close hides once its medium's stop is over, while it is still the close's.
#include "windows/FinestraDaNascondere.h"

#include "common/FinestraConMedia.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Form.h"

namespace vek {

FinestraDaNascondere::FinestraDaNascondere(forms::Form* finestra) : m_finestra(finestra), m_caricata(finestra) {
    if (finestra == nullptr) return;
    if (FinestraConMedia* con_media = FinestraConMediaDi(*finestra)) m_medio.emplace(con_media->OsservaMedio());
}

bool FinestraDaNascondere::AncoraSua() const {
    if (m_finestra == nullptr || FineDelProgrammaRichiesta() || !m_caricata.Presente()) return false;
    return !m_medio || m_medio->Presente();
}

void FinestraDaNascondere::Nascondi() const {
    if (forms::Form* finestra = Finestra()) finestra->Hide();
}

}  // namespace vek
