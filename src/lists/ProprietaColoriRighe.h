// The row colours and bold flags that the list and the tree list both offer, with the
// same names and the same rule: a write repaints at once when AutoRefresh is on. Both take
// a disc's colours by the same rule too.
#pragma once

#include <cstdint>

#include "common/ControlloDisegnato.h"
#include "common/FailureProtocol.h"
#include "common/VbFunctions.h"
#include "lists/AspettoRiga.h"

namespace vek::lists {

// Mixed into a control that has AutoRefresh() and Refresh().
template <class Controllo>
class ProprietaColoriRighe : public ControlloDisegnato {
public:
    // The disc's colours: the plain rows on the light background, the current row inverted
    // on the second text colour, the row under the pointer outlined in the secondary colour;
    // the current row and the row under the pointer in bold.
    void ImpostaColoriCD(const TipoColoriCD& c, bool) override {
        RunSteps(kRoutineColoriCD, {
            [&] { SetColoreSfondo(vb::CLng(c.ColoreSfondo1)); },
            [&] { SetColoreSfondoHighlight(vb::CLng(c.ColoreSfondo1)); },
            [&] { SetColoreSfondoPremuto(vb::CLng(c.ColoreTesto2)); },
            [&] { SetColoreTesto(vb::CLng(c.ColoreTesto1)); },
            [&] { SetColoreTestoHighlight(vb::CLng(c.ColoreTesto1)); },
            [&] { SetColoreTestoPremuto(vb::CLng(c.ColoreSecondario)); },
            [&] { SetColoreEvidenziazioneHighLight(vb::CLng(c.ColoreSecondario)); },
            [&] { SetFontBoldSuTesto(false); },
            [&] { SetFontBoldSuTestoHighlight(true); },
            [&] { SetFontBoldSuTestoPremuto(true); },
        });
    }
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::AutoRefreshPrimaDiRefresh; }

    std::int32_t ColoreSfondo() const { return m_colori.sfondo; }
    void SetColoreSfondo(std::int32_t c) { Imposta(m_colori.sfondo, c); }
    std::int32_t ColoreSfondoPremuto() const { return m_colori.sfondo_premuto; }
    void SetColoreSfondoPremuto(std::int32_t c) { Imposta(m_colori.sfondo_premuto, c); }
    std::int32_t ColoreSfondoHighlight() const { return m_colori.sfondo_highlight; }
    void SetColoreSfondoHighlight(std::int32_t c) { Imposta(m_colori.sfondo_highlight, c); }
    std::int32_t ColoreEvidenziazioneHighLight() const { return m_colori.evidenziazione; }
    void SetColoreEvidenziazioneHighLight(std::int32_t c) { Imposta(m_colori.evidenziazione, c); }
    std::int32_t ColoreTesto() const { return m_colori.testo; }
    void SetColoreTesto(std::int32_t c) { Imposta(m_colori.testo, c); }
    std::int32_t ColoreTestoPremuto() const { return m_colori.testo_premuto; }
    void SetColoreTestoPremuto(std::int32_t c) { Imposta(m_colori.testo_premuto, c); }
    std::int32_t ColoreTestoHighlight() const { return m_colori.testo_highlight; }
    void SetColoreTestoHighlight(std::int32_t c) { Imposta(m_colori.testo_highlight, c); }
    bool FontBoldSuTesto() const { return m_colori.bold_testo; }
    void SetFontBoldSuTesto(bool on) { Imposta(m_colori.bold_testo, on); }
    bool FontBoldSuTestoHighlight() const { return m_colori.bold_highlight; }
    void SetFontBoldSuTestoHighlight(bool on) { Imposta(m_colori.bold_highlight, on); }
    bool FontBoldSuTestoPremuto() const { return m_colori.bold_premuto; }
    void SetFontBoldSuTestoPremuto(bool on) { Imposta(m_colori.bold_premuto, on); }

protected:
    ColoriRighe m_colori;

private:
    template <class T>
    void Imposta(T& campo, T valore) {
        campo = valore;
        auto& controllo = static_cast<Controllo&>(*this);
        if (controllo.AutoRefresh()) controllo.Refresh();
    }
};

}  // namespace vek::lists
