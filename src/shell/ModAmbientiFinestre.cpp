// The base of the environment windows whose content is not built yet.
#include "shell/ModAmbientiFinestre.h"

#include "platform/base/VbError.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {
// One flag for the whole program: changing it affects the next check of every window, including
// those already created.
bool gAmmesse = false;
}

FinestraAmbienteDaCompletare::FinestraAmbienteDaCompletare(std::string nome) : forms::Form(nome) {
    // The base class has already received its own copy of the name, so moving from it here is
    // harmless.
    SetName(std::move(nome));
}

void FinestraAmbienteDaCompletare::Design() {
    SetBorderStyle(0);
    Move(0, 0, 6000, 4500);
    // Held weakly, so this member doesn't keep the frame alive.
    m_finestra = Add<FinestraZEL2001>("FinestraZEL");
}

void FinestraAmbienteDaCompletare::Wire() {
    // The lambda asks for the frame at each call instead of capturing a pointer, which would
    // dangle once the frame is gone.
    CollegaCorniceFinestra(*this, [this] { return FinestraZEL(); });
}

ControlloDaCompletare::ControlloDaCompletare() : forms::UserControl("ControlloDaCompletare") {
    SetVisible(false);
}

// Looks up in the same order as SetProperty: base first, then the map. A name never set gives
// false.
bool ControlloDaCompletare::GetProperty(std::string_view name, forms::Variant& out) {
    if (forms::UserControl::GetProperty(name, out)) return true;
    const auto it = m_valori.find(std::string(name));
    if (it == m_valori.end()) return false;
    out = it->second;
    return true;
}

bool ControlloDaCompletare::SetProperty(std::string_view name, const forms::Variant& value) {
    if (forms::UserControl::SetProperty(name, value)) return true;
    // Reached only for names the base refuses; a repeated name overwrites its value, and a
    // misspelt one is accepted silently.
    m_valori[std::string(name)] = value;
    return true;
}

bool IsFinestraDisponibile(const forms::Form& finestra) {
    // The cast also matches classes derived from the placeholder base.
    return gAmmesse || dynamic_cast<const FinestraAmbienteDaCompletare*>(&finestra) == nullptr;
}

void VerificaFinestraDisponibile(const forms::Form& finestra) {
    if (!IsFinestraDisponibile(finestra)) {
        throw VbError(vberr::kNotYetAvailable, finestra.Name(), vberr::kTestoNotYetAvailable);
    }
}

void SetFinestreDaCompletareAmmesse(bool ammesse) { gAmmesse = ammesse; }
bool FinestreDaCompletareAmmesse() { return gAmmesse; }

std::shared_ptr<forms::Label> AggiungiAvvisoNonDisponibile(forms::Form& finestra) {
    auto avviso = finestra.Add<forms::Label>("LblNonDisponibile");
    avviso->SetBackStyle(0);
    avviso->SetForeColor(gfx::Rgb(255, 255, 255));
    avviso->SetAlignment(2);
    avviso->SetWordWrap(true);
    avviso->SetCaption(vberr::kTestoNotYetAvailable);
    return avviso;
}

}  // namespace vek
