// The dictionary window: its controls, its lifecycle, the opening of a dictionary, the
// rows of the list, the search, the switch of dictionary and the layout pass.
#include "search/FrmFinestraDizionario.h"

#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "search/GeometriaFinestraDizionario.h"
#include "search/RegoleDizionario.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ListaETesto.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"

namespace vek {

namespace {

// Runs a window that shows a list of headwords above a text pane and reads the entries from an
// open table only as the list asks for them. The controls are built, wired and sized first, and
// the table is opened by the first activation. Each row given to the list carries the entry's
// counter and its body, so a selection can show the text without reading the table again. Typing,
// a double click in the pane and a switch of dictionary all look up the text of the search box.
// The flag m_sinonimi decides which table is opened, so it has to be set before each opening.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

// The sizes are in pixels and are multiplied by the twips per pixel where a control takes twips:
// at 15 twips per pixel the band is 18 * 15 = 270 and the box 15 * 15 = 225, the heights Design
// starts with. Setters whose names end in InPixel take them as they are.
constexpr std::int32_t kAltezzaBandaPixel = 18;
constexpr std::int32_t kAltezzaCasellaPixel = 15;
constexpr std::int32_t kAltezzaSplitterPixel = 2;
constexpr std::int32_t kCellaListaPixel = 17;
constexpr std::int32_t kAltezzaPulsantiPixel = 21;
constexpr std::int32_t kLarghezzaPulsantiPixel = 200;
// The toolbar has to hold both buttons side by side: 2 * 200 = 400 pixels. A change of button
// width needs the same change here.
constexpr std::int32_t kLarghezzaToolbarPixel = 400;

}  // namespace

FrmFinestraDizionario::FrmFinestraDizionario() : forms::Form("FrmFinestraDizionario") {
    SetName("FrmFinestraDizionario");
}

FrmFinestraDizionario::~FrmFinestraDizionario() = default;

FrmFinestraDizionario& FrmFinestraDizionario::Instance() {
    return forms::DefaultInstance<FrmFinestraDizionario>::Get();
}

void FrmFinestraDizionario::Design() {
    // The window layer gives the window its size after configuring the frame; a size of its
    // own here makes that a resize, which lays the controls out under the frame's bars.
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Dizionario",
                                                     .enabled = true,
                                                     .form = RettangoloForm{0, 0, 9000, 6900},
                                                     .cornice = RettangoloTwips{0, 0, 9000, 6900}});
    // The members are weak pointers and do not keep the controls alive, so the accessors return
    // null once a control is gone.
    m_finestra = finestra;

    auto toolbar = finestra->Add<controls::ToolbarZel2001>("ToolbarZelTipoLista");
    m_toolbar = toolbar;
    toolbar->Move(2400, 15, 6000, 315);

    auto sfondo = finestra->Add<forms::Shape>("ShpSfondoSelezione");
    m_sfondo = sfondo;
    sfondo->SetShape(forms::Shape::kRectangle);
    sfondo->SetBorderStyle(forms::vbBSNone);
    sfondo->SetFillStyle(forms::vbFSSolid);
    sfondo->SetFillColor(forms::vbWindowBackground);
    sfondo->SetBackStyle(forms::vbOpaque);
    sfondo->SetBackColor(forms::vbWindowBackground);
    sfondo->Move(120, 600, 9360, 270);

    auto casella = finestra->Add<forms::TextBox>("TxtSelezione");
    m_casella = casella;
    casella->SetBorderStyle(0);
    casella->SetMultiLine(true);
    casella->SetFontName("Arial");
    casella->SetFontSize(9);
    // The box lies inside the band: 30 twips in from its left and top, and ending at 855 against
    // the band's 870, so that the band shows around it as a margin.
    casella->Move(150, 630, 9240, 225);

    // One helper creates the list, the bar and the text pane inside a single rectangle, and their
    // handles are stored here for the accessors.
    const ControlliListaETesto controlli =
        AggiungiListaETesto(*finestra, RettangoloTwips{120, 900, 9360, 4000}, kAltezzaTestoIniziale);
    m_lista = controlli.lista;
    m_splitter = controlli.splitter;
    m_testo = controlli.testo;
}

// Must run after Design, because the controls are dereferenced here without a null test.
void FrmFinestraDizionario::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    // The integer argument is left untouched, so this handler does not hold the unload back.
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { Form_Resize(); };

    ToolbarZelTipoLista()->ButtonClick = [this](int index) { ToolbarZelTipoLista_ButtonClick(index); };
    // The answer matters to a caller with more steps to run, such as the switch of dictionary.
    // Nothing follows here, so it is dropped.
    TxtSelezione()->Change = [this] {
        if (!TxtSelezione_Change()) return;
    };
    TxtSelezione()->KeyPress = [this](int& key) { TxtSelezione_KeyPress(key); };
    lists::ListaZEL2001& lista = *ListaZEL();
    lista.vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
        ListaZEL_vRichiestaItem(primo, numero, premuto);
    };
    // Only the row index is passed on; the handler fetches the body from the list with it.
    lista.SelezioneItem = [this](std::int32_t index, std::int32_t, const std::string&, std::int16_t,
                                 const std::string&, double, const std::string&) { ListaZEL_SelezioneItem(index); };
    VekTextDida()->DoppioClick = [this](const std::string& testo) { VekTextDida_DoppioClick(testo); };
    SplitterZEL()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZEL_EseguitoSpostamento(x, y);
    };
}

// ---- Lifecycle ---------------------------------------------------------------------------

void FrmFinestraDizionario::Form_Load() {
    const std::int32_t px = Pixel();
    // The table is not opened here but at the first activation. The flag starts false, in
    // agreement with the first toolbar button, which InizializzaToolbar sets as the pressed one.
    RunSteps("Form_Load", {
        [&] { m_sinonimi = false; },
        [&] {
            SplitterZEL2001& s = *SplitterZEL();
            s.Move(s.Left(), s.Top(), s.Width(), kAltezzaSplitterPixel * px);
            // Orientation 0 goes with a bar that is thin in height and whose drop is read by its y
            // position.
            s.SetOrientamento(0);
        },
        [&] {
            forms::Shape& b = *ShpSfondoSelezione();
            // Only the heights change here. Form_Resize reads them back as input to the layout, so
            // a different band or box height is set here and not there.
            b.Move(b.Left(), b.Top(), b.Width(), kAltezzaBandaPixel * px);
            forms::TextBox& t = *TxtSelezione();
            t.Move(t.Left(), t.Top(), t.Width(), kAltezzaCasellaPixel * px);
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            FrmPrincipale& p = FrmPrincipale::Instance();
            l.SetPictureBoxContenenteIconeAggiuntive(p.PicPulsantiIconeVarie());
            l.SetPictureBoxContenentePulsanti(p.PicPulsantiIconeVarie());
            l.SetAltezzaPulsantiInPixel(kCellaListaPixel);
            l.SetLarghezzaPulsantiInPixel(kCellaListaPixel);
            ImpostaColoriOggettoConColoriCD(l, ColoriCDCorrenti(), false);
        },
        [&] { InizializzaToolbar(); },
        [&] { TxtSelezione()->SetEnabled(true); },
    });
}

// Automatic refresh is off from the first step to the last, so the toolbar is painted once,
// complete. Captions, state and button colours come after AddButton because Pulsante(i) needs the
// buttons to exist; they are numbered from 1.
void FrmFinestraDizionario::InizializzaToolbar() {
    const std::int32_t px = Pixel();
    RunSteps("InizializzaToolbar", {
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            t.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(t, ColoriCDCorrenti(), false);
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            t.SetAltezzaPulsantiInPixel(kAltezzaPulsantiPixel);
            t.SetLarghezzaPulsantiInPixel(kLarghezzaPulsantiPixel);
            t.SetBackColor(ColoreControllo(ColoreBluMoravent()));
        },
        [&] {
            // Two captioned buttons in one radio group: pressing one releases the other.
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            t.AddButton(0, 3, 2, 0, "");
            t.AddButton(0, 3, 2, 0, "");
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            t.Pulsante(1)->SetCaption("LINGUA ITALIANA");
            t.Pulsante(2)->SetCaption("SINONIMI E CONTRARI");
            // State 2 is the pressed state, the same value the click handler tests on button 2. It
            // must agree with m_sinonimi being false at load.
            t.Pulsante(1)->Setstato(2);
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            for (int i = 1; i <= 2; ++i) ImpostaColoriOggettoConColoriCD(*t.Pulsante(i), ColoriCDCorrenti(), false);
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            t.Move(t.Left(), t.Top(), kLarghezzaToolbarPixel * px);
            t.SetAutoRefresh(true);
            t.Refresh();
        },
    });
}

void FrmFinestraDizionario::Form_Activate() {
    // The steps are the work of the first activation, with m_gia_attivata as the guard. The wait
    // indication is shown and events are pumped before the table is opened, and the steps that
    // return an answer can stop the ones after them.
    AttivaListaETesto(*this, m_gia_attivata,
                      {
                          [&] { Attendere(true, this, 0, false); },
                          [&] { return SafeDoEvents(1, *this); },
                          [&] { InizializzaText(*VekTextDida(), false); },
                          [&] { return InizializzaListaDizionario(); },
                          [&] { Attendere(false, nullptr, 0, false); },
                      },
                      [this] { return FinestraZEL(); });
}

void FrmFinestraDizionario::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmFinestraDizionario::Form_Unload() {
    // Clearing the guard lets a later load of the window open the table again.
    m_gia_attivata = false;
    ChiudiDatabase();
}

// Shared by the unload and the switch of dictionary. The list is passed as a pointer because it
// may already be gone.
void FrmFinestraDizionario::ChiudiDatabase() {
    m_tabella.Chiudi(ListaZEL());
}

// ---- The dictionary and its rows ---------------------------------------------------------

Avanti FrmFinestraDizionario::InizializzaListaDizionario() {
    // The callback reads m_sinonimi when the table is opened, so a caller that changes dictionary
    // sets the flag before calling this. Both dictionaries come from the same file and differ in
    // the table chosen.
    return m_tabella.Apri(
        "InizializzaListaDizionario", kFileDizionario,
        [this](jet::Database& db) { return ApriTabellaDizionario(db, m_sinonimi); }, *ListaZEL(),
        m_casella.lock());
}

// Two numberings meet here: `riga` counts the visible rows from 1, while the counter numbers the
// entries of the whole dictionary. With consecutive counters, a request for 20 entries from 101
// puts entry 101 in row 1, and if 103 is the pressed item, row 3 gets state 2. Near the end of the
// table fewer entries come back and the loop simply ends sooner.
void FrmFinestraDizionario::ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                                    std::int32_t IndiceItemCorrentementePremuto) {
    RunStep("ListaZEL_vRichiestaItem", [&] {
        if (!m_tabella.Righe()) return;
        lists::ListaZEL2001& l = *ListaZEL();
        std::int32_t riga = 0;
        for (const VoceDizionario& v : VociDaContatore(*m_tabella.Righe(), IndicePrimo, NumeroItemRichiesti)) {
            ++riga;
            // The counter goes into the numeric data and the body into the string data, where
            // ListaZEL_SelezioneItem finds it.
            l.ModificaDatoItem(riga, v.contatore == IndiceItemCorrentementePremuto ? 2 : 0, v.voce, 0, "",
                               v.contatore, v.corpo);
        }
    });
}

// The body is stored before it is shown, because MostraIlTesto takes its text from
// m_corpo_corrente and has no argument.
void FrmFinestraDizionario::ListaZEL_SelezioneItem(std::int32_t Index) {
    RunSteps("ListaZEL_SelezioneItem", {
        [&] { m_corpo_corrente = ListaZEL()->ItemDataStringa(Index); },
        [&] { MostraIlTesto(); },
    });
}

void FrmFinestraDizionario::MostraIlTesto() {
    RunSteps("MostraIlTesto", {
        // The body is plain text: the conversion escapes what the rich text would read as
        // its own markup.
        [&] { VekTextDida()->SetTestoRTF(TrasformaTestoInRTF(m_corpo_corrente, true)); },
        [&] { VekTextDida()->FormattaTesto(); },
    });
}

// ---- Search ------------------------------------------------------------------------------

Avanti FrmFinestraDizionario::TxtSelezione_Change() {
    // Starts true so that the early returns (box disabled, no table, no entry found) let the
    // caller go on. Only the list can turn it false.
    Avanti avanti = true;
    RunStep("TxtSelezione_Change", [&] {
        forms::TextBox* casella = TxtSelezione();
        // The list writes a chosen headword with the box disabled: no search for that.
        if (!casella || !casella->Enabled() || !m_tabella.Righe()) return;
        const std::optional<std::int32_t> contatore =
            ContatoreDellaChiave(*m_tabella.Righe(), ChiaveRicercaDizionario(casella->Text()));
        // A text after every entry leaves the list where it is.
        if (!contatore) return;
        // The counter found serves directly as the list's item number, the same numbering in which
        // the list later requests its rows.
        avanti = ListaZEL()->SetvItemCorrente(*contatore);
    });
    return avanti;
}

void FrmFinestraDizionario::TxtSelezione_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Zeroing the code swallows the key; in a multi-line box Return would otherwise add a line
    // break to the searched text. No search is needed, since each change of the text has already
    // moved the list.
    KeyAscii = 0;
    MostraIlTesto();
}

void FrmFinestraDizionario::VekTextDida_DoppioClick(const std::string& TestoSelezionato) {
    RunStep("VekTextDida_DoppioClick", [&] {
        forms::TextBox& casella = *TxtSelezione();
        // The search is not called here: the new text raises the box's Change event, which runs
        // it.
        casella.SetText(ParolaDaCercare(TestoSelezionato));
        // The caret follows the new text, as after typing it (a start past the end stops at it).
        casella.SetSelStart(static_cast<int>(casella.Text().size()));
    });
}

// The index is ignored and the state of the second button is read instead. Pressing the button
// already down gives the same value as m_sinonimi, and the run ends without reloading anything.
void FrmFinestraDizionario::ToolbarZelTipoLista_ButtonClick(int) {
    RunSteps("ToolbarZelTipoLista_ButtonClick", {
        [&] {
            const bool sinonimi = ToolbarZelTipoLista()->Pulsante(2)->stato() == 2;
            if (sinonimi == m_sinonimi) return Flow::Exit;
            m_sinonimi = sinonimi;
            return Flow::Next;
        },
        [&] { ListaZEL()->Clear(); },
        [&] { ChiudiDatabase(); },
        [&] { return InizializzaListaDizionario(); },
        [&] {
            // The typed text survives the switch and is looked for in the other dictionary;
            // with none the other dictionary starts at its first entry.
            if (!TxtSelezione()->Text().empty()) return Prosegue(TxtSelezione_Change());
            lists::ListaZEL2001& l = *ListaZEL();
            // Fills the visible rows from the first entry, with item 1 marked as the pressed one,
            // exactly as if the list had asked for them.
            ListaZEL_vRichiestaItem(1, l.NumItemVisualizzabili(), 1);
            l.Refresh();
            return Flow::Next;
        },
    });
}

// ---- Frame, splitter and layout ------------------------------------------------------------

void FrmFinestraDizionario::FinestraZEL_ClickPulsante(std::int16_t Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] { return PremutoPulsanteDellaCornice(*this, Index); });
}

void FrmFinestraDizionario::SplitterZEL_EseguitoSpostamento(std::int32_t, std::int32_t NewPosY) {
    // The drop changes the height of the text pane, and Form_Resize then reads that height and
    // arranges the rest around it. The x position has no part in it.
    SpostaSplitterListaETesto(*this, *VekTextDida(), NewPosY, [this] { Form_Resize(); });
}

void FrmFinestraDizionario::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    if (!f) return;
    const std::int32_t px = Pixel();
    // Declared outside the steps because one step fills it and the later ones, including the
    // second run, place the controls from it.
    LayoutFinestraDizionario l;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            MisureFinestraDizionario m;
            // These are the frame's inner measures, valid only after the step above has fitted the
            // frame to the form.
            m.sl = f->ScaleLeft();
            m.st = f->ScaleTop();
            m.sw = f->ScaleWidth();
            m.sh = f->ScaleHeight();
            m.pixel = px;
            m.sinistra_toolbar_cornice = f->ToolbarPrincipale().Left();
            m.larghezza_toolbar = ToolbarZelTipoLista()->Width();
            m.altezza_toolbar = ToolbarZelTipoLista()->Height();
            m.altezza_banda = ShpSfondoSelezione()->Height();
            m.altezza_casella = TxtSelezione()->Height();
            m.altezza_testo = VekTextDida()->Height();
            m.altezza_form = ScaleHeight();
            l = CalcolaLayoutFinestraDizionario(m);
        },
        [&] {
            controls::ToolbarZel2001& t = *ToolbarZelTipoLista();
            // Only the position is given, so the toolbar keeps the width and height just measured.
            t.Move(l.sinistra_toolbar, l.alto_toolbar);
            t.Refresh();
        },
        [&] { ShpSfondoSelezione()->Move(l.banda.left, l.banda.top, l.banda.width); },
        [&] { TxtSelezione()->Move(l.casella.left, l.casella.top, l.casella.width); },
    });
    RunSteps("Form_Resize", {
        [&] { DisponiListaETesto(*ListaZEL(), *VekTextDida(), *SplitterZEL(), l, px); },
    });
}

}  // namespace vek
