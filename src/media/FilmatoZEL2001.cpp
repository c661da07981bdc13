// The video player.
#include "media/FilmatoZEL2001.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "media/GeometriaRiproduttore.h"
#include "platform/forms/AppObject.h"

namespace vek {
namespace {

using Video = player::VideoPlayer;

CreatoreMotoreVideo& Creatore() {
    static CreatoreMotoreVideo creatore;
    return creatore;
}

std::shared_ptr<Video> CreaMotore() {
    std::shared_ptr<Video> motore;
    if (Creatore()) motore = Creatore()();
    return motore ? motore : player::MakeVideoPlayer();
}

// The engine before the first layout, in twips.
constexpr int kVidLeft = 180;
constexpr int kVidTop = 150;
constexpr int kVidLarghezza = 4335;
constexpr int kVidAltezza = 3075;

// The engine's positions and length fit the bar's 32-bit values.
std::int32_t Valore32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void ImpostaCreatoreMotoreVideo(CreatoreMotoreVideo creatore) { Creatore() = std::move(creatore); }

FilmatoZEL2001::FilmatoZEL2001() : RiproduttoreMedia("FilmatoZEL2001") {
    const int tpp_x = forms::Screen().TwipsPerPixelX();
    const int tpp_y = forms::Screen().TwipsPerPixelY();
    m_vid = CreaMotore();
    m_vid->SetName("FXVid1");
    AddChild(m_vid);
    m_vid->SetBounds(gfx::Rect::FromXYWH(kVidLeft / tpp_x, kVidTop / tpp_y, kVidLarghezza / tpp_x,
                                         kVidAltezza / tpp_y));
    ImpostaFiglioMedia(m_vid);
    m_vid->Signal = [this] { FXVid1_Signal(); };
    m_vid->OpenEnded = [this] {
        // What runs now may let the window, and the player, go: the engine's event ends the
        // road, and nothing of the player is touched after it.
        std::shared_ptr<forms::Control> protector = weak_from_this().lock();
        if (!m_attesa.Fine()) return;
    };
    Barra().PremutoPlay = [this] {
        if (!BarraAvanzamentoZEL_PremutoPlay()) return;
    };
    Barra().PremutoPause = [this] { BarraAvanzamentoZEL_PremutoPause(); };
    Barra().UserScrollTerminato = [this](std::int32_t v) { BarraAvanzamentoZEL_UserScrollTerminato(v); };
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    Inizializza();
}

FilmatoZEL2001::~FilmatoZEL2001() {
    m_vid->Signal = nullptr;
    m_vid->OpenEnded = nullptr;
}

Avanti FilmatoZEL2001::EseguiPlayDaInizio(const std::string& nome_file) {
    return Apri(nome_file, m_ospite.Inizia(*this));
}

Avanti FilmatoZEL2001::Apri(const std::string& nome_file, const OspiteDelMedia::Lettura& lettura,
                          std::function<Avanti()> poi) {
    BarraAvanzamentoZEL2& barra = Barra();
    bool in_riproduzione = false;
    Avanti avanti = true;
    // After the pump: the player may have gone, or opened another video.
    const Flow flow = RunSteps("EseguiPlayDaInizio", {
        [&] { in_riproduzione = m_stato == kInRiproduzione; },
        [&] { if (in_riproduzione) m_vid->SetCommand(Video::kPause); },
        [&] {
            if (in_riproduzione) avanti = lettura.Pompa(PompaDelMedio::SafeDoEvents);
            return Prosegue(avanti);
        },
        [&] { if (in_riproduzione) m_stato = kFermo; },
        [&] { barra.SetValue(1); },
        [&] { m_vid->SetEngine(MotoreVideoPerFile(nome_file)); },
        [&] { m_vid->SetFileName(nome_file); },
    });
    if (flow == Flow::Exit) return avanti;
    return m_attesa.Avvia("EseguiPlayDaInizio", [&] { m_vid->SetCommand(Video::kOpen); },
                          [this, nome_file, poi = std::move(poi)] { return DopoApertura(nome_file, poi); });
}

Avanti FilmatoZEL2001::DopoApertura(const std::string& nome_file, const std::function<Avanti()>& poi) {
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    BarraAvanzamentoZEL2& barra = Barra();
    const bool play = AutoPlay();
    bool aperto = false;
    bool di_nuovo = false;
    RunSteps("EseguiPlayDaInizio", {
        PassoEsitoApertura([&] { m_vid->RaiseOpenError(); }, aperto, di_nuovo),
        // The report's box ran the loop.
        lettura.Verifica(),
        // A file that did not open (its failure already reported) is not shown as playing
        // or held: the engine gets no command, the bar stays stopped, the state is 0.
        [&] {
            if (aperto) m_vid->SetCommand(play ? Video::kPlay : Video::kPause);
        },
        [&] {
            if (aperto && play) barra.PlayAvanzamento();
            else barra.StopAvanzamento();
        },
        [&] { m_stato = !aperto ? kFermo : play ? kInRiproduzione : kApertoAllInizio; },
        lettura.Passo(PompaDelMedio::SafeDoEvents),
        [&] { barra.SetMax(Valore32(m_vid->Length())); },
        [&] { m_lunghezza_media = Valore32(m_vid->Length()); },
        [&] { m_vid->SetOption(72, forms::Variant{true}); },
        [&] { m_vid->SetOption(78, forms::Variant{true}); },
        [&] { m_vid->SetOption(76, forms::Variant{1}); },
    });
    // A retry opens again, while the player is still there.
    if (di_nuovo) return lettura.Presente() && Apri(nome_file, lettura, poi);
    if (!lettura.Presente()) return false;
    if (AperturaFinita) {
        const std::function<void()> finita = AperturaFinita;
        finita();
        if (!lettura.Presente()) return false;
    }
    if (poi && !poi()) return false;
    if (m_attesa.PrendiPlay()) return BarraAvanzamentoZEL_PremutoPlay();
    return true;
}

Avanti FilmatoZEL2001::CalcolaDimensioniOriginaliMedia(std::string sNomeFile, std::function<Avanti()> poi) {
    std::int32_t larghezza = 0;
    std::int32_t altezza = 0;
    RunSteps("CalcolaDimensioniOriginaliMedia", {
        [&] { larghezza = m_vid->Width(); },
        [&] { altezza = m_vid->Height(); },
        [&] { m_vid->SetVisible(false); },
        [&] { m_vid->SetSizeMode(Video::kNaturalSize); },
        [&] { m_vid->SetFileName(sNomeFile); },
    });
    return m_attesa.Avvia("CalcolaDimensioniOriginaliMedia", [&] { m_vid->SetCommand(Video::kOpen); },
                          [this, sNomeFile, larghezza, altezza, poi = std::move(poi)] {
                              return DopoLaMisura(sNomeFile, larghezza, altezza, poi);
                          });
}

Avanti FilmatoZEL2001::DopoLaMisura(const std::string& nome_file, std::int32_t larghezza, std::int32_t altezza,
                                  const std::function<Avanti()>& poi) {
    // The pump may close the window and free the player: nothing goes on then.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    bool aperto = false;
    bool di_nuovo = false;
    RunSteps("CalcolaDimensioniOriginaliMedia", {
        PassoEsitoApertura([&] { m_vid->RaiseOpenError(); }, aperto, di_nuovo),
        lettura.Passo(PompaDelMedio::SafeDoEvents),
        [&] { m_larghezza_originale = m_vid->Width(); },
        [&] { m_altezza_originale = m_vid->Height() + (MostraBarraAvanzamento() ? Barra().Height() : 0); },
        [&] { m_vid->SetCommand(Video::kClose); },
        [&] { m_vid->SetSizeMode(Video::kFillRectangle); },
        [&] { m_vid->SetWidth(larghezza); },
        [&] { m_vid->SetHeight(altezza); },
        // The open ended in a later turn of the loop: the host may have laid the player out
        // meanwhile (its window's caption come or gone), and the size remembered before the
        // open is then another layout's. The picture goes where the player's size puts it now.
        [&] { UserControl_Resize(); },
        [&] { m_vid->SetVisible(true); },
    });
    // A retry measures again, while the player is still there.
    if (di_nuovo) return lettura.Presente() && CalcolaDimensioniOriginaliMedia(nome_file, poi);
    if (!lettura.Presente()) return false;
    if (poi && !poi()) return false;
    if (m_attesa.PrendiPlay()) return BarraAvanzamentoZEL_PremutoPlay();
    return true;
}

Avanti FilmatoZEL2001::SpegniVideo(bool bChiudiloAnche) {
    m_ospite.Interrompi();
    m_attesa.Annulla();
    // The pump may close the window and free the player: nothing goes on then.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    // Without closing (no caller asks for it) the video stops where it stands and keeps
    // its file, as the other players do.
    RunSteps("SpegniVideo", {
        [&] { m_vid->SetCommand(Video::kStop); },
        lettura.Passo(PompaDelMedio::SafeDoEvents),
        [&] { if (bChiudiloAnche) m_vid->SetCommand(Video::kClose); },
        [&] { m_stato = kFermo; },
        [&] { Barra().StopAvanzamento(); },
    });
    return lettura.Presente();
}

void FilmatoZEL2001::Detached() {
    // The window closed: the video stops and closes its file, and an open still reading
    // gives up, and a road of the player under way goes no further.
    m_ospite.Interrompi();
    m_attesa.Annulla();
    IgnoraErrori([&] { m_vid->SetCommand(Video::kClose); });
    m_stato = kFermo;
    RiproduttoreMedia::Detached();
}

void FilmatoZEL2001::FXVid1_Signal() {
    bool fine = false;
    RunSteps("FXVid1_Signal", {
        [&] { Barra().SetValue(Valore32(m_vid->Position())); },
        // A Signal that comes while an opening pumps, before the new length is known,
        // finds the last one: after a file that did not open that is 0, which the new
        // video's first position would match. A video has no end at 0.
        [&] {
            fine = Valore32(m_vid->Position()) == m_lunghezza_media && m_stato == kInRiproduzione &&
                   m_lunghezza_media > 0;
        },
        [&] { if (fine) m_stato = kFermo; },
        [&] { if (fine) Barra().StopAvanzamento(); },
        [&] {
            if (fine && FinePlay) {
                std::shared_ptr<forms::Control> protector = weak_from_this().lock();
                FinePlay();
            }
        },
    });
}

Avanti FilmatoZEL2001::BarraAvanzamentoZEL_PremutoPlay() {
    // While the file opens, the video plays once it is open.
    if (m_attesa.InCorso()) {
        m_attesa.TieniPlay();
        return true;
    }
    // A file the engine no longer holds (stopped and closed, say) is opened again first;
    // this check reports nothing.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    bool riaperto = false;
    Avanti avanti = true;
    IgnoraErrori([&] {
        if (!IsFile(NomeFile())) return;
        bool perso = true;
        IgnoraErrori([&] { perso = Valore32(m_vid->Length()) != m_lunghezza_media; });
        if (!perso) return;
        riaperto = true;
        // The press's own steps once the file is open again.
        avanti = Apri(NomeFile(), lettura, [this] { return Riproduci(m_ospite.Inizia(*this)); });
    });
    if (riaperto) return avanti;
    return Riproduci(lettura);
}

Avanti FilmatoZEL2001::Riproduci(const OspiteDelMedia::Lettura& lettura) {
    bool alla_fine = false;
    Avanti avanti = true;
    RunSteps("BarraAvanzamentoZEL_PremutoPlay", {
        [&] { alla_fine = Valore32(m_vid->Position()) == m_lunghezza_media; },
        [&] { if (alla_fine) m_vid->SetCommand(Video::kRewind); },
        [&] {
            if (alla_fine) avanti = lettura.Pompa(PompaDelMedio::NormalDoEvents);
            return Prosegue(avanti);
        },
        [&] { m_vid->SetCommand(Video::kPlay); },
        [&] { m_stato = kInRiproduzione; },
    });
    return avanti;
}

void FilmatoZEL2001::BarraAvanzamentoZEL_PremutoPause() {
    RunSteps("BarraAvanzamentoZEL_PremutoPause", {
        [&] { m_vid->SetCommand(Video::kPause); },
        [&] { m_stato = kFermo; },
    });
}

void FilmatoZEL2001::BarraAvanzamentoZEL_UserScrollTerminato(std::int32_t Value) {
    RunSteps("BarraAvanzamentoZEL_UserScrollTerminato", {
        [&] { m_vid->SetSeekTarget(Value); },
        [&] { m_vid->SetCommand(Video::kSeek); },
        [&] { if (m_stato == kInRiproduzione) m_vid->SetCommand(Video::kPlay); },
    });
}

}  // namespace vek
