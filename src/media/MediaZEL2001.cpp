// The media control: the player choice, the children, the layout, the properties and the
// stop of the medium on show.
#include "media/MediaZEL2001.h"

#include <functional>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/PathHelpers.h"
#include "common/SpegniTuttiIMediaAttivi.h"
#include "common/StradaPerNome.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/base/VbError.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/Variant.h"
#include "platform/system/Drives.h"

namespace vek {
namespace {

// The program names files as on the discs (drive letter, backslashes); the players open
// them where the drive map puts them.
std::string SulDisco(const std::string& nome) { return system::ResolvePath(nome).string(); }

}  // namespace

MediaZEL2001::MediaZEL2001() : forms::UserControl("MediaZEL2001") {
    // The control never takes the keyboard focus: its window's own controls keep it.
    SetCanGetFocus(false);
    // Reached by name, the stop's answer goes back as a Boolean.
    RegisterMethod("SpegniMediaAttivoSulCD", MetodoPerNome(std::bind_front(&MediaZEL2001::SpegniPerNome, this)));
    // What the window manager sets by name when it prepares a media window.
    RegisterProperty(
        "AutoRefresh", [this] { return forms::Variant{AutoRefresh()}; },
        [this](const forms::Variant& v) { SetAutoRefresh(forms::CBool(v)); });
    RegisterProperty(
        "PictureBoxContenentePulsanti",
        [this] { return m_pulsanti ? forms::Variant(std::static_pointer_cast<forms::Control>(m_pulsanti)) : forms::Variant(); },
        [this](const forms::Variant& v) {
            // A setter reached by name cannot answer: the strip is stored, and shown by a
            // refresh of the loop's own (Refresh) while AutoRefresh is on.
            m_pulsanti = forms::IsObject(v) ? std::dynamic_pointer_cast<forms::PictureBox>(forms::CObj(v)) : nullptr;
            if (m_auto_refresh) Refresh();
        });
}

Avanti MediaZEL2001::SpegniPerNome(forms::VariantList& args) {
    return SpegniMediaAttivoSulCD(args.empty() || forms::CBool(args[0]));
}

// ---- properties ----

Avanti MediaZEL2001::SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> picture_box) {
    return RunSteps("PictureBoxContenentePulsanti", {
        [&] { m_pulsanti = std::move(picture_box); },
        [&] { return AggiornaSeAutomatico(); },
    }) == Flow::Next;
}

std::string MediaZEL2001::TipoOggetto() const {
    if (m_tipo <= 0 || m_tipo > 255) return "";
    return std::string(1, static_cast<char>(m_tipo));
}

Avanti MediaZEL2001::SetTipoOggetto(const std::string& tipo) {
    AbbandonaLetture();  // a read under way was for the medium set before
    return RunSteps("TipoOggetto", {
        [&] {
            const auto codice = CodiceTipoOggetto(tipo);
            if (!codice) throw VbError(5, "TipoOggetto", "Chiamata di routine o argomento non validi");
            m_tipo = *codice;
        },
        [&] { m_sotto_tipo = '1'; },
        [&] { AssegnaOggettiUtili(); },
        [&] { return Prosegue(!m_auto_refresh || Repaint()); },
    }) == Flow::Next;
}

Avanti MediaZEL2001::SetSottoTipoOggetto(const std::string& sotto_tipo) {
    return RunSteps("SottoTipoOggetto", {
        [&] { if (const auto codice = CodiceSottoTipoOggetto(sotto_tipo)) m_sotto_tipo = *codice; },
        [&] { return Prosegue(!m_auto_refresh || Repaint()); },
    }) == Flow::Next;
}

Avanti MediaZEL2001::SetTipoMediaAttivo(std::int32_t codice) {
    AbbandonaLetture();  // a read under way was for the medium set before
    return RunSteps("TipoMediaAttivo", {
        [&] { m_tipo = codice; },
        [&] { return Prosegue(!m_auto_refresh || Repaint()); },
    }) == Flow::Next;
}

Avanti MediaZEL2001::SetNomeFile1(std::string file) {
    AbbandonaLetture();  // a read under way was for the medium set before
    return RunSteps("NomeFile1", {
        [&] { m_file1 = std::move(file); },
        [&] { m_prima_apertura = true; },
        [&] { return AggiornaSeAutomatico(); },
    }) == Flow::Next;
}

Avanti MediaZEL2001::SetNomeFile2(std::string file) {
    AbbandonaLetture();  // a read under way was for the medium set before
    return RunSteps("NomeFile2", {
        [&] { m_file2 = std::move(file); },
        [&] { return AggiornaSeAutomatico(); },
    }) == Flow::Next;
}

Avanti MediaZEL2001::ImpostaColore(const char* nome, gfx::Color& campo, gfx::Color c) {
    Avanti avanti = true;
    RunSteps(nome, {
        [&] { campo = c; },
        [&] {
            if (m_auto_refresh) avanti = Aggiorna();
            return Prosegue(avanti);
        },
    });
    return avanti;
}

// A setter called by a host ends with its refresh, which answers whether the host may go on.
Avanti MediaZEL2001::SetBackColor(gfx::Color c) { return ImpostaColore("BackColor", m_back_color, c); }
Avanti MediaZEL2001::SetColoreCD(gfx::Color c) { return ImpostaColore("ColoreCD", m_colore_cd, c); }
Avanti MediaZEL2001::SetColoreSfondoBarraAvanzamento(gfx::Color c) { return ImpostaColore("ColoreSfondoBarraAvanzamento", m_colore_sfondo_barra, c); }
Avanti MediaZEL2001::SetColoreGadgetBarraAvanzamento(gfx::Color c) { return ImpostaColore("ColoreGadgetBarraAvanzamento", m_colore_gadget_barra, c); }
Avanti MediaZEL2001::SetColoreRigaBarraAvanzamento(gfx::Color c) { return ImpostaColore("ColoreRigaBarraAvanzamento", m_colore_riga_barra, c); }
Avanti MediaZEL2001::SetColorePulsanti(gfx::Color c) { return ImpostaColore("ColorePulsanti", m_colore_pulsanti, c); }

Flow MediaZEL2001::AggiornaSeAutomatico() { return Prosegue(!m_auto_refresh || Aggiorna()); }

Avanti MediaZEL2001::Aggiorna() {
    Avanti avanti = true;
    RunStep("Refresh", [&] { avanti = Repaint(); });
    return avanti;
}

void MediaZEL2001::Refresh() {
    if (!forms::Application::IsInitialized()) return;
    forms::Application::Get().Post(
        [self = std::weak_ptr<forms::Control>(weak_from_this()), repaint = m_repaint_iniziati] {
            if (auto me = std::static_pointer_cast<MediaZEL2001>(self.lock())) me->Coda_Refresh(repaint);
        });
}

void MediaZEL2001::Coda_Refresh(std::uint64_t repaint) {
    if (forms::Application::Get().QuitRequested() || Released() || m_repaint_iniziati != repaint) return;
    // The road started by the loop ends here, whatever the repaint answers.
    if (!Aggiorna()) return;
}

// ---- zoom read-outs and commands ----

float MediaZEL2001::MaxZoomLevel() const {
    float v = 0;
    RunStep("MaxZoomLevel", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) v = m_carta->MaxZoomLevelPercentuale();
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) v = m_sonoro->MaxZoomLevel();
    });
    return v;
}

float MediaZEL2001::MinZoomLevel() const {
    float v = 0;
    RunStep("MinZoomLevel", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) v = m_carta->MinZoomLevelPercentuale();
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) v = m_sonoro->MinZoomLevel();
    });
    return v;
}

float MediaZEL2001::ZoomLevel() const {
    float v = 0;
    RunStep("ZoomLevel", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) v = m_carta->ZoomLevelPercentuale();
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) v = m_sonoro->ZoomLevelPercentuale();
    });
    return v;
}

std::int32_t MediaZEL2001::iWidth() const {
    std::int32_t v = 0;
    RunStep("iWidth", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) v = m_carta->iWidth();
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) v = m_sonoro->iWidth();
    });
    return v;
}

std::int32_t MediaZEL2001::iHeight() const {
    std::int32_t v = 0;
    RunStep("iHeight", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) v = m_carta->iHeight();
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) v = m_sonoro->iHeight();
    });
    return v;
}

namespace {

// A panorama command on the panorama child, when there is one.
void ComandoQtvr(const char* nome, std::int32_t tipo, QtvrZEL2001* qtvr, std::int32_t codice) {
    RunStep(nome, [&] {
        if (GenerePerTipo(tipo) == GenereMediaZEL::Panorama && qtvr) qtvr->AzioneSulQTVR(codice);
    });
}

}  // namespace

void MediaZEL2001::ZoomOut() {
    RunStep("ZoomOut", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) m_carta->ZoomOut(-1.0f);
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) m_sonoro->ZoomOut();
    });
    ComandoQtvr("ZoomOut", m_tipo, m_qtvr.get(), 1);
}

void MediaZEL2001::ZoomIn() {
    RunStep("ZoomIn", [&] {
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Immagine && m_carta) m_carta->ZoomIn(-1.0f);
        if (GenerePerTipo(m_tipo) == GenereMediaZEL::Sonoro && m_sonoro) m_sonoro->ZoomIn();
    });
    ComandoQtvr("ZoomIn", m_tipo, m_qtvr.get(), 0);
}

void MediaZEL2001::Up() { ComandoQtvr("Up", m_tipo, m_qtvr.get(), 2); }
void MediaZEL2001::Down() { ComandoQtvr("Down", m_tipo, m_qtvr.get(), 3); }
void MediaZEL2001::Sinistra() { ComandoQtvr("Sinistra", m_tipo, m_qtvr.get(), 4); }
void MediaZEL2001::Destra() { ComandoQtvr("Destra", m_tipo, m_qtvr.get(), 5); }

Avanti MediaZEL2001::ChiudiQtvr() {
    if (!m_qtvr) return true;
    Avanti avanti = true;
    RunSteps("ChiudiQtvr", {
        [&] {
            avanti = m_qtvr->ChiudiQtvr();
            return Prosegue(avanti);
        },
        [&] { m_qtvr->SetVisible(false); },
    });
    return avanti;
}

forms::Control* MediaZEL2001::ObjMediaCorrente() const {
    forms::Control* oggetto = nullptr;
    RunStep("ObjMediaCorrente", [&] {
        if (m_carta && m_carta->Visible()) oggetto = m_carta.get();
        else if (m_sonoro && m_sonoro->Visible()) oggetto = m_sonoro.get();
        else if (m_spread && m_spread->Visible()) oggetto = m_spread->Spread();
    });
    return oggetto;
}

std::int32_t MediaZEL2001::ScaleWidth() const { return ArrotondaMediaZEL(forms::UserControl::ScaleWidth()); }
std::int32_t MediaZEL2001::ScaleHeight() const { return ArrotondaMediaZEL(forms::UserControl::ScaleHeight()); }

// ---- children ----

void MediaZEL2001::AssegnaOggettiUtili() {
    RunStep("AssegnaOggettiUtili", [&] {
        auto nuovo = [&](auto& campo, const char* nome) {
            using T = typename std::decay_t<decltype(campo)>::element_type;
            if (campo) return;
            auto figlio = std::make_shared<T>();
            figlio->SetName(nome);
            figlio->SetVisible(false);
            AddChild(figlio);
            m_ordine.push_back(figlio.get());
            campo = figlio;
        };
        switch (FiglioPerTipo(m_tipo, m_sotto_tipo)) {
        case FiglioMediaZEL::Immagine: nuovo(m_carta, "CartaInterattivaZEL"); break;
        case FiglioMediaZEL::Sonoro:
            nuovo(m_carta, "CartaInterattivaZEL");
            nuovo(m_sonoro, "SonoroZEL");
            break;
        case FiglioMediaZEL::Filmato: nuovo(m_filmato, "FilmatoZEL"); break;
        case FiglioMediaZEL::Flash: nuovo(m_flash, "FlashZEL"); break;
        case FiglioMediaZEL::Tabella: nuovo(m_spread, "SpreadZEL"); break;
        case FiglioMediaZEL::Panorama: nuovo(m_qtvr, "QtvrZEL"); break;
        case FiglioMediaZEL::Nessuno: break;
        }
        // The relays, set once on the child just made.
        if (m_carta && !m_carta->DblClick) m_carta->DblClick = [this] { if (DblClick) DblClick(); };
        if (m_filmato && !m_filmato->FinePlay) m_filmato->FinePlay = [this] { if (FinePlay) FinePlay(); };
        if (m_flash && !m_flash->FinePlay) m_flash->FinePlay = [this] { if (FinePlay) FinePlay(); };
        // A click on a player gives it the focus, which comes into this control.
        for (forms::Control* player : {static_cast<forms::Control*>(m_filmato.get()), static_cast<forms::Control*>(m_flash.get())}) {
            if (player && !player->GotFocus) player->GotFocus = [this] { if (GotFocus) GotFocus(); };
        }
        if (m_qtvr && !m_qtvr->QTVREvent)
            m_qtvr->QTVREvent = [this](std::int32_t t, std::int32_t p1, std::int32_t p2, float p3) {
                if (QTVREvent) QTVREvent(t, p1, p2, p3);
            };
    });
}

Avanti MediaZEL2001::Repaint() {
    // A control an unload took away shows nothing more.
    if (Released()) return false;
    // The players run the loop while they read their file, and what it runs may close the
    // window (releasing this control and its players) or show another medium here: after
    // each such step nothing goes on unless this repaint is still the control's latest and
    // the control is still on its window.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    ++m_repaint_iniziati;
    AbbandonaLetture();
    RunSteps("Repaint", {
        [&] { if (forms::UserControl::BackColor() != m_back_color) forms::UserControl::SetBackColor(m_back_color); },
        [&] { IgnoraErrori([&] { if (m_carta) m_carta->SetVisible(false); }); },
        [&] { AssegnaOggettiUtili(); },
        [&] { UserControl_Resize(); },
    });
    switch (FiglioPerTipo(m_tipo, m_sotto_tipo)) {
    case FiglioMediaZEL::Immagine: {
        CartaInterattivaZEL2& carta = *m_carta;
        RunSteps("Repaint", {
            [&] {
                if (IsFile(m_file1)) return Flow::Next;
                m_prima_apertura = false;
                carta.SetVisible(false);
                return Flow::Exit;
            },
            [&] { return SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(&carta, false) ? Flow::Next : Flow::Exit; },
            [&] { carta.SetZoomLevelPercentuale(100); },
            // The picture is read off the UI thread: the rest follows once it has come.
            [&] {
                carta.ApriImmagineNonTrasparente(m_file1, true, m_prima_apertura, Dopo(&MediaZEL2001::ImmagineAperta),
                                                 ZoomDiAdattamento());
            },
        });
        break;
    }
    case FiglioMediaZEL::Sonoro: {
        SonoroZEL2001& sonoro = *m_sonoro;
        // The player's setters refresh nothing while its AutoRefresh is off.
        RunSteps("Repaint", {
            [&] { sonoro.SetAutoRefresh(false); },
            [&] { sonoro.SetAutoPlay(m_auto_play); },
            [&] { return Prosegue(sonoro.SetBackColor(m_back_color)); },
            [&] { sonoro.SetMostraBarraAvanzamento(m_barra); },
            [&] { return Prosegue(sonoro.SetColoreSfondoBarraAvanzamento(m_colore_sfondo_barra)); },
            [&] { return Prosegue(sonoro.SetColoreRigaBarraAvanzamento(m_colore_riga_barra)); },
            [&] { return Prosegue(sonoro.SetColoreGadgetBarraAvanzamento(m_colore_gadget_barra)); },
            [&] { return Prosegue(sonoro.SetColorePulsanti(m_colore_pulsanti)); },
            [&] { return Prosegue(sonoro.SetColoreCD(m_colore_cd)); },
            [&] {
                if (sonoro.PictureBoxContenentePulsanti()) return Flow::Next;
                return Prosegue(sonoro.SetPictureBoxContenentePulsanti(m_pulsanti));
            },
            [&] { return SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(&sonoro, true) ? Flow::Next : Flow::Exit; },
            [&] { sonoro.SetZoomLevelPercentuale(m_zoom_apertura > 0 ? m_zoom_apertura : 100.0f); },
            [&] { return Prosegue(sonoro.SetNomeFile2(IsFile(m_file1) ? SulDisco(m_file1) : std::string())); },
            [&] { return Prosegue(!IsFile(m_file1) || sonoro.SetNomeFile1(m_file2)); },
            [&] { sonoro.SetAutoRefresh(true); },
            [&] { sonoro.SetVisible(false); },
            // The player's picture is read off the UI thread: the fit follows once it has come.
            [&] { return Prosegue(sonoro.Aggiorna(Dopo(&MediaZEL2001::SonoroAperto), ZoomDiAdattamento())); },
        });
        break;
    }
    case FiglioMediaZEL::Filmato: return MostraFilmato(*m_filmato);
    case FiglioMediaZEL::Flash: return MostraFilmato(*m_flash);
    case FiglioMediaZEL::Tabella: {
        SpreadZEL2001& spread = *m_spread;
        RunSteps("Repaint", {
            [&] { if (!spread.PictureBoxContenentePulsanti()) spread.SetPictureBoxContenentePulsanti(m_pulsanti); },
            [&] { spread.SetBackColor(ArrotondaMediaZEL(ColoreBluMoravent())); },
            [&] { spread.SetColoreCD(static_cast<std::int32_t>(m_colore_cd)); },
            [&] { return SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(&spread, false) ? Flow::Next : Flow::Exit; },
            [&] {
                if (!IsFile(m_file1)) return Flow::Exit;
                spread.SetVisible(false);
                // The table is read off the UI thread: the showing follows once it has come.
                const auto poi = Dopo(&MediaZEL2001::TabellaAperta);
                spread.ApriFile(SulDisco(m_file1), [poi](bool) { poi(); });
                return Flow::Next;
            },
        });
        break;
    }
    case FiglioMediaZEL::Panorama: {
        QtvrZEL2001& qtvr = *m_qtvr;
        RunSteps("Repaint", {
            [&] { return SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(&qtvr, false) ? Flow::Next : Flow::Exit; },
            [&] {
                if (!IsFile(m_file1)) return Flow::Exit;
                if (!qtvr.ApriQTVR(SulDisco(m_file1)) || !lettura.Presente()) return Flow::Exit;
                qtvr.SetVisible(true);
                return Flow::Next;
            },
        });
        break;
    }
    case FiglioMediaZEL::Nessuno:
        IgnoraErrori([&] {
            if (!m_carta) return;
            m_carta->SetVisible(false);
            m_carta->ApriImmagineNonTrasparente("", true, false);
        });
        forms::UserControl::Refresh();
        break;
    }
    return lettura.Presente();
}

std::function<void()> MediaZEL2001::Dopo(void (MediaZEL2001::*passo)()) {
    return [self = std::weak_ptr<forms::Control>(weak_from_this()), passo] {
        auto me = std::static_pointer_cast<MediaZEL2001>(self.lock());
        if (me && !me->Released()) ((*me).*passo)();
    };
}

void MediaZEL2001::Detached() {
    // The players and the picture give up their own reads as they leave with it.
    m_ospite.Interrompi();
    forms::UserControl::Detached();
}

void MediaZEL2001::AbbandonaLetture() {
    if (m_carta) m_carta->AbbandonaApertura();
    if (m_sonoro) m_sonoro->CartaInterattiva().AbbandonaApertura();
    if (m_spread) m_spread->AbbandonaApertura();
}

void MediaZEL2001::ImmagineAperta() {
    if (!m_carta) return;
    CartaInterattivaZEL2& carta = *m_carta;
    RunSteps("Repaint", {
        [&] { RidimensionaImmagine(carta); },
        [&] {
            if (m_prima_apertura) carta.SetZoomLevelPercentuale(m_zoom_apertura);
            m_prima_apertura = false;
        },
        [&] { carta.SetBackColor(static_cast<std::int32_t>(m_back_color)); },
        [&] { carta.SetVisible(true); },
    });
}

void MediaZEL2001::SonoroAperto() {
    if (!m_sonoro) return;
    SonoroZEL2001& sonoro = *m_sonoro;
    RunSteps("Repaint", {
        [&] { RidimensionaImmagine(sonoro); },
        [&] { sonoro.SetVisible(true); },
    });
}

void MediaZEL2001::TabellaAperta() {
    if (!m_spread) return;
    SpreadZEL2001& spread = *m_spread;
    RunStep("Repaint", [&] {
        spread.SetVisible(true);
        spread.AggiornaResize();
        if (forms::Control* griglia = spread.Spread()) griglia->Refresh();
    });
}

Avanti MediaZEL2001::MostraFilmato(RiproduttoreMedia& player) {
    auto* filmato = dynamic_cast<FilmatoZEL2001*>(&player);
    auto* flash = dynamic_cast<FlashZEL2001*>(&player);
    // The player's setters refresh nothing while its AutoRefresh is off.
    Avanti avanti = true;
    auto segue = [&avanti](Avanti presente) {
        avanti = presente;
        return Prosegue(presente);
    };
    const Flow flow = RunSteps("Repaint", {
        [&] { player.SetAutoRefresh(false); },
        [&] { return segue(player.SetBackColor(m_back_color)); },
        [&] { player.SetMostraBarraAvanzamento(m_barra); },
        [&] { return segue(player.SetColoreSfondoBarraAvanzamento(m_colore_sfondo_barra)); },
        [&] { return segue(player.SetColoreRigaBarraAvanzamento(m_colore_riga_barra)); },
        [&] { return segue(player.SetColoreGadgetBarraAvanzamento(m_colore_gadget_barra)); },
        [&] { return segue(player.SetColorePulsanti(m_colore_pulsanti)); },
        [&] { player.SetAutoPlay(m_auto_play); },
        [&] { return segue(player.SetColoreCD(m_colore_cd)); },
        [&] {
            if (player.PictureBoxContenentePulsanti()) return Flow::Next;
            return segue(player.SetPictureBoxContenentePulsanti(m_pulsanti));
        },
        [&] {
            if (IsFile(m_file1)) return Flow::Next;
            player.SetVisible(false);
            return Flow::Exit;
        },
        [&] { return segue(SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(&player, true)); },
    });
    if (flow == Flow::Exit) return avanti;
    // The measure opens the file: the fitting and the showing follow once the player has
    // its size, unless the control has gone or shown something else meanwhile.
    const std::string file = SulDisco(m_file1);
    auto poi = [self = std::weak_ptr<forms::Control>(weak_from_this()), filmato = filmato != nullptr, file]() -> Avanti {
        auto me = std::static_pointer_cast<MediaZEL2001>(self.lock());
        if (!me || me->Released()) return false;
        return me->DopoLaMisura(filmato, file);
    };
    RunStep("Repaint", [&] {
        if (filmato) avanti = filmato->CalcolaDimensioniOriginaliMedia(file, poi);
        if (flash) avanti = flash->CalcolaDimensioniOriginaliMedia(file, poi);
    });
    return avanti;
}

Avanti MediaZEL2001::DopoLaMisura(bool filmato, const std::string& file) {
    RiproduttoreMedia* figlio = filmato ? static_cast<RiproduttoreMedia*>(m_filmato.get()) : m_flash.get();
    if (!figlio) return true;
    RiproduttoreMedia& player = *figlio;
    // The player's open runs the program's pumps: nothing goes on once this control has
    // gone from its window or shown another medium.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    RunSteps("Repaint", {
        [&] { RidimensionaFilmato(player); },
        [&] { return Prosegue(player.SetNomeFile(file)); },
        [&] { player.SetAutoRefresh(true); },
        [&] { return Prosegue(player.Aggiorna()); },
        lettura.Verifica(),
        [&] { player.SetVisible(true); },
    });
    return lettura.Presente();
}

// ---- layout ----

RettangoloMediaZEL MediaZEL2001::Interno() const {
    // No free border: the inner rectangle is the whole client area.
    return {0, 0, ScaleWidth(), ScaleHeight()};
}

void MediaZEL2001::RaiseResize() {
    UserControl_Resize();
    forms::UserControl::RaiseResize();
}

void MediaZEL2001::UserControl_Resize() {
    RunStep("UserControl_Resize", [&] {
        const RettangoloMediaZEL r = Interno();
        switch (FiglioPerTipo(m_tipo, m_sotto_tipo)) {
        case FiglioMediaZEL::Immagine: if (m_carta) RidimensionaImmagine(*m_carta); break;
        case FiglioMediaZEL::Sonoro: if (m_sonoro) RidimensionaImmagine(*m_sonoro); break;
        case FiglioMediaZEL::Filmato: if (m_filmato) RidimensionaFilmato(*m_filmato); break;
        case FiglioMediaZEL::Flash: if (m_flash) RidimensionaFilmato(*m_flash); break;
        case FiglioMediaZEL::Tabella:
            if (m_spread) {
                std::int32_t l = r.left, t = r.top, w = r.width, h = r.height;
                m_spread->Move(l, t, w, h);
            }
            break;
        case FiglioMediaZEL::Panorama: if (m_qtvr) m_qtvr->Move(r.left, r.top, r.width, r.height); break;
        case FiglioMediaZEL::Nessuno: break;
        }
    });
}

void MediaZEL2001::RidimensionaFilmato(RiproduttoreMedia& player) {
    RunStep("RidimensionaFilmato", [&] {
        const RettangoloMediaZEL r = DisponiFilmato(Width(), Height(), player.iWidth(), player.iHeight(), Interno());
        player.Move(r.left, r.top, r.width, r.height);
    });
}

namespace {

// The fit of a picture, or of a sound's picture: the child takes the inner rectangle and
// its picture the zoom that fits, at most 100 %.
template <class Figlio>
float AdattaImmagine(Figlio& child, const RettangoloMediaZEL& r) {
    const float zoom = ZoomAdattato(child.iWidth(), child.iHeight(), child.ZoomLevelPercentuale(), r.width,
                                    r.height, forms::Screen().TwipsPerPixelX());
    child.Move(r.left, r.top, r.width, r.height);
    child.SetZoomLevelPercentuale(zoom);
    return zoom;
}

}  // namespace

std::function<float(std::int32_t, std::int32_t, float)> MediaZEL2001::ZoomDiAdattamento() const {
    const RettangoloMediaZEL r = Interno();
    const int tpp = forms::Screen().TwipsPerPixelX();
    return [w = r.width, h = r.height, tpp](std::int32_t larghezza, std::int32_t altezza, float zoom) {
        return ZoomAdattato(larghezza, altezza, zoom, w, h, tpp);
    };
}

void MediaZEL2001::RidimensionaImmagine(CartaInterattivaZEL2& child) {
    RunStep("RidimensionaImmagine", [&] { m_zoom_apertura = AdattaImmagine(child, Interno()); });
}

void MediaZEL2001::RidimensionaImmagine(SonoroZEL2001& child) {
    RunStep("RidimensionaImmagine", [&] { m_zoom_apertura = AdattaImmagine(child, Interno()); });
}

// ---- one medium at a time ----

Avanti MediaZEL2001::SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto(forms::Control* figlio, bool bVisibile) {
    // Stopping a player runs the loop, which may close the window and free this control:
    // after each stop nothing goes on unless it is still there.
    const OspiteDelMedia::Lettura lettura = m_ospite.Inizia(*this);
    Avanti avanti = true;
    RunStep("SpegniTuttiITipiMediaESEttaLoStatoVisibleDiQuesto", [&] {
        const std::vector<forms::Control*> ordine = m_ordine;
        for (forms::Control* c : ordine) {
            const bool player =
                c == m_filmato.get() || c == m_flash.get() || c == m_sonoro.get() || c == m_qtvr.get();
            if (c != figlio) {
                c->SetVisible(false);
                if (c == m_filmato.get()) avanti = m_filmato->SpegniVideo();
                else if (c == m_flash.get()) m_flash->SpegniVideo();
                else if (c == m_sonoro.get()) m_sonoro->SpegniSonoro();
                else if (c == m_qtvr.get()) avanti = ChiudiQtvr();
                if (!avanti || !lettura.Presente()) return;
            }
            if (player) {
                avanti = SpegniTuttiIMediaAttivi();
                if (!avanti) return;
            }
            if (!lettura.Presente()) return;
        }
        if (figlio) figlio->SetVisible(bVisibile);
    });
    return avanti && lettura.Presente();
}

Avanti MediaZEL2001::SpegniMediaAttivoSulCD(bool bChiudiloAnche) {
    // The stop may run the loop (a video's or a panorama's close): on a stop the host's road
    // ends, touching nothing of the control.
    Avanti avanti = true;
    RunStep("SpegniMediaAttivoSulCD", [&] {
        switch (FiglioPerTipo(m_tipo, m_sotto_tipo)) {
        case FiglioMediaZEL::Sonoro: if (m_sonoro) m_sonoro->SpegniSonoro(bChiudiloAnche); break;
        case FiglioMediaZEL::Filmato:
            if (m_filmato) avanti = m_filmato->SpegniVideo(bChiudiloAnche);
            break;
        case FiglioMediaZEL::Flash: if (m_flash) m_flash->SpegniVideo(bChiudiloAnche); break;
        case FiglioMediaZEL::Panorama:
            if (m_qtvr) avanti = m_qtvr->ChiudiQtvr();
            break;
        default: break;
        }
    });
    return avanti;
}

bool MediaZEL2001::SpegnendoloSiPerde() const {
    switch (FiglioPerTipo(m_tipo, m_sotto_tipo)) {
    case FiglioMediaZEL::Flash: return m_flash && m_flash->Visible() && !m_flash->FxVid1().Movie().empty();
    case FiglioMediaZEL::Panorama: return m_qtvr && m_qtvr->QtvrAperto();
    case FiglioMediaZEL::Filmato: return m_filmato && m_filmato->AperturaInCorso();
    case FiglioMediaZEL::Sonoro: return m_sonoro && m_sonoro->AperturaInCorso();
    default: return false;
    }
}

Avanti MediaZEL2001::EseguiPlayPorzioneDaA(std::int16_t frameDa, std::int16_t frameA) {
    Avanti avanti = true;
    RunStep("EseguiPlayPorzioneDaA", [&] {
        if (!m_flash) throw VbError(91, "EseguiPlayPorzioneDaA", "Variabile oggetto o variabile del blocco With non impostata");
        // The play may run the loop: on a stop the host's road ends.
        if (m_flash->Visible()) avanti = m_flash->EseguiPlayPorzioneDaA(frameDa, frameA);
    });
    return avanti;
}

// ---- colours ----

void MediaZEL2001::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    bool auto_play = false;
    // The painter switches AutoRefresh off while the colours change and refreshes once at
    // the end: the colours are only stored here, and nothing here runs the loop.
    RunSteps(kRoutineColoriCD, {
        [&] { auto_play = AutoPlay(); },
        [&] { SetAutoPlay(false); },
        [&] { m_colore_cd = ColoreControllo(c.ColorePrincipale); },
        [&] { m_back_color = ColoreControllo(c.ColoreNeutroFinestre); },
        [&] { m_colore_sfondo_barra = ColoreControllo(c.ColorePrincipale); },
        [&] { m_colore_gadget_barra = ColoreControllo(c.ColoreTesto2); },
        [&] { m_colore_pulsanti = ColoreControllo(c.ColorePrincipale); },
        [&] { m_colore_riga_barra = ColoreControllo(c.ColoreTesto2); },
    });
    IgnoraErrori([&] { SetAutoPlay(auto_play); });
}

}  // namespace vek
