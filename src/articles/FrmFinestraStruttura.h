// The structure window (the index of an article or of an atlas): its frame and the button
// that opened it. Its tree and commands come with the articles' window set.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class FinestraZEL2001;
namespace lists {
class TlistZEL2001;
}

class FrmFinestraStruttura : public forms::Form {
public:
    FrmFinestraStruttura();

    // The default instance: the structure window beside the article.
    static FrmFinestraStruttura& Instance();

    // The window's frame; null while the window is not loaded (the frame goes with it).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    // The outline of the article or of the atlas maps; null before the window is loaded.
    lists::TlistZEL2001* TlistZEL() const { return m_tlist.lock().get(); }
    // The button that opened the window (not owned), or null.
    forms::Control* PulsanteCollegato() const { return m_pulsante_collegato.lock().get(); }
    void SetPulsanteCollegato(forms::Control* button);

protected:
    void Design() override;
    void Wire() override;

private:
    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<lists::TlistZEL2001> m_tlist;
    std::weak_ptr<forms::Control> m_pulsante_collegato;
};

}  // namespace vek
