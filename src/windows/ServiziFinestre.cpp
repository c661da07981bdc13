// The window manager's shared services.
#include "windows/ServiziFinestre.h"

#include "common/MessagePresenter.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "windows/GeometriaFinestra.h"

namespace vek::finestre {

// Converts between the screen's pixels and the twips that forms are measured in, looks up loaded
// forms and shows plain messages. The conversions ask the application for its twips per pixel on
// each call, so nothing is cached here and no setup call is needed.
double Tpp() { return forms::Application::Get().TwipsPerPixel(); }
std::int32_t LarghezzaSchermo() {
    return forms::Application::Get().ScreenSize().cx * forms::Application::Get().TwipsPerPixel();
}
std::int32_t AltezzaSchermo() {
    return forms::Application::Get().ScreenSize().cy * forms::Application::Get().TwipsPerPixel();
}
std::int32_t Px(double n) { return ArrotondaPari(n * Tpp()); }

std::int32_t BarraMenuPx() {
    return DivisioneIntera(FrmPrincipale::Instance().GlAltezzaBarraMenu, Tpp());
}

// The null test comes before the dereference, so a missing form ends in an error carrying its
// name.
forms::Form& FormPerNome(const std::string& name) {
    forms::Form* f = forms::Application::Get().FindForm(name);
    if (!f) throw VbError(91, "ModFinestre", "Variabile oggetto o variabile del blocco With non impostata: " + name);
    return *f;
}

void Messaggio(const std::string& testo) {
    Presenter().MsgBox(testo, vbOKOnly, forms::App().Title());
}

void MessaggioNonGestito(std::int32_t tipo) {
    Messaggio("Tipo Finestra " + std::to_string(tipo) + " non ancora gestito");
}


}  // namespace vek::finestre
