// The base of the environment windows whose content is not built yet. Such a window has
// its frame and the members the opener and the closers use, keeping what they are given;
// asking the opener for it answers the fixed "Funzione non ancora disponibile" error
// through the failure protocol.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/UserControl.h"

namespace vek {

class FinestraZEL2001;

class FinestraAmbienteDaCompletare : public forms::Form {
public:
    explicit FinestraAmbienteDaCompletare(std::string nome);

    // The window's frame; null while the window is not loaded (the frame goes with it).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }

protected:
    void Design() override;
    void Wire() override;

private:
    std::weak_ptr<FinestraZEL2001> m_finestra;
};

// An inner control of such a window (the text view, the media control) whose content comes
// later: it keeps whatever members the window layer sets on it by name.
class ControlloDaCompletare : public forms::UserControl {
public:
    ControlloDaCompletare();

protected:
    bool GetProperty(std::string_view name, forms::Variant& out) override;
    bool SetProperty(std::string_view name, const forms::Variant& value) override;

private:
    std::map<std::string, forms::Variant, forms::NameLess> m_valori;
};

// Raises VbError kNotYetAvailable ("Funzione non ancora disponibile") when `finestra` is one
// whose content is not built yet, unless such windows are let through.
void VerificaFinestraDisponibile(const forms::Form& finestra);
// False for a window whose content is not built yet (unless such windows are let through).
bool IsFinestraDisponibile(const forms::Form& finestra);

// Lets the windows not built yet stand in for the real ones (tests of the opener, which
// then see what the opener set on them). Off by default.
void SetFinestreDaCompletareAmmesse(bool ammesse);
bool FinestreDaCompletareAmmesse();

// A placeholder window reached from the menus says, in white centred words on its own
// background, that its function is not available yet. The caller places the label.
std::shared_ptr<forms::Label> AggiungiAvvisoNonDisponibile(forms::Form& finestra);

}  // namespace vek
