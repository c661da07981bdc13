// The atlases' background window: its controls, activation, layout, frame buttons and the
// opening of an object atlas. The human-body atlas's members are in CorpoUmanoFinestra.cpp.
#include "atlases/FrmSfondoAtlanti.h"

#include <memory>
#include <vector>

#include "atlases/FrmAtlanteStandard.h"
#include "atlases/SfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/jet/Database.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Designer sizes, in twips.
constexpr int kLarghezzaBarraAlta = 3375;
constexpr int kAltezzaBarraAlta = 735;

bool IsAmbienteAtlanteOggetti(std::int32_t ambiente) {
    switch (ambiente) {
        case kAmbienteAtlanteMusica:
        case kAmbienteAtlanteArte:
        case kAmbienteAntologiaPoesia:
        case kAmbienteAntologiaTeatro: return true;
        default: return false;
    }
}

}  // namespace

FrmSfondoAtlanti::FrmSfondoAtlanti() : forms::Form("FrmSfondoAtlanti") { SetName("FrmSfondoAtlanti"); }

FrmSfondoAtlanti::~FrmSfondoAtlanti() = default;

FrmSfondoAtlanti& FrmSfondoAtlanti::Instance() { return forms::DefaultInstance<FrmSfondoAtlanti>::Get(); }

void FrmSfondoAtlanti::Design() {
    auto finestra =
        ApplicaPreamboloFinestra(*this, {.caption = "Atlante", .cornice = RettangoloTwips{0, 0, 9600, 7200}});
    m_finestra = finestra;
    finestra->SetSpessoreBordoInPixel(0);

    auto varie = Add<forms::PictureBox>("PicVarie");
    m_pic_varie = varie;
    varie->SetVisible(false);
    varie->SetBorderStyle(0);
    varie->SetAutoSize(true);

    // Holds no picture: its height is the band the window manager leaves free above an
    // object atlas's page window.
    auto barra = Add<forms::PictureBox>("PicBarraAltaPerAntologie");
    m_pic_barra_alta = barra;
    barra->SetVisible(false);
    barra->SetBorderStyle(0);
    barra->SetAutoSize(true);
    barra->Move(0, 0, kLarghezzaBarraAlta, kAltezzaBarraAlta);

    auto timer = Add<forms::Timer>("TmrCambioQTVRperCorpoUmano");
    m_timer = timer;
    timer->SetInterval(kRitardoCambioPanorama);
    timer->SetEnabled(false);
}

void FrmSfondoAtlanti::Wire() {
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); }); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };
    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    TmrCambioQTVRperCorpoUmano()->Tick = [this] { TmrCambioQTVRperCorpoUmano_Timer(); };
}

void FrmSfondoAtlanti::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        // The frame shows the activation, as every content window's does.
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
        [&] {
            if (m_prima_attivazione_eseguita) return;
            m_prima_attivazione_eseguita = true;
            ComponiSfondo();
        },
        [&] {
            if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded()) {
                FrmPrincipale::Instance().MostraRicerca(false);
            }
        },
    });
}

void FrmSfondoAtlanti::Form_Resize() {
    // Sizes set while the controls are being made come before there is anything to lay out.
    if (!FinestraZEL() || !PicBarraAltaPerAntologie() || !PicVarie()) return;
    RunSteps("Form_Resize", {
        [&] {
            forms::PictureBox& barra = *PicBarraAltaPerAntologie();
            barra.Move(static_cast<std::int32_t>(ScaleWidth()) - barra.Width(), 0);
        },
        [&] {
            FinestraZEL()->Move(0, 0, static_cast<std::int32_t>(ScaleWidth()),
                                static_cast<std::int32_t>(ScaleHeight()));
        },
        [&] { ComponiSfondo(); },
    });
}

void FrmSfondoAtlanti::ComponiSfondo() {
    RunStep("InizializzaSfondo",
            [&] { InizializzaSfondo(*PicVarie(), *FinestraZEL(), m_prefisso, ScaleWidth(), ScaleHeight()); });
}

void FrmSfondoAtlanti::Form_Unload() {
    RunSteps("Form_Unload", {
        [&] { ChiudiDatabase(); },
        // The windows it owns go with it, as owned windows do: the atlas's structure,
        // panorama and description, or the object atlas's page.
        [&] {
            // A copy: unloading changes the program's list of forms.
            const std::vector<std::shared_ptr<forms::Form>> caricate = forms::Application::Get().Forms();
            for (const std::shared_ptr<forms::Form>& f : caricate) {
                if (f && f.get() != this && f->IsLoaded() && f->Owner() == this) IgnoraErrori([&] { f->Unload(); });
            }
        },
    });
}

void FrmSfondoAtlanti::FinestraZEL_ClickPulsante(std::int16_t /*Index*/) {
    RunStep("FinestraZEL_ClickPulsante", [&] { UnloadFormPerBacoSP4(*this); });
}

Avanti FrmSfondoAtlanti::SetCodiceDaAprire(const std::string& codice) {
    m_codice_da_aprire = codice;
    if (m_tipo_finestra == kFinestraAtlanteCorpoUmano) return ApriVoceCorpoUmano(codice, false);
    Avanti avanti = true;
    RunStep("CodiceDaAprire", [&] { avanti = FrmAtlanteStandard::Instance().SetCodiceAtlanteAttuale(codice); });
    return avanti;
}

Avanti FrmSfondoAtlanti::ApriAtlante(std::int32_t CodiceAmbienteAtlante, const std::string& sCodiceDaAprire) {
    if (IsAmbienteAtlanteOggetti(CodiceAmbienteAtlante)) return ApriAtlanteOggetti(CodiceAmbienteAtlante, sCodiceDaAprire);
    if (CodiceAmbienteAtlante == kAmbienteAtlanteCorpoUmano) return ApriAtlanteCorpoUmano(sCodiceDaAprire);
    return true;
}

Avanti FrmSfondoAtlanti::ApriAtlanteOggetti(std::int32_t ambiente, const std::string& codice) {
    FrmAtlanteStandard& pagina = FrmAtlanteStandard::Instance();
    // No step leaves but on a stop of the loop: its answer is the road's.
    const Flow flow = RunSteps("ApriAtlante", {
        [&] { Hide(); },
        // Its first page may have asked for another disc, and the change closed the atlas.
        [&] {
            forms::Form* proprietaria = this;
            return ApriFinestra(pagina, kFinestraAtlanteStandard, -1, proprietaria, nullptr, m_tipo_finestra, true, -1,
                                -1, -1, -1);
        },
        [&] { CorniceDi(pagina).SetTitoloFinestra(AMBIENTE_DescrizioneAmbiente(ambiente)); },
        [&] { return Prosegue(codice.empty() || SetCodiceDaAprire(codice)); },
    });
    return flow == Flow::Next;
}

}  // namespace vek
