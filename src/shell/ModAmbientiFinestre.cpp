// The base of the environment windows whose content is not built yet.
#include "shell/ModAmbientiFinestre.h"

#include "platform/base/VbError.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {
bool gAmmesse = false;
}

FinestraAmbienteDaCompletare::FinestraAmbienteDaCompletare(std::string nome) : forms::Form(nome) {
    SetName(std::move(nome));
}

void FinestraAmbienteDaCompletare::Design() {
    SetBorderStyle(0);
    Move(0, 0, 6000, 4500);
    m_finestra = Add<FinestraZEL2001>("FinestraZEL");
}

void FinestraAmbienteDaCompletare::Wire() {
    FinestraZEL2001& f = *FinestraZEL();
    Resize = [this] {
        if (FinestraZEL2001* c = FinestraZEL()) c->Move(0, 0, ScaleWidth(), ScaleHeight());
    };
    f.ClickPulsante = [this, &f](std::int16_t& index) {
        PremutoPulsanteInFinestra(*this, f.TipoFinestra(), f.SottoTipoFinestra(), index);
    };
    f.MassimizzaFinestra = [this, &f] { vek::MassimizzaFinestra(*this, f.TipoFinestra(), f.SottoTipoFinestra()); };
    f.NormalizzaFinestra = [this, &f] { vek::NormalizzaFinestra(*this, f.TipoFinestra(), f.SottoTipoFinestra()); };
    Activate = [this] {
        if (FinestraZEL2001* c = FinestraZEL()) c->Activate();
    };
    Deactivate = [this] {
        if (FinestraZEL2001* c = FinestraZEL()) c->DeActivate();
    };
}

ControlloDaCompletare::ControlloDaCompletare() : forms::UserControl("ControlloDaCompletare") {
    SetVisible(false);
}

bool ControlloDaCompletare::GetProperty(std::string_view name, forms::Variant& out) {
    if (forms::UserControl::GetProperty(name, out)) return true;
    const auto it = m_valori.find(std::string(name));
    if (it == m_valori.end()) return false;
    out = it->second;
    return true;
}

bool ControlloDaCompletare::SetProperty(std::string_view name, const forms::Variant& value) {
    if (forms::UserControl::SetProperty(name, value)) return true;
    m_valori[std::string(name)] = value;
    return true;
}

bool IsFinestraDisponibile(const forms::Form& finestra) {
    return gAmmesse || dynamic_cast<const FinestraAmbienteDaCompletare*>(&finestra) == nullptr;
}

void VerificaFinestraDisponibile(const forms::Form& finestra) {
    if (!IsFinestraDisponibile(finestra)) {
        throw VbError(vberr::kNotYetAvailable, finestra.Name(), "Funzione non ancora disponibile");
    }
}

void SetFinestreDaCompletareAmmesse(bool ammesse) { gAmmesse = ammesse; }
bool FinestreDaCompletareAmmesse() { return gAmmesse; }

}  // namespace vek
