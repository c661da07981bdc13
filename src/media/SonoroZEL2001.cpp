// The sound player.
#include "media/SonoroZEL2001.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"

namespace vek {
namespace {

using Mp3 = player::SoundPlayer;

CreatoreMotoreSonoro& Creatore() {
    static CreatoreMotoreSonoro creatore;
    return creatore;
}

std::shared_ptr<Mp3> CreaMotore() {
    std::shared_ptr<Mp3> motore;
    if (Creatore()) motore = Creatore()();
    return motore ? motore : player::MakeSoundPlayer();
}

// The children before the first layout, in twips.
constexpr int kCartaLeft = 1200;
constexpr int kCartaTop = 570;
constexpr int kCartaLarghezza = 2535;
constexpr int kCartaAltezza = 2085;
constexpr int kMp3Left = 120;
constexpr int kMp3Top = 2250;
constexpr int kMp3Larghezza = 675;
constexpr int kMp3Altezza = 735;
constexpr int kBarraLeft = 120;
constexpr int kBarraTop = 3330;
constexpr int kBarraLarghezza = 4515;
constexpr int kBarraAltezza = 240;

constexpr std::string_view kEsegui = "EseguiPlayDaInizio";

}  // namespace

void ImpostaCreatoreMotoreSonoro(CreatoreMotoreSonoro creatore) { Creatore() = std::move(creatore); }

SonoroZEL2001::SonoroZEL2001() : RiproduttoreMedia("SonoroZEL2001") {
    const int tpp_x = forms::Screen().TwipsPerPixelX();
    const int tpp_y = forms::Screen().TwipsPerPixelY();
    auto pixel = [&](int left, int top, int w, int h) {
        return gfx::Rect::FromXYWH(left / tpp_x, top / tpp_y, w / tpp_x, h / tpp_y);
    };
    m_carta = std::make_shared<CartaInterattivaZEL2>();
    m_carta->SetName(CartaInterattivaZEL2::kTipoControllo);
    AddChild(m_carta);
    m_carta->SetBounds(pixel(kCartaLeft, kCartaTop, kCartaLarghezza, kCartaAltezza));
    m_mp3 = CreaMotore();
    m_mp3->SetName("Mp3Play1");
    AddChild(m_mp3);
    m_mp3->SetBounds(pixel(kMp3Left, kMp3Top, kMp3Larghezza, kMp3Altezza));
    m_mp3->SetVisible(false);
    Barra().SetBounds(pixel(kBarraLeft, kBarraTop, kBarraLarghezza, kBarraAltezza));
    ImpostaFiglioMedia(m_carta);
    m_mp3->ActFrame = [this](std::int32_t frame) { Mp3Play1_ActFrame(frame); };
    m_mp3->ThreadEnded = [this] { Mp3Play1_ThreadEnded(); };
    m_mp3->OpenEnded = [this](int risposta) {
        // What runs now may let the window, and the player, go: the engine's event ends the
        // road, and nothing of the player is touched after it.
        std::shared_ptr<forms::Control> protector = weak_from_this().lock();
        m_risposta = risposta;
        if (!m_attesa.Fine()) return;
    };
    Barra().PremutoPlay = [this] {
        if (!BarraAvanzamentoZEL_PremutoPlay()) return;
    };
    Barra().PremutoPause = [this] { BarraAvanzamentoZEL_PremutoPause(); };
    Barra().UserScrollTerminato = [this](std::int32_t v) { BarraAvanzamentoZEL_UserScrollTerminato(v); };
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    Inizializza();
    // The picture takes the creation's BackColor too, and with no picture yet it stays hidden,
    // as a first repaint would leave it.
    RunSteps("UserControl_Initialize", {
        [&] { m_carta->SetBackColor(RiproduttoreMedia::BackColor()); },
        [&] { m_carta->SetVisible(false); },
    });
}

SonoroZEL2001::~SonoroZEL2001() {
    m_mp3->ActFrame = nullptr;
    m_mp3->ThreadEnded = nullptr;
    m_mp3->OpenEnded = nullptr;
}

// ---- Properties ------------------------------------------------------------------------

Avanti SonoroZEL2001::SetBackColor(double c) {
    const bool auto_refresh = AutoRefresh();
    Avanti avanti = true;
    RunSteps("BackColor", {
        [&] {
            // The family's setter stores the colour and colours the control; the refresh
            // waits until the picture has the colour too (with AutoRefresh off it opens
            // nothing).
            SetAutoRefresh(false);
            avanti = RiproduttoreMedia::SetBackColor(c);
            if (avanti) SetAutoRefresh(auto_refresh);
            return Prosegue(avanti);
        },
        [&] { m_carta->SetBackColor(RiproduttoreMedia::BackColor()); },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

Avanti SonoroZEL2001::SetNomeFile1(std::string nome) {
    Avanti avanti = true;
    RunSteps("NomeFile1", {
        [&] { m_nome_file1 = std::move(nome); },
        [&] { m_prima_apertura_immagine = true; },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

Avanti SonoroZEL2001::SetNomeFile2(std::string nome) {
    Avanti avanti = true;
    RunSteps("NomeFile2", {
        [&] { m_nome_file2 = std::move(nome); },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

float SonoroZEL2001::MaxZoomLevel() const {
    float v = 0;
    RunStep("MaxZoomLevel", [&] { v = m_carta->MaxZoomLevelPercentuale(); });
    return v;
}

float SonoroZEL2001::MinZoomLevel() const {
    float v = 0;
    RunStep("MinZoomLevel", [&] { v = m_carta->MinZoomLevelPercentuale(); });
    return v;
}

float SonoroZEL2001::ZoomLevelPercentuale() const {
    float v = 0;
    RunStep("ZoomLevelPercentuale", [&] { v = m_carta->ZoomLevelPercentuale(); });
    return v;
}

void SonoroZEL2001::SetZoomLevelPercentuale(float percentuale) {
    RunStep("ZoomLevelPercentuale", [&] { m_carta->SetZoomLevelPercentuale(percentuale); });
}

void SonoroZEL2001::ZoomIn() {
    RunStep("ZoomIn", [&] { m_carta->ZoomIn(); });
}

void SonoroZEL2001::ZoomOut() {
    RunStep("ZoomOut", [&] { m_carta->ZoomOut(); });
}

std::int32_t SonoroZEL2001::iWidth() const {
    std::int32_t v = 0;
    RunStep("iWidth", [&] { v = m_carta->iWidth(); });
    return v;
}

std::int32_t SonoroZEL2001::iHeight() const {
    std::int32_t v = 0;
    RunStep("iHeight", [&] { v = m_carta->iHeight(); });
    return v;
}

std::int32_t SonoroZEL2001::SpazioVerticaleOccupatoDaBarraAvanzamento() const {
    std::int32_t v = 0;
    RunStep("SpazioVerticaleOccupatoDaBarraAvanzamento",
            [&] { v = static_cast<std::int32_t>(std::lround(Barra().Height())); });
    return v;
}

// ---- Methods ---------------------------------------------------------------------------

void SonoroZEL2001::SpegniSonoro(bool bChiudiloAnche) {
    ++m_spegnimenti;
    m_ospite.Interrompi();
    m_attesa.Annulla();
    bool in_riproduzione = false;
    RunStep("SpegniSonoro", [&] { in_riproduzione = m_stato == kInRiproduzione; });
    if (in_riproduzione) {
        RunSteps("SpegniSonoro", {
            [&] { m_mp3->Stop(); },
            [&] { if (bChiudiloAnche) m_mp3->Close(); },
            [&] { m_stato = kFermo; },
        });
    } else {
        IgnoraErrori([&] { m_mp3->Stop(); });
        IgnoraErrori([&] { m_mp3->Close(); });
    }
}

Avanti SonoroZEL2001::Aggiorna(std::function<void()> poi, CartaInterattivaZEL2::ZoomPrevisto previsto) {
    Avanti avanti = false;
    RunStep("Refresh", [&] { avanti = Repaint(std::move(poi), std::move(previsto)); });
    return avanti;
}

Avanti SonoroZEL2001::Repaint() { return Repaint(nullptr, nullptr); }

Avanti SonoroZEL2001::Repaint(std::function<void()> poi, CartaInterattivaZEL2::ZoomPrevisto previsto) {
    // The family's part: the bar's icons and colours (the family's own file is never set,
    // so it opens nothing).
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    if (!RiproduttoreMedia::Repaint() || !lettura.Presente()) return false;
    // A stop that comes while the picture is read stops the sound that follows it too.
    const std::uint64_t spegnimenti = m_spegnimenti;
    bool diversa = false;
    bool in_lettura = false;
    RunSteps("Repaint", {
        [&] { diversa = m_carta->NomeFileImmagineCorrenteNonTrasparente() != m_nome_file1; },
        // The picture is read off the UI thread: the rest follows once it has come.
        [&] {
            if (!diversa) return;
            m_carta->ApriImmagineNonTrasparente(
                m_nome_file1, true, m_prima_apertura_immagine,
                [self = std::weak_ptr<forms::Control>(weak_from_this()), spegnimenti, poi] {
                    auto me = std::static_pointer_cast<SonoroZEL2001>(self.lock());
                    if (me && !me->Released()) me->CartaInterattiva_ImmagineArrivata(spegnimenti, poi);
                },
                std::move(previsto));
            in_lettura = true;
        },
    });
    if (in_lettura) return lettura.Presente();
    return DopoImmagine(diversa, spegnimenti, poi);
}

void SonoroZEL2001::CartaInterattiva_ImmagineArrivata(std::uint64_t spegnimenti, const std::function<void()>& poi) {
    // The arrival's road, started by the loop, ends here either way.
    if (!DopoImmagine(true, spegnimenti, poi)) return;
}

Avanti SonoroZEL2001::DopoImmagine(bool diversa, std::uint64_t spegnimenti, const std::function<void()>& poi) {
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    Avanti avanti = true;
    RunSteps("Repaint", {
        [&] { if (diversa && m_prima_apertura_immagine) m_carta->SetZoomLevelPercentuale(100); },
        [&] { if (diversa) m_prima_apertura_immagine = false; },
        [&] {
            if (!m_nome_file2.empty() && m_spegnimenti == spegnimenti)
                avanti = EseguiPlayDaInizio(std::string(m_nome_file2), AutoPlay(), lettura);
            return Prosegue(avanti);
        },
        // The open ran the loop: the player may have gone, or opened another sound.
        lettura.Verifica(),
        [&] { m_carta->SetVisible(!m_nome_file1.empty()); },
    });
    if (!avanti || !lettura.Presente()) return false;
    if (poi) poi();
    return true;
}

Avanti SonoroZEL2001::EseguiPlayDaInizio(const std::string& nome_file) {
    return EseguiPlayDaInizio(nome_file, AutoPlay(), m_ospite.Inizia(*this));
}

Avanti SonoroZEL2001::EseguiPlayDaInizio(const std::string& nome_file, bool play, const OspiteDelMedia::Lettura& lettura) {
    // The messages pumped while the engine is busy may let the player go, or open another
    // sound in it: from then on no step runs.
    auto passo = [&lettura](const Step& s) {
        if (lettura.Presente()) RunStep(kEsegui, s);
    };
    bool presente = false;
    passo([&] { presente = IsFile(nome_file); });
    if (!presente) {
        passo([&] { m_stato = kFermo; });
        return lettura.Presente();
    }
    bool in_riproduzione = false;
    passo([&] { in_riproduzione = m_stato == kInRiproduzione; });
    if (in_riproduzione) {
        passo([&] { m_mp3->Stop(); });
        passo([&] { m_mp3->Close(); });
        passo([&] { m_stato = kFermo; });
    }
    return lettura.Presente() && TentaApertura(nome_file, play, 0, 0);
}

Avanti SonoroZEL2001::TentaApertura(const std::string& nome_file, bool play, int fallimenti, int occupato) {
    // An opening that fails to start answers as a busy engine does: it is asked again.
    m_risposta = Mp3::kBusy;
    bool subito = false;
    const Avanti avanti = m_attesa.Avvia(
        kEsegui,
        [&] {
            const int risposta = m_mp3->Open(nome_file, "");
            if (risposta == Mp3::kOpening) return;
            // Answered at once: no end will be told.
            m_risposta = risposta;
            subito = true;
        },
        [this, nome_file, play, fallimenti, occupato] { return DopoRisposta(nome_file, play, fallimenti, occupato); });
    if (!avanti) return false;
    return !subito || m_attesa.Fine();
}

Avanti SonoroZEL2001::DopoRisposta(const std::string& nome_file, bool play, int fallimenti, int occupato) {
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    auto passo = [&lettura](const Step& s) {
        if (lettura.Presente()) RunStep(kEsegui, s);
    };
    const int risposta = m_risposta;
    if (risposta == Mp3::kOpened) return Aperto(nome_file, play, risposta, lettura);
    // The engine refused: the loop runs once, and after every second refusal the engine is
    // reset, until it opens, answers otherwise or stays busy past the bound.
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
    ++fallimenti;
    if (risposta == Mp3::kBusy) ++occupato;
    if (fallimenti == 2) {
        passo([&] { m_mp3->Open("", ""); });
        passo([&] { m_mp3->GotoFrame(0); });
        passo([&] { m_mp3->Stop(); });
        if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
        passo([&] { m_mp3->Close(); });
        passo([&] { m_mp3->Play(); });
        if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return false;
        fallimenti = 0;
    }
    if (risposta == Mp3::kBusy && occupato < kMaxRisposteOccupato) {
        return TentaApertura(nome_file, play, fallimenti, occupato);
    }
    return Aperto(nome_file, play, risposta, lettura);
}

Avanti SonoroZEL2001::Aperto(const std::string& nome_file, bool play, int risposta,
                           const OspiteDelMedia::Lettura& lettura) {
    auto passo = [&lettura](const Step& s) {
        if (lettura.Presente()) RunStep(kEsegui, s);
    };
    passo([&] { m_nome_file_aperto = nome_file; });

    // An engine still busy at the bound, or one that refused the file, opened nothing: the
    // failure is reported and the sound is left stopped. The user's retry opens the file
    // again, as a new opening, once the report's box has let the player be.
    if (risposta != Mp3::kOpened) {
        bool aperto = false;
        bool di_nuovo = false;
        passo(PassoEsitoApertura(
            [&] {
                if (risposta == Mp3::kBusy)
                    throw VbError(vberr::kDeviceIoError, "SonoroZEL2001",
                                  "Il lettore audio resta occupato: " + nome_file + " non si apre");
                throw VbError(vberr::kBadFileNameOrNumber, "SonoroZEL2001",
                              "Il sonoro " + nome_file + " non si apre (risposta " + std::to_string(risposta) + ")");
            },
            aperto, di_nuovo));
        if (di_nuovo) return lettura.Presente() && EseguiPlayDaInizio(nome_file, play, lettura);
        passo([&] { Barra().StopAvanzamento(); });
        passo([&] { m_stato = kFermo; });
        if (lettura.Presente() && m_attesa.PrendiPlay()) return BarraAvanzamentoZEL_PremutoPlay();
        return lettura.Presente();
    }

    BarraAvanzamentoZEL2& barra = Barra();
    if (play) {
        passo([&] { barra.PlayAvanzamento(); });
        passo([&] { barra.SetMax(m_mp3->Length()); });
        passo([&] { barra.SetValue(0); });
        passo([&] { m_stato = kInRiproduzione; });
        passo([&] { m_mp3->Play(); });
    } else {
        passo([&] { barra.StopAvanzamento(); });
        passo([&] { barra.SetMax(m_mp3->Length()); });
        passo([&] { barra.SetValue(0); });
        passo([&] { m_stato = kFermo; });
    }
    if (lettura.Presente() && m_attesa.PrendiPlay()) return BarraAvanzamentoZEL_PremutoPlay();
    return lettura.Presente();
}

// ---- The bar's and the engine's events -------------------------------------------------

Avanti SonoroZEL2001::BarraAvanzamentoZEL_PremutoPlay() {
    // While the sound opens, it plays once it is open.
    if (m_attesa.InCorso()) {
        m_attesa.TieniPlay();
        return true;
    }
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    int risposta = 0;
    RunStep("BarraAvanzamentoZEL_PremutoPlay", [&] { risposta = m_mp3->Play(); });
    if (risposta != Mp3::kNotOpen || !lettura.Presente()) return lettura.Presente();
    Avanti avanti = true;
    RunStep("BarraAvanzamentoZEL_PremutoPlay",
            [&] { avanti = EseguiPlayDaInizio(std::string(m_nome_file_aperto), true, lettura); });
    return avanti;
}

void SonoroZEL2001::Detached() {
    // The window closed: the sound stops, an open still reading gives up, and a road of the
    // player under way goes no further.
    m_ospite.Interrompi();
    m_attesa.Annulla();
    IgnoraErrori([&] { m_mp3->Close(); });
    m_stato = kFermo;
    RiproduttoreMedia::Detached();
}

void SonoroZEL2001::BarraAvanzamentoZEL_PremutoPause() {
    RunStep("BarraAvanzamentoZEL_PremutoPause", [&] { m_mp3->Pause(); });
}

void SonoroZEL2001::BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value) {
    RunStep("BarraAvanzamentoZEL_UserScrollTerminato", [&] { m_mp3->GotoFrame(Value); });
}

void SonoroZEL2001::Mp3Play1_ActFrame(std::int32_t frame) {
    RunStep("Mp3Play1_ActFrame", [&] { Barra().SetValue(frame); });
}

void SonoroZEL2001::Mp3Play1_ThreadEnded() {
    RunSteps("Mp3Play1_ThreadEnded", {
        [&] { return m_stato == kInRiproduzione ? Flow::Next : Flow::Exit; },
        [&] { m_stato = kFermo; },
        [&] { Barra().StopAvanzamento(); },
    });
}

}  // namespace vek
