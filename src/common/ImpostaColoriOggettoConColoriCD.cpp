// The colour painter.
#include "common/ImpostaColoriOggettoConColoriCD.h"

#include "common/FailureProtocol.h"
#include "common/QX_Flood.h"
#include "common/VbFunctions.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ScrollbarZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "media/MediaZEL2001.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"

namespace vek {
namespace {

constexpr std::string_view kNome = "ImpostaColoriOggettoConColoriCD";

// Runs `imposta` with the control's automatic repaint off and repaints once at the end
// when it was on.
template <class C, class F>
void ConRidisegnoUnico(C& controllo, F&& imposta) {
    bool auto_refresh = false;
    RunSteps(kNome, {
        [&] { auto_refresh = controllo.AutoRefresh(); },
        [&] { controllo.SetAutoRefresh(false); },
    });
    imposta();
    if (auto_refresh) {
        RunStep(kNome, [&] { controllo.Refresh(); });
        IgnoraErrori([&] { controllo.SetAutoRefresh(true); });
    }
}

void Toolbar(controls::ToolbarZel2001& toolbar, const TipoColoriCD& c) {
    ConRidisegnoUnico(toolbar, [&] {
        RunSteps(kNome, {
            [&] { toolbar.SetBackColor(ColoreControllo(c.ColorePrincipale)); },
            [&] {
                if (!toolbar.Pulsante(0)) return;
                for (int i = 0; i <= toolbar.NumPulsanti(); ++i) {
                    if (controls::PulsanteZel2001* pulsante = toolbar.Pulsante(i)) {
                        ImpostaColoriOggettoConColoriCD(*pulsante, c, false);
                    }
                }
            },
        });
    });
}

void Pulsante(controls::PulsanteZel2001& p, const TipoColoriCD& c) {
    ConRidisegnoUnico(p, [&] {
        RunSteps(kNome, {
            [&] { p.SetColoreSfondo(c.ColorePrincipale); },
            [&] { p.SetColoreSfondoHighlight(c.ColorePrincipale); },
            [&] { p.SetColoreSfondoPremuto(c.ColoreSecondario); },
            [&] { p.SetColoreSfondoDisabilitato(c.ColorePrincipale); },
            [&] { p.SetColoreTesto(c.ColoreTesto2); },
            [&] { p.SetColoreTestoHighlight(c.ColoreSecondario); },
            [&] { p.SetColoreTestoPremuto(c.ColoreTesto2); },
            [&] { p.SetColoreBordo(c.ColorePrincipale); },
            [&] { p.SetFontName("VEK"); },  // one of the private fonts
            [&] { p.SetFontBold(false); },
            [&] { p.SetFontSize(10); },
        });
    });
}

// The flat list and the tree list take the same ten properties: the plain rows on the
// light background, the current row inverted on the text colour, the row under the pointer
// outlined in the disc's second colour.
template <class L>
void Lista(L& lista, const TipoColoriCD& c) {
    ConRidisegnoUnico(lista, [&] {
        RunSteps(kNome, {
            [&] { lista.SetColoreSfondo(vb::CLng(c.ColoreSfondo1)); },
            [&] { lista.SetColoreSfondoHighlight(vb::CLng(c.ColoreSfondo1)); },
            [&] { lista.SetColoreSfondoPremuto(vb::CLng(c.ColoreTesto2)); },
            [&] { lista.SetColoreTesto(vb::CLng(c.ColoreTesto1)); },
            [&] { lista.SetColoreTestoHighlight(vb::CLng(c.ColoreTesto1)); },
            [&] { lista.SetColoreTestoPremuto(vb::CLng(c.ColoreSecondario)); },
            [&] { lista.SetColoreEvidenziazioneHighLight(vb::CLng(c.ColoreSecondario)); },
            [&] { lista.SetFontBoldSuTesto(false); },
            [&] { lista.SetFontBoldSuTestoHighlight(true); },
            [&] { lista.SetFontBoldSuTestoPremuto(true); },
        });
    });
}

// A scroll bar takes only the disc colour, the one colour it accepts; its arrows and track
// keep the colours its list gave them.
void BarraDiScorrimento(controls::ScrollbarZel2001& barra, const TipoColoriCD& c) {
    ConRidisegnoUnico(barra, [&] { RunStep(kNome, [&] { barra.SetColoreCD(vb::CLng(c.ColorePrincipale)); }); });
}

// The progress bar shows each colour as it is set: no manual repaint, no refresh.
void BarraAvanzamento(QX_Flood& flood, const TipoColoriCD& c) {
    RunSteps(kNome, {
        [&] { flood.SetColoreSfondo(ColoreControllo(c.ColoreNeutroFinestre)); },
        [&] { flood.SetColoreTesto(ColoreControllo(c.ColoreTesto2)); },
        [&] { flood.SetColoreBordo(ColoreControllo(c.ColoreNeutroFinestre)); },
        [&] { flood.SetColoreAvanzamento(ColoreControllo(c.ColorePrincipale)); },
    });
}

// The medium does not start while its colours change; AutoPlay is back before the repaint.
void Media(MediaZEL2001& m, const TipoColoriCD& c) {
    ConRidisegnoUnico(m, [&] {
        bool auto_play = false;
        RunSteps(kNome, {
            [&] { auto_play = m.AutoPlay(); },
            [&] { m.SetAutoPlay(false); },
            [&] { m.SetColoreCD(ColoreControllo(c.ColorePrincipale)); },
            [&] { m.SetBackColor(ColoreControllo(c.ColoreNeutroFinestre)); },
            [&] { m.SetColoreSfondoBarraAvanzamento(ColoreControllo(c.ColorePrincipale)); },
            [&] { m.SetColoreGadgetBarraAvanzamento(ColoreControllo(c.ColoreTesto2)); },
            [&] { m.SetColorePulsanti(ColoreControllo(c.ColorePrincipale)); },
            [&] { m.SetColoreRigaBarraAvanzamento(ColoreControllo(c.ColoreTesto2)); },
        });
        IgnoraErrori([&] { m.SetAutoPlay(auto_play); });
    });
}

}  // namespace

gfx::Color ColoreControllo(double colore) {
    // System colours are negative as numbers and keep their high bit as colours.
    return static_cast<gfx::Color>(vb::CLng(colore));
}

void ImpostaColoriOggettoConColoriCD(forms::Control& controllo, const TipoColoriCD& colori, bool) {
    if (auto* toolbar = dynamic_cast<controls::ToolbarZel2001*>(&controllo)) {
        Toolbar(*toolbar, colori);
    } else if (auto* pulsante = dynamic_cast<controls::PulsanteZel2001*>(&controllo)) {
        Pulsante(*pulsante, colori);
    } else if (auto* albero = dynamic_cast<lists::TlistZEL2001*>(&controllo)) {
        Lista(*albero, colori);
    } else if (auto* lista = dynamic_cast<lists::ListaZEL2001*>(&controllo)) {
        Lista(*lista, colori);
    } else if (auto* cornice = dynamic_cast<FinestraZEL2001*>(&controllo)) {
        RunStep("ImpostaColoriOggettoConColoriCD", [&] { ColoraFinestraConColoriCD(*cornice, colori); });
        Toolbar(cornice->ToolbarPrincipale(), colori);
    } else if (auto* flood = dynamic_cast<QX_Flood*>(&controllo)) {
        BarraAvanzamento(*flood, colori);
    } else if (dynamic_cast<SplitterZEL2001*>(&controllo)) {
        // The drag bar keeps its own colours.
    } else if (auto* barra = dynamic_cast<controls::ScrollbarZel2001*>(&controllo)) {
        BarraDiScorrimento(*barra, colori);
    } else if (auto* media = dynamic_cast<MediaZEL2001*>(&controllo)) {
        Media(*media, colori);
    }
    // Any other control keeps its own colours.
}

}  // namespace vek
