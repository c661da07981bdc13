// The article-loading notice.
#include "common/frmSplashPerAvviso.h"

#include <vector>

#include "common/FailureProtocol.h"
#include "common/ModGrafica.h"
#include "platform/forms/Application.h"
#include "startup/ModGloMoravent.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
namespace {

std::string Marca(const std::string& name) { return "<" + name + ">"; }

// The other top-level windows, in the order of the loaded-forms collection. Windows placed
// inside another window (the old MDI children) are not top-level and are left alone.
std::vector<forms::Form*> AltreFinestre(const forms::Form& self) {
    std::vector<forms::Form*> out;
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f.get() == &self || f->Name() == self.Name() || !f->IsTopLevel()) continue;
        out.push_back(f.get());
    }
    return out;
}

// A bare data-file name is looked up where the program keeps that kind of file; a path is
// used as it stands.
std::string PercorsoFigura(const std::string& nome) {
    if (nome.find('\\') != std::string::npos || nome.find('/') != std::string::npos) return nome;
    return RitornaPathNameCompletoDaNomeFile(nome);
}

}  // namespace

frmSplashPerAvviso::frmSplashPerAvviso() : forms::Form("frmSplashPerAvviso") { SetName("frmSplashPerAvviso"); }

frmSplashPerAvviso& frmSplashPerAvviso::Instance() { return forms::DefaultInstance<frmSplashPerAvviso>::Get(); }

void frmSplashPerAvviso::Design() {
    SetBorderStyle(0);
    SetCaption("Lemma in caricamento");
    SetShowInTaskbar(false);
    SetControlBox(false);
    Move(Left(), Top(), 4680, 3195);
    m_pic = Add<forms::PictureBox>("picSplash");
    m_pic->SetBorderStyle(0);
    m_pic->SetAutoRedraw(true);
    m_pic->Move(30, 120, 4260, 2820);
    m_pic->SetAutoSize(true);
}

void frmSplashPerAvviso::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { RunStep("Form_Activate", [&] { ZOrder(forms::vbBringToFront); }); };
    OnUnload = [this](int&) { Form_Unload(); };
    m_pic->Resize = [this] {
        RunSteps("picSplash_Resize", {
            [&] { SetWidth(m_pic->Width()); },
            [&] { SetHeight(m_pic->Height()); },
        });
    };
}

void frmSplashPerAvviso::Form_Load() {
    RunSteps("Form_Load", {
        [&] { mForms.clear(); },
        [&] {
            for (forms::Form* f : AltreFinestre(*this)) {
                if (!f->Enabled()) continue;  // already disabled: neither recorded nor touched
                mForms += Marca(f->Name());
                f->SetEnabled(false);
            }
        },
        [&] {
            // No name, no picture. A named picture that is missing asks for its disc or
            // offers to leave the program; at the program's end, which the request's loop
            // may begin, the load goes no further.
            if (pBitmap.empty()) return Avanti(true);
            return ApriImmagine(*m_pic, PercorsoFigura(pBitmap));
        },
        [&] { m_pic->Move(0, 0); },
        [&] {
            // Centred on the screen once the picture has given the window its size.
            const forms::Application& app = forms::Application::Get();
            const int tpp = app.TwipsPerPixel();
            Move((app.ScreenSize().cx * tpp - Width()) / 2, (app.ScreenSize().cy * tpp - Height()) / 2);
        },
    });
}

void frmSplashPerAvviso::Form_Unload() {
    RunStep("Form_Unload", [&] {
        for (forms::Form* f : AltreFinestre(*this)) {
            if (mForms.find(Marca(f->Name())) != std::string::npos) f->SetEnabled(true);
        }
    });
}

}  // namespace vek
