// The program's progress bar: a filled bar in a thin inset outline with a caption centred
// over it giving the whole percentage and, when asked, an estimate of the time left. The
// owner sets a maximum and positions in its own unit; the estimate is a straight-line
// extrapolation from the time since the position was last 0, counted down once a second
// by the control's own timer between changes. Places and sizes are in twips.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/ControlloDisegnato.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

namespace vek {

class QX_Flood : public forms::UserControl, public ControlloDisegnato {
public:
    QX_Flood();
    ~QX_Flood() override;

    static constexpr const char* kTipoControllo = "FloodZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    bool MostraTempoResiduo() const { return m_mostra_tempo; }
    void SetMostraTempoResiduo(bool on) { m_mostra_tempo = on; }
    const std::string& StringaDescrittivaTempoResiduo() const { return m_descrizione; }
    void SetStringaDescrittivaTempoResiduo(std::string text) { m_descrizione = std::move(text); }
    // 2 hours, minutes and seconds; 1 minutes and seconds; any other value seconds only.
    std::int32_t VisualizzaOreMinutiESecondi() const { return m_formato; }
    void SetVisualizzaOreMinutiESecondi(std::int32_t v) { m_formato = v; }

    void Avanza();
    void Indietreggia();
    // Sets the position; a clamped value is written back into the caller's variable.
    void SetPosizione(double& P_dPosizioneCorrente);
    double Posizione() const { return m_posizione; }
    // Builds and shows the caption for a percentage; -1 stands for the last one.
    void RicalcolaTempoResiduoEAggiornaCaption(std::int16_t iPosFlood);
    // The caption exactly as shown.
    const std::string& Percentuale() const;
    double MaxValore() const { return m_max; }
    void SetMaxValore(double v) { m_max = v; }
    void Refresh() override;

    gfx::Color ColoreSfondo() const { return BackColor(); }
    void SetColoreSfondo(gfx::Color c);
    gfx::Color ColoreTesto() const;
    void SetColoreTesto(gfx::Color c);
    // Stored; drawn at the next Refresh or resize. 0 draws the black and white inset outline.
    void SetColoreBordo(gfx::Color c) { m_colore_bordo = c; }
    void SetColoreAvanzamento(gfx::Color c);
    // The disc's colours: the neutral window colour as background and outline, the second
    // text colour for the caption, the principal colour for the bar. Each shows as it is
    // set: the bar has no automatic repaint to switch off, and the disc change leaves it.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::Nessuno; }

    // The parts, for the owner's checks.
    const forms::Shape& ShpFlood() const { return *m_barra; }
    const forms::Label& LblPercentuale() const { return *m_etichetta; }
    const forms::LineControl& LinContorno(int i) const { return *m_contorno[i]; }
    const forms::Timer& tmrTempoResiduo() const { return *m_timer; }
    std::int32_t SecondiResidui() const { return m_secondi_residui; }

protected:
    void RaiseResize() override;

private:
    void RidisegnaTutto();
    void DisegnaContornoInset();
    void SistemaShape();
    void CentraPercentuale();
    void tmrTempoResiduo_Timer();
    std::int64_t OraInSecondi() const;

    // What the bar shows: a Refresh that would draw the same again paints nothing.
    struct Aspetto {
        std::int32_t barra;
        std::string caption;
        gfx::Color sfondo, testo, avanzamento, bordo;
        double larghezza, altezza;
        bool operator==(const Aspetto&) const = default;
    };
    Aspetto AspettoCorrente() const;
    std::optional<Aspetto> m_aspetto_disegnato;
    // Where and in what colour the outline was last set: setting the same again would
    // only make the lines repaint.
    struct Contorno {
        double larghezza, altezza;
        int twips_per_pixel;
        gfx::Color bordo;
        bool operator==(const Contorno&) const = default;
    };
    std::optional<Contorno> m_contorno_disegnato;

    double m_max = 100;
    double m_posizione = 0;
    std::int32_t m_larghezza_piena = 0;  // twips
    std::int32_t m_larghezza_barra = 0;  // twips
    std::optional<std::int64_t> m_inizio;  // seconds on the program's clock
    std::int32_t m_secondi_residui = 0;
    std::int16_t m_ultima_percentuale = 0;
    gfx::Color m_colore_bordo = 0;
    bool m_mostra_tempo = true;
    std::string m_descrizione = " - Tempo residuo stimato: ";
    std::int32_t m_formato = 2;

    std::shared_ptr<forms::Shape> m_barra;
    std::shared_ptr<forms::Label> m_etichetta;
    std::shared_ptr<forms::LineControl> m_contorno[4];
    std::shared_ptr<forms::Timer> m_timer;
};

}  // namespace vek
