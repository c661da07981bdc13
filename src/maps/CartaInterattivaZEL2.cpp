// The program's interactive picture control.
#include "maps/CartaInterattivaZEL2.h"

#include "common/FailureProtocol.h"
#include "maps/ZoomCarta.h"
#include "platform/forms/Application.h"
#include "platform/system/Drives.h"

namespace vek {
namespace {

using maps::Arrotonda;

int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

constexpr std::int32_t kBianco = 16777215;

// The two pointer shapes of the drag, 32 x 32: an open ring for the open hand, a filled
// disc for the closed one.
forms::Picture IconaMano(bool chiusa) {
    gfx::Bitmap bmp(32, 32, gfx::Rgb(255, 255, 255));
    gfx::Dc dc(bmp);
    const gfx::Rect cerchio = gfx::Rect::FromXYWH(6, 6, 20, 20);
    if (chiusa) {
        dc.Ellipse(cerchio, gfx::Rgb(0, 0, 0), gfx::Rgb(0, 0, 0));
    } else {
        dc.Ellipse(cerchio, std::nullopt, gfx::Rgb(0, 0, 0));
    }
    return forms::MakePicture(std::move(bmp));
}

// A borderless box, hidden. The pictures keep what is drawn on them; the viewport, which
// only shows its background around them, paints that afresh.
std::shared_ptr<forms::PictureBox> Riquadro(forms::Control& contenitore, const char* nome, bool persistente) {
    auto box = contenitore.Add<forms::PictureBox>(nome);
    box->SetBorderStyle(0);
    box->SetAutoRedraw(persistente);
    box->SetVisible(false);
    return box;
}

}  // namespace

CartaInterattivaZEL2::CartaInterattivaZEL2() : forms::UserControl("CartaInterattivaZEL2") {
    SetCanGetFocus(false);
    m_zoom1 = Riquadro(*this, "PicImmagineAZoom1", true);
    m_zoom1->SetAutoSize(true);
    m_zoom1->SetBackColor(forms::vbWindowBackground);
    m_viewport = Riquadro(*this, "PicContenitorePanning", false);
    m_panning = Riquadro(*m_viewport, "PicPanning", true);
    m_panning->SetAutoSize(true);
    m_mano_aperta = IconaMano(false);
    m_mano_chiusa = IconaMano(true);

    m_panning->MouseDown = [this](int button, int, double x, double y) { PicPanning_MouseDown(button, x, y); };
    m_panning->MouseMove = [this](int button, int, double x, double y) { PicPanning_MouseMove(button, x, y); };
    m_panning->MouseUp = [this](int, int, double, double) { PicPanning_MouseUp(); };
    m_panning->DblClick = [this] {
        if (DblClick) DblClick();
    };
    m_panning->Click = [this] {
        if (Click) Click();
    };

    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });

    RunSteps("UserControl_Initialize", {
        [&] { m_fattore_zoom = 1.0f; },
        [&] { m_trascinabile = false; },
        [&] { m_viewport->SetBackColor(kBianco); },
    });
}

void CartaInterattivaZEL2::SetBackColor(std::int32_t colore) {
    RunSteps("BackColor", {
        [&] { m_viewport->SetBackColor(static_cast<gfx::Color>(colore)); },
        [&] { forms::Control::SetBackColor(static_cast<gfx::Color>(colore)); },
    });
}

void CartaInterattivaZEL2::ApriImmagineNonTrasparente(const std::string& sNomeFile, bool bMostraImmagine,
                                                       bool bPrimaApertura) {
    int puntatore = forms::vbDefault;
    RunSteps("ApriImmagineNonTrasparente", {
        [&] {
            puntatore = m_panning->MousePointer();
            m_panning->SetMousePointer(forms::vbHourglass);
        },
        [&] {
            // The name is the program's own (a disc's drive letter, backslashes): the
            // file is read where the drive map puts it.
            m_zoom1->SetPicture(sNomeFile.empty() ? nullptr : forms::LoadPicture(system::ResolvePath(sNomeFile).string()));
        },
        [&] {
            if (m_fattore_zoom == 1.0f || bPrimaApertura) {
                m_larghezza_immagine = m_zoom1->Width();
                m_altezza_immagine = m_zoom1->Height();
            }
        },
        [&] {
            if (bMostraImmagine) MostraImmagine();
        },
        [&] { m_panning->SetMousePointer(puntatore); },
        [&] { m_ultimo_percorso_opaco = sNomeFile; },
    });
}

std::int32_t CartaInterattivaZEL2::iWidth() const {
    return maps::LatoInPixel(m_larghezza_immagine, Tpp(), m_fattore_zoom);
}

std::int32_t CartaInterattivaZEL2::iHeight() const {
    return maps::LatoInPixel(m_altezza_immagine, Tpp(), m_fattore_zoom);
}

void CartaInterattivaZEL2::SetZoomLevelPercentuale(float percentuale) {
    RunSteps("ZoomLevelPercentuale", {[&] { Zoom(percentuale / 100.0f); }});
}

float CartaInterattivaZEL2::MaxZoomLevelPercentuale() const { return maps::MaxZoomLevelPercentuale(); }
float CartaInterattivaZEL2::MinZoomLevelPercentuale() const { return maps::MinZoomLevelPercentuale(); }

void CartaInterattivaZEL2::ZoomIn(float lPercentualeZoomLevel) {
    RunSteps("ZoomIn", {[&] {
        const float nuova = maps::PercentualeZoomIn(m_fattore_zoom, lPercentualeZoomLevel);
        if (nuova / 100.0f != m_fattore_zoom) Zoom(nuova / 100.0f);
    }});
}

void CartaInterattivaZEL2::ZoomOut(float lPercentualeZoomLevel) {
    RunSteps("ZoomOut", {[&] {
        const float nuova = maps::PercentualeZoomOut(m_fattore_zoom, lPercentualeZoomLevel);
        if (nuova / 100.0f != m_fattore_zoom) Zoom(nuova / 100.0f);
    }});
}

void CartaInterattivaZEL2::Zoom(float fattore) {
    if (fattore == m_fattore_zoom) return;
    m_fattore_zoom = fattore;
    m_panning->SetVisible(false);
    SpostaPicPanning(0, 0, Arrotonda(static_cast<double>(fattore) * m_larghezza_immagine),
                     Arrotonda(static_cast<double>(fattore) * m_altezza_immagine));
    MostraImmagine();
    ControlloDimensioniImmagine();
}

void CartaInterattivaZEL2::Refresh() {
    RunSteps("Refresh", {[&] { MostraImmagine(); }});
}

void CartaInterattivaZEL2::Move(std::int32_t x, std::int32_t Y, std::int32_t w, std::int32_t h) {
    RunSteps("Move", {[&] { forms::Control::Move(x, Y, w, h); }});
}

void CartaInterattivaZEL2::RaiseResize() {
    if (!m_panning) return;  // still being built
    RunSteps("UserControl_Resize", {
        [&] {
            m_larghezza_controllo = Width();
            m_altezza_controllo = Height();
        },
        [&] { MostraImmagine(); },
    });
    forms::UserControl::RaiseResize();
}

void CartaInterattivaZEL2::MostraImmagine() {
    ++m_disegni;
    const int tpp = Tpp();
    const std::int32_t x = maps::PosizioneCentrata(m_larghezza_controllo, m_larghezza_immagine, m_fattore_zoom);
    const std::int32_t y = maps::PosizioneCentrata(m_altezza_controllo, m_altezza_immagine, m_fattore_zoom);
    m_panning->SetVisible(false);
    if (maps::Trascinabile(m_larghezza_controllo, m_altezza_controllo, m_larghezza_immagine, m_altezza_immagine,
                           m_fattore_zoom, tpp)) {
        m_trascinabile = true;
        MostraPuntatore(m_mano_aperta);
    } else {
        m_panning->SetMousePointer(forms::vbDefault);
        m_trascinabile = false;
        m_trascinamento = false;
    }
    m_viewport->Move(0, 0, Width(), Height());
    if (m_fattore_zoom == 1.0f) {
        m_panning->SetPicture(m_zoom1->Image());
    } else {
        const gfx::Bitmap& sorgente = m_zoom1->ImageBitmap();
        const int sw = Arrotonda(m_zoom1->Width()) / tpp;
        const int sh = Arrotonda(m_zoom1->Height()) / tpp;
        const int dw = Arrotonda(m_panning->Width()) / tpp;
        const int dh = Arrotonda(m_panning->Height()) / tpp;
        m_panning->DrawWith([&](gfx::Dc& dc) {
            dc.StretchBlt(gfx::Rect::FromXYWH(0, 0, dw, dh), sorgente, gfx::Rect::FromXYWH(0, 0, sw, sh));
        });
        m_panning->Refresh();
    }
    SpostaPicPanning(x, y);
    m_viewport->SetVisible(true);
    m_panning->SetVisible(true);
}

void CartaInterattivaZEL2::SpostaPicPanning(std::int32_t left, std::int32_t top, std::int32_t width,
                                            std::int32_t height) {
    if (top == -999999) {
        m_panning->SetLeft(left);
    } else if (width == -1) {
        m_panning->Move(left, top);
    } else {
        m_panning->Move(left, top, width, height);
    }
}

void CartaInterattivaZEL2::MostraPuntatore(const forms::Picture& icona) {
    m_panning->SetMouseIcon(icona);
    m_panning->SetMousePointer(forms::vbCustom);
}

void CartaInterattivaZEL2::PicPanning_MouseDown(int button, double x, double y) {
    (void)button;  // any button arms the drag
    RunSteps("PicPanning_MouseDown", {
        [&] {
            m_presa_x = Arrotonda(x);
            m_presa_y = Arrotonda(y);
        },
        [&] { return m_trascinabile ? Flow::Next : Flow::Exit; },
        [&] { MostraPuntatore(m_mano_chiusa); },
        [&] {
            m_puntatore_x = Arrotonda(x);
            m_puntatore_y = Arrotonda(y);
        },
        [&] { m_trascinamento = true; },
    });
}

void CartaInterattivaZEL2::PicPanning_MouseMove(int button, double x, double y) {
    if (m_occupato) return;
    m_occupato = true;
    RunSteps("PicPanning_MouseMove", {[&] {
        if (m_trascinabile && m_trascinamento) {
            m_puntatore_x = Arrotonda(x);
            m_puntatore_y = Arrotonda(y);
            const std::int32_t left = maps::PosizioneDopoTrascinamento(
                m_panning->Left(), m_puntatore_x - m_presa_x, m_viewport->Width(), m_panning->Width());
            const std::int32_t top = maps::PosizioneDopoTrascinamento(
                m_panning->Top(), m_puntatore_y - m_presa_y, m_viewport->Height(), m_panning->Height());
            if (button == forms::vbLeftButton) SpostaPicPanning(left, top);
        } else if (m_trascinabile) {
            MostraPuntatore(m_mano_aperta);
        } else {
            m_panning->SetMousePointer(forms::vbDefault);
        }
    }});
    m_occupato = false;
}

void CartaInterattivaZEL2::PicPanning_MouseUp() {
    RunSteps("PicPanning_MouseUp", {[&] {
        if (m_trascinabile && m_trascinamento) {
            m_trascinamento = false;
            MostraPuntatore(m_mano_aperta);
        }
    }});
}

}  // namespace vek
