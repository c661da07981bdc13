// The thematic paths window: its controls, its lifecycle, the list of paths and the chosen
// path, the Link button, the splitters and the two layout passes.
#include "timeline/FrmFinestraPercorsi.h"

#include <cmath>

#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModLemma.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/jet/Recordset.h"
#include "shell/FrmPrincipale.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "timeline/GeometriaPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// The article window and the link list both look a path up by this prefix together with its code,
// so the two must go on sharing one constant.
constexpr const char* kPrefissoPercorsi = "PERC";
constexpr std::int32_t kCellaListaPixel = 17;
constexpr std::int32_t kLarghezzaLinkPixel = 55;
constexpr std::int32_t kAltezzaLinkPixel = 23;
// Sizes named in pixels are multiplied by the twips per pixel before use: at 15 twips per pixel
// these 2 pixels give 30 twips, the thickness the bars also have in Design.
constexpr std::int32_t kSpessoreSplitterPixel = 2;

std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

// Under the default rounding mode a half goes to the even neighbour, as in Visual Basic's own
// conversions: 2.5 gives 2 and 3.5 gives 4. A plain cast would cut the fraction off instead.
std::int32_t Intero(double twips) { return static_cast<std::int32_t>(std::nearbyint(twips)); }

void Sposta(forms::Control& c, const RettangoloTwips& r) { c.Move(r.left, r.top, r.width, r.height); }

// The main database, which the window reads and never writes; a window opened with no
// database open reports so, as an unset object would.
jet::Database& DatabaseSuHD(const char* routine) {
    // The caller's routine name travels in the error, so a failure here is told under the routine
    // that needed the database and not under this helper.
    if (!gDatabaseSuHD) throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    return *gDatabaseSuHD;
}

// An embedded window follows its box only while it lies in it: one taken out keeps its own
// place until it is put back.
template <typename F>
void AdattaAlBox(F* finestra, forms::PictureBox* box) {
    // A resize can also come before the embedded window exists or after the unload has released
    // it, hence the null and loaded checks.
    if (!finestra || !box || !finestra->IsLoaded() || finestra->IsTopLevel()) return;
    finestra->Move(0, 0, Intero(box->ScaleWidth()), Intero(box->ScaleHeight()));
}

// Gives an embedded window back to the desktop and unloads it.
template <typename F>
void ScaricaIncorporata(std::shared_ptr<F>& finestra) {
    if (finestra && finestra->IsLoaded()) {
        finestra->SetParentWindow(nullptr);
        finestra->Unload();
    }
    // Released even when the window was never loaded. If the unload above throws, this line is not
    // reached, and Form_QueryUnload repeats the release for that case.
    finestra.reset();
}

}  // namespace

FrmFinestraPercorsi::FrmFinestraPercorsi() : forms::Form("FrmFinestraPercorsi") {
    SetName("FrmFinestraPercorsi");
    // The disc change reaches every loaded window's CambioCD by name.
    RegisterMethod("CambioCD", [this](forms::VariantList&) {
        CambioCD();
        // A method called by name has to answer with a Variant; this one has nothing to tell, so
        // the answer is empty.
        return forms::Variant{};
    });
}

FrmFinestraPercorsi::~FrmFinestraPercorsi() = default;

FrmFinestraPercorsi& FrmFinestraPercorsi::Instance() { return forms::DefaultInstance<FrmFinestraPercorsi>::Get(); }

void FrmFinestraPercorsi::Design() {
    // The frame comes first because the other controls are added inside it, so their positions
    // count from the frame and not from the form.
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Percorsi",
                                                     .back_color = forms::vbWindowBackground,
                                                     .enabled = true,
                                                     .form = RettangoloForm{0, 0, 9330, 4875},
                                                     .cornice = RettangoloTwips{0, 0, 9330, 4875},
                                                     .titolo = "PERCORSI",
                                                     .colore_testo_bacchettone = kColoreTestoBacchettoneGrigio});
    m_finestra = finestra;

    auto sfondo = finestra->Add<forms::Shape>("ShpSfondo");
    m_sfondo = sfondo;
    sfondo->SetShape(forms::Shape::kRectangle);
    sfondo->SetBorderStyle(forms::vbBSNone);
    sfondo->SetFillStyle(forms::vbFSSolid);
    sfondo->SetBackStyle(forms::vbOpaque);
    sfondo->SetVisible(false);

    auto link = finestra->Add<controls::PulsanteZel2001>("PulsanteLink");
    m_link = link;
    link->SetAutoRefresh(false);
    link->SetLarghezzaInPixel(kLarghezzaLinkPixel);
    link->SetAltezzaInPixel(kAltezzaLinkPixel);
    // This position, like those of the panes and bars below, is only a starting value: Form_Resize
    // works them out again from the frame's real client area.
    link->Move(7800, 105);

    auto testi = finestra->Add<forms::PictureBox>("PicSfondoTesti");
    m_sfondo_testi = testi;
    testi->SetBorderStyle(0);
    testi->Move(3200, 480, 6000, 4300);

    auto contenitore = finestra->Add<forms::PictureBox>("PicContenitoreRicercaPercorsi");
    m_contenitore = contenitore;
    contenitore->SetBorderStyle(0);
    contenitore->SetBackColor(forms::vbDesktop);
    contenitore->Move(60, 480, 3000, 4300);

    // This pane and the list are children of the left pane, so their coordinates count from it.
    // Top 1450 here is 480 + 1450 = 1930 in the frame's coordinates, which the horizontal bar
    // uses.
    auto media = contenitore->Add<forms::PictureBox>("PicSfondoMedia");
    m_sfondo_media = media;
    media->SetBorderStyle(0);
    media->Move(0, 1450, 3000, 2850);

    auto lista = contenitore->Add<lists::ListaZEL2001>("ListaZEL");
    m_lista = lista;
    lista->Move(0, 0, 3000, 1400);

    // The horizontal bar lies over the left pane, in the gap between the list and the
    // media pane: it stands above the pane to take the mouse.
    auto splitter_h = finestra->Add<SplitterZEL2001>("SplitterZELH");
    m_splitter_h = splitter_h;
    // Hidden until the first Form_Resize has given the bar its real place and shows it.
    splitter_h->SetVisible(false);
    // In frame coordinates the list ends at 480 + 1400 = 1880 and the media pane begins at 1930;
    // the bar fills 1900 to 1930, just above the pane.
    splitter_h->Move(60, 1900, 3000, 30);

    auto splitter_v = finestra->Add<SplitterZEL2001>("SplitterZELV");
    m_splitter_v = splitter_v;
    // Starts where the left pane ends: 60 + 3000 = 3060.
    splitter_v->Move(3060, 480, 30, 4300);
}

void FrmFinestraPercorsi::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](int&, int) { Form_QueryUnload(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    // The event hands the index over by reference, but the handler takes it by value and so cannot
    // change it for the frame.
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { Form_Resize(); };

    // Of the values the list reports only the linked code matters: it is the path code that
    // InizializzaListaPercorsi stored with the row.
    ListaZEL()->SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                       const std::string& cd_collegati, double,
                                       const std::string&) { ListaZEL_SelezioneItem(cd_collegati); };
    // The panes lay out their contents from their own Resize events, so Form_Resize only has to
    // size the outer boxes.
    PicContenitoreRicercaPercorsi()->Resize = [this] { PicContenitoreRicercaPercorsi_Resize(); };
    PicSfondoMedia()->Resize = [this] { PicSfondoMedia_Resize(); };
    PicSfondoTesti()->Resize = [this] { PicSfondoTesti_Resize(); };
    PulsanteLink()->Click = [this] { PulsanteLink_Click(); };
    SplitterZELH()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZELH_EseguitoSpostamento(x, y);
    };
    SplitterZELV()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZELV_EseguitoSpostamento(x, y);
    };
}

// ---- Public members ------------------------------------------------------------------------

Avanti FrmFinestraPercorsi::SetCodicePercorso(const std::string& codice) {
    Avanti avanti = true;
    RunStep("CodicePercorso", [&] {
        const std::string richiesto = CodicePercorsoSenzaPrefisso(codice);
        if (!m_lista_riempita) {
            // Kept as the fill's starting choice; whether the disc has such a path is only found
            // out when the list is read.
            m_codice_percorso = richiesto;
            // The opener stores the code right after the show that ran the first
            // activation: the fill waits for it.
            if (m_riempimento_atteso) avanti = RiempiListaAttesa();
            return;
        }
        const std::optional<std::int32_t> riga = RigaDelPercorso(m_voci, richiesto);
        // A code the list does not hold is ignored: the path shown stays and the caller goes on.
        if (!riga) return;
        lists::ListaZEL2001& l = *ListaZEL();
        // The path shown already stays as it is.
        if (richiesto == m_codice_percorso && l.ItemCorrente() == *riga) return;
        // m_codice_percorso is not set here, because the selection reaches ListaZEL_SelezioneItem,
        // which stores the code of the row really chosen.
        avanti = SelezionaRiga(*riga);
    });
    return avanti;
}

void FrmFinestraPercorsi::CambioCD() {
    // The rows were queried for the disc that was current at the fill, so after a change the
    // window is unloaded rather than refilled.
    RunStep("CambioCD", [&] { UnloadFormPerBacoSP4(*this); });
}

void FrmFinestraPercorsi::InizializzaListeeMedia() {
    RunSteps("InizializzaListeeMedia", {
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            FrmPrincipale& p = FrmPrincipale::Instance();
            // The extra icons and the buttons are both taken from the same picture box of the main
            // window.
            l.SetPictureBoxContenenteIconeAggiuntive(p.PicPulsantiIconeVarie());
            l.SetPictureBoxContenentePulsanti(p.PicPulsantiIconeVarie());
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            l.SetAltezzaPulsantiInPixel(kCellaListaPixel);
            l.SetLarghezzaPulsantiInPixel(kCellaListaPixel);
        },
        [&] { ImpostaColoriOggettoConColoriCD(*ListaZEL(), ColoriCDCorrenti(), false); },
    });
}

Avanti FrmFinestraPercorsi::ApriFrmSottoFinestraMedia() {
    // Can be called again: an existing window is reused, and one already loaded counts as success
    // without being opened a second time.
    if (!m_media) m_media = std::make_shared<FrmFinestraMedia>();
    if (IsFinestraLoaded(m_media.get())) return true;
    forms::Form* proprietaria = this;
    return ApriFinestra(*m_media, kFinestraMedia, -1, proprietaria, nullptr, kFinestraPercorsiTematici, false, -1, -1,
                        -1, -1);
}

// ---- Lifecycle ---------------------------------------------------------------------------

void FrmFinestraPercorsi::Form_Load() {
    const std::int32_t px = Pixel();
    // The two embedded windows are opened here as windows owned by this one; only the first
    // activation puts them into their boxes.
    RunSteps("Form_Load", {
        [&] { return ApriFrmSottoFinestraMedia(); },
        [&] {
            // Unlike the media window, the article window is made anew at each load.
            m_lemma = std::make_shared<FrmFinestraLemma2002>();
            forms::Form* proprietaria = this;
            return ApriFinestra(*m_lemma, kFinestraLemma, -1, proprietaria, nullptr, kFinestraPercorsiTematici, false,
                                -1, -1, -1, -1);
        },
        [&] {
            m_clemma = std::make_unique<CLemma>();
            m_clemma->SetFormGenitore(this);
        },
        [&] {
            // The same instance can be loaded again after an unload, so the state of the earlier
            // run is put back here. m_codice_percorso is left alone, so a code stored before the
            // load still reaches the fill.
            m_prima_attivazione = true;
            m_riempimento_atteso = false;
            m_lista_riempita = false;
            m_splitter_v_spostato = false;
            m_voci.clear();
        },
        [&] {
            SplitterZEL2001& h = *SplitterZELH();
            h.SetHeight(kSpessoreSplitterPixel * px);
            h.SetOrientamento(0);
            SplitterZEL2001& v = *SplitterZELV();
            v.SetOrientamento(1);
            v.SetWidth(kSpessoreSplitterPixel * px);
        },
        [&] {
            const gfx::Color blu = ColoreControllo(ColoreBluMoravent());
            forms::Shape& s = *ShpSfondo();
            s.SetBackColor(blu);
            s.SetFillColor(blu);
            PicSfondoMedia()->SetBackColor(blu);
            PicSfondoTesti()->SetBackColor(blu);
        },
        [&] { InizializzaListeeMedia(); },
        [&] { InizializzaPulsanteLink(*PulsanteLink()); },
    });
}

void FrmFinestraPercorsi::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            // Only the first activation after a load embeds the windows and arranges the fill;
            // later ones just mark the form active and activate the frame.
            if (!m_prima_attivazione) return;
            // Cleared first: the pump below may bring another activation.
            m_prima_attivazione = false;
            // An early exit from this inner sequence ends only the inner steps: the outer sequence
            // still goes on to activate the frame.
            RunSteps("Form_Activate", {
                [&] { Attendere(true, this, 0, false); },
                [&] {
                    // The parent must be set before the fit, because AdattaAlBox skips a top-level
                    // window; in the other order the media window would keep its old size.
                    if (m_media) m_media->SetParentWindow(PicSfondoMedia());
                    PicSfondoMedia_Resize();
                },
                [&] {
                    if (m_lemma) m_lemma->SetParentWindow(PicSfondoTesti());
                    PicSfondoTesti_Resize();
                },
                [&] {
                    // When the pump answers no, the remaining steps are dropped: the embedded
                    // windows are not shown and no fill is scheduled.
                    if (!SafeDoEvents(1, *this)) {
                        // The wait window, which is no window's own, goes all the same.
                        Attendere(false, nullptr, 0, false);
                        return Flow::Exit;
                    }
                    if (IsFinestraLoaded(&FrmSafeDoEvents::Instance())) FrmSafeDoEvents::Instance().Unload();
                    return Flow::Next;
                },
                [&] {
                    // Shown only now, when both already lie in their boxes at the right size, so
                    // they do not appear as separate windows first.
                    if (m_media) m_media->SetVisible(true);
                    if (m_lemma) m_lemma->SetVisible(true);
                },
                [&] {
                    // The opener stores the path code after the show that brought this
                    // activation; the fill runs then, or at the next pump when no code
                    // comes.
                    m_riempimento_atteso = true;
                    // The posted call runs after this activation has returned, when the window may
                    // be gone; a weak pointer neither keeps it alive nor leaves a dangling
                    // reference.
                    std::weak_ptr<forms::Control> io = weak_from_this();
                    forms::Application::Get().Post([io] {
                        auto f = std::dynamic_pointer_cast<FrmFinestraPercorsi>(io.lock());
                        // If SetCodicePercorso has already run the fill, the pending flag is down
                        // and this call does nothing. There is no caller here to hand a stop on
                        // to.
                        if (f && !f->RiempiListaAttesa()) return;
                    });
                },
                [&] { Attendere(false, nullptr, 0, false); },
            });
        },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
}

Avanti FrmFinestraPercorsi::RiempiListaAttesa() {
    // Both the opener's code and the posted call come through here; whichever is first does the
    // fill, and the other finds nothing pending and answers true.
    if (!m_riempimento_atteso || !IsLoaded()) return true;
    // Lowered before the work starts, so that a second call arriving during the fill cannot start
    // another one.
    m_riempimento_atteso = false;
    Avanti avanti = true;
    RunSteps("Form_Activate", {
        [&] { Attendere(true, this, 0, false); },
        [&] { avanti = InizializzaListaPercorsi(m_codice_percorso); },
        // The wait window is no window's own: it goes on a stop too.
        [&] { Attendere(false, nullptr, 0, false); },
    });
    return avanti;
}

void FrmFinestraPercorsi::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmFinestraPercorsi::Form_QueryUnload() {
    // The embedded windows go with this one, also one floating outside it; the unload is
    // never cancelled.
    RunSteps("Form_QueryUnload", {
        [&] { ScaricaIncorporata(m_media); },
        [&] { ScaricaIncorporata(m_lemma); },
    });
    // Repeated because a failed unload leaves ScaricaIncorporata before its own release; after a
    // successful one these lines change nothing.
    m_media.reset();
    m_lemma.reset();
}

void FrmFinestraPercorsi::Form_Unload() {
    // The flags go down before anything is released: a posted fill that is still waiting then
    // finds nothing to do, and a late activation does not embed the windows again.
    m_riempimento_atteso = false;
    m_lista_riempita = false;
    m_prima_attivazione = false;
    RunSteps("Form_Unload", {
        [&] { m_clemma.reset(); },
        [&] { ChiudiDatabase(); },
        [&] { AMBIENTE_ChiudiAmbiente(kAmbientePercorsiTematici, this); },
    });
}

void FrmFinestraPercorsi::ChiudiDatabase() {
    // Closing what never opened, or is closed already, is no failure.
    if (m_rs) IgnoraErrori([&] { m_rs->Close(); });
    m_rs.reset();
}

// ---- The list and the chosen path ------------------------------------------------------------

Avanti FrmFinestraPercorsi::InizializzaListaPercorsi(const std::string& codice) {
    constexpr const char* kRoutine = "InizializzaListaPercorsi";
    std::int32_t riga = 1;
    Avanti avanti = true;
    RunSteps(kRoutine, {
        [&] {
            // A result left open by an earlier fill is closed first, so there is at most one at a
            // time.
            ChiudiDatabase();
            m_rs = ApriQueryPercorsi(DatabaseSuHD(kRoutine), gNumeroCDCorrente);
        },
        [&] {
            // With no result the flag stays down, so a code set later is only stored and not
            // looked up.
            if (!m_rs) return Flow::Exit;
            IgnoraErrori([&] {
                // Going to the last record makes the result read through to its end. On an empty
                // result the move fails, which is ignored here, as the last step deals with an
                // empty list.
                m_rs->MoveLast();
                m_rs->MoveFirst();
            });
            // Raised even when no rows follow: codes are then looked up in an empty list and not
            // found.
            m_lista_riempita = true;
            return Flow::Next;
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            // Redrawing is held back while the rows go in, so the list is painted once at the end
            // and not for each row.
            l.SetAutoRefresh(false);
            l.Clear();
            m_voci.clear();
        },
        [&] {
            m_voci = LeggiVociPercorsi(*m_rs);
            lists::ListaZEL2001& l = *ListaZEL();
            // Rows are added in the order of m_voci, which must stay so, because row numbers are
            // worked out from m_voci and then used on the list. The requested path gets state 2,
            // the one SelezionaRiga also sets, the others 0.
            for (const VocePercorso& v : m_voci) l.AggiungiDatoItem(v.codice == codice ? 2 : 0, v.titolo, 0, v.codice, 0, "");
            riga = RigaDaSelezionare(m_voci, codice);
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            l.SetAutoRefresh(true);
            l.Refresh();
            // Nothing needs the result any longer: the selection below works from m_voci and the
            // list.
            ChiudiDatabase();
        },
        [&] {
            // A disc without paths lists nothing: no path is chosen and nothing is loaded.
            if (m_voci.empty()) return Flow::Exit;
            avanti = SelezionaRiga(riga);
            return Prosegue(avanti);
        },
    });
    return avanti;
}

Avanti FrmFinestraPercorsi::SelezionaRiga(std::int32_t riga) {
    Avanti avanti = true;
    // Failures are told under the fill's name also when the selection comes from
    // SetCodicePercorso.
    RunSteps("InizializzaListaPercorsi", {
        // As by a double click: the row becomes current and its path is loaded.
        [&] {
            avanti = ListaZEL()->EseguitoClickODoppioClick(1, riga);
            return Prosegue(avanti);
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            // Set only after the path has loaded: when the click answers with a stop, this step is
            // skipped and the row keeps the state it had.
            l.SetStatoItem(riga, 2);
            l.Refresh();
        },
    });
    return avanti;
}

void FrmFinestraPercorsi::ListaZEL_SelezioneItem(const std::string& CDCollegati) {
    // Stays false unless the article really opened. If the opening fails and the user goes on, the
    // Link button is therefore hidden.
    bool caricato = false;
    RunSteps("ListaZEL_SelezioneItem", {
        [&] { m_codice_percorso = CDCollegati; },
        [&] {
            // A stop here also skips the next step, so the Link button keeps the visibility it had
            // for the previous path.
            const EsitoApertura esito = MostraLemma(m_codice_percorso);
            caricato = esito == EsitoApertura::Aperto;
            return Prosegue(ProsegueDopoApertura(esito));
        },
        [&] {
            // The links are asked about only when the article is open; otherwise the test is cut
            // short.
            PulsanteLink()->SetVisible(caricato &&
                                       IsListaCollegamentiUtile(kPrefissoPercorsi, m_codice_percorso, 0));
        },
    });
}

EsitoApertura FrmFinestraPercorsi::MostraLemma(const std::string& codice) {
    // This is the answer when there is no article window or when the step fails before the opening
    // returns.
    EsitoApertura esito = EsitoApertura::NonAperto;
    RunStep("MostraLemma", [&] {
        if (!m_lemma) return;
        // No history entry and no report of a text that cannot be extracted; the article
        // window hands the path's media to this window's media window itself.
        esito = Lemma_VaiAlLemma(*m_lemma, kPrefissoPercorsi, codice, nullptr, std::nullopt, std::nullopt, true);
    });
    return esito;
}

void FrmFinestraPercorsi::PulsanteLink_Click() {
    RunStep("PulsanteLink_Click", [&] {
        controls::PulsanteZel2001& p = *PulsanteLink();
        // The button latches: the click that releases it does nothing here.
        if (p.Value()) ApriListaCollegamenti(kPrefissoPercorsi, m_codice_percorso, p);
    });
}

// ---- Frame, splitters and layout -------------------------------------------------------------

void FrmFinestraPercorsi::FinestraZEL_ClickPulsante(std::int16_t Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] { return PremutoPulsanteDellaCornice(*this, Index); });
}

void FrmFinestraPercorsi::SplitterZELH_EseguitoSpostamento(std::int32_t, std::int32_t NewPosY) {
    // The bar is moved first because the left pane's layout reads its Top. That layout is called
    // by hand, since dragging this bar does not change the size of the left pane.
    RunSteps("SplitterZELH_EseguitoSpostamento", {
        [&] { SplitterZELH()->SetTop(NewPosY); },
        [&] { PicContenitoreRicercaPercorsi_Resize(); },
        [&] { ListaZEL()->Refresh(); },
    });
}

void FrmFinestraPercorsi::SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t) {
    // Tells the layout that the bar's Left is the place the user chose. It must be up only during
    // this pass, or later window resizes would be treated as drags too.
    m_splitter_v_spostato = true;
    RunSteps("SplitterZELV_EseguitoSpostamento", {
        [&] { SplitterZELV()->SetLeft(NewPosX); },
        [&] { Form_Resize(); },
    });
    // Cleared also when the layout failed and the user went on.
    m_splitter_v_spostato = false;
    // A separate step, so the list is redrawn even when the layout above was cut short.
    RunStep("SplitterZELV_EseguitoSpostamento", [&] { ListaZEL()->Refresh(); });
}

void FrmFinestraPercorsi::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    // A resize can arrive while the window has no frame, and then there is nothing to lay out.
    if (!f) return;
    const std::int32_t px = Pixel();
    LayoutPercorsi l;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, Intero(ScaleWidth()), Intero(ScaleHeight())); },
        [&] {
            // The frame has just been fitted to the form, so its client area is measured at the
            // new size; measured before that step it would still be the old one.
            MisurePercorsi m;
            m.larghezza_interna = Intero(ScaleWidth());
            m.cliente = {f->ScaleLeft(), f->ScaleTop(), f->ScaleWidth(), f->ScaleHeight()};
            m.splitter_v_left = SplitterZELV()->Left();
            m.splitter_v_larghezza = SplitterZELV()->Width();
            m.splitter_v_spostato = m_splitter_v_spostato;
            m.toolbar_left = f->ToolbarPrincipale().Left();
            m.larghezza_link = PulsanteLink()->Width();
            m.pixel = px;
            l = CalcolaLayoutPercorsi(m);
            // The corrected Left is written back at once; the bar's full rectangle follows further
            // down, after the left pane.
            SplitterZELV()->SetLeft(l.splitter_v_left);
        },
        [&] { ShpSfondo()->Move(f->ScaleLeft(), f->ScaleTop(), f->ScaleWidth(), f->ScaleHeight()); },
        [&] {
            SplitterZEL2001& h = *SplitterZELH();
            // The horizontal bar has to be placed before the left pane: moving the pane can raise
            // its Resize, which reads the bar's Top to divide the list from the media pane.
            Sposta(h, l.splitter_h);
            h.SetVisible(true);
        },
        [&] { Sposta(*PicContenitoreRicercaPercorsi(), l.contenitore); },
        [&] { Sposta(*SplitterZELV(), l.splitter_v); },
        [&] {
            SplitterZEL2001& v = *SplitterZELV();
            // The limits come from the same calculation as the layout, so they are renewed at each
            // resize and follow the window's size.
            v.SetLimitePosizioneMassima(l.limite_massimo_splitter_v);
            v.SetLimitePosizioneMinima(l.limite_minimo_splitter_v);
        },
        [&] { Sposta(*PicSfondoTesti(), l.testi); },
        [&] { PulsanteLink()->Move(l.link_left, l.link_top); },
    });
}

void FrmFinestraPercorsi::PicContenitoreRicercaPercorsi_Resize() {
    forms::PictureBox* c = PicContenitoreRicercaPercorsi();
    if (!c || !ListaZEL()) return;
    const std::int32_t px = Pixel();
    MisureRiquadroPercorsi m;
    // The bar's Top counts from the frame and the panes' from the left pane, so the pane's own Top
    // is needed to relate them. With the Design values, 1900 + 30 - 480 gives 1450, the media
    // pane's Top.
    m.contenitore_top = c->Top();
    m.contenitore_larghezza = Intero(c->ScaleWidth());
    m.contenitore_altezza = Intero(c->ScaleHeight());
    m.splitter_h_top = SplitterZELH()->Top();
    m.altezza_interna = Intero(ScaleHeight());
    m.pixel = px;
    const LayoutRiquadroPercorsi l = CalcolaLayoutRiquadroPercorsi(m);
    // A left pane too short for its panes leaves them where they are.
    IgnoraErrori([&] { Sposta(*PicSfondoMedia(), l.media); });
    // Placed after the media pane because it uses that pane's actual Height: if the move above
    // failed, the list is fitted over the height the pane kept. Separate guards let one move fail
    // without stopping the other.
    IgnoraErrori([&] {
        Sposta(*ListaZEL(), ListaSopraIlMedia(m.contenitore_larghezza, m.contenitore_altezza,
                                              PicSfondoMedia()->Height(), px));
    });
    RunStep("PicContenitoreRicercaPercorsi_Resize", [&] {
        // The limits are set even when the panes could not be moved, so the bar has current bounds
        // for the next drag.
        SplitterZEL2001& h = *SplitterZELH();
        h.SetLimitePosizioneMassima(l.limite_massimo_splitter_h);
        h.SetLimitePosizioneMinima(l.limite_minimo_splitter_h);
    });
}

void FrmFinestraPercorsi::PicSfondoMedia_Resize() {
    // Runs on each resize of the box and once by hand from the first activation, right after the
    // window has been put into it.
    RunStep("PicSfondoMedia_Resize", [&] { AdattaAlBox(m_media.get(), PicSfondoMedia()); });
}

void FrmFinestraPercorsi::PicSfondoTesti_Resize() {
    RunStep("PicSfondoTesti_Resize", [&] { AdattaAlBox(m_lemma.get(), PicSfondoTesti()); });
}

}  // namespace vek
