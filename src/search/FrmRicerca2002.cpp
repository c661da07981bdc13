// The search window, as far as the main window needs it until its lists exist.
#include "search/FrmRicerca2002.h"

#include "controls/PulsanteZel2001.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Label.h"
#include "shell/ModAmbientiFinestre.h"

namespace vek {

struct FrmRicerca2002::Stato {
    std::shared_ptr<controls::PulsanteZel2001> pulsante_avanzata;
    std::shared_ptr<forms::Label> avviso;
    std::string testo_indice;
    std::string testo_fulcrum;
    int ricerche_indice = 0;
    int ricerche_fulcrum = 0;
    int oggetti_aperti = 0;
};

FrmRicerca2002::FrmRicerca2002() : forms::Form("FrmRicerca2002"), m(std::make_unique<Stato>()) {}
FrmRicerca2002::~FrmRicerca2002() = default;

FrmRicerca2002& FrmRicerca2002::Instance() { return forms::DefaultInstance<FrmRicerca2002>::Get(); }

bool FrmRicerca2002::HasInstance() { return forms::DefaultInstance<FrmRicerca2002>::Exists(); }

void FrmRicerca2002::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
    m->pulsante_avanzata = Add<controls::PulsanteZel2001>("PulsanteZelRicercaAvanzata");
    m->pulsante_avanzata->SetVisible(false);
    // Until the search lists exist the window says so rather than standing empty.
    m->avviso = AggiungiAvvisoNonDisponibile(*this);
}

void FrmRicerca2002::Wire() {
    Resize = [this] {
        if (m->avviso) m->avviso->Move(0, 600, ScaleWidth(), 900);
    };
}

controls::PulsanteZel2001* FrmRicerca2002::PulsanteZelRicercaAvanzata() const { return m->pulsante_avanzata.get(); }

void FrmRicerca2002::CercaTesto(const std::string& sTesto) {
    m->testo_indice = sTesto;
    m->testo_fulcrum.clear();
    ++m->ricerche_indice;
}

void FrmRicerca2002::CercaTestoInFulcrum(const std::string& sTesto) {
    m->testo_fulcrum = sTesto;
    ++m->ricerche_fulcrum;
}

void FrmRicerca2002::CambioCD() {}
void FrmRicerca2002::AggiornaAltezzaListe() {}
void FrmRicerca2002::InizializzaRicercaIndice(const std::string&, const std::string&, const std::vector<jet::Value>&) {}
void FrmRicerca2002::ApriFinestraRicercaAvanzata(bool) {}
void FrmRicerca2002::ApriOggettoAllaRigaCorrenteDellaPrimaLista() { ++m->oggetti_aperti; }
void FrmRicerca2002::ApriOggettoAllaRigaCorrenteDellaListaFulcrum() {}
void FrmRicerca2002::ApriOggetto(const std::string&, const std::string&, const std::string&) {}

const std::string& FrmRicerca2002::TestoIndice() const { return m->testo_indice; }
const std::string& FrmRicerca2002::TestoFulcrum() const { return m->testo_fulcrum; }
int FrmRicerca2002::RicercheIndice() const { return m->ricerche_indice; }
int FrmRicerca2002::RicercheFulcrum() const { return m->ricerche_fulcrum; }
int FrmRicerca2002::OggettiAperti() const { return m->oggetti_aperti; }

}  // namespace vek
