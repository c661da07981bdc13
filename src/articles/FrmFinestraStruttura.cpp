// The structure window, as far as the window layer needs it.
#include "articles/FrmFinestraStruttura.h"

#include "lists/TlistZEL2001.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraStruttura::FrmFinestraStruttura() : forms::Form("FrmFinestraStruttura") {
    RegisterProperty(
        "PulsanteCollegato",
        [this] {
            forms::Control* c = PulsanteCollegato();
            return c ? forms::Variant(c->shared_from_this()) : forms::Variant();
        },
        [this](const forms::Variant& v) { SetPulsanteCollegato(forms::IsObject(v) ? forms::CObj(v).get() : nullptr); });
}

FrmFinestraStruttura& FrmFinestraStruttura::Instance() { return forms::DefaultInstance<FrmFinestraStruttura>::Get(); }

void FrmFinestraStruttura::SetPulsanteCollegato(forms::Control* button) {
    m_pulsante_collegato = button ? button->weak_from_this() : std::weak_ptr<forms::Control>();
}

void FrmFinestraStruttura::Design() {
    SetBorderStyle(0);
    Move(0, 0, 3930, 6000);
    auto finestra = Add<FinestraZEL2001>("FinestraZEL");
    m_finestra = finestra;
    m_tlist = finestra->Add<lists::TlistZEL2001>("TlistZEL");
}

void FrmFinestraStruttura::Wire() {
    CollegaCorniceFinestra(*this, [this] { return FinestraZEL(); });
}

}  // namespace vek
