#include "media/FlashZEL2001.h"

#include <cmath>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "media/RegoleFlash.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"

namespace vek {

namespace {

CreatoreMotoreFlash& Creatore() {
    static CreatoreMotoreFlash creatore;
    return creatore;
}

std::shared_ptr<player::FlashPlayer> CreaMotore() {
    std::shared_ptr<player::FlashPlayer> motore;
    if (Creatore()) motore = Creatore()();
    return motore ? motore : player::MakeFlashPlayer();
}

// The designed places, in twips: the player, the bar and the engine before the first resize.
constexpr int kLarghezzaProgetto = 4800;
constexpr int kAltezzaProgetto = 3600;
constexpr int kBarraLeft = 120;
constexpr int kBarraTop = 3330;
constexpr int kBarraLarghezza = 4635;
constexpr int kBarraAltezza = 240;
constexpr int kFxLeft = 180;
constexpr int kFxTop = 180;
constexpr int kFxLarghezza = 4395;
constexpr int kFxAltezza = 3045;

gfx::Rect RettangoloTwips(int left, int top, int width, int height) {
    const int tpp_x = forms::Screen().TwipsPerPixelX();
    const int tpp_y = forms::Screen().TwipsPerPixelY();
    return {left / tpp_x, top / tpp_y, (left + width) / tpp_x, (top + height) / tpp_y};
}

}  // namespace

void ImpostaCreatoreMotoreFlash(CreatoreMotoreFlash creatore) { Creatore() = std::move(creatore); }

FlashZEL2001::FlashZEL2001() : forms::UserControl("FlashZEL2001") {
    SetBounds(RettangoloTwips(0, 0, kLarghezzaProgetto, kAltezzaProgetto));

    m_timer = std::make_shared<forms::Timer>();
    m_timer->SetName("Timer1");
    AddChild(m_timer);
    m_timer->SetInterval(kIntervalloTimer);
    m_timer->SetEnabled(false);
    m_timer->Tick = [this] { Timer1_Timer(); };

    m_barra = std::make_shared<BarraAvanzamentoZEL2>();
    m_barra->SetName("BarraAvanzamentoZEL");
    AddChild(m_barra);
    m_barra->SetBounds(RettangoloTwips(kBarraLeft, kBarraTop, kBarraLarghezza, kBarraAltezza));
    m_barra->PremutoPause = [this] { BarraAvanzamentoZEL_PremutoPause(); };
    m_barra->PremutoPlay = [this] { BarraAvanzamentoZEL_PremutoPlay(); };
    m_barra->UserScroll = [this](std::int32_t v) { BarraAvanzamentoZEL_UserScroll(v); };
    m_barra->UserScrollTerminato = [this](std::int32_t v) { BarraAvanzamentoZEL_UserScrollTerminato(v); };

    m_fx = CreaMotore();
    m_fx->SetName("FxVid1");
    AddChild(m_fx);
    m_fx->SetBounds(RettangoloTwips(kFxLeft, kFxTop, kFxLarghezza, kFxAltezza));
    m_fx->OnReadyStateChange = [this](int stato) { FxVid1_OnReadyStateChange(stato); };

    RunSteps("UserControl_Initialize", {
        [&] { m_auto_refresh = true; },
        [&] { m_auto_play = true; },
        [&] { SetMostraBarraAvanzamento(false); },
        [&] { SetBackColor(ColoreBluMoravent()); },
    });
}

FlashZEL2001::~FlashZEL2001() {
    m_timer->Tick = nullptr;
    m_fx->OnReadyStateChange = nullptr;
    m_barra->PremutoPause = nullptr;
    m_barra->PremutoPlay = nullptr;
    m_barra->UserScroll = nullptr;
    m_barra->UserScrollTerminato = nullptr;
}

std::int32_t FlashZEL2001::Arrotonda(double c) { return static_cast<std::int32_t>(std::nearbyint(c)); }

// Properties.

void FlashZEL2001::SetMostraBarraAvanzamento(bool on) {
    RunSteps("MostraBarraAvanzamento", {
        [&] { m_mostra_barra = on; },
        [&] { UserControl_Resize(); },
    });
}

void FlashZEL2001::RefreshSeAutomatico() {
    if (m_auto_refresh) Refresh();
}

void FlashZEL2001::SetBackColor(double c) {
    RunSteps("BackColor", {
        [&] { m_back_color = c; },
        [&] { forms::Control::SetBackColor(static_cast<gfx::Color>(static_cast<std::uint32_t>(Arrotonda(c)))); },
        [&] { RefreshSeAutomatico(); },
    });
}

void FlashZEL2001::SetColoreSfondoBarraAvanzamento(double c) {
    RunSteps("ColoreSfondoBarraAvanzamento", {[&] { m_colore_sfondo = c; }, [&] { RefreshSeAutomatico(); }});
}

void FlashZEL2001::SetColoreRigaBarraAvanzamento(double c) {
    RunSteps("ColoreRigaBarraAvanzamento", {[&] { m_colore_riga = c; }, [&] { RefreshSeAutomatico(); }});
}

void FlashZEL2001::SetColoreGadgetBarraAvanzamento(double c) {
    RunSteps("ColoreGadgetBarraAvanzamento", {[&] { m_colore_gadget = c; }, [&] { RefreshSeAutomatico(); }});
}

void FlashZEL2001::SetColorePulsanti(double c) {
    RunSteps("ColorePulsanti", {[&] { m_colore_pulsanti = c; }, [&] { RefreshSeAutomatico(); }});
}

void FlashZEL2001::SetColoreCD(double c) {
    RunSteps("ColoreCD", {
        [&] { m_colore_cd = c; },
        [&] { m_barra->SetColoreCD(c); },
        [&] { RefreshSeAutomatico(); },
    });
}

void FlashZEL2001::SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip) {
    RunSteps("PictureBoxContenentePulsanti", {
        [&] { m_picture_pulsanti = std::move(strip); },
        [&] { RefreshSeAutomatico(); },
    });
}

std::int32_t FlashZEL2001::iWidth() const {
    return Arrotonda(static_cast<double>(m_larghezza_originale) / forms::Screen().TwipsPerPixelX());
}

std::int32_t FlashZEL2001::iHeight() const {
    return Arrotonda(static_cast<double>(m_altezza_originale) / forms::Screen().TwipsPerPixelY());
}

void FlashZEL2001::SetNomeFile(std::string nome) {
    RunSteps("NomeFile", {[&] { m_nome_file = std::move(nome); }, [&] { RefreshSeAutomatico(); }});
}

// Methods.

void FlashZEL2001::CalcolaDimensioniOriginaliMedia(std::string sNomeFile, std::int32_t* Width,
                                                   std::int32_t* height) {
    (void)sNomeFile;
    RunSteps("CalcolaDimensioniOriginaliMedia", {[&] {
        m_larghezza_originale = 0;
        m_altezza_originale = 0;
        if (Width) *Width = m_larghezza_originale;
        if (height) *height = m_altezza_originale;
    }});
}

void FlashZEL2001::EseguiPlayPorzioneDaA(std::int16_t frameDa, std::int16_t frameA) {
    RunSteps("EseguiPlayPorzioneDaA", {
        [&] {
            if (m_stato != 1) return;
            m_fx->Stop();
            SafeDoEvents(1);
            m_stato = 0;
        },
        [&] {
            m_frame_precedente = -1;
            m_fx->GotoFrame(frameDa);
        },
        [&] { m_frame_finale = frameA; },
        [&] { m_fx->Play(); },
        [&] { m_timer->SetEnabled(true); },
        [&] { SafeDoEvents(1); },
        [&] { m_barra->PlayAvanzamento(); },
        [&] { m_stato = 1; },
    });
}

void FlashZEL2001::SpegniVideo(bool bChiudiloAnche) {
    if (m_stato == 1) {
        RunSteps("SpegniVideo", {
            [&] { m_timer->SetEnabled(false); },
            [&] { m_fx->Stop(); },
            [&] {
                if (bChiudiloAnche) m_fx->SetMovie("");
            },
            [&] { m_stato = 0; },
            [&] { m_barra->StopAvanzamento(); },
        });
    } else {
        RunSteps("SpegniVideo", {[&] {
            if (bChiudiloAnche) m_fx->SetMovie("");
        }});
    }
}

void FlashZEL2001::Refresh() { Repaint(); }

void FlashZEL2001::Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    RunSteps("Move", {[&] { forms::Control::Move(left, top, width, height); }});
}

void FlashZEL2001::RaiseResize() {
    UserControl_Resize();
    forms::UserControl::RaiseResize();
}

// Painting and layout.

void FlashZEL2001::Repaint() {
    RunSteps("Repaint", {
        [&] {
            if (!m_picture_pulsanti || m_barra->PicturePulsanti()) return;
            m_barra->InizializzaIconePulsanti(m_picture_pulsanti, 10, 10, 9, 10);
            m_barra->SetMax(100);
            m_barra->SetValue(1);
            m_barra->Refresh();
        },
        [&] {
            if (m_barra->ColoreCD() != m_colore_cd) m_barra->SetColoreCD(m_colore_cd);
        },
        [&] {
            if (m_barra->ColoreGadgetBarraAvanzamento() != m_colore_gadget)
                m_barra->SetColoreGadgetBarraAvanzamento(m_colore_gadget);
        },
        [&] {
            if (m_barra->ColorePulsanti() != m_colore_pulsanti) m_barra->SetColorePulsanti(m_colore_pulsanti);
        },
        [&] {
            if (m_barra->ColoreRigaBarraAvanzamento() != m_colore_riga)
                m_barra->SetColoreRigaBarraAvanzamento(m_colore_riga);
        },
        [&] {
            if (m_barra->ColoreSfondoBarraAvanzamento() != m_colore_sfondo)
                m_barra->SetColoreSfondoBarraAvanzamento(m_colore_sfondo);
        },
        [&] {
            if (!m_nome_file.empty()) EseguiPlayDaInizio(m_nome_file);
        },
    });
}

void FlashZEL2001::UserControl_Resize() {
    if (!m_fx) return;  // the designed size, set before the children exist
    RunSteps("UserControl_Resize", {[&] {
        const double w = ScaleWidth();
        const double h = ScaleHeight();
        if (m_mostra_barra) {
            m_barra->Move(0, h - m_barra->Height(), w);
            m_barra->SetVisible(true);
            m_fx->Move(0, 0, w, m_barra->Top());
        } else {
            m_barra->SetVisible(false);
            m_fx->Move(0, 0, w, h);
        }
    }});
}

// Loading and playing. Every step of a load that fails is passed over silently.

void FlashZEL2001::EseguiPlayDaInizio(const std::string& nome) {
    IgnoraErrori([&] {
        if (m_stato != 1) return;
        m_fx->Stop();
        SafeDoEvents(1);
        m_stato = 0;
    });
    IgnoraErrori([&] { m_barra->SetValue(1); });
    m_frame_precedente = -1;
    IgnoraErrori([&] { m_fx->SetMovie(nome); });
    IgnoraErrori([&] { m_fx->SetLoop(true); });
    m_frame_finale = 0;
    IgnoraErrori([&] { m_lunghezza = m_fx->TotalFrames(); });
    if (m_auto_play) {
        IgnoraErrori([&] { m_fx->Play(); });
        IgnoraErrori([&] { m_barra->PlayAvanzamento(); });
        m_stato = 1;
    } else {
        IgnoraErrori([&] { m_fx->Stop(); });
        IgnoraErrori([&] { m_barra->StopAvanzamento(); });
        m_stato = 2;
    }
    IgnoraErrori([&] { m_timer->SetEnabled(true); });
    SafeDoEvents(1);
    IgnoraErrori([&] { m_barra->SetMax(m_fx->TotalFrames()); });
}

void FlashZEL2001::AlzaFinePlay() {
    if (!FinePlay) return;
    auto handler = FinePlay;
    handler();
}

void FlashZEL2001::Timer1_Timer() {
    // The host may let the player go from inside its FinePlay handler.
    std::shared_ptr<forms::Control> protector = weak_from_this().lock();
    bool fine_filmato = false;
    RunSteps("Timer1_Timer", {
        [&] { m_barra->SetValue(m_fx->FrameNum()); },
        [&] {
            // Also a round completed between two polls ends the play (a movie faster
            // than the timer can pass its last frame unseen).
            const std::int32_t frame = m_fx->FrameNum();
            const std::int32_t precedente = m_frame_precedente;
            m_frame_precedente = frame;
            fine_filmato = FineFilmatoFlash(frame, m_lunghezza) || (m_stato == 1 && GiroCompiutoFlash(frame, precedente));
            if (!fine_filmato || m_stato != 1) return;
            // The engine is not halted: it loops on.
            m_stato = 0;
            m_barra->StopAvanzamento();
            m_timer->SetEnabled(false);
            AlzaFinePlay();
        },
        [&] {
            if (fine_filmato) return;
            if (!FinePorzioneFlash(m_fx->FrameNum(), m_frame_finale) || m_stato != 1) return;
            m_stato = 0;
            m_fx->Stop();
            m_barra->StopAvanzamento();
            m_timer->SetEnabled(false);
            AlzaFinePlay();
        },
    });
}

void FlashZEL2001::FxVid1_OnReadyStateChange(int nuovo_stato) {
    RunSteps("FxVid1_OnReadyStateChange",
             {[&] { m_timer->SetEnabled(nuovo_stato == player::FlashPlayer::kReadyStateComplete); }});
}

// The seek bar's events.

void FlashZEL2001::BarraAvanzamentoZEL_PremutoPlay() {
    // The engine no longer holds the remembered movie (unloaded, or another one): load
    // it again. Failures here are passed over without a report.
    m_frame_precedente = -1;  // the movie may have gone on looping since the last poll
    bool ricarica = false;
    IgnoraErrori([&] {
        if (!IsFile(m_nome_file)) return;
        ricarica = true;  // also when the frame count cannot be read
        ricarica = m_fx->TotalFrames() != m_lunghezza;
    });
    if (ricarica) IgnoraErrori([&] { EseguiPlayDaInizio(m_nome_file); });
    RunSteps("BarraAvanzamentoZEL_PremutoPlay", {
        [&] {
            if (!FineFilmatoFlash(m_fx->FrameNum(), m_lunghezza)) return;
            m_fx->SetFrameNum(0);
            forms::DoEvents();
        },
        [&] { m_fx->Play(); },
        [&] { m_timer->SetEnabled(true); },
        [&] { m_stato = 1; },
    });
}

void FlashZEL2001::BarraAvanzamentoZEL_PremutoPause() {
    RunSteps("BarraAvanzamentoZEL_PremutoPause", {
        [&] { m_fx->StopPlay(); },
        [&] { m_timer->SetEnabled(false); },
        [&] { m_stato = 0; },
    });
}

void FlashZEL2001::BarraAvanzamentoZEL_UserScroll(std::int32_t Value) {
    (void)Value;  // the knob shows it already; the timer must not move the knob meanwhile
    RunSteps("BarraAvanzamentoZEL_UserScroll", {[&] { m_timer->SetEnabled(false); }});
}

void FlashZEL2001::BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value) {
    // The bar's Max is the frame count: a knob let go at the far right stands one past
    // the last frame, which is shown instead.
    const std::int32_t frame = FrameDaValoreBarra(Value, m_lunghezza);
    m_frame_precedente = -1;
    RunSteps("BarraAvanzamentoZEL_UserScrollTerminato", {
        [&] { m_fx->GotoFrame(frame); },
        [&] { m_fx->SetVisible(false); },
        [&] { m_fx->Stop(); },
        [&] { m_fx->StopPlay(); },
        [&] { m_fx->GotoFrame(frame); },
        [&] {
            if (m_stato != 1) return;
            m_fx->Play();
            m_timer->SetEnabled(true);
        },
        [&] { m_fx->SetVisible(true); },
    });
}

}  // namespace vek
