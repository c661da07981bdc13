// The article window: its panes, its lifecycle, the layout pass and the load of an article.
#include "articles/FrmFinestraLemma2002.h"

#include <algorithm>
#include <string>
#include <vector>


#include "articles/GeometriaFinestraLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/FrmAttendere.h"
#include "common/FrmSafeDoEvents.h"
#include "common/Mod2000.h"
#include "common/MessagePresenter.h"
#include "controls/PulsanteZel2001.h"
#include "lists/TlistZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {
// Runs one article window from load to unload: a frame holding a tree, a splitter, a text pane and
// a link button, with the article's data in a CLemma. Design builds the panes and Wire ties their
// events, so both must have run before anything reaches a pane; methods called from outside load
// the window first where they need it. CaricaLemma fills the panes, shows the window and ends with
// a layout pass. Form_Resize measures the panes, has the layout computed elsewhere and applies it.
// Showing a medium can let the article be closed, so an Avanti of false tells callers to stop
// touching the window.
constexpr std::int32_t kSottoTipoPercorsi = kFinestraPercorsiTematici;

// Twips in one pixel, asked for at each use. At 15 twips per pixel, 4 * Pixel() is 60.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }
}  // namespace

FrmFinestraLemma2002::FrmFinestraLemma2002() : forms::Form("FrmFinestraLemma2002") {
    SetName("FrmFinestraLemma2002");
}

FrmFinestraLemma2002& FrmFinestraLemma2002::Instance() { return forms::DefaultInstance<FrmFinestraLemma2002>::Get(); }

// Made on demand, so the reference is never to a null article. It lasts until Form_Unload drops
// the object or Form_Load puts a new one in its place; an object made here has not been given its
// parent form, which Form_Load does.
CLemma& FrmFinestraLemma2002::DatiLemmaCorrente() {
    if (!m_lemma) m_lemma = std::make_unique<CLemma>();
    return *m_lemma;
}

// Answers 0 while there is no frame, so callers can compare the subtype without testing for the
// frame themselves.
std::int32_t FrmFinestraLemma2002::SottoTipo() const {
    FinestraZEL2001* f = FinestraZEL();
    return f ? f->SottoTipoFinestra() : 0;
}

void FrmFinestraLemma2002::Design() {
    // These places are only the starting ones: Form_Resize moves the frame to fill the window and
    // sets the panes out again inside it.
    auto finestra = ApplicaPreamboloFinestra(*this, {.form = RettangoloForm{0, 0, 6840, 4470},
                                                     .cornice = RettangoloTwips{210, 120, 6045, 3795},
                                                     .colore_testo_bacchettone = kColoreTestoBacchettoneGrigio});
    m_finestra = finestra;

    auto link = finestra->Add<controls::PulsanteZel2001>("PulsanteLink");
    m_pulsante_link = link;
    link->SetAutoRefresh(false);
    link->SetLarghezzaInPixel(55);
    link->SetAltezzaInPixel(23);
    link->Move(4050, 120);
    // Hidden until CaricaLemma finds that the article has a useful list of links.
    link->SetVisible(false);

    auto splitter = finestra->Add<SplitterZEL2001>("SplitterZELV");
    m_splitter = splitter;
    splitter->Move(2520, 1050, 135, 2655);
    splitter->SetOrientamento(1);

    auto tlist = finestra->Add<lists::TlistZEL2001>("TlistZEL");
    m_tlist = tlist;
    tlist->Move(180, 990, 2235, 2625);

    auto testo = finestra->Add<VekTextCtrl>("VekText");
    m_vek_text = testo;
    testo->Move(2730, 1020, 3195, 2655);
}

void FrmFinestraLemma2002::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] {
        RunSteps("Form_Activate", {
            [&] { ImpostaFormAttivo(*this); },
            [&] {
                if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
            },
        });
    };
    Deactivate = [this] { Form_Deactivate(); };
    // The place is saved here because the frame, whose type and subtype are handed over with it,
    // can still be asked. The cancel argument is not touched, so this handler does not hold up the
    // closing.
    QueryUnload = [this](int&, int) {
        RunStep("Form_QueryUnload", [&] {
            if (FinestraZEL2001* f = FinestraZEL()) {
                SalvaUltimaPosizioneeDimensioneDellaFinestra(*this, f->TipoFinestra(), f->SottoTipoFinestra());
            }
        });
    };
    OnUnload = [this](int&) { Form_Unload(); };

    // The frame and its panes are dereferenced without a test from here on, so Design must already
    // have made them.
    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    // The frame's event saves the window's place and size; it does not lay out the panes, unlike
    // the form's own method of the same name.
    f.ForzaResize = [this] {
        RunStep("FinestraZEL_ForzaResize", [&] {
            FinestraZEL2001& c = *FinestraZEL();
            SalvaUltimaPosizioneeDimensioneDellaFinestra(*this, c.TipoFinestra(), c.SottoTipoFinestra());
        });
    };
    VekText()->ClickSuLink = [this](std::int32_t tag, const std::string& tipo) { VekText_ClickSuLink(tag, tipo); };
    VekText()->DoppioClick = [this](const std::string& testo) { VekText_DoppioClick(testo); };
    // Of the row's values only the last two, the number and the string, are passed on, and nothing
    // is written back to the list.
    TlistZEL()->SelezioneSuClickSingolo = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&,
                                                 std::string&, std::int16_t&, std::string&, double& numerico,
                                                 std::string& stringa) {
        TlistZEL_SelezioneSuClickSingolo(numerico, stringa);
    };
    SplitterZELV()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZELV_EseguitoSpostamento(x, y);
    };
    PulsanteLink()->Click = [this] { PulsanteLink_Click(); };
}

void FrmFinestraLemma2002::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            // Each load starts with a new article object. It points back to this form, and
            // Form_Unload clears that pointer before it drops the object.
            m_lemma = std::make_unique<CLemma>();
            m_lemma->SetFormGenitore(this);
        },
        [&] {
            SplitterZEL2001& s = *SplitterZELV();
            s.SetOrientamento(1);
            // Only the width changes, from the designed 135 twips to four pixels; at 15 twips per
            // pixel that is 60.
            s.Move(s.Left(), s.Top(), 4 * Pixel(), s.Height());
            s.SetVisible(true);
            s.SetEnabled(true);
            s.ZOrder(0);
            // The two limits keep the splitter the same number of pixels away from either side, so
            // neither pane can be dragged shut.
            s.SetLimitePosizioneMinima(kSplitMinimoPixel * Pixel());
            // The window is sized only after loading, so this is the designed width's.
            s.SetLimitePosizioneMassima(ScaleWidth() - kSplitMinimoPixel * Pixel());
        },
        [&] { InizializzaText(*VekText(), false); },
        [&] { InizializzaTlistZel2002(*TlistZEL(), FinestraZEL()->TipoFinestra()); },
        [&] { InizializzaPulsanteLink(*PulsanteLink()); },
    });
}

void FrmFinestraLemma2002::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmFinestraLemma2002::Form_Unload() {
    RunSteps("Form_Unload", {
        [&] {
            // The button that opened this window is released only if it still has a handle and is
            // still in state 2, the state SetPulsanteCollegato gives it. A button that has since
            // moved to another state is left so, and an error while asking it does not stop the
            // unload.
            if (controls::PulsanteZel2001* p = PulsanteCollegato()) {
                IgnoraErrori([&] {
                    if (p->hWnd() > 0 && p->stato() == 2) p->Setstato(0);
                });
            }
            m_pulsante_collegato.reset();
        },
        [&] {
            if (m_lemma) m_lemma->SetFormGenitore(nullptr);
            m_lemma.reset();
        },
        // The windows it owns go with it, as owned windows go with their owner: the media
        // window that shows a text card's medium is not left over the atlas.
        [&] { ChiudiFinestreProprie(*this); },
    });
}

// Ties the window to a button, or to none when given null. The button must already be owned by a
// shared pointer, since the link is taken through shared_from_this.
void FrmFinestraLemma2002::SetPulsanteCollegato(controls::PulsanteZel2001* pulsante) {
    RunStep("PulsanteCollegato", [&] {
        m_pulsante_collegato.reset();
        if (!pulsante) return;
        m_pulsante_collegato =
            std::static_pointer_cast<controls::PulsanteZel2001>(pulsante->shared_from_this());
        // Only a button in state 0 is moved to 2; one in another state keeps it.
        if (pulsante->stato() == 0) pulsante->Setstato(2);
    });
}

// Lays out the window in three moves: the frame takes the whole client area, the measures are read
// and turned into places, and the places are applied. With no frame yet there is nothing to set
// out.
void FrmFinestraLemma2002::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    if (!f) return;
    LayoutFinestraLemma l;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            MisureFinestraLemma m;
            // Read after the frame has been moved, so that the inner area is that of the new size
            // and not of the one before.
            m.sl = f->ScaleLeft();
            m.st = f->ScaleTop();
            m.sw = f->ScaleWidth();
            m.sh = f->ScaleHeight();
            // The splitter's present place goes into the calculation, so the division between tree
            // and text starts from where it stands, not from the designed one.
            m.sinistra_splitter = SplitterZELV()->Left();
            m.albero_visibile = TlistZEL()->Visible();
            m.pixel = Pixel();
            m.sinistra_toolbar = f->ToolbarPrincipale().Left();
            m.larghezza_pulsante = PulsanteLink()->Width();
            l = CalcolaLayoutFinestraLemma(m);
        },
        [&] {
            SplitterZEL2001& s = *SplitterZELV();
            s.SetVisible(l.splitter_visibile);
            if (l.splitter_visibile) s.SetEnabled(true);
        },
    });
    // A pane that refuses its place keeps the old one; the pass goes on.
    const auto sposta = [](forms::Control& c, const RettangoloTwips& r) {
        IgnoraErrori([&] { c.Move(r.left, r.top, r.width, r.height); });
    };
    // Without a splitter the tree and the splitter keep their old rectangles; only the text is
    // placed.
    if (l.splitter_visibile) {
        sposta(*TlistZEL(), l.albero);
        sposta(*SplitterZELV(), l.splitter);
    }
    sposta(*VekText(), l.testo);
    RunStep("Form_Resize", [&] { PulsanteLink()->Move(l.sinistra_pulsante_link, l.alto_pulsante_link); });
}

// A member that reaches the panes loads the window first, as touching a form's controls
// always did: the panes do not exist before.
void FrmFinestraLemma2002::AssicuraCaricata() {
    if (!IsLoaded()) Load();
}

// Both names run the same layout pass, and neither saves the window's place.
void FrmFinestraLemma2002::Ridisegna() { Form_Resize(); }
void FrmFinestraLemma2002::ForzaResize() { Form_Resize(); }

// Loads an article into the panes and brings the window up. The steps depend on their order: the
// tree is filled after the text is loaded, the splitter follows the tree's visibility, and the
// layout pass near the end reads that visibility in turn. The answer is false when a step ends the
// sequence early, as when the article is closed while its medium is read.
Avanti FrmFinestraLemma2002::CaricaLemma(forms::Form* FrmGenitore, const std::string& sTestoLemma,
                                         const std::string& sNomeFileLemma, const std::string& sHiliteString,
                                         const std::string& sTitoloLemma) {
    std::int16_t puntatore = vbDefault;
    RunStep("CaricaLemma", [&] { AssicuraCaricata(); });
    // A window that did not load leaves nothing to fill; the answer is still true, since false is
    // kept for a sequence that was cut short.
    if (!IsLoaded()) return true;
    return RunSteps("CaricaLemma", {
        [&] {
            // The pointer found here is the one the last step puts back, so a caller's own pointer
            // survives the load.
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
        },
        [&] {
            FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
            if (pompa.IsLoaded()) pompa.Unload();
        },
        [&] {
            Attendere(true, this, 0, false);
            FrmAttendere::Instance().Refresh();
        },
        [&] {
            DatiLemmaCorrente().CaricaLemma(*VekText(), sTestoLemma, sNomeFileLemma, sHiliteString, sTitoloLemma,
                                            false);
        },
        [&] { DatiLemmaCorrente().ApriStruttura(*TlistZEL()); },
        [&] { SplitterZELV()->SetVisible(TlistZEL()->Visible()); },
        [&] {
            FinestraZEL2001& f = *FinestraZEL();
            // The link list is looked up only for a window of the article type outside the
            // thematic paths; the tests on the left spare the others the search.
            const bool utile = f.TipoFinestra() == kFinestraLemma && f.SottoTipoFinestra() != kSottoTipoPercorsi &&
                               IsListaCollegamentiUtile(DatiLemmaCorrente().PrefissoCorrente(),
                                                        DatiLemmaCorrente().CodiceCorrente(), 0);
            PulsanteLink()->SetVisible(utile);
        },
        [&] {
            // Marking the first medium moves the caret to its icon, which the text would
            // follow; the article is read from where the load left it, whatever the size
            // of its text and so wherever the icon falls.
            richtext::RichTextEngine& testo = VekText()->alltext();
            const int in_vista = testo.ScrollTop();
            // The medium's read runs the loop, which may close the article.
            if (!MostraMedia("")) return Flow::Exit;
            testo.SetScrollTop(in_vista);
            VekText()->Refresh();
            return Flow::Next;
        },
        [&] {
            FinestraZEL2001& f = *FinestraZEL();
            f.SetFontSizeHeader(12);
            f.SetFontSizeFooter(8);
            f.SetTitoloBacchettone(sTitoloLemma);
        },
        [&] {
            // The paths' instance is filled but not shown from here; the others are shown without
            // blocking, with FrmGenitore handed to Show.
            if (SottoTipo() != kSottoTipoPercorsi) Show(forms::Modal::No, FrmGenitore);
        },
        [&] { Ridisegna(); },
        [&] { VekText()->SetVisible(true); },
        [&] { Attendere(false, nullptr, 0, false); },
        [&] { ZOrder(0); },
        [&] { Presenter().SetMousePointer(puntatore); },
    }) == Flow::Next;
}

void FrmFinestraLemma2002::ScrollAtxToOffset(std::int32_t NewOffset) {
    RunStep("ScrollAtxToOffset", [&] {
        // A window loaded at this point has its panes but no article text yet; CaricaLemma is what
        // brings that.
        AssicuraCaricata();
        DatiLemmaCorrente().ScrollAtxToOffset(*VekText(), NewOffset);
    });
}

void FrmFinestraLemma2002::DoHilight(const std::string& sHiliteString) {
    RunStep("DoHilight", [&] {
        AssicuraCaricata();
        DatiLemmaCorrente().DoHilight(VekText()->alltext(), sHiliteString);
    });
}

FrmFinestraMedia* FrmFinestraLemma2002::FinestraPerIMedia() {
    // The paths' instance shows its media in the paths window's own media window; every
    // other instance uses the shared one (null here).
    if (SottoTipo() == kSottoTipoPercorsi) return FrmFinestraPercorsi::Instance().FrmSottoFinestraMedia();
    return nullptr;
}

// Answers true unless the article's data says to stop. After false the article may be closed, so a
// caller must leave its panes alone.
Avanti FrmFinestraLemma2002::MostraMedia(const std::string& sCodiceMedia) {
    Avanti avanti = true;
    RunStep("MostraMedia", [&] {
        AssicuraCaricata();
        avanti = DatiLemmaCorrente().MostraMedia(*VekText(), sCodiceMedia, FinestraPerIMedia());
    });
    return avanti;
}

// Brings the article's media back when the media window is showing something else. It does
// nothing, and answers true, if this window is not loaded, has no media, or one of its own is
// already showing.
Avanti FrmFinestraLemma2002::RiprendiMedia() {
    Avanti avanti = true;
    RunStep("RiprendiMedia", [&] {
        if (!IsLoaded()) return;
        const std::vector<std::string> propri = DatiLemmaCorrente().ListaDeiMedia();
        // The list's first place is empty: an article with no media of its own has one place.
        if (propri.size() <= 1) return;
        FrmFinestraMedia* per_i_media = FinestraPerIMedia();
        FrmFinestraMedia& media = per_i_media != nullptr ? *per_i_media : FrmFinestraMedia::Instance();
        // The search starts at the second place, so an empty current code cannot match the empty
        // first one. With the list "", A, B, a window showing B is left alone, while one showing C
        // goes on to MostraMedia.
        if (media.IsLoaded() &&
            std::find(propri.begin() + 1, propri.end(), media.CodiceDelMediaCorrente()) != propri.end()) {
            return;
        }
        // Marking the medium's icon moves the caret, which the text would follow.
        richtext::RichTextEngine& testo = VekText()->alltext();
        // Taken before MostraMedia moves the caret, or there would be no old position to return
        // to.
        const int in_vista = testo.ScrollTop();
        avanti = MostraMedia("");
        // The engine belongs to the text pane, which may have gone with the article, so the scroll
        // is restored only after a true answer.
        if (!avanti) return;
        testo.SetScrollTop(in_vista);
        VekText()->Refresh();
    });
    return avanti;
}

}  // namespace vek
