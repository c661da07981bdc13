// The structure window, as far as the window layer needs it.
#include "articles/FrmFinestraStruttura.h"

#include "lists/TlistZEL2001.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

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

FrmFinestraStruttura& FrmFinestraStruttura::Instance() {
    static std::shared_ptr<FrmFinestraStruttura> instance = std::make_shared<FrmFinestraStruttura>();
    return *instance;
}

void FrmFinestraStruttura::SetPulsanteCollegato(forms::Control* button) {
    m_pulsante_collegato = button ? button->weak_from_this() : std::weak_ptr<forms::Control>();
}

void FrmFinestraStruttura::Design() {
    SetBorderStyle(0);
    Move(0, 0, 3930, 6000);
    m_finestra = Add<FinestraZEL2001>("FinestraZEL");
    m_tlist = m_finestra->Add<lists::TlistZEL2001>("TlistZEL");
}

void FrmFinestraStruttura::Wire() {
    Resize = [this] { m_finestra->Move(0, 0, ScaleWidth(), ScaleHeight()); };
    m_finestra->ClickPulsante = [this](std::int16_t& index) {
        PremutoPulsanteInFinestra(*this, m_finestra->TipoFinestra(), m_finestra->SottoTipoFinestra(), index);
    };
    m_finestra->MassimizzaFinestra = [this] {
        vek::MassimizzaFinestra(*this, m_finestra->TipoFinestra(), m_finestra->SottoTipoFinestra());
    };
    m_finestra->NormalizzaFinestra = [this] {
        vek::NormalizzaFinestra(*this, m_finestra->TipoFinestra(), m_finestra->SottoTipoFinestra());
    };
    Activate = [this] { m_finestra->Activate(); };
    Deactivate = [this] { m_finestra->DeActivate(); };
}

}  // namespace vek
