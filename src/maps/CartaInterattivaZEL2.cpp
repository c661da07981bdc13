// The program's interactive picture control.
#include "maps/CartaInterattivaZEL2.h"

#include <cmath>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/SollevaEvento.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/LetturaImmagine.h"
#include "maps/PuntatoriCarta.h"
#include "maps/ZoomCarta.h"
#include "media/AttesaApertura.h"
#include "platform/forms/Application.h"
#include "platform/system/Drives.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

using maps::Arrotonda;

int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

constexpr std::int32_t kBianco = 16777215;

// A picture box whose painting the control may take over: the hook answers True when it
// has painted the box itself (what a box covered by its own child, or by a picture painted
// whole, would otherwise fill first and then have painted over).
class RiquadroCarta : public forms::PictureBox {
public:
    std::function<bool(gfx::Dc&)> Dipingi;
    void PaintEvent(gfx::Dc& dc) override {
        if (Dipingi && Dipingi(dc)) return;
        forms::PictureBox::PaintEvent(dc);
    }
};

// Whether `figlio`, shown, covers the whole client area of `contenitore`.
bool Copre(const forms::Control& figlio, const forms::Control& contenitore) {
    if (!figlio.Visible()) return false;
    const gfx::Rect& b = figlio.Bounds();
    const gfx::Rect& c = contenitore.Bounds();
    return b.left <= 0 && b.top <= 0 && b.right >= c.Width() && b.bottom >= c.Height();
}

// A borderless box, hidden.
std::shared_ptr<RiquadroCarta> Riquadro(forms::Control& contenitore, const char* nome, bool persistente) {
    auto box = contenitore.Add<RiquadroCarta>(nome);
    box->SetBorderStyle(0);
    box->SetAutoRedraw(persistente);
    box->SetVisible(false);
    return box;
}

// A picture file of the program (a disc's drive letter, backslashes) read where the drive
// map puts it, decoded once while it stays unchanged on disc.
forms::Picture CaricaFile(const std::string& nome) {
    if (nome.empty()) return nullptr;
    return maps::CacheImmaginiCarta::Globale().Carica(system::ResolvePath(nome).string());
}

std::size_t ByteDi(const gfx::Bitmap* b) {
    return b ? static_cast<std::size_t>(b->Width()) * static_cast<std::size_t>(b->Height()) * 4 : 0;
}

// Clears a flag however the scope is left.
class Occupato {
public:
    explicit Occupato(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Occupato() { m_flag = false; }
    Occupato(const Occupato&) = delete;
    Occupato& operator=(const Occupato&) = delete;

private:
    bool& m_flag;
};

}  // namespace

CartaInterattivaZEL2::CartaInterattivaZEL2() : forms::UserControl("CartaInterattivaZEL2") {
    SetCanGetFocus(false);
    m_zoom1 = Riquadro(*this, "PicImmagineAZoom1", true);
    m_zoom1->SetAutoSize(true);
    m_zoom1->SetBackColor(forms::vbWindowBackground);
    m_viewport = Riquadro(*this, "PicContenitorePanning", false);
    // The visible picture keeps no image of its own: up to 100 % its picture is the one
    // copy of the zoomed picture; above, it paints what the viewport shows of it.
    m_panning = Riquadro(*m_viewport, "PicPanning", false);
    m_puntatore_area = maps::PuntatoreSuAreaAttiva();
    m_mano_aperta = maps::ManoAperta();
    m_mano_chiusa = maps::ManoChiusa();

    m_panning->MouseDown = [this](int button, int shift, double x, double y) {
        PicPanning_MouseDown(button, shift, x, y);
    };
    m_panning->MouseMove = [this](int button, int shift, double x, double y) {
        PicPanning_MouseMove(button, shift, x, y);
    };
    m_panning->MouseUp = [this](int button, int shift, double x, double y) {
        if (!PicPanning_MouseUp(button, shift, x, y)) return;
    };
    m_panning->DblClick = [this] {
        auto protector = weak_from_this().lock();
        if (DblClick) DblClick();
    };
    m_panning->Click = [this] {
        auto protector = weak_from_this().lock();
        if (Click) Click();
    };
    // Above 100 % the visible picture is painted straight from the full-size picture,
    // only where the paint's clip lets it; up to 100 % its one copy is blitted. Boxes
    // covered whole by the picture paint nothing under it.
    std::static_pointer_cast<RiquadroCarta>(m_panning)->Dipingi = [this](gfx::Dc& dc) {
        return DisegnaPicPanning(dc);
    };
    std::static_pointer_cast<RiquadroCarta>(m_viewport)->Dipingi = [this](gfx::Dc&) {
        return Copre(*m_panning, *m_viewport);
    };
    m_viewport->Resize = [this] { PicContenitorePanning_Resize(); };
    auto focus = [this] {
        auto protector = weak_from_this().lock();
        if (GotFocus) GotFocus();
    };
    m_panning->GotFocus = focus;
    m_viewport->GotFocus = focus;

    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });

    RunSteps("UserControl_Initialize", {
        [&] { m_fattore_zoom = 1.0f; },
        [&] { m_trascinabile = false; },
        [&] { m_viewport->SetBackColor(kBianco); },
    });
}

// --- Sensitive areas ---

void CartaInterattivaZEL2::AREA_Init() {
    RunSteps("AREA_Init", {[&] { m_aree.Init(); }});
}

void CartaInterattivaZEL2::AREA_DeInit() {
    RunSteps("AREA_DeInit", {[&] { m_aree.Init(); }});
}

bool CartaInterattivaZEL2::AREA_AreaListIsEmpty() const { return m_aree.Vuota(); }

void CartaInterattivaZEL2::AREA_AddAreaQuadrata(std::int32_t CodiceImmagine, std::int32_t CodiceArea,
                                                std::int32_t CoordX1, std::int32_t CoordY1, std::int32_t CoordX2,
                                                std::int32_t CoordY2, std::string DescrizioneLink,
                                                std::int16_t LinkType, std::string LinkTarget) {
    RunSteps("AREA_AddAreaQuadrata", {[&] {
        m_aree.AggiungiQuadrata(CodiceImmagine, CodiceArea, CoordX1, CoordY1, CoordX2, CoordY2, DescrizioneLink,
                                LinkType, LinkTarget);
    }});
}

void CartaInterattivaZEL2::AREA_AddAreaPoligonale(std::int32_t CodiceImmagine, std::int32_t CodiceArea,
                                                  std::string sCoordinateVertici, std::string DescrizioneLink,
                                                  std::int16_t LinkType, std::string LinkTarget) {
    RunSteps("AREA_AddAreaPoligonale", {[&] {
        m_aree.AggiungiPoligonale(CodiceImmagine, CodiceArea, sCoordinateVertici, DescrizioneLink, LinkType,
                                  LinkTarget);
    }});
}

std::int32_t CartaInterattivaZEL2::AREA_AreaFind(std::int32_t X, std::int32_t Y) const {
    const int tpp = Tpp();
    return static_cast<std::int32_t>(m_aree.Trova(maps::PuntoInPixel(X, Y, tpp, tpp)));
}

// --- Pictures ---

forms::Picture CartaInterattivaZEL2::ImmagineVisibile() const {
    if (!m_dipinge_diretto) return m_panning->GetPicture();
    const int tpp = Tpp();
    const int dw = Arrotonda(m_panning->Width()) / tpp;
    const int dh = Arrotonda(m_panning->Height()) / tpp;
    const gfx::Bitmap& sorgente = m_zoom1->ImageBitmap();
    if (dw <= 0 || dh <= 0 || sorgente.IsEmpty()) return nullptr;
    gfx::Bitmap copia(dw, dh, gfx::ResolveColor(m_panning->BackColor()));
    gfx::Dc dc(copia);
    dc.StretchBlt(gfx::Rect::FromXYWH(0, 0, dw, dh), sorgente,
                  gfx::Rect::FromXYWH(0, 0, Arrotonda(m_zoom1->Width()) / tpp, Arrotonda(m_zoom1->Height()) / tpp));
    return forms::MakePicture(std::move(copia));
}

void CartaInterattivaZEL2::SetBackColor(std::int32_t colore) {
    RunSteps("BackColor", {
        [&] { m_viewport->SetBackColor(static_cast<gfx::Color>(colore)); },
        [&] { forms::Control::SetBackColor(static_cast<gfx::Color>(colore)); },
    });
}

void CartaInterattivaZEL2::ApriImmagineNonTrasparente(const std::string& sNomeFile, bool bMostraImmagine,
                                                       bool bPrimaApertura) {
    const int puntatore = InizioApertura();
    // A file that cannot be read leaves the picture there before.
    FineApertura(sNomeFile, bMostraImmagine, bPrimaApertura, puntatore, [&] {
        m_sorgente_cambiata = true;
        m_zoom1->SetPicture(CaricaFile(sNomeFile));
    });
}

void CartaInterattivaZEL2::ApriImmagineNonTrasparente(const std::string& sNomeFile, bool bMostraImmagine,
                                                       bool bPrimaApertura, std::function<void()> poi,
                                                       ZoomPrevisto previsto) {
    // A control an unload took away reads nothing more.
    if (Released()) return;
    const int puntatore = InizioApertura();
    std::string percorso;
    forms::Picture pronta;
    RunStep("ApriImmagineNonTrasparente", [&] {
        if (sNomeFile.empty()) return;
        percorso = system::ResolvePath(sNomeFile).string();
        pronta = maps::ImmagineGiaLetta(percorso);
    });
    if (percorso.empty() || pronta) {
        FineApertura(sNomeFile, bMostraImmagine, bPrimaApertura, puntatore, [&] {
            m_sorgente_cambiata = true;
            // A name that could not be resolved leaves the picture there before.
            if (sNomeFile.empty() || pronta) m_zoom1->SetPicture(pronta);
        });
        if (poi) poi();
        return;
    }
    // The rest runs when the picture has come (after the answer, when a question waits over
    // the control's window), while this read is the control's: the read goes with the
    // control, so the control is there when it arrives.
    m_puntatore_lettura = puntatore;
    maps::DimensioniRidotte ridotte = DimensioniPreviste(bPrimaApertura, previsto);
    m_lettura = maps::LeggiImmagine(*this, percorso, [this, sNomeFile, bMostraImmagine, bPrimaApertura,
                                               poi = std::move(poi), previsto = std::move(previsto)](
                                                  maps::ImmagineLetta&& letta) mutable {
        const int prima = m_puntatore_lettura.value_or(forms::vbDefault);
        m_puntatore_lettura.reset();
        m_lettura.reset();
        bool caricata = false;
        bool di_nuovo = false;
        FineApertura(sNomeFile, bMostraImmagine, bPrimaApertura, prima,
                     PassoEsitoApertura(
                         [&] {
                             m_sorgente_cambiata = true;
                             if (letta.errore) throw *letta.errore;
                             m_ridotte = {letta.immagine, std::move(letta.ridotte)};
                             m_zoom1->SetPicture(letta.immagine);
                         },
                         caricata, di_nuovo));
        // The failure box's loop may have closed the window: a released control reads
        // nothing again and hands nothing on.
        if (Released()) return;
        if (di_nuovo) {
            // Tried again: the file is read again, under the same hourglass.
            m_puntatore_lettura = prima;
            ApriImmagineNonTrasparente(sNomeFile, bMostraImmagine, bPrimaApertura, std::move(poi), std::move(previsto));
            return;
        }
        if (poi) poi();
    }, std::move(ridotte));
}

maps::DimensioniRidotte CartaInterattivaZEL2::DimensioniPreviste(bool bPrimaApertura, ZoomPrevisto previsto) const {
    const int tpp = Tpp();
    const float fattore = m_fattore_zoom;
    // At 100 % or on a first opening the picture's own size is taken; otherwise the size
    // before it stays.
    const bool prende_dimensioni = fattore == 1.0f || bPrimaApertura;
    const std::int32_t larghezza = m_larghezza_immagine, altezza = m_altezza_immagine;
    // Below 100 % the arrival draws the picture into the visible picture's box as it is.
    const gfx::Size riquadro{m_panning->Bounds().Width(), m_panning->Bounds().Height()};
    return [=, previsto = std::move(previsto)](gfx::Size immagine) {
        std::vector<gfx::Size> dimensioni;
        if (fattore < 1.0f) dimensioni.push_back(riquadro);
        if (!previsto) return dimensioni;
        const std::int32_t w = prende_dimensioni ? immagine.cx * tpp : larghezza;
        const std::int32_t h = prende_dimensioni ? immagine.cy * tpp : altezza;
        // What the host's zoom then sizes the visible picture to (see Zoom).
        const float nuovo = previsto(maps::LatoInPixel(w, tpp, fattore), maps::LatoInPixel(h, tpp, fattore),
                                     fattore * 100.0f) / 100.0f;
        if (nuovo > 0 && nuovo < 1.0f && nuovo != fattore) {
            dimensioni.push_back({maps::LatoZoomatoInPixel(w, nuovo, tpp), maps::LatoZoomatoInPixel(h, nuovo, tpp)});
        }
        return dimensioni;
    };
}

int CartaInterattivaZEL2::InizioApertura() {
    const std::optional<int> prima = std::exchange(m_puntatore_lettura, std::nullopt);
    m_lettura.reset();
    m_ridotte = {};
    int puntatore = forms::vbDefault;
    RunStep("ApriImmagineNonTrasparente", [&] {
        puntatore = prima ? *prima : m_panning->MousePointer();
        m_panning->SetMousePointer(forms::vbHourglass);
    });
    return puntatore;
}

void CartaInterattivaZEL2::FineApertura(const std::string& sNomeFile, bool bMostraImmagine, bool bPrimaApertura,
                                        int puntatore, const Step& carica) {
    RunSteps("ApriImmagineNonTrasparente", {
        carica,
        // A failure's box runs the loop, which may close the window: nothing more is drawn.
        [&] { return Released() ? Flow::Exit : Flow::Next; },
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

void CartaInterattivaZEL2::AbbandonaApertura() {
    if (!m_lettura) return;
    m_lettura.reset();
    const std::optional<int> prima = std::exchange(m_puntatore_lettura, std::nullopt);
    if (prima) IgnoraErrori([&] { m_panning->SetMousePointer(*prima); });
}

void CartaInterattivaZEL2::Detached() {
    // The window closed: a picture still being read is given up.
    AbbandonaApertura();
    forms::UserControl::Detached();
}

void CartaInterattivaZEL2::ApriImmagineTrasparente(const std::string& sNomeFile, bool bMostraImmagine) {
    std::int32_t colore = -1;
    CaricaTrasparente(sNomeFile, bMostraImmagine, colore);
}

void CartaInterattivaZEL2::ApriImmagineTrasparente(const std::string& sNomeFile, bool bMostraImmagine,
                                                    std::int32_t& ColoreSfondo) {
    CaricaTrasparente(sNomeFile, bMostraImmagine, ColoreSfondo);
}

void CartaInterattivaZEL2::CaricaTrasparente(const std::string& sNomeFile, bool bMostraImmagine,
                                             std::int32_t& ColoreSfondo) {
    int puntatore = forms::vbDefault;
    forms::Picture livello;  // the layer, held only while it is drawn
    RunSteps("ApriImmagineTrasparente", {
        [&] {
            puntatore = m_panning->MousePointer();
            m_panning->SetMousePointer(forms::vbHourglass);
        },
        [&] { livello = CaricaFile(sNomeFile); },
        [&] {
            if (ColoreSfondo == -1) ColoreSfondo = kBianco;
        },
        [&] {
            m_sorgente_cambiata = true;
            if (livello) TransparentBlt(m_zoom1.get(), livello.get(), 0, 0, ColoreSfondo);
        },
        [&] {
            if (bMostraImmagine) MostraImmagine();
        },
        [&] { m_panning->SetMousePointer(puntatore); },
        [&] { livello.reset(); },
    });
}

void CartaInterattivaZEL2::ApriImmaginiPanningVirtuale(const std::string& sNomeFile1, const std::string& sNomeFile2,
                                                        bool /*bAzzeraPuntoZero*/) {
    int puntatore = forms::vbDefault;
    forms::Picture seconda;
    RunSteps("ApriImmaginiPanningVirtuale", {
        [&] {
            puntatore = m_panning->MousePointer();
            m_panning->SetMousePointer(forms::vbHourglass);
        },
        [&] {
            m_sorgente_cambiata = true;
            m_ridotte = {};
            seconda = CaricaFile(sNomeFile2);
            m_zoom1->SetPicture(seconda);
            m_altezza_immagine = m_zoom1->Height();
            m_larghezza_immagine = m_zoom1->Width();
            m_larghezza_seconda = Arrotonda(m_zoom1->Width());
        },
        [&] {
            m_zoom1->SetPicture(CaricaFile(sNomeFile1));
            m_larghezza_immagine = Arrotonda(static_cast<double>(m_zoom1->Width()) + m_larghezza_immagine);
            m_larghezza_prima = m_larghezza_immagine - m_larghezza_seconda;
        },
        [&] { m_zoom1->Move(m_zoom1->Left(), m_zoom1->Top(), m_larghezza_immagine, m_altezza_immagine); },
        [&] {
            if (!seconda) return;
            const int tpp = Tpp();
            const int x = m_larghezza_prima / tpp;
            const int w = m_larghezza_seconda / tpp;
            const int h = Arrotonda(m_zoom1->Height()) / tpp;
            const gfx::Bitmap& b = *seconda;
            m_zoom1->DrawWith([&](gfx::Dc& dc) { dc.BitBlt(x, 0, w, h, b, 0, 0); });
        },
        [&] { seconda.reset(); },
        [&] { MostraImmagine(); },
        [&] { m_panning_virtuale = true; },
        [&] { m_panning->SetMousePointer(puntatore); },
    });
}

void CartaInterattivaZEL2::TransparentBlt(forms::Control* dest, const gfx::Bitmap* srcBmp, std::int32_t destX,
                                          std::int32_t destY, std::int32_t TransColor) {
    auto* box = dynamic_cast<forms::PictureBox*>(dest);
    if (!box || !srcBmp) return;
    const int unita = box->ScaleMode();
    box->SetScaleMode(forms::vbPixels);
    const int w = srcBmp->Width(), h = srcBmp->Height();
    box->DrawWith([&](gfx::Dc& dc) {
        dc.TransparentBlt(destX, destY, w, h, *srcBmp, 0, 0, static_cast<gfx::Color>(TransColor) & 0x00FFFFFFu);
    });
    box->SetScaleMode(unita);
}

// --- Position and size ---

std::int32_t CartaInterattivaZEL2::PosPanningLeft() const { return Arrotonda(m_panning->Left()); }
void CartaInterattivaZEL2::SetPosPanningLeft(std::int32_t v) { m_panning->SetLeft(v); }
std::int32_t CartaInterattivaZEL2::PosPanningTop() const { return Arrotonda(m_panning->Top()); }
void CartaInterattivaZEL2::SetPosPanningTop(std::int32_t v) { m_panning->SetTop(v); }

void CartaInterattivaZEL2::SetMaxDimensioneControllo(std::int32_t x, std::int32_t Y) {
    m_larghezza_controllo = x;
    m_altezza_controllo = Y;
}

std::int32_t CartaInterattivaZEL2::iWidth() const {
    return maps::LatoInPixel(m_larghezza_immagine, Tpp(), m_fattore_zoom);
}

std::int32_t CartaInterattivaZEL2::iHeight() const {
    return maps::LatoInPixel(m_altezza_immagine, Tpp(), m_fattore_zoom);
}

std::size_t CartaInterattivaZEL2::ByteBitmap() const {
    std::size_t n = 0;
    for (const forms::PictureBox* b : {m_zoom1.get(), m_viewport.get(), m_panning.get()}) {
        n += ByteDi(b->GetPicture().get()) + ByteDi(&b->ImageBitmap());
    }
    return n;
}

// --- Zoom ---

void CartaInterattivaZEL2::SetZoomLevelPercentuale(float percentuale) {
    RunSteps("ZoomLevelPercentuale", {[&] {
        // A zoom of nothing (or less) would size the picture to nothing: refused.
        if (!(percentuale > 0)) throw VbError(vberr::kInvalidProcedureCall, "ZoomLevelPercentuale",
                                              "Invalid procedure call or argument");
        Zoom(percentuale / 100.0f);
    }});
}

float CartaInterattivaZEL2::MaxZoomLevelPercentuale() const { return maps::MaxZoomLevelPercentuale(); }
float CartaInterattivaZEL2::MinZoomLevelPercentuale() const { return maps::MinZoomLevelPercentuale(); }

void CartaInterattivaZEL2::ZoomIn(float lPercentualeZoomLevel) {
    RunSteps("ZoomIn", {[&] {
        const float nuova = maps::PercentualeZoomIn(m_fattore_zoom, lPercentualeZoomLevel);
        if (nuova / 100.0f != m_fattore_zoom) SetZoomLevelPercentuale(nuova);
    }});
}

void CartaInterattivaZEL2::ZoomOut(float lPercentualeZoomLevel) {
    RunSteps("ZoomOut", {[&] {
        const float nuova = maps::PercentualeZoomOut(m_fattore_zoom, lPercentualeZoomLevel);
        if (nuova / 100.0f != m_fattore_zoom) SetZoomLevelPercentuale(nuova);
    }});
}

void CartaInterattivaZEL2::Zoom(float fattore) {
    if (fattore == m_fattore_zoom) return;
    auto protector = weak_from_this().lock();
    m_fattore_zoom = fattore;
    m_panning->SetVisible(false);
    SpostaPicPanning(0, 0, Arrotonda(static_cast<double>(fattore) * m_larghezza_immagine),
                     Arrotonda(static_cast<double>(fattore) * m_altezza_immagine));
    MostraImmagine();
    ControlloDimensioniImmagine();
}

void CartaInterattivaZEL2::ControlloDimensioniImmagine() {
    RunSteps("ControlloDimensioniImmagine", {[&] {
        if (m_larghezza_immagine <= 0) return;
        // Copies: what the host writes into them is not read back.
        std::int32_t x = Arrotonda(m_panning->Width());
        std::int32_t y = Arrotonda(m_panning->Height());
        auto protector = weak_from_this().lock();
        if (ResizeTroppoGrande) ResizeTroppoGrande(x, y);
    }});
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
        // A snapshot of the composed picture, at its own size.
        m_dipinge_diretto = false;
        m_panning->SetPicture(m_zoom1->Image());
        const forms::Picture& p = m_panning->GetPicture();
        m_panning->Move(m_panning->Left(), m_panning->Top(), p->Width() * tpp, p->Height() * tpp);
    } else {
        const int dw = Arrotonda(m_panning->Width()) / tpp;
        const int dh = Arrotonda(m_panning->Height()) / tpp;
        if (m_fattore_zoom < 1.0f) {
            // One shrunk copy, filtered.
            m_dipinge_diretto = false;
            m_panning->SetPicture(nullptr);
            m_panning->SetPicture(CopiaRidotta(dw, dh));
        } else {
            // Painted from the full-size picture, only where the viewport shows it.
            m_dipinge_diretto = true;
            m_panning->SetPicture(nullptr);
        }
        m_panning->Invalidate();
    }
    SpostaPicPanning(x, y);
    m_viewport->SetVisible(true);
    m_panning->SetVisible(true);
}

forms::Picture CartaInterattivaZEL2::CopiaRidotta(int dw, int dh) {
    const gfx::Bitmap& sorgente = m_zoom1->ImageBitmap();
    // The copies made while the picture was read are of that picture as it came: they serve
    // while the full-size picture is still it, nothing drawn over it.
    if (m_ridotte.sorgente.get() == &sorgente) {
        for (const maps::ImmagineLetta::Ridotta& r : m_ridotte.copie) {
            if (r.dimensione == gfx::Size{dw, dh}) return r.copia;
        }
    }
    gfx::Bitmap copia = gfx::ScaleFiltered(sorgente, dw, dh);
    return copia.IsEmpty() ? nullptr : forms::MakePicture(std::move(copia));
}

bool CartaInterattivaZEL2::DisegnaPicPanning(gfx::Dc& dc) {
    const gfx::Size area = m_panning->ClientSize();
    if (!m_dipinge_diretto) {
        // The one copy, when it covers the box, blitted without filling under it first.
        const forms::Picture& p = m_panning->GetPicture();
        if (!p || p->Width() < area.cx || p->Height() < area.cy) return false;
        dc.BitBlt(0, 0, area.cx, area.cy, *p, 0, 0);
        return true;
    }
    const int tpp = Tpp();
    const gfx::Bitmap& sorgente = m_zoom1->ImageBitmap();
    const int sw = Arrotonda(m_zoom1->Width()) / tpp;
    const int sh = Arrotonda(m_zoom1->Height()) / tpp;
    const int dw = Arrotonda(m_panning->Width()) / tpp;
    const int dh = Arrotonda(m_panning->Height()) / tpp;
    if (sorgente.IsEmpty() || dw < area.cx || dh < area.cy) return false;
    // Nearest neighbour on the whole picture's grid, under the paint's clip: panning
    // never shifts the pixels.
    dc.StretchBlt(gfx::Rect::FromXYWH(0, 0, dw, dh), sorgente, gfx::Rect::FromXYWH(0, 0, sw, sh));
    return true;
}

void CartaInterattivaZEL2::PaintEvent(gfx::Dc& dc) {
    // The viewport covers the control once anything is drawn: nothing of its own shows.
    if (m_viewport && Copre(*m_viewport, *this) && BorderStyle() == 0) return;
    forms::UserControl::PaintEvent(dc);
}

void CartaInterattivaZEL2::SpostaPicPanning(std::int32_t left, std::int32_t top, std::int32_t width,
                                            std::int32_t height) {
    // The picture paints every pixel of its box, the same wherever it stands: a move
    // keeps what is already painted and paints only the strip it uncovers, unless the
    // full-size picture changed since.
    if (m_sorgente_cambiata) {
        const gfx::Rect prima = m_panning->Bounds();
        if (top == kNessunTop) {
            m_panning->SetLeft(left);
        } else if (width == -1) {
            m_panning->Move(left, top);
        } else {
            m_panning->Move(left, top, width, height);
        }
        if (m_panning->Bounds() != prima) m_sorgente_cambiata = false;  // all it shows waits to be painted
    } else if (top == kNessunTop) {
        m_panning->MoveKeepingPixels(left);
    } else if (width == -1) {
        m_panning->MoveKeepingPixels(left, top);
    } else {
        m_panning->Move(left, top, width, height);
    }
}

void CartaInterattivaZEL2::MostraPuntatore(const forms::Picture& icona, std::optional<gfx::Point> hotspot) {
    m_panning->SetMouseIcon(icona, hotspot);
    m_panning->SetMousePointer(forms::vbCustom);
}

void CartaInterattivaZEL2::PicContenitorePanning_Resize() {
    RunSteps("PicContenitorePanning_Resize", {[&] {
        // The picture's near edges no further in than the viewport's corner, its far edges
        // no short of the viewport's (the drawing places it again right after).
        std::int32_t left = Arrotonda(m_panning->Left());
        std::int32_t top = Arrotonda(m_panning->Top());
        if (left > 0) left = 0;
        if (top > 0) top = 0;
        const double f = m_fattore_zoom;
        if (m_viewport->Width() * f > left + m_panning->Width()) left = Arrotonda(m_viewport->Width() - m_panning->Width());
        if (m_viewport->Height() * f > top + m_panning->Height()) top = Arrotonda(m_viewport->Height() - m_panning->Height());
        SpostaPicPanning(left, top);
    }});
}

// --- Scrolling ---

void CartaInterattivaZEL2::Scroll(std::int32_t PanningLeft, std::int32_t PanningTop) {
    RunSteps("Scroll", {[&] { SpostaPicPanning(PanningLeft, PanningTop); }});
}

Avanti CartaInterattivaZEL2::ScrollTipo2(std::int32_t PanningLeft, std::int32_t /*PanningTop*/) {
    auto protector = weak_from_this().lock();
    Avanti avanti = true;
    RunSteps("ScrollTipo2", {
        [&] { PicPanning_MouseDown(forms::vbLeftButton, 0, 1000, 0); },
        [&] {
            avanti = MuoviPuntatore(forms::vbLeftButton, 0, static_cast<double>(PanningLeft) + 1000, 0);
            return Prosegue(avanti);
        },
        [&] {
            avanti = PicPanning_MouseUp(forms::vbLeftButton, 0, static_cast<double>(PanningLeft) + 1000, 0);
            return Prosegue(avanti);
        },
    });
    return avanti;
}

// --- Mouse ---

void CartaInterattivaZEL2::PicPanning_MouseDown(int button, int shift, double x, double y) {
    auto protector = weak_from_this().lock();
    std::int32_t tipo_area = 0;
    RunSteps("PicPanning_MouseDown", {
        [&] {
            m_presa_x = Arrotonda(x);
            m_presa_y = Arrotonda(y);
        },
        [&] {
            if (!m_auto_gestione_aree) {
                if (MouseDownSuCarta) {
                    MouseDownSuCarta(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                                     static_cast<float>(x), static_cast<float>(y), tipo_area);
                }
            } else {
                tipo_area = AREA_AreaFind(Arrotonda(x), Arrotonda(y)) > 0 ? 1 : 0;
            }
        },
        // Pressing on an area never pans; nor does a picture that fits.
        [&] { return tipo_area != 0 || !m_trascinabile ? Flow::Exit : Flow::Next; },
        [&] { MostraPuntatore(m_mano_chiusa); },
        [&] {
            m_puntatore_x = Arrotonda(x);
            m_puntatore_y = Arrotonda(y);
        },
        [&] { m_trascinamento = true; },
    });
}

void CartaInterattivaZEL2::PicPanning_MouseMove(int button, int shift, double x, double y) {
    if (!MuoviPuntatore(button, shift, x, y)) return;
}

Avanti CartaInterattivaZEL2::MuoviPuntatore(int button, int shift, double x, double y) {
    // A move while another is handled (a host pumping messages inside an event) is dropped.
    if (m_occupato) return true;
    auto protector = weak_from_this().lock();
    Occupato occupato(m_occupato);
    Avanti avanti = true;
    RunSteps("PicPanning_MouseMove", {[&] {
        if (m_trascinabile && m_trascinamento) {
            m_puntatore_x = Arrotonda(x);
            m_puntatore_y = Arrotonda(y);
            PassoTrascinamento(button);
            return;
        }
        std::int32_t tipo_area = 0;
        if (!m_auto_gestione_aree) {
            avanti = SollevaEvento(*this, MouseMoveSuCarta, static_cast<std::int16_t>(button),
                                   static_cast<std::int16_t>(shift), static_cast<float>(x), static_cast<float>(y),
                                   tipo_area);
            if (!avanti) return;
        } else {
            const std::int32_t i = AREA_AreaFind(Arrotonda(x), Arrotonda(y));
            if (i > 0) {
                tipo_area = 1;
                avanti = MostraToolTip(m_aree.Area(static_cast<std::size_t>(i)).DescrizioneLink);
                if (!avanti) return;
            } else {
                HideToolTip();
            }
        }
        if (tipo_area != 0) {
            MostraPuntatore(m_puntatore_area, gfx::Point{5, 0});
        } else if (m_trascinabile) {
            MostraPuntatore(m_mano_aperta);
        } else {
            m_panning->SetMousePointer(forms::vbDefault);
        }
    }});
    return avanti;
}

void CartaInterattivaZEL2::PassoTrascinamento(int button) {
    if (m_presa_x == -1) {
        m_presa_x = m_puntatore_x;
        m_presa_y = m_puntatore_y;
    }
    const std::int32_t dx = m_puntatore_x - m_presa_x;
    const std::int32_t dy = m_puntatore_y - m_presa_y;
    // Read before the host may open the strip's next pair.
    const std::int32_t top_prima = Arrotonda(m_panning->Top());
    const std::int32_t larghezza_vista = Arrotonda(m_viewport->Width());
    const std::int32_t larghezza = Arrotonda(m_panning->Width());
    std::int32_t left = 0;
    if (!m_panning_virtuale) {
        left = maps::PosizioneDopoTrascinamento(Arrotonda(m_panning->Left()), dx, larghezza_vista, larghezza);
    } else {
        // The strip: past either end the host may hand the next pair, which puts the
        // picture at the pair's join; without one the picture stops at that end.
        left = Arrotonda(m_panning->Left()) + dx;
        std::string nome1, nome2;
        auto chiedi = [&](std::int16_t direzione) {
            if (ScrollOutOfBound) ScrollOutOfBound(direzione, nome1, nome2);
            return !nome1.empty() && !nome2.empty();
        };
        if (left > 0) {
            if (chiedi(-1)) {
                left = m_larghezza_prima - larghezza;
                m_presa_x = -1;
            } else {
                left = 0;
            }
        }
        const std::int32_t spazio = larghezza_vista - larghezza;
        if (spazio > left) {
            if (chiedi(1)) {
                left = larghezza_vista - m_larghezza_seconda;
                m_presa_x = -1;
            } else {
                left = spazio;
            }
        }
    }
    const std::int32_t top = maps::PosizioneDopoTrascinamento(top_prima, dy,
                                                              Arrotonda(m_viewport->Height()),
                                                              Arrotonda(m_panning->Height()));
    if (button != forms::vbLeftButton) return;
    SpostaPicPanning(left, top);
    std::int32_t l = left, t = top;
    if (ScrollSuCarta) ScrollSuCarta(l, t);
}

Avanti CartaInterattivaZEL2::PicPanning_MouseUp(int button, int shift, double x, double y) {
    auto protector = weak_from_this().lock();
    Avanti avanti = true;
    RunSteps("PicPanning_MouseUp", {[&] {
        if (m_trascinabile && m_trascinamento) {
            m_trascinamento = false;
            MostraPuntatore(m_mano_aperta);
            avanti = SollevaEvento(*this, MouseUpDopoScrollCarta, static_cast<std::int16_t>(button),
                                   static_cast<std::int16_t>(shift), static_cast<float>(x), static_cast<float>(y));
            return;
        }
        if (m_auto_gestione_aree) {
            const std::int32_t i = AREA_AreaFind(Arrotonda(x), Arrotonda(y));
            if (i <= 0) return;
            // A copy: the host may empty the list in its handler.
            const maps::AreaSensibile area = m_aree.Area(static_cast<std::size_t>(i));
            avanti = SollevaEvento(*this, ClickSuAreaSensibile, area.CodiceImmagine, area.CodiceArea,
                                   area.DescrizioneLink, area.LinkType, area.LinkTarget);
            return;
        }
        std::int32_t tipo_area = 0;
        avanti = SollevaEvento(*this, MouseUpSuCarta, static_cast<std::int16_t>(button),
                               static_cast<std::int16_t>(shift), static_cast<float>(x), static_cast<float>(y),
                               tipo_area);
    }});
    return avanti;
}

// Only a click on the picture is the control's Click; its own surface raises nothing.
void CartaInterattivaZEL2::ClickEvent(forms::ControlEvent& /*e*/) {}

}  // namespace vek
