// The progress bar.
#include "common/QX_Flood.h"

#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/forms/Application.h"

#include <cmath>

namespace vek {
namespace {
// Draws a progress bar and keeps an estimate of the time left. A new position becomes a whole
// percentage, then a bar width in twips; only a changed width leads to a new estimate, caption and
// layout. Between changes a one-second timer lowers the stored seconds and rebuilds the caption
// from the last percentage. The layout code supplies the full width that the position code scales
// by, so the two depend on each other through that field.
constexpr gfx::Color kTestoSistema = 0x80000018;
constexpr int kLarghezzaDisegno = 4980;
constexpr int kAltezzaDisegno = 375;

// Zero takes the plural form, as in "0 ore ".
std::string Plurale(std::int64_t n, const char* uno, const char* altri) {
    return std::to_string(n) + (n == 1 ? uno : altri);
}
}  // namespace

QX_Flood::QX_Flood() : forms::UserControl("QX_Flood") {
    RunSteps("UserControl_Initialize", {[&] {
        SetBackColor(forms::vbButtonFace);
        SetEnabled(false);  // never takes the mouse or the keyboard
        SetCanGetFocus(false);
        m_barra = Add<forms::Shape>("ShpFlood");
        m_barra->SetBorderStyle(forms::vbBSNone);
        m_barra->SetBackStyle(forms::vbOpaque);
        m_barra->SetFillStyle(forms::vbFSSolid);
        m_barra->SetFillColor(forms::vbHighlight);
        m_etichetta = Add<forms::Label>("LblPercentuale");
        m_etichetta->SetBackStyle(forms::vbTransparent);
        m_etichetta->SetAutoSize(true);
        gfx::Font font;
        font.name = "MS Sans Serif";
        font.size = 8.25;
        font.bold = true;
        m_etichetta->SetFont(font);
        m_etichetta->SetForeColor(kTestoSistema);
        m_etichetta->SetCaption("0%");
        for (int i = 0; i < 4; ++i) {
            m_contorno[i] = Add<forms::LineControl>("LinContorno");
            m_contorno[i]->SetIndex(i);
            m_contorno[i]->SetBorderWidth(1);
        }
        m_timer = Add<forms::Timer>("tmrTempoResiduo");
        m_timer->SetInterval(1000);
        m_timer->SetEnabled(false);
        m_timer->Tick = [this] { tmrTempoResiduo_Timer(); };
        // The size is set last, when the parts that a resize lays out already exist. At 15 twips
        // per pixel it is 332 by 25 pixels.
        Move(Left(), Top(), kLarghezzaDisegno, kAltezzaDisegno);
    }});
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
}

// Stops the timer because its handler holds this object's address. Errors are swallowed since an
// exception must not leave a destructor, and m_timer is tested in case construction did not get as
// far as creating it.
QX_Flood::~QX_Flood() {
    // After the application has shut down there is no timer left to stop.
    if (!forms::Application::IsInitialized()) return;
    IgnoraErrori([&] {
        if (m_timer) m_timer->SetEnabled(false);
    });
}

std::int64_t QX_Flood::OraInSecondi() const {
    // Whole seconds, as a date and time holds them.
    return static_cast<std::int64_t>(std::floor(forms::Application::Get().NowMs() / 1000.0));
}

void QX_Flood::Avanza() {
    // SetPosizione may write a clamped value back through its reference, so it gets a local copy;
    // m_posizione is updated inside that call.
    double p = m_posizione + 1;
    SetPosizione(p);
}

void QX_Flood::Indietreggia() {
    double p = m_posizione - 1;
    SetPosizione(p);
}

void QX_Flood::SetPosizione(double& p) {
    std::int16_t percentuale = 0;
    std::int32_t nuova_larghezza = 0;
    RunSteps("Posizione", {
        [&] {
            // Position 0 restarts the clock for the estimate. This comes before the
            // unchanged-width exit, so it also happens when the bar is already empty.
            if (p == 0) m_inizio = OraInSecondi();
        },
        [&] {
            // A quotient that cannot be formed (a maximum of 0) gives 0 %. A position
            // however far beyond the maximum is 100 %, never a 16-bit overflow.
            const double q = std::floor(p / m_max * 100.0);
            if (!std::isfinite(q)) {
                percentuale = 0;
            } else if (q > 100) {
                percentuale = 100;
                p = m_max;
            } else if (q < 0) {
                // Because of the rounding down, a slightly negative quotient such as -0.1 becomes
                // -1 and is caught here.
                percentuale = 0;
                p = 0;
            } else {
                percentuale = static_cast<std::int16_t>(q);
            }
        },
        [&] {
            // The product is formed in 64 bits before the division. At 25 % of 4950 twips the
            // width is 1237, the fraction being dropped.
            nuova_larghezza = static_cast<std::int32_t>(
                static_cast<std::int64_t>(percentuale) * m_larghezza_piena / 100);
        },
        [&] { m_posizione = p; },
        [&] {
            // The position is already stored. With the same width the estimate and caption are
            // left alone and a running countdown goes on undisturbed.
            if (nuova_larghezza == m_larghezza_barra) return Flow::Exit;
            m_larghezza_barra = nuova_larghezza;
            if (percentuale > 0) {
                m_timer->SetEnabled(false);
                // A first position other than 0 has no start time, so counting begins now and the
                // first estimate is 0 seconds.
                if (!m_inizio) m_inizio = OraInSecondi();
                const std::int64_t trascorsi = OraInSecondi() - *m_inizio;
                // Straight-line estimate: 30 seconds spent at 25 % give a total of 120, so 90 are
                // left. The enclosing test rules out a division by zero.
                const std::int64_t totale = trascorsi * 100 / percentuale;
                m_secondi_residui = static_cast<std::int32_t>(totale - trascorsi);
                RicalcolaTempoResiduoEAggiornaCaption(percentuale);
                // At 100 % the timer stays off, as there is nothing left to count down.
                if (percentuale < 100) m_timer->SetEnabled(true);
            } else {
                // Back to 0 %: no estimate, and no countdown left to rewrite the caption.
                m_timer->SetEnabled(false);
                m_etichetta->SetCaption("0%");
            }
            // Must follow the caption change: the label sizes itself to its text and is centred by
            // its width.
            SistemaShape();
            return Flow::Next;
        },
    });
}

void QX_Flood::RicalcolaTempoResiduoEAggiornaCaption(std::int16_t iPosFlood) {
    RunStep("RicalcolaTempoResiduoEAggiornaCaption", [&] {
        // The timer passes -1 to redo the caption with fewer seconds without knowing the
        // percentage.
        if (iPosFlood == -1) {
            iPosFlood = m_ultima_percentuale;
        } else {
            m_ultima_percentuale = iPosFlood;
        }
        std::string caption = std::to_string(iPosFlood) + "%";
        if (m_mostra_tempo) {
            const std::int64_t r = m_secondi_residui;
            caption += m_descrizione;
            // With 3725 seconds left this gives "1 ora 2 minuti e 5 secondi."; format 1 does not
            // split off hours and gives "62 minuti e 5 secondi."
            if (m_formato == 2) {
                const std::int64_t h = r / 3600;
                const std::int64_t m = (r - 3600 * h) / 60;
                caption += Plurale(h, " ora ", " ore ") + Plurale(m, " minuto e ", " minuti e ") +
                           Plurale(r % 60, " secondo.", " secondi.");
            } else if (m_formato == 1) {
                caption += Plurale(r / 60, " minuto e ", " minuti e ") + Plurale(r % 60, " secondo.", " secondi.");
            } else {
                caption += Plurale(r, " secondo.", " secondi.");
            }
        }
        m_etichetta->SetCaption(caption);
    });
}

const std::string& QX_Flood::Percentuale() const { return m_etichetta->Caption(); }

void QX_Flood::tmrTempoResiduo_Timer() {
    RunStep("tmrTempoResiduo_Timer", [&] {
        // Keeps the count from going below zero when the work outlasts the estimate; the caption
        // then holds its last text.
        if (m_secondi_residui > 0) {
            --m_secondi_residui;
            RicalcolaTempoResiduoEAggiornaCaption(-1);
        }
    });
}

QX_Flood::Aspetto QX_Flood::AspettoCorrente() const {
    // The values follow the field order of Aspetto. The null tests cover a call made before the
    // parts exist.
    return {m_larghezza_barra, m_etichetta ? m_etichetta->Caption() : std::string(),
            BackColor(),       m_etichetta ? m_etichetta->ForeColor() : 0,
            m_barra ? m_barra->FillColor() : 0, m_colore_bordo,
            ScaleWidth(),      ScaleHeight()};
}

void QX_Flood::Refresh() {
    RunStep("Refresh", [&] {
        // The owner refreshes after every step of its work; most steps move the bar by
        // less than a pixel and leave the caption as it was.
        Aspetto aspetto = AspettoCorrente();
        if (m_aspetto_disegnato == aspetto) return;
        m_aspetto_disegnato = std::move(aspetto);
        RidisegnaTutto();
    });
}

void QX_Flood::RaiseResize() {
    // Redraws without the comparison that Refresh makes and leaves m_aspetto_disegnato as it was,
    // so a Refresh at the new size draws once more.
    RunStep("UserControl_Resize", [&] { RidisegnaTutto(); });
    forms::UserControl::RaiseResize();
}

void QX_Flood::RidisegnaTutto() {
    if (!m_etichetta) return;  // still being built
    DisegnaContornoInset();
    SistemaShape();
    m_etichetta->Refresh();
}

void QX_Flood::DisegnaContornoInset() {
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const int px = forms::Application::Get().TwipsPerPixel();
    const Contorno contorno{w, h, px, m_colore_bordo};
    if (m_contorno_disegnato == contorno) return;
    m_contorno_disegnato = contorno;
    const int py = px;
    const int b = 1;
    m_contorno[0]->SetPoints(0, 0, 0, h);
    m_contorno[1]->SetPoints(0, 0, w - px, 0);
    // The right and bottom lines are drawn one pixel inside the edge, since a line at w or h
    // itself would fall outside the control.
    m_contorno[2]->SetPoints(w - b * px, 0, w - b * px, h);
    m_contorno[3]->SetPoints(0, h - b * py, w, h - b * py);
    // Black on the left and top with white on the right and bottom makes the bar look sunken.
    const bool inset = m_colore_bordo == 0;
    m_contorno[0]->SetBorderColor(inset ? gfx::Rgb(0, 0, 0) : m_colore_bordo);
    m_contorno[1]->SetBorderColor(inset ? gfx::Rgb(0, 0, 0) : m_colore_bordo);
    m_contorno[2]->SetBorderColor(inset ? gfx::Rgb(255, 255, 255) : m_colore_bordo);
    m_contorno[3]->SetBorderColor(inset ? gfx::Rgb(255, 255, 255) : m_colore_bordo);
}

void QX_Flood::SistemaShape() {
    RunStep("SistemaShape", [&] {
        const int px = forms::Application::Get().TwipsPerPixel();
        const int py = px;
        // One pixel on each side is kept for the outline: 4980 twips at 15 per pixel leave 4950.
        // SetPosizione scales its percentage by this value.
        m_larghezza_piena = static_cast<std::int32_t>(ScaleWidth() - 2 * px);
        const double altezza = std::max(ScaleHeight() - 2 * py, 0.0);
        m_barra->Move(px, py, std::max(m_larghezza_barra, 0), altezza);
        CentraPercentuale();
    });
}

void QX_Flood::CentraPercentuale() {
    const double altezza_barra = ScaleHeight() - 2 * forms::Application::Get().TwipsPerPixel();
    m_etichetta->Move(std::floor((m_larghezza_piena - m_etichetta->Width()) / 2.0),
                      std::floor((altezza_barra - m_etichetta->Height()) / 2.0));
}

void QX_Flood::SetColoreSfondo(gfx::Color c) {
    RunStep("ColoreSfondo", [&] { SetBackColor(c); });
}

gfx::Color QX_Flood::ColoreTesto() const { return m_etichetta->ForeColor(); }

void QX_Flood::SetColoreTesto(gfx::Color c) {
    RunStep("ColoreTesto", [&] { m_etichetta->SetForeColor(c); });
}

void QX_Flood::SetColoreAvanzamento(gfx::Color c) {
    RunStep("ColoreAvanzamento", [&] { m_barra->SetFillColor(c); });
}

void QX_Flood::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    // Background and outline take the same colour, so a non-zero neutral colour leaves no visible
    // outline. The unnamed flag has no effect here.
    RunSteps(kRoutineColoriCD, {
        [&] { SetColoreSfondo(ColoreControllo(c.ColoreNeutroFinestre)); },
        [&] { SetColoreTesto(ColoreControllo(c.ColoreTesto2)); },
        [&] { SetColoreBordo(ColoreControllo(c.ColoreNeutroFinestre)); },
        [&] { SetColoreAvanzamento(ColoreControllo(c.ColorePrincipale)); },
    });
}

}  // namespace vek
