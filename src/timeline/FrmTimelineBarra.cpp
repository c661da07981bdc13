// The timeline window's sensitive areas, its toolbar with the drop-down list of timelines,
// and the choice of a comparison.
#include <string>
#include <vector>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "timeline/AreeTimeline.h"
#include "timeline/FrmTimeline.h"
#include "timeline/ToolbarTimeline.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {

// Form positions and sizes are in twips, so a gap given in pixels is multiplied by this ratio. At
// 96 dpi it is 1440 / 96 = 15, which makes the one-pixel gap under the toolbar 15 twips.
int TppX() { return forms::Screen().TwipsPerPixelX(); }
int TppY() { return forms::Screen().TwipsPerPixelY(); }

// Turns the plain pointer a form hands out into a share of the ownership the control already has.
// The picture box must already be held by a shared_ptr, because shared_from_this cannot create the
// first owner; a null pointer comes back as null. The cast is needed because the shared pointer
// obtained is not typed as a PictureBox.
std::shared_ptr<forms::PictureBox> Condivisa(forms::PictureBox* p) {
    return p ? std::static_pointer_cast<forms::PictureBox>(p->shared_from_this()) : nullptr;
}

}  // namespace

// ---- Wiring ------------------------------------------------------------------------------

void FrmTimeline::CollegaBarraEAree() {
    // The handlers below capture the bare form pointer, so they must not be raised once the form
    // is gone. A control that does not exist is skipped, and the others are still connected.
    if (controls::ToolbarZel2001* t = ToolbarZel()) {
        t->ButtonClick = [this](int index) { ToolbarZel_ButtonClick(index); };
        t->MouseMoveEx = [this](int button, int shift, double x, double y, int index) {
            ToolbarZel_MouseMoveEx(button, shift, x, y, index);
        };
    }
    if (lists::ListaZEL2001* l = ListaZEL()) {
        // Only the row's index is passed on; ListaZEL_SelezioneItem reads the row's value back
        // from the list itself.
        l->SelezioneItem = [this](std::int32_t index, std::int32_t, const std::string&, std::int16_t,
                                  const std::string&, double, const std::string&) { ListaZEL_SelezioneItem(index); };
    }
    for (int i = 0; i < kNumeroStrisce; ++i) {
        CartaInterattivaZEL2* c = OCXCartaInterattiva(i);
        if (!c) continue;
        // The strip number is captured by value, so each control keeps reporting its own strip
        // after the loop has ended. A capture by reference would refer to a variable that no
        // longer exists when the event arrives.
        c->ClickSuAreaSensibile = [this, i](std::int32_t immagine, std::int32_t area, const std::string& descrizione,
                                            std::int16_t tipo, const std::string& bersaglio) {
            OCXCartaInterattiva_ClickSuAreaSensibile(i, immagine, area, descrizione, tipo, bersaglio);
        };
        c->Click = [this, i] { OCXCartaInterattiva_Click(i); };
        // The area type travels by reference through to the handler, which leaves it as the
        // control set it.
        c->MouseMoveSuCarta = [this, i](std::int16_t button, std::int16_t shift, float x, float y,
                                        std::int32_t& tipo_area) {
            OCXCartaInterattiva_MouseMoveSuCarta(i, button, shift, x, y, tipo_area);
        };
    }
}

// ---- Sensitive areas ---------------------------------------------------------------------

void FrmTimeline::InizializzaLinkSuImmagini(int striscia, std::int32_t codice) {
    // The control, connection, prefix and link list must all belong to the same strip, so each is
    // looked up with the same index. A missing control ends the step at once, while a missing
    // connection still clears the areas, so that none remain from an earlier pair.
    RunStep("InizializzaLinkSuImmagini", [&] {
        CartaInterattivaZEL2* carta = OCXCartaInterattiva(striscia);
        jet::Database* database = m_database[Striscia(striscia)].get();
        if (!carta) return;
        if (!database) {
            // A strip without its connection shows no areas.
            carta->AREA_Init();
            return;
        }
        // The link list is handed over as the owning pointer itself, not as a plain pointer like
        // the pivot record set, so the list rebuilt for this pair can take the place of the
        // strip's previous one.
        InizializzaAreeStriscia(*carta, *database, m_prefisso[Striscia(striscia)], codice, gRsOggeTabellaPivot.get(),
                                m_rs_link[Striscia(striscia)]);
    });
}

void FrmTimeline::OCXCartaInterattiva_ClickSuAreaSensibile(int /*Index*/, std::int32_t /*CodiceImmagine*/,
                                                           std::int32_t /*CodiceArea*/,
                                                           const std::string& /*DescrizioneLink*/,
                                                           std::int16_t /*LinkType*/, const std::string& LinkTarget) {
    // The target text alone decides what opens; the strip, picture, area and link type play no
    // part.
    ApriLinkAreaTimeline(LinkTarget);
}

void FrmTimeline::OCXCartaInterattiva_Click(int /*Index*/) {
    RunStep("OCXCartaInterattiva_Click", [&] { SpegniTutteLeTendine(); });
}

void FrmTimeline::OCXCartaInterattiva_MouseMoveSuCarta(int /*Index*/, std::int16_t /*Button*/, std::int16_t /*Shift*/,
                                                       float /*X*/, float /*Y*/, std::int32_t& /*TipoArea*/) {
    // Moving the pointer over a strip is enough to close the list and the date panel, without a
    // click. This runs on every move event, so it has to stay cheap and harmless when everything
    // is already closed.
    RunStep("OCXCartaInterattiva_MouseMoveSuCarta", [&] { SpegniTutteLeTendine(); });
}

// ---- Toolbar and list set-up -------------------------------------------------------------

void FrmTimeline::InizializzaToolbarEListe(bool prima_volta) {
    // With prima_volta the controls are built and sized; without it they are only recoloured and
    // redrawn. Each control has its automatic refresh switched off before the changes and on again
    // after them, followed by one explicit Refresh.
    const TipoColoriCD& colori = ColoriCDCorrenti();
    const gfx::Color blu = ColoreControllo(ColoreBluMoravent());
    RunSteps("InizializzaToolbarEListe", {
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZel();
            t.SetVisible(true);
            t.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(t, colori, false);
        },
        [&] {
            // Adding buttons is not repeatable: a second pass would append three more to the
            // toolbar. The early return leaves only this step, so the next one still switches the
            // automatic refresh back on.
            if (!prima_volta) return;
            controls::ToolbarZel2001& t = *ToolbarZel();
            t.SetAltezzaPulsantiInPixel(kAltezzaPulsantiBarraPixel);
            t.SetLarghezzaPulsantiInPixel(kLarghezzaPulsantiBarraPixel);
            t.SetBackColor(blu);
            // Three latching text buttons of one group: pressing one releases the others.
            for (int i = 0; i < kNumeroPulsantiToolbarTimeline; ++i) t.AddButton(0, 3, 1, 0, "");
            for (int i = 1; i <= kNumeroPulsantiToolbarTimeline; ++i) {
                // Buttons count from 1 and the caption table from 0, so button 1 takes caption 0
                // and button 3 takes caption 2.
                t.Pulsante(i)->SetCaption(kCaptionPulsantiToolbarTimeline[i - 1]);
                ImpostaColoriOggettoConColoriCD(*t.Pulsante(i), colori, false);
            }
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZel();
            t.SetAutoRefresh(true);
            t.Refresh();
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelACDC();
            t.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(t, colori, false);
            if (prima_volta) {
                t.SetAltezzaPulsantiInPixel(kAltezzaPulsantiBarraPixel);
                t.SetLarghezzaPulsantiInPixel(kLarghezzaPulsantiEraPixel);
                t.SetBackColor(blu);
                // A second press of the pressed era button changes nothing.
                t.AddButton(0, 3, 2, 0, "");
                t.AddButton(0, 3, 2, 0, "");
                t.Pulsante(1)->SetCaption("a.C.");
                t.Pulsante(2)->SetCaption("d.C.");
                // The panel starts on "d.C.". This is set only on the first pass, so a later
                // recolouring keeps the era the reader has chosen.
                t.Pulsante(1)->Setstato(kStatoNormale);
                t.Pulsante(2)->Setstato(kStatoCorrente);
                for (int i = 1; i <= 2; ++i) ImpostaColoriOggettoConColoriCD(*t.Pulsante(i), colori, false);
            }
            t.SetAutoRefresh(true);
            t.Refresh();
        },
        [&] {
            controls::PulsanteZel2001& a = *PulsanteZelAvvia();
            a.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(a, colori, false);
            if (prima_volta) {
                a.SetAltezzaInPixel(kAltezzaPulsantiBarraPixel);
                a.SetLarghezzaInPixel(kLarghezzaPulsanteAvviaPixel);
                a.SetTipoPulsante(0);
                a.SetCaption("Avvia");
            }
            a.SetAutoRefresh(true);
            a.Refresh();
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            l.SetAutoRefresh(false);
            // The extra icons are assigned again on every pass, whereas the button pictures and
            // sizes below are set only once.
            l.SetPictureBoxContenenteIconeAggiuntive(Condivisa(FrmPrincipale::Instance().PicIconeCD()));
            if (prima_volta) {
                l.SetPictureBoxContenentePulsanti(FrmPrincipale::Instance().PicPulsantiIconeVarie());
                l.SetAltezzaPulsantiInPixel(kAltezzaPulsantiListaPixel);
                l.SetLarghezzaPulsantiInPixel(kLarghezzaPulsantiListaPixel);
            }
            ImpostaColoriOggettoConColoriCD(l, colori, false);
            l.SetPermettiClickSuStatoDisabilitato(true);
            l.SetAutoRefresh(true);
            l.Refresh();
        },
    });
}

// ---- Toolbar commands --------------------------------------------------------------------

void FrmTimeline::ToolbarZel_ButtonClick(int Index) {
    RunSteps("ToolbarZel_ButtonClick", {
        [&] {
            // The button has already changed state when this runs, so its state tells an opening
            // press from a closing one. The first press on "Cambia" finds it current and goes on
            // to the next step, which fills the list; a second press finds it released, hides both
            // the list and the panel and exits. An index without a button takes the closing path
            // too.
            controls::PulsanteZel2001* p = ToolbarZel()->Pulsante(Index);
            if (p && p->stato() == kStatoCorrente) return Flow::Next;
            // The press released the button: its drop-down closes.
            ListaZEL()->SetVisible(false);
            PicSfondoSelezioni()->SetVisible(false);
            return Flow::Exit;
        },
        [&] {
            switch (Index) {
                case kPulsanteCambia:
                    // The list and the date panel drop from the same toolbar, so each command
                    // hides the other one before showing its own.
                    PicSfondoSelezioni()->SetVisible(false);
                    RiempiListaConElencoTimelines();
                    break;
                case kPulsanteConfronta:
                    PicSfondoSelezioni()->SetVisible(false);
                    RiempiListaPerConfronto();
                    break;
                case kPulsanteCercaData: {
                    ListaZEL()->SetVisible(false);
                    PicSfondoSelezioni_Resize();
                    controls::ToolbarZel2001& t = *ToolbarZel();
                    forms::PictureBox& pannello = *PicSfondoSelezioni();
                    // The button's position is relative to the toolbar, so the toolbar's own
                    // offset is added. With the toolbar at left 120, top 60 and height 375, and
                    // the button at 1500, the panel goes to 1620, 450 at 15 twips per pixel.
                    pannello.Move(t.Left() + t.Pulsante(kPulsanteCercaData)->Left(), t.Top() + t.Height() + TppY());
                    pannello.SetVisible(true);
                    forms::TextBox& data = *TxtData();
                    // The whole text is selected so that typing replaces the previous year. The
                    // focus is given last, once the panel holding the box is visible.
                    data.SetSelStart(0);
                    data.SetSelLength(static_cast<int>(data.Text().size()));
                    SettaIlFocus(data);
                    break;
                }
                default:
                    break;
            }
        },
    });
}

void FrmTimeline::ToolbarZel_MouseMoveEx(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/, int /*Index*/) {
    // The toolbar highlights the button under the pointer itself; the buttons carry no tooltip.
}

namespace {

// Replaces all rows and leaves the list hidden; the callers show it again after placing it. The
// sub-type stored with each row is the number that ListaZEL_SelezioneItem later reads back as the
// choice, so the two must stay in step.
void RiempiLista(lists::ListaZEL2001& l, const std::vector<RigaListaTimeline>& righe) {
    l.SetVisible(false);
    l.Clear();
    for (const RigaListaTimeline& r : righe) l.AggiungiDatoItem(r.stato, r.testo, 0, "", r.sotto_tipo, r.codice);
}

}  // namespace

void FrmTimeline::RiempiListaConElencoTimelines() {
    RunSteps("RiempiListaConElencoTimelines", {
        [&] {
            // The prefix lookup is passed in as a function, so the row builder can turn sub-types
            // into picture prefixes without knowing the form.
            RiempiLista(*ListaZEL(), RigheListaTimelines(gNumeroCDCorrente, SottoTipoAmbiente(),
                                                         [this](std::int32_t t) { return DaTipoAmbienteAStringaCodifica(t); }));
        },
        [&] {
            // Under the toolbar's left edge, a little wider and taller than its rows.
            lists::ListaZEL2001& l = *ListaZEL();
            const controls::ToolbarZel2001& t = *ToolbarZel();
            // The size is taken from the rows, so this must follow the filling. At 15 twips per
            // pixel the margins are 60 and 30 twips: rows measuring 3000 by 1200 give a list of
            // 3060 by 1230.
            l.Move(t.Left(), t.Top() + t.Height() + TppY(), l.MaxLarghezza() + 4 * TppX(), l.MaxAltezza() + 2 * TppY());
        },
        [&] {
            ListaZEL()->Refresh();
            ListaZEL()->SetVisible(true);
        },
    });
}

void FrmTimeline::RiempiListaPerConfronto() {
    RunSteps("RiempiListaPerConfronto", {
        [&] {
            // Unlike the list for switching, this one also depends on the comparison now shown, so
            // it is rebuilt at each opening.
            RiempiLista(*ListaZEL(),
                        RigheListaConfronto(gNumeroCDCorrente, SottoTipoAmbiente(), TimeLineDiConfronto(),
                                            [this](std::int32_t t) { return DaTipoAmbienteAStringaCodifica(t); }));
        },
        [&] {
            // Under "Confronta", exactly as wide and tall as its rows (none: height 0).
            lists::ListaZEL2001& l = *ListaZEL();
            const controls::ToolbarZel2001& t = *ToolbarZel();
            l.Move(t.Left() + t.Pulsante(kPulsanteConfronta)->Left(), t.Top() + t.Height() + TppY(), l.MaxLarghezza(),
                   l.MaxAltezza());
        },
        [&] {
            ListaZEL()->Refresh();
            ListaZEL()->SetVisible(true);
        },
    });
}

void FrmTimeline::ListaZEL_SelezioneItem(std::int32_t Index) {
    RunSteps("ListaZEL_SelezioneItem", {
        [&] {
            // One list serves both commands, and the row holds only a sub-type; which button is
            // latched decides its meaning. The value and the button's state must therefore be read
            // before anything closes the list or releases the buttons.
            const std::int32_t scelta = vb::CLng(ListaZEL()->ItemDataNumerico(Index));
            if (ToolbarZel()->Pulsante(kPulsanteCambia)->stato() == kStatoCorrente) {
                // The switch opens through the main window 200 ms later. The choice is made:
                // the list closes and "Cambia" is released now, rather than stay over the
                // strips until the reader clicks one.
                SpegniTutteLeTendine();
                std::int32_t sotto_tipo = scelta;
                // Exit skips the remaining steps, which belong to the comparison; the list and the
                // buttons were already dealt with above.
                FrmPrincipale::Instance().ClickSuLink("", "1", kAmbienteTimeline, sotto_tipo);
                return Flow::Exit;
            }
            // The comparison reopens the window where it stands, with the chosen strip under it.
            forms::Screen().SetMousePointer(forms::vbHourglass);
            // The picture code, sub-type and position are copied before Init, which releases the
            // strips and sets this state anew. A main strip standing at -4500 twips, 300 pixels at
            // 15 twips each, is thus reopened at -4500 with the new comparison beneath it.
            const std::int32_t codice = CodiceImmagineCorrente();
            const std::int32_t sotto_tipo = SottoTipoAmbiente();
            const std::int32_t posizione = OCXCartaInterattiva(kStrisciaPrincipale)->PosPanningLeft();
            Init(codice, sotto_tipo, scelta, posizione);
            return Flow::Next;
        },
        [&] { forms::Screen().SetMousePointer(forms::vbDefault); },
        [&] {
            // "Confronta" is still latched here. Left so, its next press would release it, and
            // ToolbarZel_ButtonClick would close the list instead of opening it.
            for (int i = 1; i <= kNumeroPulsantiToolbarTimeline; ++i) ToolbarZel()->Pulsante(i)->Setstato(kStatoNormale);
        },
        [&] { ListaZEL()->SetVisible(false); },
    });
}

void FrmTimeline::SpegniTutteLeTendine() {
    RunSteps("SpegniTutteLeTendine", {
        [&] {
            controls::ToolbarZel2001* t = ToolbarZel();
            // The controls are null while the window is not loaded, so each is checked. Without a
            // toolbar only this step ends; the panel and the list are still hidden by the steps
            // that follow.
            if (!t) return;
            for (int i = 1; i <= kNumeroPulsantiToolbarTimeline; ++i) {
                // The resting state is asked for per button and sub-type, since it need not be the
                // same for all of them.
                if (controls::PulsanteZel2001* p = t->Pulsante(i)) p->Setstato(StatoPulsanteATendineChiuse(i, SottoTipoAmbiente()));
            }
        },
        [&] {
            if (forms::PictureBox* p = PicSfondoSelezioni()) p->SetVisible(false);
        },
        [&] {
            if (lists::ListaZEL2001* l = ListaZEL()) l->SetVisible(false);
        },
    });
}

}  // namespace vek
