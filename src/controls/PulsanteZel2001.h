// The program's own button: a windowed control that draws itself in one of four states
// (0 normal, 1 pointer over, 2 pressed, 3 disabled), either as one cell of a strip bitmap
// held by a host's hidden picture box or as a coloured face with a centred caption.
//
// Sizes are set in pixels (LarghezzaInPixel, AltezzaInPixel) and are the master: every
// repaint sizes the control to them. While AutoRefresh is on, each property write that
// shows on the face repaints at once; Refresh repaints whatever AutoRefresh holds.
//
// A stand-alone button (GestioneDirettaMouse True) changes its own state on press, release
// and hover, shows its ToolTip while the pointer rests on it and raises Click on the press;
// a repeating one (TipoPulsante 3) clicks again after 200 ms and then every 100 ms while
// the left button stays down, on a timer, so the program keeps running meanwhile; a repeat
// waits for the Click before it and clicks nothing while a modal form is over the button's
// window (the Click's own box, say). An owned button only raises MouseDown, MouseMove and
// MouseUp; its owner sets its state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "common/ControlloDisegnato.h"
#include "controls/ButtonPainter.h"
#include "controls/RipetizioneTenuta.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

namespace vek::controls {

enum TipoPulsanteZel : std::int32_t {
    kPulsantePush = 0,
    kPulsanteToggle = 1,
    kPulsanteLatching = 2,
    kPulsanteRepeat = 3,
};

// Repeat timing of a held stand-alone repeating button, in milliseconds.
inline constexpr int kPrimaRipetizioneMs = 200;
inline constexpr int kRipetizioneMs = 100;

// The pointing-hand pointer of the drawn controls (32 x 32, hot spot at the fingertip).
forms::Picture ManinaPointer();
inline constexpr gfx::Point kManinaHotspot{5, 0};

class PulsanteZel2001 : public forms::UserControl, public ControlloDisegnato {
public:
    PulsanteZel2001();
    ~PulsanteZel2001() override;

    static constexpr const char* kTipoControllo = "PulsanteZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // Enabled also sets stato: 0 when enabled, 3 when disabled.
    void SetEnabled(bool enabled) override;

    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override;
    bool GestioneDirettaMouse() const { return m_gestione_diretta; }
    void SetGestioneDirettaMouse(bool on);

    // Colours: RGB values (or system colours), held as doubles, read back rounded.
    std::int32_t ColoreBordo() const { return Arrotonda(m_colore_bordo); }
    void SetColoreBordo(double c);
    std::int32_t ColoreTesto() const { return Arrotonda(m_colore_testo); }
    void SetColoreTesto(double c);
    std::int32_t ColoreTestoPremuto() const { return Arrotonda(m_colore_testo_premuto); }
    void SetColoreTestoPremuto(double c);
    std::int32_t ColoreTestoHighlight() const { return Arrotonda(m_colore_testo_highlight); }
    void SetColoreTestoHighlight(double c);
    std::int32_t ColoreTestoDisabilitato() const { return Arrotonda(m_colore_testo_disabilitato); }
    void SetColoreTestoDisabilitato(double c);
    std::int32_t ColoreSfondo() const { return Arrotonda(m_colore_sfondo); }
    void SetColoreSfondo(double c);
    std::int32_t ColoreSfondoPremuto() const { return Arrotonda(m_colore_sfondo_premuto); }
    void SetColoreSfondoPremuto(double c);
    std::int32_t ColoreSfondoHighlight() const { return Arrotonda(m_colore_sfondo_highlight); }
    void SetColoreSfondoHighlight(double c);
    std::int32_t ColoreSfondoDisabilitato() const { return Arrotonda(m_colore_sfondo_disabilitato); }
    void SetColoreSfondoDisabilitato(double c);
    std::int32_t ColoreGradienteSfondoIniziale() const { return Arrotonda(m_gradiente_iniziale); }
    void SetColoreGradienteSfondoIniziale(double c);
    std::int32_t ColoreGradienteSfondoFinale() const { return Arrotonda(m_gradiente_finale); }
    void SetColoreGradienteSfondoFinale(double c);

    // A caption widens the button to the text's width + 4 pixels, never narrows it.
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    // The hidden picture box holding the strip; while set the face is a strip cell. The
    // control does not own it.
    forms::PictureBox* PictureBoxContenentePulsanti() const { return m_strip.get(); }
    void SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip);

    std::int32_t AltezzaBitmapPulsanteInPixel() const { return m_altezza_bitmap; }
    void SetAltezzaBitmapPulsanteInPixel(std::int32_t v);
    std::int32_t LarghezzaBitmapPulsanteInPixel() const { return m_larghezza_bitmap; }
    void SetLarghezzaBitmapPulsanteInPixel(std::int32_t v);
    std::int32_t AltezzaInPixel() const { return m_altezza; }
    void SetAltezzaInPixel(std::int32_t v);
    std::int32_t LarghezzaInPixel() const { return m_larghezza; }
    void SetLarghezzaInPixel(std::int32_t v);
    // 1-based strip column from the strip's left edge; writing 0 stores 1.
    std::int32_t NumPulsanteInBitmapDaDestra() const { return m_colonna; }
    void SetNumPulsanteInBitmapDaDestra(std::int32_t v);
    // Number of state rows of the strip: a 16-bit value; others raise VbError 6.
    std::int32_t NumStatiPulsante() const { return m_num_stati; }
    void SetNumStatiPulsante(std::int32_t v);
    std::int32_t TipoPulsante() const { return m_tipo; }
    void SetTipoPulsante(std::int32_t v);
    // Radio group inside a toolbar: a 16-bit value; others raise VbError 6.
    std::int32_t CodiceGruppo() const { return m_gruppo; }
    void SetCodiceGruppo(std::int32_t v);
    const std::string& ToolTip() const { return m_tooltip; }
    void SetToolTip(const std::string& text);

    // 0 normal, 1 pointer over, 2 pressed, 3 disabled; writing the current value does nothing.
    std::int32_t stato() const { return m_stato; }
    void Setstato(std::int32_t v);
    bool Value() const { return m_stato == 2; }
    void SetValue(bool pressed) { Setstato(pressed ? 2 : 0); }

    // Drawing properties.
    bool Modo3D() const { return m_modo3d; }
    void SetModo3D(bool on);
    std::int32_t LarghezzaBordoInPixel() const { return m_bordo; }
    void SetLarghezzaBordoInPixel(std::int32_t v);  // 0 to 100
    bool AntiAliasing() const { return m_antialiasing; }
    void SetAntiAliasing(bool on);
    bool UsoGradiente() const { return m_gradiente; }
    void SetUsoGradiente(bool on);
    int FontSize() const;
    // Hides Control::SetFontSize: the button repaints.
    void SetFontSize(double points);

    // Repaints now, whatever AutoRefresh holds.
    void Refresh() override;

    // The disc's colours: background in every state but pressed and the border take the
    // principal colour, the pressed background and the text under the pointer the secondary
    // one, the text the second text colour; the font becomes "VEK", not bold, size 10.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::RefreshPrimaDiAutoRefresh; }

    // What the face is drawn from now.
    AspettoPulsante Aspetto() const;
    // The number of repaints so far (the property-write rules count them).
    int RepaintCount() const { return m_repaints; }
    bool InTerminazione() const { return m_in_terminazione; }
    // Whether the pointer is resting on a stand-alone button (its hover is running).
    bool HoverInCorso() const { return m_hover; }
    // Whether the release of the press this button took is still to come to it: the left
    // button is down and the button holds the pointer. A modal box shown by the press's
    // Click takes that release, and a press on the box takes the pointer; either way no
    // release comes back to the button.
    bool RilascioInArrivo() const;

    // Events are the members of Control: MouseDown, MouseMove and MouseUp (raised first
    // on every press, move and release, in twips of the button) and Click, which comes
    // with the press of a stand-alone button, never with the release.

protected:
    void InitProperties() override {
        forms::PropertyBag none;
        ReadProperties(none);
    }
    void ReadProperties(forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) override;
    void RaiseResize() override;
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void MouseUpEvent(forms::ControlEvent& e) override;
    void ClickEvent(forms::ControlEvent& e) override;
    void DblClickEvent(forms::ControlEvent& e) override;
    void HoverEvent(forms::ControlEvent& e) override;

private:
    static std::int32_t Arrotonda(double c);
    void Repaint();
    void Ridisegna() {
        if (m_auto_refresh) Repaint();
    }
    void SetColore(double& field, double c, const char* stored_name);
    void AggiornaPointer();
    // The hover ends, raising MouseMove; starting a repeat raises the first Click. Their
    // handlers may run the loop: the answer says whether the caller may go on.
    Avanti FineHover();
    Avanti AvviaRipetizione();
    void Ripetizione_Timer();
    bool TastoPrimarioGiu() const;
    // After a Click: a push or repeating button whose release will not come is let up now,
    // as that release would have let it, and repeats no more.
    void AlzaSeIlRilascioNonArriva();

    bool m_in_terminazione = false;
    bool m_auto_refresh = true;
    bool m_gestione_diretta = false;
    double m_colore_bordo = 0xFFFFFF;
    double m_colore_testo = 0xFFFFFF;
    double m_colore_testo_premuto = 0xFFFFFF;
    double m_colore_testo_highlight = 0x808040;
    double m_colore_testo_disabilitato = 0xC0C0C0;
    double m_colore_sfondo = 0xFF0080;
    double m_colore_sfondo_premuto = 0xFF0080;
    double m_colore_sfondo_highlight = 0xFF0080;
    double m_colore_sfondo_disabilitato = 0xFF0080;
    double m_gradiente_iniziale = 0xFF0080;
    double m_gradiente_finale = 0xFF0080;
    std::string m_caption;
    std::shared_ptr<forms::PictureBox> m_strip;
    std::int32_t m_altezza_bitmap = 15;
    std::int32_t m_larghezza_bitmap = 15;
    std::int32_t m_altezza = 17;
    std::int32_t m_larghezza = 40;
    std::int32_t m_colonna = 1;
    std::int32_t m_num_stati = 4;
    std::int32_t m_tipo = 0;
    std::int32_t m_gruppo = 0;
    std::string m_tooltip;
    std::int32_t m_stato = 0;
    bool m_modo3d = true;
    std::int32_t m_bordo = 3;
    bool m_antialiasing = false;
    bool m_gradiente = false;

    int m_repaints = 0;
    bool m_in_repaint = false;
    bool m_hover = false;           // the pointer rests on a stand-alone button
    bool m_tooltip_mostrato = false;
    int m_hover_button = 0, m_hover_shift = 0;
    double m_hover_x = 0, m_hover_y = 0;
    std::shared_ptr<forms::Timer> m_ripetizione;
    bool m_prima_ripetizione = true;
    RipetizioneTenuta m_tenuta;
};

}  // namespace vek::controls
