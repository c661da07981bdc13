// The prize-draw result window.
#include "update/FrmVintoOPerso.h"

#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "platform/forms/Application.h"
#include "platform/system/Drives.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Image.h"

namespace vek {
FrmVintoOPerso::FrmVintoOPerso() : forms::Form("FrmVintoOPerso") {}

FrmVintoOPerso& FrmVintoOPerso::Instance() { return forms::DefaultInstance<FrmVintoOPerso>::Get(); }

bool FrmVintoOPerso::HasInstance() { return forms::DefaultInstance<FrmVintoOPerso>::Exists(); }

void FrmVintoOPerso::NomeFile(const std::string& percorso, bool vinto) {
    m_percorso = percorso;
    m_vinto = vinto;
}

void FrmVintoOPerso::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
    const auto& app = forms::Application::Get();
    Move(0, 0, app.ScreenSize().cx * app.TwipsPerPixel(), app.ScreenSize().cy * app.TwipsPerPixel());
    m_immagine = Add<forms::Image>("ImgPremio");
}

void FrmVintoOPerso::Wire() {
    OnLoad = [this] { Form_Load(); };
    Click = [this] { Chiudi(); };
    KeyDown = [this](int&, int) { Chiudi(); };
    m_immagine->Click = [this] { Chiudi(); };
}

void FrmVintoOPerso::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            if (m_percorso.empty()) return;
            // The picture in the middle of the black screen.
            m_immagine->SetPicture(forms::LoadPicture(system::ResolvePath(m_percorso).string()));
            m_immagine->Move((ScaleWidth() - m_immagine->Width()) / 2, (ScaleHeight() - m_immagine->Height()) / 2);
        },
        [&] { Show(forms::Modal::No, FrmPrincipale::HasInstance() ? &FrmPrincipale::Instance() : nullptr); },
        [&] { if (FrmMenu2002::HasInstance() && FrmMenu2002::Instance().IsLoaded()) FrmMenu2002::Instance().Hide(); },
    });
}

void FrmVintoOPerso::Chiudi() {
    RunStep("Form_Click", [&] { UnloadFormPerBacoSP4(*this, false); });
}

}  // namespace vek
