// The search window, as far as the main window needs it.
#include "search/FrmRicerca2002.h"

#include "controls/PulsanteZel2001.h"
#include "platform/forms/Label.h"
#include "shell/ModAmbientiFinestre.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
FrmRicerca2002::FrmRicerca2002() : forms::Form("FrmRicerca2002") {}

FrmRicerca2002& FrmRicerca2002::Instance() { return forms::DefaultInstance<FrmRicerca2002>::Get(); }

bool FrmRicerca2002::HasInstance() { return forms::DefaultInstance<FrmRicerca2002>::Exists(); }

void FrmRicerca2002::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
    m_pulsante_avanzata = Add<controls::PulsanteZel2001>("PulsanteZelRicercaAvanzata");
    m_pulsante_avanzata->SetVisible(false);
    // Until the search lists exist the window says so rather than standing empty.
    m_avviso = AggiungiAvvisoNonDisponibile(*this);
}

void FrmRicerca2002::Wire() {
    Resize = [this] {
        if (m_avviso) m_avviso->Move(0, 600, ScaleWidth(), 900);
    };
}

void FrmRicerca2002::CercaTesto(const std::string& testo) {
    m_testo_indice = testo;
    m_testo_fulcrum.clear();
    ++m_ricerche_indice;
}

void FrmRicerca2002::CercaTestoInFulcrum(const std::string& testo) {
    m_testo_fulcrum = testo;
    ++m_ricerche_fulcrum;
}

void FrmRicerca2002::ApriOggettoAllaRigaCorrenteDellaPrimaLista() { ++m_oggetti_aperti; }

}  // namespace vek
