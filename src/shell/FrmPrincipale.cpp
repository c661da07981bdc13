// The main window, as far as the window layer needs it.
#include "shell/FrmPrincipale.h"

#include "common/CodaUnload.h"
#include "platform/forms/Application.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {
std::shared_ptr<FrmPrincipale>& Slot() {
    static std::shared_ptr<FrmPrincipale> instance;
    return instance;
}
}  // namespace

FrmPrincipale::FrmPrincipale() : forms::Form("FrmPrincipale") {}

FrmPrincipale& FrmPrincipale::Instance() {
    if (!Slot()) Slot() = std::make_shared<FrmPrincipale>();
    return *Slot();
}

bool FrmPrincipale::HasInstance() { return Slot() != nullptr; }

std::int32_t FrmPrincipale::AltezzaUtile() const {
    const auto& app = forms::Application::Get();
    return app.ScreenSize().cy * app.TwipsPerPixel() - GlAltezzaBarraMenu - app.TwipsPerPixel();
}

void FrmPrincipale::Design() {
    SetBorderStyle(0);
    const auto& app = forms::Application::Get();
    Move(0, 0, app.ScreenSize().cx * app.TwipsPerPixel(), app.ScreenSize().cy * app.TwipsPerPixel());
    m_pic_pulsanti_finestre = Add<forms::PictureBox>("PicPulsantiFinestre");
    m_pic_pulsanti_icone_varie = Add<forms::PictureBox>("PicPulsantiIconeVarie");
    m_pic_icone_media = Add<forms::PictureBox>("PicIconeMedia");
    for (auto* strip : {m_pic_pulsanti_finestre.get(), m_pic_pulsanti_icone_varie.get(), m_pic_icone_media.get()}) {
        strip->SetVisible(false);
        strip->SetAutoSize(true);
        strip->SetBorderStyle(0);
    }
    m_tmr_unload = Add<forms::Timer>("TmrUnloadPerBacoSP4");
    m_tmr_unload->SetInterval(10);
    m_tmr_unload->SetEnabled(false);
}

void FrmPrincipale::Wire() {
    m_tmr_unload->Tick = [this] { TmrUnloadPerBacoSP4_Timer(); };
    // From now on the window layer's closes go through the deferred unload queue.
    SetCodaScaricamento([](forms::Form& finestra) { UnloadFormPerBacoSP4(finestra, false); });
}

}  // namespace vek

namespace vek {
void FrmPrincipale::InizializzaGrafica() {}
void FrmPrincipale::MostraMenu(bool) {}
void FrmPrincipale::MostraRicerca(bool) {}
void FrmPrincipale::SetStatoPulsanteTrova(bool) {}
void FrmPrincipale::ClickSuLink(const std::string&, const std::string&, std::int32_t, std::int32_t&) {}
bool FrmPrincipale::ControllaSeDeviAprireIlMenu() { return false; }
}  // namespace vek
