// The chronology window: its controls, its lifecycle, the rows of the list, the year
// search panel and the layout pass.
#include "timeline/FrmFinestraCronologia.h"

#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModGrafica.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "timeline/PannelloData.h"
#include "timeline/RegoleCronologia.h"
#include "windows/FinestraZEL2001.h"
#include "windows/GeometriaListaETesto.h"
#include "windows/ListaETesto.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"

namespace vek {

namespace {

// Shows the chronology's events in a list with the text of the selected one beside it, and finds
// an event by its year. Design creates the controls, Wire ties their events, Form_Load sets them
// up, and activation opens the table through m_tabella. The list then asks for its rows as it
// needs them, and a selected row's text goes to the text box as RTF. The year search looks up a
// position in the same table and makes it the list's current item. Positions are in twips and
// fixed sizes in pixels, with Pixel as the factor between them.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

constexpr std::int32_t kAltezzaSplitterPixel = 2;
constexpr std::int32_t kCellaListaPixel = 17;
constexpr std::int32_t kAltezzaPulsantiPixel = 21;
constexpr std::int32_t kLarghezzaAcdcPixel = 50;
constexpr std::int32_t kLarghezzaAvviaPixel = 70;
constexpr std::int32_t kLarghezzaCercaDataPixel = 75;
// In twips, unlike the pixel constants above: it is passed on unconverted beside a rectangle in
// twips. At 15 twips per pixel it is 61 pixels.
constexpr std::int32_t kAltezzaTestoIniziale = 915;
const gfx::Color kTestoEvidenziato = gfx::Rgb(64, 128, 128);

}  // namespace

FrmFinestraCronologia::FrmFinestraCronologia() : forms::Form("FrmFinestraCronologia") {
    SetName("FrmFinestraCronologia");
}

FrmFinestraCronologia::~FrmFinestraCronologia() = default;

FrmFinestraCronologia& FrmFinestraCronologia::Instance() {
    return forms::DefaultInstance<FrmFinestraCronologia>::Get();
}

// Each member is filled as its control is created. Wire dereferences the accessors without a test,
// so a control whose events are tied there has to be created here.
void FrmFinestraCronologia::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Cronologia",
                                                     .back_color = forms::vbWindowBackground,
                                                     .enabled = true,
                                                     .form = RettangoloForm{0, 0, 8430, 6690},
                                                     .cornice = RettangoloTwips{0, 0, 8430, 6690},
                                                     .titolo_bacchettone = "",
                                                     .colore_testo_bacchettone = kColoreTestoBacchettoneGrigio});
    m_finestra = finestra;

    auto sfondo = finestra->Add<forms::Shape>("ShpSfondo");
    m_sfondo = sfondo;
    sfondo->SetShape(forms::Shape::kRectangle);
    // No border, a solid fill and an opaque back make the shape a plain coloured area;
    // InizializzaControlli gives it its colour.
    sfondo->SetBorderStyle(forms::vbBSNone);
    sfondo->SetFillStyle(forms::vbFSSolid);
    sfondo->SetBackStyle(forms::vbOpaque);

    // One call creates the list, the splitter and the text box. The rectangle is only their
    // starting place, as Form_Resize lays them out again.
    const ControlliListaETesto controlli =
        AggiungiListaETesto(*finestra, RettangoloTwips{0, 600, 8430, 4000}, kAltezzaTestoIniziale);
    m_lista = controlli.lista;
    m_splitter = controlli.splitter;
    m_testo = controlli.testo;

    auto cerca = finestra->Add<controls::PulsanteZel2001>("PulsanteZelPerRicerca");
    m_pulsante_ricerca = cerca;
    cerca->SetColoreTestoHighlight(kTestoEvidenziato);

    PannelloData pannello = AggiungiPannelloData(*finestra, kTestoEvidenziato);
    m_pannello = pannello.pannello;
    m_etichetta = pannello.etichetta;
    m_data = pannello.data;
    m_acdc = pannello.acdc;
    m_avvia = pannello.avvia;
}

// The handlers capture this and fetch their controls through the accessors when they run. A resize
// of the window and one forced by the frame both end in Form_Resize.
void FrmFinestraCronologia::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { Form_Resize(); };

    lists::ListaZEL2001& lista = *ListaZEL();
    // The list holds no copy of the whole table: it asks here for the rows it is about to show.
    lista.vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
        ListaZEL_vRichiestaItem(primo, numero, premuto);
    };
    // Only the text of the chosen item is used; the other values the list sends are dropped.
    lista.SelezioneItem = [this](std::int32_t, std::int32_t, const std::string& testo, std::int16_t,
                                 const std::string&, double, const std::string&) { ListaZEL_SelezioneItem(testo); };
    VekTextDida()->DoppioClick = [this](const std::string& testo) { VekTextDida_DoppioClick(testo); };
    SplitterZEL()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZEL_EseguitoSpostamento(x, y);
    };
    PulsanteZelPerRicerca()->Click = [this] { PulsanteZelPerRicerca_Click(); };
    PicSfondoSelezioni()->Resize = [this] { PicSfondoSelezioni_Resize(); };
    TxtData()->KeyPress = [this](int& key) { TxtData_KeyPress(key); };
    PulsanteZelAvvia()->Click = [this] {
        // The answer changes nothing here, because no work follows that would have to be held
        // back.
        if (!PulsanteZelAvvia_Click()) return;
    };
}

// ---- Lifecycle ---------------------------------------------------------------------------

void FrmFinestraCronologia::Form_Load() {
    RunSteps("Form_Load", {
        [&] { InizializzaControlli(true); },
        [&] { InizializzaText(*VekTextDida(), false); },
        [&] { Centrami(*this); },
    });
}

// With prima_volta the fixed cell sizes are set and the toolbar's buttons added. A later call with
// false renews the colours and captions without adding the two buttons a second time.
void FrmFinestraCronologia::InizializzaControlli(bool prima_volta) {
    const TipoColoriCD& colori = ColoriCDCorrenti();
    RunSteps("InizializzaControlli", {
        [&] {
            forms::Shape& s = *ShpSfondo();
            s.SetBackColor(ColoreControllo(ColoreBluMoravent()));
            s.SetFillColor(ColoreControllo(ColoreBluMoravent()));
            PicSfondoSelezioni()->SetBackColor(ColoreControllo(colori.ColoreSfondo1));
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelACDC();
            // Automatic redraw is off while the properties change and is followed by one Refresh
            // at the end, which saves a redraw for each setter. The controls below follow the same
            // pattern.
            t.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(t, colori, false);
            if (prima_volta) {
                t.SetAltezzaPulsantiInPixel(kAltezzaPulsantiPixel);
                t.SetLarghezzaPulsantiInPixel(kLarghezzaAcdcPixel);
                t.SetBackColor(ColoreControllo(ColoreBluMoravent()));
                // Two latching buttons of one group: pressing one releases the other.
                t.AddButton(0, 3, 2, 0, "");
                t.AddButton(0, 3, 2, 0, "");
                t.Pulsante(1)->SetCaption("a.C.");
                t.Pulsante(2)->SetCaption("d.C.");
                t.Pulsante(1)->Setstato(0);
                // State 2 is the pressed one, so a search starts on "d.C."; PulsanteZelAvvia_Click
                // later reads the state of button 1 to tell the two apart.
                t.Pulsante(2)->Setstato(2);
                for (int i = 1; i <= 2; ++i) ImpostaColoriOggettoConColoriCD(*t.Pulsante(i), colori, false);
            }
            t.SetAutoRefresh(true);
            t.Refresh();
        },
        [&] {
            controls::PulsanteZel2001& a = *PulsanteZelAvvia();
            a.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(a, colori, false);
            a.SetAltezzaInPixel(kAltezzaPulsantiPixel);
            // Only a starting width: PicSfondoSelezioni_Resize stretches the button to the width
            // of the panel.
            a.SetLarghezzaInPixel(kLarghezzaAvviaPixel);
            a.SetTipoPulsante(0);
            a.SetCaption("Avvia");
            a.SetAutoRefresh(true);
            a.Refresh();
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            l.SetAutoRefresh(false);
            FrmPrincipale& p = FrmPrincipale::Instance();
            // Both sets of pictures are taken from one picture box of the main window, so the list
            // relies on that window's controls.
            l.SetPictureBoxContenenteIconeAggiuntive(p.PicPulsantiIconeVarie());
            l.SetPictureBoxContenentePulsanti(p.PicPulsantiIconeVarie());
            if (prima_volta) {
                l.SetAltezzaPulsantiInPixel(kCellaListaPixel);
                l.SetLarghezzaPulsantiInPixel(kCellaListaPixel);
            }
            ImpostaColoriOggettoConColoriCD(l, colori, false);
            l.SetAutoRefresh(true);
            l.Refresh();
        },
        [&] {
            controls::PulsanteZel2001& c = *PulsanteZelPerRicerca();
            c.SetAutoRefresh(false);
            c.SetVisible(true);
            c.SetAltezzaInPixel(kAltezzaPulsantiPixel);
            c.SetLarghezzaInPixel(kLarghezzaCercaDataPixel);
            ImpostaColoriOggettoConColoriCD(c, colori, false);
            // This button's state has to outlast the click, since its handler opens or closes the
            // panel by it; "Avvia" has the other type and its state is not read here.
            c.SetTipoPulsante(1);
            c.SetCaption(" Cerca data ");
            c.SetGestioneDirettaMouse(true);
            c.SetAutoRefresh(true);
            c.Refresh();
        },
    });
}

void FrmFinestraCronologia::Form_Activate() {
    // The steps are handed over together with m_apertura_tentata, which Form_Unload sets back to
    // false. The wait window is shown before the table is opened and taken away before the list
    // gets the focus.
    AttivaListaETesto(*this, m_apertura_tentata,
                      {
                          [&] { Attendere(true, this, 0, false); },
                          [&] { return InizializzaListaCronologia(); },
                          [&] { Attendere(false, nullptr, 0, false); },
                          [&] { SettaIlFocus(*ListaZEL()); },
                      },
                      [this] { return FinestraZEL(); });
}

void FrmFinestraCronologia::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmFinestraCronologia::Form_Unload() {
    // Reset outside the steps, so a failure while closing cannot leave the flag set for the next
    // time the window is used.
    m_apertura_tentata = false;
    RunSteps("Form_Unload", {
        [&] { ChiudiDatabase(); },
        [&] { AMBIENTE_ChiudiAmbiente(kAmbienteCronologia, this); },
    });
}

void FrmFinestraCronologia::ChiudiDatabase() {
    // The list is passed along here as it was to Apri, so the table has to be closed while the
    // control still exists.
    m_tabella.Chiudi(ListaZEL());
}

// ---- The events and their rows -------------------------------------------------------------

Avanti FrmFinestraCronologia::InizializzaListaCronologia() {
    // The table object receives the file, the function that opens it and the list it serves; the
    // first argument is the routine's name.
    return m_tabella.Apri("InizializzaListaCronologia", kFileCronologia, ApriTabellaCronologia, *ListaZEL());
}

void FrmFinestraCronologia::ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                                    std::int32_t IndiceItemCorrentementePremuto) {
    // The list counts its visible rows from 1, while an event carries its position in the table.
    // If events 41, 42 and 43 come back and 42 is the pressed one, they fill rows 1, 2 and 3, row
    // 2 gets state 2 and the others 0, and the values passed with them are 40, 41 and 42.
    RunStep("ListaZEL_vRichiestaItem", [&] {
        // A request that comes before the table is open, or after it was closed, is left
        // unanswered.
        if (!m_tabella.Righe()) return;
        std::vector<EventoCronologia> eventi;
        // A position outside the table fills nothing.
        IgnoraErrori([&] { eventi = EventiDallaPosizione(*m_tabella.Righe(), IndicePrimo, NumeroItemRichiesti); });
        lists::ListaZEL2001& l = *ListaZEL();
        std::int32_t riga = 0;
        // Only as many rows are written as events came back; near the end of the table that can be
        // fewer than the list asked for.
        for (const EventoCronologia& e : eventi) {
            ++riga;
            l.ModificaDatoItem(riga, e.posizione == IndiceItemCorrentementePremuto ? 2 : 0,
                               TestoRigaCronologia(e.anno, e.testo), 0, "", e.posizione - 1, "");
        }
    });
}

void FrmFinestraCronologia::ListaZEL_SelezioneItem(const std::string& testo) {
    // The text has to be in the box as RTF before the second step can format it.
    RunSteps("ListaZEL_SelezioneItem", {
        [&] { VekTextDida()->SetTestoRTF(TrasformaTestoInRTF(testo, true)); },
        [&] { VekTextDida()->FormattaTesto(); },
    });
}

void FrmFinestraCronologia::VekTextDida_DoppioClick(const std::string& TestoSelezionato) {
    RunStep("VekTextDida_DoppioClick", [&] { EseguiRicercaTestoDoppioClick(TestoSelezionato); });
}

// ---- The year search -------------------------------------------------------------------------

void FrmFinestraCronologia::PulsanteZelPerRicerca_Click() {
    const std::int32_t px = Pixel();
    RunStep("PulsanteZelPerRicerca_Click", [&] {
        controls::PulsanteZel2001& c = *PulsanteZelPerRicerca();
        forms::PictureBox& p = *PicSfondoSelezioni();
        // The button's state decides: pressed (2) opens the panel, any other state closes it.
        if (c.stato() != 2) {
            p.SetVisible(false);
            return;
        }
        // The panel's inside is laid out before it is shown, so it does not appear with the button
        // at an old size.
        PicSfondoSelezioni_Resize();
        // The panel hangs one pixel below the button. With the button at 7 pixels and 21 high, its
        // top lies at 7 + 21 + 1 = 29 pixels.
        p.Move(c.Left(), c.Top() + c.Height() + px);
        p.SetVisible(true);
        forms::TextBox& d = *TxtData();
        // The whole text is selected, so a newly typed year replaces the old one. The focus comes
        // last because a hidden box cannot take it.
        d.SetSelStart(0);
        d.SetSelLength(static_cast<int>(d.Text().size()));
        SettaIlFocus(d);
    });
}

void FrmFinestraCronologia::PicSfondoSelezioni_Resize() {
    const std::int32_t px = Pixel();
    RunSteps("PicSfondoSelezioni_Resize", {
        [&] {
            forms::PictureBox& p = *PicSfondoSelezioni();
            controls::PulsanteZel2001& a = *PulsanteZelAvvia();
            // One pixel is left free on each side. A panel 1500 twips wide at 15 twips per pixel
            // gives 1470 twips.
            const std::int32_t larghezza = p.ScaleWidth() - 2 * px;
            // The top is counted from the bottom edge, which keeps the button one pixel above it
            // whatever the panel's height.
            a.Move(px, p.ScaleHeight() - a.Height() - px, larghezza);
            // Move works in twips and this setter in pixels, so the same width is given twice:
            // 1470 twips are 98 pixels.
            a.SetLarghezzaInPixel(larghezza / px);
        },
        [&] { DisegnaBordoControllo(*PicSfondoSelezioni(), true); },
        [&] { PulsanteZelAvvia()->Refresh(); },
    });
}

void FrmFinestraCronologia::TxtData_KeyPress(int& KeyAscii) {
    // Enter searches; the key itself goes on to the box.
    if (KeyAscii == forms::vbKeyReturn && !PulsanteZelAvvia_Click()) return;
}

// Reads the year, moves the list to it, then releases the search button, hides the panel and gives
// the list the focus. Releasing the button keeps its state in agreement with the hidden panel. The
// answer is false only when the list says so while moving; an unusable year ends the click but
// still answers true.
Avanti FrmFinestraCronologia::PulsanteZelAvvia_Click() {
    std::optional<std::int32_t> anno;
    Avanti avanti = true;
    RunSteps("PulsanteZelAvvia_Click", {
        [&] {
            // A year beyond 32 bits ends the click here, silently, with the panel open.
            anno = AnnoDaCercare(TxtData()->Text(), ToolbarZelACDC()->Pulsante(1)->stato() == 2);
            return anno ? Flow::Next : Flow::Exit;
        },
        [&] {
            // Without an open table there is nothing to search, but the panel is still closed by
            // the steps that follow.
            if (!m_tabella.Righe()) return Flow::Next;
            const std::optional<std::int32_t> posizione = PosizioneDellAnno(*m_tabella.Righe(), *anno);
            // A year before every event leaves the list where it is.
            if (!posizione) return Flow::Next;
            lists::ListaZEL2001& l = *ListaZEL();
            avanti = l.SetvItemCorrente(*posizione);
            // Leaves at once with avanti false, so neither the panel nor the focus is touched any
            // more.
            if (!avanti) return Flow::Exit;
            l.SetAutoRefresh(true);
            l.Refresh();
            return Flow::Next;
        },
        [&] { PulsanteZelPerRicerca()->Setstato(0); },
        [&] { PicSfondoSelezioni()->SetVisible(false); },
        [&] { SettaIlFocus(*ListaZEL()); },
    });
    return avanti;
}

// ---- Frame, splitter and layout ------------------------------------------------------------

void FrmFinestraCronologia::FinestraZEL_ClickPulsante(std::int16_t Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] { return PremutoPulsanteDellaCornice(*this, Index); });
}

void FrmFinestraCronologia::SplitterZEL_EseguitoSpostamento(std::int32_t, std::int32_t NewPosY) {
    // Form_Resize is handed on as the layout to run. It starts from the text box's current height,
    // so that height is what carries the splitter's new place into the layout.
    SpostaSplitterListaETesto(*this, *VekTextDida(), NewPosY, [this] { Form_Resize(); });
}

void FrmFinestraCronologia::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    // A resize can arrive while the controls do not exist; without the frame there is nothing to
    // lay out.
    if (!f) return;
    const std::int32_t px = Pixel();
    LayoutListaETesto l;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] { ShpSfondo()->Move(f->ScaleLeft(), f->ScaleTop(), f->ScaleWidth(), f->ScaleHeight()); },
        [&] {
            MisureListaETesto m;
            m.sinistra = f->ScaleLeft();
            m.larghezza = f->ScaleWidth();
            // The list starts two pixels below the top of the background, 30 twips at 15 twips per
            // pixel.
            m.alto_lista = ShpSfondo()->Top() + kAltezzaSplitterPixel * px;
            m.fondo = f->ScaleTop() + f->ScaleHeight();
            // The present height of the text box goes into the calculation, so the division
            // between list and text comes from the controls themselves and not from a constant.
            m.altezza_testo = VekTextDida()->Height();
            m.altezza_form = ScaleHeight();
            m.pixel = px;
            l = CalcolaLayoutListaETesto(m);
        },
    });
    // Placing the controls is a second run of steps, begun once the first has filled l; measuring
    // and moving are not mixed.
    RunSteps("Form_Resize", {
        [&] { DisponiListaETesto(*ListaZEL(), *VekTextDida(), *SplitterZEL(), l, px); },
        [&] {
            controls::PulsanteZel2001& c = *PulsanteZelPerRicerca();
            // The button's right edge ends one pixel left of the frame's main toolbar. With the
            // toolbar at 6000, a button 1125 wide, 15 twips per pixel and an inner left of 0, it
            // lands at 6000 - 1125 - 15 = 4860, and its top at 105.
            c.Move(f->ScaleLeft() + f->ToolbarPrincipale().Left() - c.Width() - px, 7 * px);
        },
    });
}

}  // namespace vek
