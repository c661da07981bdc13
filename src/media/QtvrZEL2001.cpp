#include "media/QtvrZEL2001.h"

#include <cmath>
#include <optional>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "media/RegoleQtvr.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "startup/ControlliSchermo.h"

namespace vek {

namespace {

using Switch = player::PanoramaPlayer::DisplaySwitch;

CreatoreMotoreQtvr& Creatore() {
    static CreatoreMotoreQtvr creatore;
    return creatore;
}

std::shared_ptr<player::PanoramaPlayer> CreaMotore() {
    std::shared_ptr<player::PanoramaPlayer> motore;
    if (Creatore()) motore = Creatore()();
    return motore ? motore : player::MakePanoramaPlayer();
}

// The designed sizes, in twips: the player, and the engine before the first resize.
constexpr int kLarghezzaProgetto = 4800;
constexpr int kAltezzaProgetto = 3600;
constexpr int kSkyLeft = 480;
constexpr int kSkyTop = 360;
constexpr int kSkyLarghezza = 3465;
constexpr int kSkyAltezza = 2475;

}  // namespace

void ImpostaCreatoreMotoreQtvr(CreatoreMotoreQtvr creatore) { Creatore() = std::move(creatore); }

QtvrZEL2001::QtvrZEL2001() : forms::UserControl("QtvrZEL2001") {
    const int tpp_x = forms::Screen().TwipsPerPixelX();
    const int tpp_y = forms::Screen().TwipsPerPixelY();
    SetBounds({0, 0, kLarghezzaProgetto / tpp_x, kAltezzaProgetto / tpp_y});
    m_sky = CreaMotore();
    m_sky->SetName("SkyLight1");
    AddChild(m_sky);
    m_sky->SetBounds({kSkyLeft / tpp_x, kSkyTop / tpp_y, (kSkyLeft + kSkyLarghezza) / tpp_x,
                     (kSkyTop + kSkyAltezza) / tpp_y});
    // The engine's focus changes are taken and ignored; its panorama events go to the host.
    m_sky->GotFocus = [] {};
    m_sky->LostFocus = [] {};
    m_sky->OnQtvrEvent = [this](int tipo, int param1, int param2, float param3) {
        SkyLight1_QTVREvent(tipo, param1, param2, param3);
    };
    m_sky->OpenEnded = [this] {
        // What runs now may let the window, and the player, go: the engine's event ends the
        // road, and nothing of the player is touched after it.
        std::shared_ptr<forms::Control> protector = weak_from_this().lock();
        if (!m_attesa.Fine()) return;
    };
    RunSteps("UserControl_Initialize", {[] { gQuickTimeDisponibile = true; }});
}

QtvrZEL2001::~QtvrZEL2001() {
    m_sky->OnQtvrEvent = nullptr;
    m_sky->OpenEnded = nullptr;
    // No pumping while the player goes away.
    SvuotaMotore();
    ChiudiMotore();
}

Avanti QtvrZEL2001::ApriQTVR(std::string sNomeFile) {
    // While it opens, a step that fails is passed over and the next one runs. An engine
    // that is not ready ends the opening at once: nothing is handed over or shown. A movie
    // the engine cannot show is kept to be reported once, while it is shown.
    // The pumps run the loop: once the player has gone, or another movie was asked for
    // meanwhile, nothing goes on; a player an unload took away opens nothing more.
    if (Released()) return false;
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    m_attesa.Annulla();
    m_non_letto.reset();
    IgnoraErrori([&] { m_sky->SetDisplaySwitch(Switch::Hold, false); });
    if (!gQuickTimeDisponibile) return true;
    if (m_qtvr_aperto && !TerminaQtml(lettura)) return false;
    m_qtvr_aperto = true;
    bool pronto = true;
    IgnoraErrori([&] { pronto = m_sky->Status() == 0; });
    if (!pronto) return true;
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
    return m_attesa.Avvia(
        "",
        [&] {
            try {
                m_sky->SetFile(sNomeFile);
            } catch (const VbError& e) {
                m_non_letto = e;
                throw;
            }
        },
        [this, sNomeFile] { return DopoApertura(sNomeFile); });
}

Avanti QtvrZEL2001::DopoApertura(const std::string& sNomeFile) {
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    std::optional<VbError> non_letto = std::exchange(m_non_letto, std::nullopt);
    try {
        m_sky->RaiseOpenError();
    } catch (const VbError& e) {
        non_letto = e;
    }
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
    IgnoraErrori([&] { m_sky->SetFieldOfView(62.0f); });
    IgnoraErrori([&] { m_sky->SetDisplaySwitch(Switch::Prepared, true); });
    IgnoraErrori([&] {
        const auto scala = RapportoQtvr(ScaleWidth(), forms::Screen().TwipsPerPixelX(), m_sky->MovieWidth());
        if (scala) m_sky->SetScale(*scala);
    });
    IgnoraErrori([&] { m_sky->SetDisplaySwitch(Switch::Fitted, false); });
    IgnoraErrori([&] { m_sky->SetDisplaySwitch(Switch::Hold, true); });
    IgnoraErrori([&] { m_sky->SetVisible(true); });
    IgnoraErrori([&] { m_sky->ZOrder(); });
    // Showing: failures go to the protocol.
    bool riportato = false;
    bool di_nuovo = false;
    RunSteps("ApriQTVR", {
        [&] { return gQuickTimeDisponibile ? Flow::Next : Flow::Exit; },
        [&] {
            // The movie the engine could not show; a retry hands the file over again.
            if (!non_letto) return Flow::Next;
            if (!riportato) {
                riportato = true;
                throw *non_letto;
            }
            di_nuovo = true;
            return Flow::Exit;
        },
        // The report's box ran the loop.
        lettura.Verifica(),
        [&] { m_sky->SetVisible(true); },
        [&] { m_sky->SetDisplaySwitch(Switch::Fitted, true); },
        [&] { Adatta(); },
        [&] { m_sky->SetDisplaySwitch(Switch::Hold, false); },
        [&] { Presenter().SetMousePointer(forms::vbDefault); },
    });
    // A retry opens again, while the player is still there.
    if (di_nuovo) return lettura.Presente() && ApriQTVR(sNomeFile);
    return lettura.Presente();
}

void QtvrZEL2001::Detached() {
    // The window closed: a movie still being read is given up, and a road of the player
    // under way goes no further.
    m_ospite.Interrompi();
    m_attesa.Annulla();
    IgnoraErrori([&] { m_sky->SetFile(""); });
    m_qtvr_aperto = false;
    forms::UserControl::Detached();
}

Avanti QtvrZEL2001::ChiudiQtvr() {
    m_ospite.Interrompi();
    m_attesa.Annulla();
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    Avanti avanti = true;
    RunSteps("ChiudiQtvr", {[&] {
        if (m_qtvr_aperto) avanti = TerminaQtml(lettura);
    }});
    return avanti;
}

void QtvrZEL2001::AzioneSulQTVR(std::int32_t CodAzione) {
    RunSteps("AzioneSulQTVR", {[&] {
        const AzioneQtvr azione = AzioneDaCodiceQtvr(CodAzione);
        switch (azione.valore) {
            case ValoreQtvr::CampoVisivo:
                m_sky->SetFieldOfView(m_sky->FieldOfView() + azione.variazione);
                break;
            case ValoreQtvr::AngoloVerticale:
                m_sky->SetTilt(m_sky->Tilt() + azione.variazione);
                break;
            case ValoreQtvr::AngoloOrizzontale:
                m_sky->SetPan(m_sky->Pan() + azione.variazione);
                break;
            case ValoreQtvr::Nessuno:
                break;
        }
    }});
}

void QtvrZEL2001::Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    RunSteps("Move", {[&] { forms::Control::Move(left, top, width, height); }});
}

void QtvrZEL2001::RaiseResize() {
    Adatta();
    forms::UserControl::RaiseResize();
}

void QtvrZEL2001::Adatta() {
    if (!m_sky) return;  // the designed size, set before the engine exists
    double w = 0, h = 0;
    RunSteps("UserControl_Resize", {
        [&] {
            w = std::round(ScaleWidth());
            h = std::round(ScaleHeight());
        },
        [&] {
            const auto larghezza = RapportoQtvr(w, forms::Screen().TwipsPerPixelX(), m_sky->MovieWidth());
            if (!larghezza) return;
            m_sky->SetScale(*larghezza);
            // The movie covers the player: the larger of the two ratios wins.
            const auto altezza = RapportoQtvr(h, forms::Screen().TwipsPerPixelY(), m_sky->MovieHeight());
            if (altezza && m_sky->Scale() < *altezza) m_sky->SetScale(*altezza);
        },
        [&] { m_sky->Move(0, 0, w, h); },
    });
}

Avanti QtvrZEL2001::TerminaQtml(const OspiteDelMedia::Lettura& lettura) {
    SvuotaMotore();
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
    ChiudiMotore();
    return true;
}

void QtvrZEL2001::SvuotaMotore() {
    m_attesa.Annulla();
    IgnoraErrori([&] { m_sky->SetFile(""); });
}

void QtvrZEL2001::ChiudiMotore() {
    IgnoraErrori([&] { m_sky->CloseMovie(); });
    IgnoraErrori([&] { m_sky->ReleaseMovie(); });
    m_qtvr_aperto = false;
}

void QtvrZEL2001::SkyLight1_QTVREvent(std::int32_t tipo, std::int32_t param1, std::int32_t param2, float param3) {
    RunSteps("SkyLight1_QTVREvent", {[&] {
        if (QTVREvent) {
            std::shared_ptr<forms::Control> protector = weak_from_this().lock();
            QTVREvent(tipo, param1, param2, param3);
        }
    }});
}

}  // namespace vek
