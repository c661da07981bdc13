// The window that asked for a disc, checked again once the question is over.
#include "common/FinestraRichiedente.h"

#include <vector>

#include "platform/forms/Form.h"

namespace vek {

FinestraRichiedente::FinestraRichiedente(forms::Form* finestra) : m_richiedente(finestra != nullptr) {
    if (!finestra || !finestra->IsLoaded()) return;
    m_finestra = finestra->weak_from_this();
    const std::vector<forms::Control*> controlli = finestra->Controls();
    if (controlli.empty()) return;
    m_testimone = controlli.front()->weak_from_this();
    m_con_testimone = true;
}

FinestraRichiedente::FinestraRichiedente(forms::Control& controllo) {
    // A control an unload took out of its window asks for a window that is gone.
    if (controllo.Released()) {
        m_richiedente = true;
        return;
    }
    forms::Form* finestra = controllo.ParentForm();
    if (!finestra) return;
    m_richiedente = true;
    if (!finestra->IsLoaded()) return;
    m_finestra = finestra->weak_from_this();
    m_testimone = controllo.weak_from_this();
    m_con_testimone = true;
}

bool FinestraRichiedente::Presente() const {
    if (!m_richiedente) return true;
    const std::shared_ptr<forms::Control> finestra = m_finestra.lock();
    const auto* form = dynamic_cast<const forms::Form*>(finestra.get());
    if (!form || !form->IsLoaded()) return false;
    // A window that had no control when it asked is judged by its being loaded alone.
    if (!m_con_testimone) return true;
    const std::shared_ptr<forms::Control> testimone = m_testimone.lock();
    return testimone && testimone->ParentForm() == form;
}

}  // namespace vek
