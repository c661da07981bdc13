// The media players' shared part.
#include "media/RiproduttoreMedia.h"

#include <cmath>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/OspiteDelMedia.h"
#include "media/GeometriaRiproduttore.h"
#include "platform/forms/AppObject.h"

namespace vek {
namespace {

// The designed sizes, in twips: the player, and the bar before the first layout.
constexpr int kLarghezzaProgetto = 4800;
constexpr int kAltezzaProgetto = 3600;
constexpr int kBarraLeft = 60;
constexpr int kBarraTop = 3330;
constexpr int kBarraLarghezza = 4575;
constexpr int kBarraAltezza = 240;

// The button strip's cells (pixels) and the Play and Pause icons' columns from the right.
constexpr int kCellaPulsanti = 10;
constexpr int kColonnaPlay = 9;
constexpr int kColonnaPause = 10;

}  // namespace

// Builds the player without its media child. The derived constructor must still call
// ImpostaFiglioMedia and then Inizializza; until the child is set, UserControl_Resize returns
// without laying anything out.
RiproduttoreMedia::RiproduttoreMedia(std::string class_name) : forms::UserControl(std::move(class_name)) {
    const int tpp_x = forms::Screen().TwipsPerPixelX();
    const int tpp_y = forms::Screen().TwipsPerPixelY();
    // Twips become whole pixels by integer division: at 15 twips per pixel, 4800 x 3600 is 320 x
    // 240.
    SetBounds(gfx::Rect::FromXYWH(0, 0, kLarghezzaProgetto / tpp_x, kAltezzaProgetto / tpp_y));
    m_barra = std::make_shared<BarraAvanzamentoZEL2>();
    m_barra->SetName(BarraAvanzamentoZEL2::kTipoControllo);
    AddChild(m_barra);
    m_barra->SetBounds(gfx::Rect::FromXYWH(kBarraLeft / tpp_x, kBarraTop / tpp_y, kBarraLarghezza / tpp_x,
                                           kBarraAltezza / tpp_y));
}

// The bar is shared with the control's child list and may have other holders, so it can outlive
// the player. Its handlers are emptied so that none of them can be run for a player that is gone.
RiproduttoreMedia::~RiproduttoreMedia() {
    m_barra->PremutoPlay = nullptr;
    m_barra->PremutoPause = nullptr;
    m_barra->UserScroll = nullptr;
    m_barra->UserScrollTerminato = nullptr;
}

// `figlio` must not be null, as it is used at once. It is only remembered here, not added to the
// control's children or placed; the next layout moves it.
void RiproduttoreMedia::ImpostaFiglioMedia(std::shared_ptr<forms::Control> figlio) {
    m_figlio_media = std::move(figlio);
    m_figlio_media->GotFocus = [this] {
        // Holds the player for the length of the call, since the host's handler may drop the last
        // other reference to it.
        auto protector = weak_from_this().lock();
        if (GotFocus) GotFocus();
    };
}

void RiproduttoreMedia::Inizializza() {
    RunSteps("UserControl_Initialize", {
        [&] { m_auto_refresh = true; },
        [&] { m_auto_play = true; },
        [&] { m_mostra_barra = true; },
        // The interface blue, as the BackColor setter gives it. With no file yet, the setter's
        // refresh would only line the bar up with the player: that, and no loop, runs here.
        [&] { m_back_color = ColoreBluMoravent(); },
        [&] { forms::UserControl::SetBackColor(ColoreControllo(m_back_color)); },
        [&] { AllineaBarra(); },
    });
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// value must fit in 32 bits.
std::int32_t RiproduttoreMedia::Arrotonda(double c) { return static_cast<std::int32_t>(std::nearbyint(c)); }

// ---- Properties ------------------------------------------------------------------------

void RiproduttoreMedia::SetAutoPlay(bool on) {
    RunStep("AutoPlay", [&] { m_auto_play = on; });
}

void RiproduttoreMedia::SetMostraBarraAvanzamento(bool on) {
    // The flag is stored first because the layout reads it to decide whether the bar shows.
    RunSteps("MostraBarraAvanzamento", {
        [&] { m_mostra_barra = on; },
        [&] { UserControl_Resize(); },
    });
}

// With AutoRefresh off, `avanti` is left as the setter initialised it, true. Otherwise the answer
// goes two ways: into `avanti` for the setter's caller, and as a Flow to the running step list.
Flow RiproduttoreMedia::AggiornaSeAutomatico(Avanti& avanti) {
    if (!m_auto_refresh) return Flow::Next;
    avanti = Aggiorna();
    return Prosegue(avanti);
}

Avanti RiproduttoreMedia::SetBackColor(double c) {
    Avanti avanti = true;
    RunSteps("BackColor", {
        [&] { m_back_color = c; },
        [&] { forms::UserControl::SetBackColor(ColoreControllo(m_back_color)); },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    // `avanti` is a local, so it can still be returned when the refresh has let the player go; no
    // member may be read here.
    return avanti;
}

// The shared body of the plain colour setters. `campo` refers to a member of the player, so it is
// written before the refresh and not touched after it.
Avanti RiproduttoreMedia::ImpostaColore(const char* nome, double& campo, double c) {
    Avanti avanti = true;
    RunSteps(nome, {
        [&] { campo = c; },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

Avanti RiproduttoreMedia::SetColoreSfondoBarraAvanzamento(double c) {
    return ImpostaColore("ColoreSfondoBarraAvanzamento", m_colore_sfondo, c);
}
Avanti RiproduttoreMedia::SetColoreRigaBarraAvanzamento(double c) {
    return ImpostaColore("ColoreRigaBarraAvanzamento", m_colore_riga, c);
}
Avanti RiproduttoreMedia::SetColoreGadgetBarraAvanzamento(double c) {
    return ImpostaColore("ColoreGadgetBarraAvanzamento", m_colore_gadget, c);
}
Avanti RiproduttoreMedia::SetColorePulsanti(double c) { return ImpostaColore("ColorePulsanti", m_colore_pulsanti, c); }

// The other bar colours wait for AllineaBarra; this one is handed over before the refresh, so the
// bar has it even with AutoRefresh off.
Avanti RiproduttoreMedia::SetColoreCD(double c) {
    Avanti avanti = true;
    RunSteps("ColoreCD", {
        [&] { m_colore_cd = c; },
        [&] { m_barra->SetColoreCD(m_colore_cd); },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

// Only stores the strip; the bar receives it in AllineaBarra, at the refresh here or, with
// AutoRefresh off, at a later one.
Avanti RiproduttoreMedia::SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip) {
    Avanti avanti = true;
    RunSteps("PictureBoxContenentePulsanti", {
        [&] { m_pulsanti = std::move(strip); },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

// With AutoRefresh on, a name that is not empty is opened before this returns; an empty one only
// lines the bar up and leaves the media child as it is.
Avanti RiproduttoreMedia::SetNomeFile(std::string nome) {
    Avanti avanti = true;
    RunSteps("NomeFile", {
        [&] { m_nome_file = std::move(nome); },
        [&] { return AggiornaSeAutomatico(avanti); },
    });
    return avanti;
}

std::int32_t RiproduttoreMedia::iWidth() const {
    std::int32_t pixel = 0;
    RunStep("iWidth", [&] { pixel = PixelDaTwips(m_larghezza_originale, forms::Screen().TwipsPerPixelX()); });
    return pixel;
}

std::int32_t RiproduttoreMedia::iHeight() const {
    std::int32_t pixel = 0;
    RunStep("iHeight", [&] { pixel = PixelDaTwips(m_altezza_originale, forms::Screen().TwipsPerPixelY()); });
    return pixel;
}

// ---- Methods ---------------------------------------------------------------------------

Avanti RiproduttoreMedia::Aggiorna() {
    // A player an unload took away opens nothing more.
    if (Released()) return false;
    Avanti avanti = true;
    // Repaint is virtual, so the steps a derived player adds run here too.
    RunStep("Refresh", [&] { avanti = Repaint(); });
    return avanti;
}

void RiproduttoreMedia::Move(std::int32_t x, std::int32_t Y, std::int32_t w, std::int32_t h) {
    // The qualified name matters: a plain Move with these four integers would choose this same
    // method and recurse without end.
    RunStep("Move", [&] { forms::Control::Move(x, Y, w, h); });
}

Avanti RiproduttoreMedia::Repaint() {
    // Comes before the opening, which may let the player go; after it no member is touched.
    AllineaBarra();
    Avanti avanti = true;
    RunStep("Repaint", [&] {
        // Passes a copy of the name. During the opening a host may set another NomeFile or let the
        // player go, and a reference to the member would then change or dangle.
        if (!m_nome_file.empty()) avanti = EseguiPlayDaInizio(std::string(m_nome_file));
    });
    return avanti;
}

void RiproduttoreMedia::AllineaBarra() {
    BarraAvanzamentoZEL2& barra = *m_barra;
    bool icone_nuove = false;
    // Decided once, before the icons are handed over: asking the bar again in the later steps
    // could find the picture already there and skip the first Max, Value and Refresh.
    RunSteps("Repaint", {
        [&] { icone_nuove = m_pulsanti && !barra.PicturePulsanti(); },
        [&] {
            if (icone_nuove)
                barra.InizializzaIconePulsanti(m_pulsanti, kCellaPulsanti, kCellaPulsanti, kColonnaPlay, kColonnaPause);
        },
        [&] { if (icone_nuove) barra.SetMax(100); },
        [&] { if (icone_nuove) barra.SetValue(1); },
        [&] { if (icone_nuove) barra.Refresh(); },
        // Each colour the bar does not have yet, in this order.
        [&] { if (barra.ColoreCD() != ColoreCD()) barra.SetColoreCD(m_colore_cd); },
        [&] {
            // Compares with the player's rounded colour but hands over the unrounded double, so a
            // change too small to alter the rounded value is not passed on.
            if (barra.ColoreGadgetBarraAvanzamento() != ColoreGadgetBarraAvanzamento())
                barra.SetColoreGadgetBarraAvanzamento(m_colore_gadget);
        },
        [&] { if (barra.ColorePulsanti() != ColorePulsanti()) barra.SetColorePulsanti(m_colore_pulsanti); },
        [&] {
            if (barra.ColoreRigaBarraAvanzamento() != ColoreRigaBarraAvanzamento())
                barra.SetColoreRigaBarraAvanzamento(m_colore_riga);
        },
        [&] {
            if (barra.ColoreSfondoBarraAvanzamento() != ColoreSfondoBarraAvanzamento())
                barra.SetColoreSfondoBarraAvanzamento(m_colore_sfondo);
        },
    });
}

// ---- Layout ----------------------------------------------------------------------------

void RiproduttoreMedia::RaiseResize() {
    // Places the bar and the media child before the base class handles the resize.
    UserControl_Resize();
    forms::UserControl::RaiseResize();
}

void RiproduttoreMedia::UserControl_Resize() {
    if (!m_barra || !m_figlio_media) return;  // the designed size, set before the children exist
    RunSteps("UserControl_Resize", {[&] {
        // The bar's present height goes into the calculation, and the Move below passes only left,
        // top and width, so the layout never chooses a height for it.
        const DisposizioneRiproduttore d =
            DisponiRiproduttore(ScaleWidth(), ScaleHeight(), m_barra->Height(), m_mostra_barra);
        if (d.barra_visibile) {
            // Moved before it is shown, so a bar that was hidden during a resize does not appear
            // at its old place.
            m_barra->Move(d.barra.left, d.barra.top, d.barra.width);
            m_barra->SetVisible(true);
        } else {
            m_barra->SetVisible(false);
        }
        // Runs whether or not the bar shows, since hiding or showing it changes the room left for
        // the medium.
        m_figlio_media->Move(d.media.left, d.media.top, d.media.width, d.media.height);
    }});
}

}  // namespace vek
