// The timelines window: its controls, the opening of a timeline into its strips, the picture
// pairs and their scrolling, and the window's own events.
#include "timeline/FrmTimeline.h"

#include <algorithm>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "common/PathHelpers.h"
#include "common/VBLockWindowUpdate.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"
#include "timeline/PannelloData.h"
#include "timeline/ScalaAnni.h"
#include "timeline/StrisceTimeline.h"
#include "timeline/TimelineCursore.h"
#include "timeline/TimelineLayout.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"

namespace vek {

namespace {

// Layout sums here work in twips while sizes are given in pixels: a pixel count is multiplied by
// this factor, which serves both axes.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

constexpr const char* kDatabaseTimeline = "0_Vek2002.mdb";
const gfx::Color kTestoBacchettone = gfx::Rgb(178, 180, 166);
const gfx::Color kTestoEvidenziato = gfx::Rgb(64, 128, 128);
// The button is a square of 21 pixels and the picture drawn on it one of 15; PreparaPulsanteScroll
// hands both to the button in pixels, not twips.
constexpr std::int32_t kLatoPulsanteScrollPx = 21;
constexpr std::int32_t kLatoBitmapScrollPx = 15;
// The state of the toolbar's "Confronta" button (button 2): normal, or disabled and grey.
constexpr int kPulsanteConfronta = 2;
// Place of the date search button in the toolbar, counted from 1 like the others;
// RilasciaCercaData uses it to let the button go.
constexpr int kPulsanteCercaData = 3;
constexpr std::int32_t kStatoNormale = 0;
constexpr std::int32_t kStatoDisabilitato = 3;

// Captions of the hidden notes, in the order of the Label1 indexes 0 to 5. Design loops over
// exactly six, so a change of length must be made in both places.
const char* const kNoteLabel1[6] = {"Sfondo della finestra",
                                    "TimeLine principale",
                                    "TimeLine di confronto",
                                    "TimeLine del tempo",
                                    "Toolbar pulsanti Cambia Confronta e Data",
                                    "Lista per elenco dopo pressione pulsante toolbar"};

}  // namespace

FrmTimeline::FrmTimeline() : forms::Form("FrmTimeline") { SetName("FrmTimeline"); }

FrmTimeline::~FrmTimeline() = default;

FrmTimeline& FrmTimeline::Instance() { return forms::DefaultInstance<FrmTimeline>::Get(); }

// Turns a strip number into an array subscript and raises error 9 outside the range. The check
// comes before the cast, since a negative number cast to an unsigned type would become a huge
// subscript.
std::size_t FrmTimeline::Striscia(int striscia) {
    if (striscia < 0 || striscia >= kNumeroStrisce) throw VbError(9, "FrmTimeline", "Indice non compreso nell'intervallo");
    return static_cast<std::size_t>(striscia);
}

// The window keeps weak references to its controls: the answer is null once the control is gone,
// and the pointer does not keep it alive, so it is for immediate use and not for storing.
CartaInterattivaZEL2* FrmTimeline::OCXCartaInterattiva(int index) const {
    return m_strisce[Striscia(index)].lock().get();
}

// Index 0 is the button that scrolls left and 1 the one that scrolls right; another index raises
// error 9.
controls::PulsanteZel2001* FrmTimeline::PulsanteZelScroll(int index) const {
    if (index < 0 || index > 1) throw VbError(9, "FrmTimeline", "Indice non compreso nell'intervallo");
    return m_scroll[static_cast<std::size_t>(index)].lock().get();
}

// The limit is the size of the array and not the number of labels made: Design fills 0 to 5 and 7,
// so an index inside the range can still give null.
forms::Label* FrmTimeline::Label1(int index) const {
    if (index < 0 || index >= static_cast<int>(m_label1.size())) {
        throw VbError(9, "FrmTimeline", "Indice non compreso nell'intervallo");
    }
    return m_label1[static_cast<std::size_t>(index)].lock().get();
}

// ---- Design and wiring ---------------------------------------------------------------------

void FrmTimeline::Design() {
    // The frame is made first because the controls below are added to it and not to the form;
    // their coordinates are therefore relative to the frame.
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Cronologia",
                                                     .back_color = forms::vbWindowBackground,
                                                     .enabled = true,
                                                     .form = RettangoloForm{0, 0, 7155, 5385},
                                                     .cornice = RettangoloTwips{0, 0, 7155, 5385},
                                                     .titolo = "TIMELINE",
                                                     .titolo_bacchettone = "",
                                                     .colore_testo_bacchettone = kTestoBacchettone});
    m_finestra = finestra;

    // From the bottom of the stack up: the notes, the background, the strips, the toolbar,
    // the date panel, the list and the scroll buttons.
    for (int i = 0; i < 6; ++i) {
        auto nota = finestra->Add<forms::Label>("Label1");
        nota->SetIndex(i);
        // The notes exist as controls but stay hidden; they only name the areas of the window.
        nota->SetVisible(false);
        nota->SetCaption(kNoteLabel1[i]);
        m_label1[static_cast<std::size_t>(i)] = nota;
    }
    auto sfondo = finestra->Add<forms::Label>("lblSfondoBianco");
    m_sfondo = sfondo;
    // White holds until Init, which replaces it with a colour of the current disc.
    sfondo->SetBackColor(gfx::Rgb(255, 255, 255));
    sfondo->SetMouseIcon(PuntatoreSfondoTimeline(), gfx::Point{0, 0});
    sfondo->SetMousePointer(forms::vbCustom);

    for (int i = 0; i < kNumeroStrisce; ++i) {
        auto carta = finestra->Add<CartaInterattivaZEL2>("OCXCartaInterattiva");
        carta->SetIndex(i);
        // The comparison strip starts hidden. Init shows or hides it at each opening, and
        // Form_Resize reads that visibility to share out the height.
        carta->SetVisible(i != kStrisciaConfronto);
        m_strisce[static_cast<std::size_t>(i)] = carta;
    }

    auto toolbar = finestra->Add<controls::ToolbarZel2001>("ToolbarZel");
    m_toolbar = toolbar;
    toolbar->SetVisible(false);

    // The helper builds the whole date panel and returns its parts; the members below keep hold of
    // them, since the handlers and the year search reach them one by one.
    PannelloData pannello = AggiungiPannelloData(*finestra, kTestoEvidenziato);
    pannello.pannello->SetBackColor(gfx::Rgb(128, 128, 255));
    // The panel's label joins the Label1 array at index 7, and the same number is the subscript
    // used when it is stored below.
    pannello.etichetta->SetIndex(7);
    pannello.acdc->Move(150, 360, 1365, 315);
    m_pannello = pannello.pannello;
    m_label1[7] = pannello.etichetta;
    m_data = pannello.data;
    m_acdc = pannello.acdc;
    m_avvia = pannello.avvia;

    auto lista = finestra->Add<lists::ListaZEL2001>("ListaZEL");
    m_lista = lista;
    lista->SetVisible(false);

    const char* const didascalie[2] = {"ScrollASinistra", "ScrollADestra"};
    for (int i = 0; i < 2; ++i) {
        auto scroll = finestra->Add<controls::PulsanteZel2001>("PulsanteZelScroll");
        scroll->SetIndex(i);
        scroll->SetCaption(didascalie[i]);
        // Repainting stays off while the properties are set; PreparaPulsanteScroll turns it on
        // again when the button is complete.
        scroll->SetAutoRefresh(false);
        scroll->SetGestioneDirettaMouse(true);
        scroll->SetColoreBordo(gfx::Rgb(0, 0, 0));
        scroll->SetColoreTestoHighlight(kTestoEvidenziato);
        m_scroll[static_cast<std::size_t>(i)] = scroll;
    }
}

// Connects the events to the handlers. The controls are dereferenced without a test, so Design
// must have made them before.
void FrmTimeline::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    // The handler takes the index by value: the frame's own variable, passed here by reference, is
    // not changed.
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    // The frame can ask for a new layout without a change of size; it goes through the same
    // Form_Resize.
    f.ForzaResize = [this] { RunStep("FinestraZEL_ForzaResize", [&] { Form_Resize(); }); };

    for (int i = 0; i < kNumeroStrisce; ++i) {
        CartaInterattivaZEL2& carta = *OCXCartaInterattiva(i);
        // The strip number is captured by value because the handler outlives the loop. The three
        // strips share one handler and are told apart by this number.
        carta.ScrollOutOfBound = [this, i](std::int16_t direzione, std::string& nome1, std::string& nome2) {
            OCXCartaInterattiva_ScrollOutOfBound(i, direzione, nome1, nome2);
        };
        carta.ScrollSuCarta = [this, i](std::int32_t& left, std::int32_t& top) {
            OCXCartaInterattiva_ScrollSuCarta(i, left, top);
        };
        carta.ResizeTroppoGrande = [this, i](std::int32_t& w, std::int32_t& h) {
            OCXCartaInterattiva_ResizeTroppoGrande(i, w, h);
        };
    }
    for (int i = 0; i < 2; ++i) PulsanteZelScroll(i)->Click = [this, i] { PulsanteZelScroll_Click(i); };
    PicSfondoSelezioni()->Resize = [this] { PicSfondoSelezioni_Resize(); };
    TxtData()->KeyPress = [this](int& key) { TxtData_KeyPress(key); };
    PulsanteZelAvvia()->Click = [this] { PulsanteZelAvvia_Click(); };
    CollegaBarraEAree();
}

// ---- Window events -------------------------------------------------------------------------

void FrmTimeline::Form_Load() {
    // Loading prepares the scroll buttons only. The strips stay without pictures until Init opens
    // a timeline.
    RunSteps("Form_Load", {
        [&] { PreparaPulsanteScroll(0); },
        [&] { PreparaPulsanteScroll(1); },
    });
}

// Gives a scroll button its picture source, sizes, place in the bitmap, states and colours, in
// that order. The place is index + 1, so button 0 takes the first picture and button 1 the second.
void FrmTimeline::PreparaPulsanteScroll(int index) {
    controls::PulsanteZel2001& p = *PulsanteZelScroll(index);
    RunSteps("Form_Load", {
        [&] { p.SetAutoRefresh(false); },
        [&] { p.SetPictureBoxContenentePulsanti(FrmPrincipale::Instance().PicPulsantiFinestre()); },
        [&] {
            p.SetLarghezzaInPixel(kLatoPulsanteScrollPx);
            p.SetAltezzaInPixel(kLatoPulsanteScrollPx);
        },
        [&] {
            p.SetLarghezzaBitmapPulsanteInPixel(kLatoBitmapScrollPx);
            p.SetAltezzaBitmapPulsanteInPixel(kLatoBitmapScrollPx);
        },
        [&] { p.SetNumPulsanteInBitmapDaDestra(index + 1); },
        [&] {
            p.SetNumStatiPulsante(4);
            p.SetTipoPulsante(controls::kPulsanteRepeat);
            p.SetCodiceGruppo(0);
            p.SetToolTip("");
        },
        [&] {
            // Repainting comes back only now that the sizes and the picture are known, and one
            // Refresh draws the finished button; the disc's colours are applied last.
            p.SetGestioneDirettaMouse(true);
            p.SetAutoRefresh(true);
            p.SetVisible(true);
            p.Refresh();
        },
        [&] { ImpostaColoriOggettoConColoriCD(p, ColoriCDCorrenti(), false); },
    });
}

void FrmTimeline::Form_Activate() {
    // The window records itself as the active form, lights its frame and hides the main window's
    // search.
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
        [&] { FrmPrincipale::Instance().MostraRicerca(false); },
    });
}

void FrmTimeline::Form_Deactivate() { RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); }); }

void FrmTimeline::Form_Unload() {
    // The flag is cleared so that the next Init sets up the toolbar and the lists in full on the
    // controls of the new load; then DeInit closes the data.
    RunSteps("Form_Unload", {
        [&] { bToolbarEListeInizializzate = false; },
        [&] { DeInit(); },
    });
}

void FrmTimeline::FinestraZEL_ClickPulsante(std::int16_t Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] { return PremutoPulsanteDellaCornice(*this, Index); });
}

// Works in two passes: the first stretches the frame over the form, collects the measures and
// computes the layout, the second moves the controls. The frame must be moved first, as the
// measures are those of its inner area.
void FrmTimeline::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    if (!f) return;
    const std::int32_t px = Pixel();
    // Declared outside the steps because the first pass fills it and the second reads it.
    LayoutTimeline l;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            DatiLayoutTimeline d;
            d.left = f->ScaleLeft();
            d.top = f->ScaleTop();
            d.width = f->ScaleWidth();
            d.height = f->ScaleHeight();
            // The height of the years strip is an input of the layout, not a result: Init sets it
            // before it asks for the layout.
            d.altezza_scala = OCXCartaInterattiva(kStrisciaScala)->Height();
            // Visibility decides whether the comparison strip gets room, so it must be settled
            // before this method runs.
            d.confronto_visibile = OCXCartaInterattiva(kStrisciaConfronto)->Visible();
            for (int i = 0; i < 2; ++i) {
                d.larghezza_scroll[i] = PulsanteZelScroll(i)->Width();
                d.altezza_scroll[i] = PulsanteZelScroll(i)->Height();
            }
            d.left_toolbar_principale = f->ToolbarPrincipale().Left();
            d.larghezza_toolbar = ToolbarZel()->Width();
            d.spessore_bordo_px = f->SpessoreBordoInPixel();
            d.twips_per_pixel_x = px;
            d.twips_per_pixel_y = px;
            l = CalcolaLayoutTimeline(d);
        },
    });
    // The background and the strips receive both place and size from the layout. The scroll
    // buttons and the toolbar are only placed and keep the size they have.
    auto sposta = [](forms::Control& c, const RettangoloLayout& r) { c.Move(r.left, r.top, r.width, r.height); };
    RunSteps("Form_Resize", {
        [&] { sposta(*lblSfondoBianco(), l.sfondo); },
        [&] { sposta(*OCXCartaInterattiva(kStrisciaScala), l.strisce[2]); },
        [&] { PulsanteZelScroll(0)->Move(l.scroll[0].left, l.scroll[0].top); },
        [&] { PulsanteZelScroll(1)->Move(l.scroll[1].left, l.scroll[1].top); },
        [&] { sposta(*OCXCartaInterattiva(kStrisciaPrincipale), l.strisce[0]); },
        [&] { sposta(*OCXCartaInterattiva(kStrisciaConfronto), l.strisce[1]); },
        [&] { ToolbarZel()->Move(l.left_toolbar, l.top_toolbar); },
    });
}

// ---- Public members ------------------------------------------------------------------------

std::string FrmTimeline::DaTipoAmbienteAStringaCodifica(std::int32_t sotto_tipo) {
    // Stays empty when the subtype has no timeline: the user gets a message and the caller an
    // empty code.
    std::string codice;
    RunStep("DaTipoAmbienteAStringaCodifica", [&] {
        if (const std::optional<LineaDelTempo> l = LineaDelTempoDi(sotto_tipo)) {
            codice = l->codice;
        } else {
            Presenter().MsgBox(MessaggioSottoTipoNonGestito(sotto_tipo), vbOKOnly, "");
        }
    });
    return codice;
}

void FrmTimeline::SetSottoTipoAmbiente(std::int32_t v) {
    // Only stores the value; the strips do not change. RiapriSullaCoppia later passes it to Init,
    // which also overwrites it with the timeline it opens.
    RunStep("SottoTipoAmbiente", [&] { m_sotto_tipo = v; });
}

void FrmTimeline::SetTimeLineDiConfronto(std::int32_t v) {
    // Stored in the same way, for the next reopening; kNessunConfronto stands for no comparison.
    RunStep("TimeLineDiConfronto", [&] { m_confronto = v; });
}

bool FrmTimeline::IsInit() const {
    // Asking a closed connection for its name fails: that failure is the answer.
    try {
        // The main strip's connection answers for the whole window: Init opens it before the other
        // two, and DeInit drops it together with them.
        return m_database[0] && !m_database[0]->Name().empty();
    } catch (const VbError&) {
        return false;
    }
}

void FrmTimeline::SetCodiceImmagineCorrente(std::int32_t c) {
    RunSteps("CodiceImmagineCorrente", {
        [&] {
            // This leaves only the present step; the next one then stores the same value again.
            // Init sets the current code to 0 beforehand, so that reopening on the same picture is
            // not skipped here.
            if (c == m_codice_immagine_corrente) return;
            // One variable for every strip: a code moved back for one strip stays moved.
            for (int i = 0; i < kNumeroStrisce; ++i) {
                CartaInterattivaZEL2* carta = OCXCartaInterattiva(i);
                // A hidden comparison strip or one without a recordset is passed over. With codes
                // 1 to 10, asking for 10 makes the main strip move the code back to 9; the next
                // strips are then asked for 9, and 9 is what gets stored.
                if (carta && carta->Visible() && m_rs_immagini[static_cast<std::size_t>(i)]) {
                    ApriImmagineCorrente(i, c);
                }
            }
        },
        [&] { m_codice_immagine_corrente = c; },
    });
}

// Opens a timeline from the start: it closes the old data, opens connections and rows, shows the
// first pair, then sizes the window and places the strips. The order counts, as later steps read
// the prefixes, the visibility and the heights set by earlier ones. A PosPanning of 0 means that
// no position is asked for.
void FrmTimeline::Init(std::int32_t CodPrimaImmagine, std::int32_t AmbienteTimelineDaAprire,
                       const std::int32_t& AmbienteTimelineConfronto, const std::int32_t& PosPanning) {
    forms::Application& app = forms::Application::Get();
    const std::int32_t px = Pixel();
    std::int16_t puntatore = vbDefault;
    std::int32_t altezza = 0;
    const bool con_confronto = AmbienteTimelineConfronto != kNessunConfronto;
    RunSteps("Init", {
        [&] {
            // The window must be loaded before the steps below, which use its controls directly.
            if (!IsLoaded()) Load();
        },
        [&] {
            // The pointer in force is remembered before the hourglass replaces it, and is put back
            // near the end.
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
        },
        [&] { Attendere(true, this, 0, false); },
        [&] { VBLockWindowUpdate(hWnd()); },
        [&] { DeInit(); },
        [&] { FinestraZEL()->SetTitoloFinestra(AMBIENTE_DescrizioneAmbiente(AmbienteTimelineDaAprire)); },
        [&] { m_prefisso[0] = DaTipoAmbienteAStringaCodifica(AmbienteTimelineDaAprire); },
        [&] {
            // Each strip has its own connection, though the file is the same, so DeInit can close
            // them one by one.
            bool sola_lettura = false;
            ApriDatabase(m_database[0], kDatabaseTimeline, sola_lettura);
        },
        [&] { m_sotto_tipo = AmbienteTimelineDaAprire; },
        [&] {
            // The second name is added to the title already set for the main timeline, so this
            // must follow that step.
            if (!con_confronto) return;
            FinestraZEL2001& f = *FinestraZEL();
            f.SetTitoloFinestra(
                TitoloConConfronto(f.TitoloFinestra(), AMBIENTE_DescrizioneAmbiente(AmbienteTimelineConfronto)));
        },
        [&] { m_confronto = con_confronto ? AmbienteTimelineConfronto : kNessunConfronto; },
        [&] {
            // Without a comparison the connection stays null after DeInit, and the loop that opens
            // the rows passes over this strip.
            if (!con_confronto) return;
            bool sola_lettura = false;
            ApriDatabase(m_database[1], kDatabaseTimeline, sola_lettura);
        },
        [&] {
            // Without a comparison the old prefix remains, but the loop below does not read it
            // because the strip has no connection.
            if (con_confronto) m_prefisso[1] = DaTipoAmbienteAStringaCodifica(AmbienteTimelineConfronto);
        },
        [&] { OCXCartaInterattiva(kStrisciaConfronto)->SetVisible(con_confronto); },
        [&] { altezza = AltezzaTimelinePx(con_confronto) * px; },
        [&] {
            // The years strip is opened with or without a comparison. Its prefix is derived from
            // the main timeline's subtype, which must already be stored.
            bool sola_lettura = false;
            ApriDatabase(m_database[2], kDatabaseTimeline, sola_lettura);
        },
        [&] { m_prefisso[2] = CodiceScalaAnni(m_sotto_tipo); },
        [&] {
            CartaInterattivaZEL2& scala = *OCXCartaInterattiva(kStrisciaScala);
            // Only the height changes here; Form_Resize reads it later and gives the strip its
            // place and width.
            scala.Move(scala.Left(), scala.Top(), scala.Width(), kAltezzaScalaAnniPx * px);
        },
        [&] { FinestraZEL()->SetTitoloBacchettone(""); },
        [&] {
            const TipoColoriCD& colori = ColoriCDCorrenti();
            lblSfondoBianco()->SetBackColor(ColoreControllo(colori.ColoreTesto2));
            PicSfondoSelezioni()->SetBackColor(ColoreControllo(colori.ColoreSfondo1));
        },
        [&] { m_codice_immagine_corrente = 0; },
        [&] {
            for (int i = 0; i < kNumeroStrisce; ++i) {
                const auto s = static_cast<std::size_t>(i);
                OCXCartaInterattiva(i)->SetAutoGestioneAree(true);
                // The rows are read from gDatabaseSuHD; here the strip's own connection only tells
                // whether the strip is in use.
                if (!m_database[s]) continue;
                // A dynaset, because the pairs are found with FindFirst and by stepping backwards
                // as well as forwards.
                m_rs_immagini[s] = gDatabaseSuHD->OpenRecordset(kSqlImmaginiTimeline, {jet::Value::Text(m_prefisso[s])},
                                                                jet::RecordsetType::Dynaset);
            }
        },
        [&] { SetCodiceImmagineCorrente(CodPrimaImmagine); },
        [&] {
            if (PosPanning == 0) return;
            for (int i = 0; i < kNumeroStrisce; ++i) OCXCartaInterattiva(i)->SetPosPanningLeft(PosPanning);
        },
        [&] { altezza = std::min(altezza, FrmPrincipale::Instance().AltezzaUtile()); },
        [&] {
            // The full setup is done once for each load of the window; later openings pass false
            // until Form_Unload clears the flag.
            if (!bToolbarEListeInizializzate) {
                InizializzaToolbarEListe(true);
                bToolbarEListeInizializzate = true;
            } else {
                InizializzaToolbarEListe(false);
            }
        },
        [&] {
            // The window spans the whole screen width, starts below the space the frame asks to
            // leave free, and is no higher than the main window's usable height.
            Move(0, FinestraZEL()->NumPixelDaLasciareLiberiSopra() * px, app.ScreenSize().cx * px, altezza);
            // Called outright because the layout also depends on the comparison strip's
            // visibility, which can change while the window keeps its size.
            Form_Resize();
        },
        [&] {
            // A strip that changed size centred its pictures again: the position asked for
            // (the years in view when a comparison is added) is given back.
            if (PosPanning == 0) return;
            for (int i = 0; i < kNumeroStrisce; ++i) OCXCartaInterattiva(i)->SetPosPanningLeft(PosPanning);
        },
        [&] {
            // A start at the first picture without a position goes to the timeline's initial year.
            // The stored code is tested, not the one asked for: with only pictures 1 and 2, asking
            // for 2 stores 1 and comes here too.
            if (m_codice_immagine_corrente == 1 && PosPanning == 0) {
                PosizionaScrollSuAnno(AnnoInizialeTimeline(AmbienteTimelineDaAprire));
            }
        },
        [&] {
            // The toolbar may lack this button; then there is nothing to set.
            controls::PulsanteZel2001* confronta = ToolbarZel()->Pulsante(kPulsanteConfronta);
            if (!confronta) return;
            // The sport timeline takes no comparison. The button is drawn grey before it is
            // disabled.
            if (m_sotto_tipo == kAmbienteLineaTempoSport) {
                confronta->Setstato(kStatoDisabilitato);
                confronta->Refresh();
                confronta->SetEnabled(false);
            } else {
                // The toolbar survives from one opening to the next, so a button disabled for the
                // sport timeline must be given back here.
                confronta->Setstato(kStatoNormale);
                confronta->SetEnabled(true);
            }
        },
        [&] { Presenter().SetMousePointer(puntatore); },
        [&] { VBLockWindowUpdate(0); },
        [&] { Attendere(false, nullptr, 0, false); },
    });
}

// Closes what Init opened, strip by strip, the recordsets before their connection. Init calls it
// before opening and Form_Unload at the end, so it must also work when nothing is open.
void FrmTimeline::DeInit() {
    for (int i = 0; i < kNumeroStrisce; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // Emptying and closing go on whatever fails: what is closed already stays closed.
        IgnoraErrori([&] {
            if (CartaInterattivaZEL2* carta = OCXCartaInterattiva(i)) carta->AREA_Init();
        });
        IgnoraErrori([&] {
            if (m_rs_immagini[s]) m_rs_immagini[s]->Close();
        });
        IgnoraErrori([&] {
            if (m_rs_link[s]) m_rs_link[s]->Close();
        });
        IgnoraErrori([&] {
            if (m_database[s]) m_database[s]->Close();
        });
    }
    RunStep("DeInit", [&] {
        // The pointers are emptied after all the closings, recordsets first. A null pointer is
        // what IsInit and the picture methods take as the sign that a strip is not open.
        for (std::size_t s = 0; s < kNumeroStrisce; ++s) {
            m_rs_immagini[s].reset();
            m_rs_link[s].reset();
            m_database[s].reset();
        }
    });
}

// The namespace prefix is needed: without it the name would find this member and hide the free
// function.
void FrmTimeline::PosizionaScrollSuAnno(std::int32_t Anno) { vek::PosizionaScrollSuAnno(*this, Anno); }

std::int16_t FrmTimeline::CalcolaCoordinataXAnno(std::int16_t iAnno, bool bTimeLineSport) const {
    // Here the arguments of the member and of the free function are the same, so without the
    // prefix the method would call itself without end.
    return vek::CalcolaCoordinataXAnno(iAnno, bTimeLineSport);
}

std::int16_t FrmTimeline::CalcolaAnnoXCoordinata(std::int16_t iCoordinata, bool bTimeLineSport) const {
    return vek::CalcolaAnnoXCoordinata(iCoordinata, bTimeLineSport);
}

// ---- Picture pairs -------------------------------------------------------------------------

std::string FrmTimeline::FileImmagineRigaCorrente(int striscia) const {
    // The caller must have checked that the recordset exists and stands on a row: neither is
    // tested here.
    jet::Recordset& rs = *m_rs_immagini[Striscia(striscia)];
    // Only the file name of the stored path is kept, and the folder is looked up again: a stored
    // folder\a.jpg is searched for as a.jpg.
    const std::string nome = EstraiNomeFileDaPathNameCompleto(rs["NomeFileImmagine"].AsString());
    std::string percorso = RitornaPathNameCompletoDaNomeFile(nome);
    // An empty answer covers both a file that was not found and a path that leads to no file; the
    // callers test for nothing else.
    if (percorso.empty() || !IsFile(percorso)) return {};
    return percorso;
}

// Opens in a strip the pair that begins at the given code. The code is also a result: for the last
// picture it moves back by one row. The pictures change only when both files are found, and the
// recordset is then left on the second of the pair.
void FrmTimeline::ApriImmagineCorrente(int striscia, std::int32_t& codice) {
    const auto s = Striscia(striscia);
    // Declared outside the steps because the last one uses what the two before it found.
    std::string primo, secondo;
    RunSteps("ApriImmagineCorrente", {
        [&] {
            jet::Recordset* rs = m_rs_immagini[s].get();
            if (!rs) return Flow::Exit;
            // A single picture makes no pair: nothing is opened.
            if (rs->RecordCount() < 2) return Flow::Exit;
            rs->FindFirst(kCriterioCodiceImmagine, {jet::Value::Text(CodiceImmagineTesto(codice))});
            // An unknown code ends the work: the strip keeps its pictures and the caller's code is
            // unchanged.
            if (rs->NoMatch()) return Flow::Exit;
            // A step forward shows whether another picture follows. With five rows, row 3 goes to
            // 4 and back to 3, giving the pair 3 and 4; row 5 goes past the end, back to 5 and
            // then to 4, giving 4 and 5.
            rs->MoveNext();
            if (rs->Eof()) {
                // The last picture: the pair is the last but one and the last.
                rs->MovePrevious();
                // The first step back returns from past the end to the last row, this one reaches
                // the row before it. The test for two pictures above ensures that there is one.
                rs->MovePrevious();
            } else {
                rs->MovePrevious();
            }
            // The code is text in the table; Val reads its digits, so 0012 gives 12. The caller
            // receives the code of the pair's first picture.
            codice = vb::CLng(vb::Val((*rs)["Codice"].AsString()));
            return Flow::Next;
        },
        [&] { InizializzaLinkSuImmagini(striscia, codice); },
        [&] {
            primo = FileImmagineRigaCorrente(striscia);
            return primo.empty() ? Flow::Exit : Flow::Next;
        },
        [&] {
            m_rs_immagini[s]->MoveNext();
            // Past the last row there is no file to look for: the name stays empty and the
            // sequence ends before the strip is touched.
            if (!m_rs_immagini[s]->Eof()) secondo = FileImmagineRigaCorrente(striscia);
            return secondo.empty() ? Flow::Exit : Flow::Next;
        },
        [&] { OCXCartaInterattiva(striscia)->ApriImmaginiPanningVirtuale(primo, secondo); },
    });
}

// A strip was dragged beyond its pair: the next pair is looked up and opened in the three strips,
// and its names go back to the strip that asked. From the pair 3 and 4, a Direzione of 1 looks for
// 4 and 5; if 4 is the last picture, the second name stays empty and no strip changes.
void FrmTimeline::OCXCartaInterattiva_ScrollOutOfBound(int Index, std::int16_t Direzione,
                                                       std::string& sNomeFileImmagine1,
                                                       std::string& sNomeFileImmagine2) {
    std::int16_t puntatore = vbDefault;
    std::int32_t nuovo = 0;
    std::string nome1, nome2;
    RunSteps("OCXCartaInterattiva_ScrollOutOfBound", {
        [&] {
            puntatore = Presenter().MousePointer();
            // The current code is not changed yet: it moves only when the new pair proves
            // complete.
            nuovo = m_codice_immagine_corrente + Direzione;
        },
        [&] {
            jet::Recordset* rs = m_rs_immagini[Striscia(Index)].get();
            if (!rs) return;
            rs->FindFirst(kCriterioCodiceImmagine, {jet::Value::Text(CodiceImmagineTesto(nuovo))});
            // Ends this step only. The names left empty are what stops the steps that follow from
            // opening a pair.
            if (rs->NoMatch()) return;
            nome1 = FileImmagineRigaCorrente(Index);
            rs->MoveNext();
            if (!rs->Eof()) nome2 = FileImmagineRigaCorrente(Index);
        },
        [&] {
            if (nome1.empty() || nome2.empty()) return;
            for (int i = 0; i < kNumeroStrisce; ++i) {
                Presenter().SetMousePointer(vbHourglass);
                // Shown once for the three strips: showing it again would only repaint the
                // whole screen in the middle of the drag.
                if (i == 0) Attendere(true, this, 0, false);
                CartaInterattivaZEL2& carta = *OCXCartaInterattiva(i);
                // The vertical position is read before the new pair opens and given back
                // afterwards, so each strip stays at the height the user left it.
                const std::int32_t top = carta.PosPanningTop();
                // A fresh copy for each strip, because ApriImmagineCorrente can change it: a
                // correction made for one strip must not reach the next, unlike in
                // SetCodiceImmagineCorrente.
                std::int32_t codice = nuovo;
                ApriImmagineCorrente(i, codice);
                carta.SetPosPanningTop(top);
            }
        },
        [&] {
            // The names are handed back even when empty, which tells the strip that there is no
            // further pair.
            sNomeFileImmagine1 = nome1;
            sNomeFileImmagine2 = nome2;
            if (!nome1.empty() && !nome2.empty()) m_codice_immagine_corrente = nuovo;
        },
        [&] { Presenter().SetMousePointer(puntatore); },
        [&] { Attendere(false, nullptr, 0, false); },
    });
}

void FrmTimeline::OCXCartaInterattiva_ScrollSuCarta(int Index, std::int32_t& PanningLeft, std::int32_t& /*PanningTop*/) {
    RunSteps("OCXCartaInterattiva_ScrollSuCarta", {
        [&] { SpegniTutteLeTendine(); },
        [&] {
            // One horizontal position for the three strips; each keeps its own vertical one.
            for (int i = 0; i < kNumeroStrisce; ++i) {
                // The strip that raised the event is the source of the position and is left out.
                if (i != Index) OCXCartaInterattiva(i)->Scroll(PanningLeft);
            }
        },
    });
}

// The strips keep the size the layout gives them.
void FrmTimeline::OCXCartaInterattiva_ResizeTroppoGrande(int /*Index*/, std::int32_t& /*Width*/, std::int32_t& /*Height*/) {}

// ---- Year search and scroll buttons --------------------------------------------------------

void FrmTimeline::PulsanteZelScroll_Click(int Index) {
    // The scrolling answers whether the caller may go on; code added to this handler belongs after
    // this test.
    if (!ScorriStrisce(*this, Index)) return;
}

void FrmTimeline::PicSfondoSelezioni_Resize() {
    RunSteps("PicSfondoSelezioni_Resize", {
        [&] {
            forms::PictureBox& pannello = *PicSfondoSelezioni();
            controls::PulsanteZel2001& avvia = *PulsanteZelAvvia();
            const std::int32_t px = Pixel();
            // The width follows the panel's inner size, while the button's height goes in as it is
            // and is kept.
            const LayoutPulsanteAvvia l =
                LayoutPannelloSelezioni(pannello.ScaleWidth(), pannello.ScaleHeight(), avvia.Height(), px, px);
            avvia.Move(vb::CLng(l.left), vb::CLng(l.top), vb::CLng(l.width), avvia.Height());
            // The button takes its width in pixels as well as through Move: the two must agree
            // before the Refresh that follows.
            avvia.SetLarghezzaInPixel(l.larghezza_in_pixel);
        },
        [&] { PulsanteZelAvvia()->Refresh(); },
    });
}

void FrmTimeline::PulsanteZelAvvia_Click() { AvviaRicercaData(*this); }

void FrmTimeline::TxtData_KeyPress(int& KeyAscii) {
    // The answer replaces the key for the text box, where 0 swallows it.
    KeyAscii = TastoRicercaData(*this, static_cast<std::int16_t>(KeyAscii));
}

// Lists the codes of the main strip in row order, as the text stored in the table; without an open
// timeline the list is empty.
std::vector<std::string> FrmTimeline::CodiciStriscia0() const {
    std::vector<std::string> codici;
    jet::Recordset* rs = m_rs_immagini[0].get();
    if (!rs) return codici;
    // A clone walks the list without moving the strip's own current row.
    std::unique_ptr<jet::Recordset> copia = rs->Clone();
    // MoveFirst would fail on a recordset without rows, hence the test before the loop.
    if (copia->RecordCount() == 0) return codici;
    for (copia->MoveFirst(); !copia->Eof(); copia->MoveNext()) codici.push_back((*copia)["Codice"].AsString());
    return codici;
}

// Reopens the same timeline and comparison through Init, which closes everything first. The
// position passed is 0, so a start at picture 1 goes to the initial year. The comparison is handed
// over by reference to the member itself: Init must not change that member before its last use of
// the argument.
void FrmTimeline::RiapriSullaCoppia(std::int32_t codice) { Init(codice, m_sotto_tipo, m_confronto, 0); }

// This is the width of the control, while LarghezzaImmagineStriscia0 gives that of the picture
// inside it.
double FrmTimeline::LarghezzaStriscia0() const { return OCXCartaInterattiva(kStrisciaPrincipale)->Width(); }

std::int32_t FrmTimeline::LarghezzaImmagineStriscia0() const {
    return OCXCartaInterattiva(kStrisciaPrincipale)->iWidth();
}

double FrmTimeline::TwipsPerPixelX() const { return Pixel(); }

void FrmTimeline::ImpostaPosPanningLeft(int striscia, std::int32_t pos) {
    OCXCartaInterattiva(striscia)->SetPosPanningLeft(pos);
}

Avanti FrmTimeline::ScrollTipo2(int striscia, std::int16_t passo) {
    // The strip's answer is passed on untouched: the caller must test it before using the window
    // again.
    return OCXCartaInterattiva(striscia)->ScrollTipo2(passo);
}

std::string FrmTimeline::TestoData() const { return TxtData()->Text(); }

std::int16_t FrmTimeline::StatoAvantiCristo() const {
    controls::PulsanteZel2001* ac = ToolbarZelACDC()->Pulsante(1);
    // A missing button counts as state 0, the same as one that is not pressed.
    return ac ? static_cast<std::int16_t>(ac->stato()) : std::int16_t{0};
}

void FrmTimeline::RilasciaCercaData() {
    // State 0 is the normal one: the search button comes up again, and nothing else in the toolbar
    // changes.
    if (controls::PulsanteZel2001* cerca = ToolbarZel()->Pulsante(kPulsanteCercaData)) cerca->Setstato(0);
}

void FrmTimeline::NascondiPannelloSelezioni() {
    PicSfondoSelezioni()->SetVisible(false);
    // "Avvia" hides the panel while it is held down, so its release never reaches it: let
    // it go here, or it would stay pressed and swallow the first click once the panel opens
    // again.
    controls::PulsanteZel2001& avvia = *PulsanteZelAvvia();
    // Only the pressed state, 2, is cleared; a button disabled with state 3 keeps it.
    if (avvia.stato() == 2) avvia.Setstato(0);
}

}  // namespace vek
