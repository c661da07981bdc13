#include "media/FlashZEL2001.h"

#include <cmath>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "media/RegoleFlash.h"
#include "platform/forms/AppObject.h"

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

// The designed places, in twips, of the bar and the engine before the first resize.
constexpr int kBarraLeft = 120;
constexpr int kBarraTop = 3330;
constexpr int kBarraLarghezza = 4635;
constexpr int kBarraAltezza = 240;
constexpr int kFxLeft = 180;
constexpr int kFxTop = 180;
constexpr int kFxLarghezza = 4395;
constexpr int kFxAltezza = 3045;

gfx::Rect RettangoloInTwips(int left, int top, int width, int height) {
    const int tpp_x = forms::Screen().TwipsPerPixelX();
    const int tpp_y = forms::Screen().TwipsPerPixelY();
    return {left / tpp_x, top / tpp_y, (left + width) / tpp_x, (top + height) / tpp_y};
}

}  // namespace

void ImpostaCreatoreMotoreFlash(CreatoreMotoreFlash creatore) { Creatore() = std::move(creatore); }

FlashZEL2001::FlashZEL2001() : RiproduttoreMedia("FlashZEL2001") {
    m_timer = std::make_shared<forms::Timer>();
    m_timer->SetName("Timer1");
    AddChild(m_timer);
    m_timer->SetInterval(kIntervalloTimer);
    m_timer->SetEnabled(false);
    m_timer->Tick = [this] { Timer1_Timer(); };

    BarraAvanzamentoZEL2& barra = Barra();
    barra.SetBounds(RettangoloInTwips(kBarraLeft, kBarraTop, kBarraLarghezza, kBarraAltezza));
    barra.PremutoPause = [this] { BarraAvanzamentoZEL_PremutoPause(); };
    barra.PremutoPlay = [this] {
        if (!BarraAvanzamentoZEL_PremutoPlay()) return;
    };
    barra.UserScroll = [this](std::int32_t v) { BarraAvanzamentoZEL_UserScroll(v); };
    barra.UserScrollTerminato = [this](std::int32_t v) { BarraAvanzamentoZEL_UserScrollTerminato(v); };

    m_fx = CreaMotore();
    m_fx->SetName("FxVid1");
    AddChild(m_fx);
    m_fx->SetBounds(RettangoloInTwips(kFxLeft, kFxTop, kFxLarghezza, kFxAltezza));
    m_fx->OnReadyStateChange = [this](int stato) { FxVid1_OnReadyStateChange(stato); };
    m_fx->OpenEnded = [this] {
        // What runs now may let the window, and the player, go: the engine's event ends the
        // road, and nothing of the player is touched after it.
        std::shared_ptr<forms::Control> protector = weak_from_this().lock();
        if (!m_attesa.Fine()) return;
    };
    ImpostaFiglioMedia(m_fx);

    // The family's creation steps, then the bar hidden: a Flash movie shows alone.
    Inizializza();
    SetMostraBarraAvanzamento(false);
}

FlashZEL2001::~FlashZEL2001() {
    m_timer->Tick = nullptr;
    m_fx->OnReadyStateChange = nullptr;
    m_fx->OpenEnded = nullptr;
}

// Methods.

Avanti FlashZEL2001::CalcolaDimensioniOriginaliMedia(std::string /*sNomeFile*/, const std::function<Avanti()>& poi) {
    RunSteps("CalcolaDimensioniOriginaliMedia", {[&] {
        m_larghezza_originale = 0;
        m_altezza_originale = 0;
    }});
    return !poi || poi();
}

Avanti FlashZEL2001::EseguiPlayPorzioneDaA(std::int16_t frameDa, std::int16_t frameA) {
    // After each pump: the player may have gone.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    RunSteps("EseguiPlayPorzioneDaA", {
        [&] {
            if (m_stato != 1) return Flow::Next;
            m_fx->Stop();
            if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return Flow::Exit;
            m_stato = 0;
            return Flow::Next;
        },
        [&] {
            m_frame_precedente = -1;
            m_fx->GotoFrame(frameDa);
        },
        [&] { m_frame_finale = frameA; },
        [&] { m_fx->Play(); },
        [&] { m_timer->SetEnabled(true); },
        lettura.Passo(PompaDelMedio::SafeDoEvents),
        [&] { Barra().PlayAvanzamento(); },
        [&] { m_stato = 1; },
    });
    return lettura.Presente();
}

void FlashZEL2001::SpegniVideo(bool bChiudiloAnche) {
    m_ospite.Interrompi();
    m_attesa.Annulla();
    if (m_stato == 1) {
        RunSteps("SpegniVideo", {
            [&] { m_timer->SetEnabled(false); },
            [&] { m_fx->Stop(); },
            [&] {
                if (bChiudiloAnche) m_fx->SetMovie("");
            },
            [&] { m_stato = 0; },
            [&] { Barra().StopAvanzamento(); },
        });
    } else {
        RunSteps("SpegniVideo", {[&] {
            if (bChiudiloAnche) m_fx->SetMovie("");
        }});
    }
}

// Loading and playing. Every step of a load that fails is passed over silently.

Avanti FlashZEL2001::EseguiPlayDaInizio(const std::string& nome) { return Carica(nome, m_ospite.Inizia(*this)); }

Avanti FlashZEL2001::Carica(const std::string& nome, const OspiteDelMedia::Lettura& lettura, std::function<Avanti()> poi) {
    // The pump lets the loop run: nothing goes on once the player has gone or another load
    // has begun.
    Avanti presente = true;
    IgnoraErrori([&] {
        if (m_stato != 1) return;
        m_fx->Stop();
        presente = lettura.Pompa(PompaDelMedio::SafeDoEvents);
        if (presente) m_stato = 0;
    });
    if (!presente) return false;
    IgnoraErrori([&] { Barra().SetValue(1); });
    m_frame_precedente = -1;
    return m_attesa.Avvia("", [&] { m_fx->SetMovie(nome); },
                          [this, poi = std::move(poi)] { return DopoCaricamento(poi); });
}

Avanti FlashZEL2001::DopoCaricamento(const std::function<Avanti()>& poi) {
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    const bool play = AutoPlay();
    IgnoraErrori([&] { m_fx->SetLoop(true); });
    m_frame_finale = 0;
    IgnoraErrori([&] { m_lunghezza_media = m_fx->TotalFrames(); });
    if (play) {
        IgnoraErrori([&] { m_fx->Play(); });
        IgnoraErrori([&] { Barra().PlayAvanzamento(); });
        m_stato = 1;
    } else {
        IgnoraErrori([&] { m_fx->Stop(); });
        IgnoraErrori([&] { Barra().StopAvanzamento(); });
        m_stato = 2;
    }
    IgnoraErrori([&] { m_timer->SetEnabled(true); });
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
    IgnoraErrori([&] { Barra().SetMax(m_fx->TotalFrames()); });
    if (poi && !poi()) return false;
    if (m_attesa.PrendiPlay()) return BarraAvanzamentoZEL_PremutoPlay();
    return true;
}

void FlashZEL2001::Detached() {
    // The window closed: the play stops, a movie still being read is given up, and a road
    // of the player under way goes no further.
    m_ospite.Interrompi();
    m_attesa.Annulla();
    IgnoraErrori([&] { m_timer->SetEnabled(false); });
    IgnoraErrori([&] { m_fx->SetMovie(""); });
    m_stato = 0;
    RiproduttoreMedia::Detached();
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
        [&] { Barra().SetValue(m_fx->FrameNum()); },
        [&] {
            // Also a round completed between two polls ends the play (a movie faster
            // than the timer can pass its last frame unseen).
            const std::int32_t frame = m_fx->FrameNum();
            const std::int32_t precedente = m_frame_precedente;
            m_frame_precedente = frame;
            fine_filmato = FineFilmatoFlash(frame, m_lunghezza_media) || (m_stato == 1 && GiroCompiutoFlash(frame, precedente));
            if (!fine_filmato || m_stato != 1) return;
            // The engine is not halted: it loops on.
            m_stato = 0;
            Barra().StopAvanzamento();
            m_timer->SetEnabled(false);
            AlzaFinePlay();
        },
        [&] {
            if (fine_filmato) return;
            if (!FinePorzioneFlash(m_fx->FrameNum(), m_frame_finale) || m_stato != 1) return;
            m_stato = 0;
            m_fx->Stop();
            Barra().StopAvanzamento();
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

Avanti FlashZEL2001::BarraAvanzamentoZEL_PremutoPlay() {
    // While the movie loads, it plays once it is loaded.
    if (m_attesa.InCorso()) {
        m_attesa.TieniPlay();
        return true;
    }
    // The engine no longer holds the remembered movie (unloaded, or another one): load
    // it again, and go on once it is loaded. Failures here are passed over without a report.
    m_frame_precedente = -1;  // the movie may have gone on looping since the last poll
    bool ricarica = false;
    IgnoraErrori([&] {
        if (!IsFile(NomeFile())) return;
        ricarica = true;  // also when the frame count cannot be read
        ricarica = m_fx->TotalFrames() != m_lunghezza_media;
    });
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    if (!ricarica) return Riproduci(lettura);
    bool caricato = false;
    Avanti avanti = true;
    IgnoraErrori([&] {
        avanti = Carica(NomeFile(), lettura, [this] { return Riproduci(m_ospite.Inizia(*this)); });
        caricato = true;
    });
    if (caricato) return avanti;
    return Riproduci(lettura);
}

Avanti FlashZEL2001::Riproduci(const OspiteDelMedia::Lettura& lettura) {
    Avanti avanti = true;
    RunSteps("BarraAvanzamentoZEL_PremutoPlay", {
        [&] {
            if (!FineFilmatoFlash(m_fx->FrameNum(), m_lunghezza_media)) return Flow::Next;
            m_fx->SetFrameNum(0);
            avanti = lettura.Pompa(PompaDelMedio::DoEvents);
            return Prosegue(avanti);
        },
        [&] { m_fx->Play(); },
        [&] { m_timer->SetEnabled(true); },
        [&] { m_stato = 1; },
    });
    return avanti;
}

void FlashZEL2001::BarraAvanzamentoZEL_PremutoPause() {
    RunSteps("BarraAvanzamentoZEL_PremutoPause", {
        [&] { m_fx->StopPlay(); },
        [&] { m_timer->SetEnabled(false); },
        [&] { m_stato = 0; },
    });
}

// The knob shows the value already; the timer must not move the knob meanwhile.
void FlashZEL2001::BarraAvanzamentoZEL_UserScroll(std::int32_t /*Value*/) {
    RunSteps("BarraAvanzamentoZEL_UserScroll", {[&] { m_timer->SetEnabled(false); }});
}

void FlashZEL2001::BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value) {
    // The bar's Max is the frame count: a knob let go at the far right stands one past
    // the last frame, which is shown instead.
    const std::int32_t frame = FrameDaValoreBarra(Value, m_lunghezza_media);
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
