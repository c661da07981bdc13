// The object atlas window's page toolbar, media panel, layout and frame commands. The
// arithmetic lives in ToolbarAtlante and LayoutAtlante; here the window reads its
// controls, asks those and moves the controls.
#include <string>
#include <vector>

#include "articles/ModCopiaeStampa.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "atlases/LayoutAtlante.h"
#include "atlases/SfondoAtlanti.h"
#include "atlases/ToolbarAtlante.h"
#include "atlases/ToolbarAtlanteDati.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/LogFile.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggetti.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"

namespace vek {

namespace {

// The page toolbar's drawn caption buttons.
constexpr std::int32_t kAltezzaPulsantiPagina = 21;
constexpr std::int32_t kLarghezzaPulsantiPagina = 130;
constexpr std::int32_t kStatiPulsantePagina = 3;

// The frame's title-bar buttons.
constexpr std::int16_t kPulsanteRicerca = 1;
// These numbers are compared with the Index the frame's ClickPulsante event hands in; the search
// number also fetches that button from the frame's main toolbar. Any other number falls through
// the handler's switch and does nothing.
constexpr std::int16_t kPulsanteCopia = 2;
constexpr std::int16_t kPulsanteStampa = 3;
constexpr std::int16_t kPulsanteChiudi = 4;

// An object button opens its object in the article window.
constexpr std::int32_t kAmbienteArticoli = 1;

// The braces fill the rectangle by position, so the order left, top, width, height must match the
// fields of RettangoloTwips. Sposta writes the four values back in the same order.
RettangoloTwips Rettangolo(const forms::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

void Sposta(forms::Control& c, const RettangoloTwips& r) { c.Move(r.left, r.top, r.width, r.height); }

// Holds a flag set for as long as it lives.
class BloccoLayout {
public:
    // The destructor clears the flag rather than restoring its earlier value, so two locks on one
    // flag must not be nested: the inner one would release the outer. Form_Resize keeps to this by
    // returning at once while the flag is set.
    explicit BloccoLayout(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BloccoLayout() { m_flag = false; }
    // A copy would clear the flag when it died, while the first holder was still at work, so
    // copying is ruled out.
    BloccoLayout(const BloccoLayout&) = delete;
    BloccoLayout& operator=(const BloccoLayout&) = delete;

private:
    bool& m_flag;
};

// A view on the window's four button lists.
ToolbarAtlante Barra(FrmAtlanteStandard& f) {
    // The bar object is built afresh for each use and handed the window's own lists, so what one
    // handler binds is there for the next. The order here is field stems, prefixes, codes, media
    // places; the first three share one type, so the compiler would not notice a swap.
    return ToolbarAtlante(f.CampiPulsanti(), f.PrefissiPulsanti(), f.CodiciPulsanti(), f.IndiciMediaPulsanti());
}

// The panes as the window holds them now.
PannelliAtlante LeggiPannelli(const FrmAtlanteStandard& f) {
    // A control that is null leaves its part of the structure at the default value, so this can
    // run while the window is not loaded.
    PannelliAtlante p;
    const forms::ScreenObject& schermo = forms::Screen();
    p.pixel_x = schermo.TwipsPerPixelX();
    p.pixel_y = schermo.TwipsPerPixelY();
    p.larghezza_finestra = static_cast<std::int32_t>(f.ScaleWidth());
    p.altezza_finestra = static_cast<std::int32_t>(f.ScaleHeight());
    // The area is the frame's inner rectangle and need not start at 0,0, which is why its left and
    // top are read along with its size.
    if (FinestraZEL2001* c = f.FinestraZEL()) p.area = {c->ScaleLeft(), c->ScaleTop(), c->ScaleWidth(), c->ScaleHeight()};
    if (VekTextCtrl* t = f.VekText()) {
        p.testo_visibile = t->Visible();
        p.testo = Rettangolo(*t);
    }
    if (forms::Shape* s = f.ShpSfondo()) p.sfondo = Rettangolo(*s);
    if (forms::PictureBox* c = f.PicContenitoreRicercaPercorsi()) p.contenitore = Rettangolo(*c);
    if (lists::TlistZEL2001* a = f.TlistZEL()) p.albero = Rettangolo(*a);
    if (forms::PictureBox* m = f.PicSfondoMedia()) p.media = Rettangolo(*m);
    if (SplitterZEL2001* b = f.SplitterZELH()) {
        p.barra_orizzontale = Rettangolo(*b);
        p.barra_orizzontale_visibile = b->Visible();
        p.barra_orizzontale_minimo = b->LimitePosizioneMinima();
        p.barra_orizzontale_massimo = b->LimitePosizioneMassima();
    }
    if (SplitterZEL2001* b = f.SplitterZELV()) {
        p.barra_verticale = Rettangolo(*b);
        p.barra_verticale_minimo = b->LimitePosizioneMinima();
        p.barra_verticale_massimo = b->LimitePosizioneMassima();
    }
    // This tells the arithmetic that the bar stands where the user dropped it. It is true just
    // between the drop and the end of the layout that follows.
    p.barra_verticale_spostata = f.SplitterVerticaleSpostato();
    return p;
}

// The column's two panes and the horizontal bar's limits. The panes are moved one after
// the other whatever happens to either; a failure is written to the log rather than
// passed over unseen.
void ApplicaColonna(FrmAtlanteStandard& f, const PannelliAtlante& p) {
    // Each move gets its own try block, so a VbError from the media panel does not keep the tree
    // from moving. Exceptions of other types are not caught here.
    auto prova = [](const char* cosa, auto&& sposta) {
        try {
            sposta();
        } catch (const VbError& e) {
            ScriviLogFile(std::string("PicContenitoreRicercaPercorsi_Resize: ") + cosa + " non spostato: " +
                          e.description);
        }
    };
    prova("PicSfondoMedia", [&] {
        if (forms::PictureBox* m = f.PicSfondoMedia()) Sposta(*m, p.media);
    });
    prova("TlistZEL", [&] {
        if (lists::TlistZEL2001* a = f.TlistZEL()) Sposta(*a, p.albero);
    });
    // Just the bar's limits change here. Its position is an input of the column's arithmetic, so
    // callers place the bar before they come here.
    if (SplitterZEL2001* b = f.SplitterZELH()) {
        b->SetLimitePosizioneMassima(p.barra_orizzontale_massimo);
        b->SetLimitePosizioneMinima(p.barra_orizzontale_minimo);
    }
}

void ApplicaBarraVerticale(FrmAtlanteStandard& f, const PannelliAtlante& p) {
    if (SplitterZEL2001* b = f.SplitterZELV()) {
        // The whole rectangle is applied, height included. Form_Resize has by then set the bar's
        // left edge alone, so this call completes the move.
        Sposta(*b, p.barra_verticale);
        // The bar lies over the text pane where the two share their left edge.
        b->ZOrder(forms::vbBringToFront);
    }
}

}  // namespace

// Connects the events of the frame, bars, panes and toolbar to this window's methods. The handlers
// capture this and hold no ownership, so they must not be raised after the window object is gone.
// Controls that are null are passed over.
void FrmAtlanteStandard::CollegaBarraELayout() {
    // A new loading starts with the column at its share, and the horizontal bar shows
    // from the first layout on.
    SetSplitterVerticaleSpostato(false);
    if (SplitterZEL2001* h = SplitterZELH()) h->SetVisible(false);
    Resize = [this] { Form_Resize(); };
    if (FinestraZEL2001* f = FinestraZEL()) {
        // The index travels by reference, as the event declares it, so a change made in the
        // handler would reach the frame. The handler now reads it and leaves it as it was.
        f->ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
        f->MassimizzaFinestra = [this] { FinestraZEL_MassimizzaFinestra(); };
        f->NormalizzaFinestra = [this] { FinestraZEL_NormalizzaFinestra(); };
        f->ForzaResize = [this] { FinestraZEL_ForzaResize(); };
    }
    if (SplitterZEL2001* s = SplitterZELH()) {
        s->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) { SplitterZELH_EseguitoSpostamento(x, y); };
    }
    if (SplitterZEL2001* s = SplitterZELV()) {
        s->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) { SplitterZELV_EseguitoSpostamento(x, y); };
    }
    if (forms::PictureBox* c = PicContenitoreRicercaPercorsi()) {
        c->Resize = [this] { PicContenitoreRicercaPercorsi_Resize(); };
    }
    if (forms::PictureBox* m = PicSfondoMedia()) m->Resize = [this] { PicSfondoMedia_Resize(); };
    if (controls::ToolbarZel2001* t = ToolbarZel()) t->ButtonClick = [this](int index) { ToolbarZel_ButtonClick(index); };
}

// ---- The page toolbar ----------------------------------------------------------------------

void FrmAtlanteStandard::InizializzaToolbar() {
    controls::ToolbarZel2001* t = ToolbarZel();
    if (!t) return;
    // This view stays in use across the steps below: it first empties the lists, then fills them
    // from the field stems once the buttons exist. The toolbar is placed after that, because its
    // position depends on the width it has with the buttons in it.
    ToolbarAtlante barra = Barra(*this);
    std::vector<PulsanteAtlante> pulsanti;
    std::vector<std::string> campi;
    RunSteps("InizializzaToolbar", {
        [&] { barra.Inizializza({}); },
        [&] {
            // Repainting is held off while the buttons are added one at a time, then switched on
            // again and followed by one explicit Refresh. The button height and width are set
            // before the first AddButton.
            t->SetAutoRefresh(false);
            t->SetAltezzaPulsantiInPixel(kAltezzaPulsantiPagina);
            t->SetLarghezzaPulsantiInPixel(kLarghezzaPulsantiPagina);
        },
        [&] {
            // A null configuration database is raised as a VbError, so that the step protocol
            // meets an ordinary failure instead of a null dereference.
            if (!gDatabaseSuHD) throw VbError(91, "InizializzaToolbar", "Variabile oggetto non impostata");
            pulsanti = LeggiPulsantiAtlante(*gDatabaseSuHD, PrefissoAtlanteCorrente());
        },
        [&] {
            for (const PulsanteAtlante& p : pulsanti) {
                t->AddButton(0, kStatiPulsantePagina, 0, 0, "");
                // The new button is the last one, so the count after adding is also its number:
                // the first button added to an empty toolbar is number 1. This numbering matches
                // the lists, whose element 0 is unused.
                const int n = t->NumPulsanti();
                if (controls::PulsanteZel2001* pulsante = t->Pulsante(n)) {
                    pulsante->SetCaption(p.didascalia);
                    ImpostaColoriOggettoConColoriCD(*pulsante, gColoriCD[gNumeroCDCorrente], false);
                }
                // The stem is recorded even if the button could not be fetched, since the toolbar
                // has counted it. Skipping it would shift each later stem by one place against its
                // button.
                campi.push_back(p.campo);
            }
        },
        [&] { barra.Inizializza(campi); },
        [&] { ImpostaColoriOggettoConColoriCD(*t, gColoriCD[gNumeroCDCorrente], false); },
        [&] {
            t->SetAutoRefresh(true);
            t->Refresh();
        },
        [&] { RiposizionaToolbar(); },
        [&] { t->SetVisible(true); },
    });
}

// The step runs under the name of the page display that it belongs to, not under this method's own
// name. The lists are bound first and the buttons enabled second, so the binding is brought up to
// date even when there is no toolbar control.
void FrmAtlanteStandard::LegaPulsantiAllaPagina(const jet::Recordset& riga) {
    controls::ToolbarZel2001* t = ToolbarZel();
    std::vector<bool> abilitati;
    RunSteps("MostraRecordDiCodice", {
        [&] { abilitati = Barra(*this).LegaPagina(CampiDelRecordset(riga)); },
        [&] {
            if (!t) return;
            // Element 0 stands for no button, so the loop starts at 1. With three buttons the
            // answer has four elements and the loop visits 1, 2 and 3; an empty answer touches no
            // button.
            for (std::size_t i = 1; i < abilitati.size(); ++i) {
                if (controls::PulsanteZel2001* p = t->Pulsante(static_cast<int>(i))) p->SetEnabled(abilitati[i]);
            }
        },
    });
}

// Needs all three controls, since the toolbar's place is derived from the frame's own buttons and
// the Link button's place from the toolbar. It has to run again whenever the toolbar's width or
// the frame's width changes.
void FrmAtlanteStandard::RiposizionaToolbar() {
    FinestraZEL2001* f = FinestraZEL();
    controls::ToolbarZel2001* t = ToolbarZel();
    controls::PulsanteZel2001* link = PulsanteLink();
    if (!f || !t || !link) return;
    RunSteps("RiposizionaToolbar", {
        [&] {
            const forms::ScreenObject& schermo = forms::Screen();
            const PosizioneToolbarAtlante p =
                PosizionaToolbarAtlante(f->ScaleLeft(), f->ToolbarPrincipale().Left(), t->Width(), link->Width(),
                                        f->SpessoreBordoInPixel(), schermo.TwipsPerPixelX(), schermo.TwipsPerPixelY());
            t->Move(p.toolbar_left, p.toolbar_top);
            link->Move(p.link_left, p.link_top);
        },
    });
}

void FrmAtlanteStandard::associaPulsanteAarrayMedia(std::vector<std::string>& codici,
                                                    std::vector<std::string>& prefissi) {
    RunStep("associaPulsanteAarrayMedia", [&] {
        // The two lists move into one structure and back out, so the caller's vectors receive the
        // lengthened result without a copy. Codes and prefixes must stay parallel: position i in
        // one belongs to position i in the other.
        ElencoMediaPagina elenco{std::move(codici), std::move(prefissi)};
        Barra(*this).AssociaMedia(elenco);
        codici = std::move(elenco.codici);
        prefissi = std::move(elenco.prefissi);
    });
}

// Reads the page's linked media, lets the toolbar buttons claim their places in that list, then
// shows the result. The answer turns false when the display asks to stop or the atlas has gone
// during the loop.
Avanti FrmAtlanteStandard::MostraMedia(const std::string& codice) {
    ElencoMediaPagina elenco;
    // Showing or stopping the panel's medium runs the loop, which may close the atlas.
    const FinestraRichiedente chi(this);
    // Starts as true because a page display may go on when there is no media window to show or
    // stop anything.
    Avanti avanti = true;
    RunSteps("MostraMedia", {
        [&] {
            // Without the recordset the list stays empty, and the page is treated as one with no
            // linked media.
            if (jet::Recordset* rs = RsOggettiCollegati()) elenco = LeggiMediaPagina(*rs, codice);
        },
        [&] { associaPulsanteAarrayMedia(elenco.codici, elenco.prefissi); },
        [&] {
            forms::PictureBox* pannello = PicSfondoMedia();
            FrmFinestraMedia* media = FinestraMediaAtlante();
            // The test comes after the buttons were associated, because that step may add entries.
            // A page with no linked rows but one button naming a medium has a list of one here, so
            // the panel is shown.
            if (!elenco.codici.empty()) {
                if (pannello) pannello->SetVisible(true);
                // Presente is asked after the display has run, since the loop inside it may have
                // closed the atlas. If the display already answers with a stop, the question is
                // skipped.
                if (media) avanti = OGGETTI_MostraOggetti(elenco.codici, *media) && chi.Presente();
                return;
            }
            if (pannello) pannello->SetVisible(false);
            if (!media) return;
            // Passing no list at all clears the panel, and only then is the playing medium
            // stopped. The chain halts at the first stop answer, so SpegniMediaAttivoSulCD is not
            // called once the caller has been told to return.
            avanti = OGGETTI_MostraOggetti(std::nullopt, *media) && media->SpegniMediaAttivoSulCD(true) && chi.Presente();
        },
    });
    return avanti;
}

// What a press does depends on what the page on show bound to that button: nothing, a place in the
// media list, a text for the pane or an object for the article window.
void FrmAtlanteStandard::ToolbarZel_ButtonClick(int Index) {
    RunStep("ToolbarZel_ButtonClick", [&] {
        const PressionePulsanteAtlante p = Barra(*this).Pressione(Index);
        switch (p.azione) {
            case AzionePulsanteAtlante::Nulla: break;
            case AzionePulsanteAtlante::Media:
                // An event of the toolbar: on a stop nothing of the atlas is touched after.
                if (FrmFinestraMedia* media = FinestraMediaAtlante()) {
                    // The index is the place that associaPulsanteAarrayMedia gave the button for
                    // the page on show, so it is valid for the list MostraMedia last handed to the
                    // panel.
                    if (!media->MostraMediaDaArray(p.indice_media)) return;
                }
                break;
            case AzionePulsanteAtlante::Testo:
                // Another text is about to replace the page's first one, so the page is no longer
                // on the screen as the first activation left it. The mark is dropped before the
                // load, because the load runs the loop.
                m_pagina_prima_attivazione.reset();
                // Altro keeps the text already in the pane when the reader stays on a disc that
                // lacks the new one; Primo would leave the pane empty.
                if (!MostraTestoDiPagina(p.prefisso, p.codice, TestoDiPagina::Altro)) return;
                break;
            case AzionePulsanteAtlante::Oggetto: {
                std::int32_t sotto_ambiente = 1;
                FrmPrincipale::Instance().ClickSuLink(p.prefisso, p.codice, kAmbienteArticoli, sotto_ambiente);
                break;
            }
        }
    });
}

// ---- Layout --------------------------------------------------------------------------------

void FrmAtlanteStandard::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    // Moving the panes can raise resize events again. While a layout is under way those calls
    // return here, so the layout neither recurses nor works on half-moved panes.
    if (!f || m_in_layout) return;
    QuoteAtlante quote;
    PannelliAtlante p;
    RunSteps("Form_Resize", {
        [&] {
            FrmSfondoAtlanti& sfondo = FrmSfondoAtlanti::Instance();
            // The layout's measures depend on whether the background window is loaded and on its
            // type, so they are fetched afresh at each resize.
            quote = QuoteAtlanteDaSfondo(IsFinestraLoaded(&sfondo), sfondo.TipoFinestra());
        },
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            // The panes are read after the frame has been moved to the window's new size; read
            // earlier, the area would still be the old one. All later moves use this one computed
            // set, not positions read back on the way.
            p = LeggiPannelli(*this);
            // Remembered so that the comparison below can tell whether the arithmetic laid the
            // column out during this pass. If the value is unchanged, the tree and media panel
            // keep their places.
            const int colonne = p.colonne_disposte;
            DisponiFinestraAtlante(p, quote);
            // The column box's own resize must not lay the column out a second time.
            const BloccoLayout blocco(m_in_layout);
            if (SplitterZEL2001* v = SplitterZELV()) v->SetLeft(p.barra_verticale.left);
            if (forms::Shape* s = ShpSfondo()) Sposta(*s, p.sfondo);
            if (SplitterZEL2001* h = SplitterZELH()) {
                Sposta(*h, p.barra_orizzontale);
                h->SetVisible(true);
            }
            if (forms::PictureBox* c = PicContenitoreRicercaPercorsi()) Sposta(*c, p.contenitore);
            if (p.colonne_disposte != colonne) ApplicaColonna(*this, p);
            ApplicaBarraVerticale(*this, p);
            if (SplitterZEL2001* v = SplitterZELV()) {
                v->SetLimitePosizioneMassima(p.barra_verticale_massimo);
                v->SetLimitePosizioneMinima(p.barra_verticale_minimo);
            }
            if (VekTextCtrl* t = VekText()) Sposta(*t, p.testo);
        },
        [&] { SetSplitterVerticaleSpostato(false); },
        [&] { RiposizionaToolbar(); },
    });
}

// Serves resizes of the column box that come from outside the window layout. Inside it Form_Resize
// applies the column itself, and this handler returns at once.
void FrmAtlanteStandard::PicContenitoreRicercaPercorsi_Resize() {
    if (m_in_layout) return;
    RunStep("PicContenitoreRicercaPercorsi_Resize", [&] {
        PannelliAtlante p = LeggiPannelli(*this);
        DisponiColonnaAtlante(p);
        ApplicaColonna(*this, p);
    });
}

void FrmAtlanteStandard::PosizionaSplitterVerticale() {
    RunStep("PosizionaSplitterVerticale", [&] {
        PannelliAtlante p = LeggiPannelli(*this);
        // Computes and moves the vertical bar alone; the text pane and the column stay where they
        // are.
        PosizionaBarraVerticaleAtlante(p);
        ApplicaBarraVerticale(*this, p);
    });
}

// Only a docked media window follows its panel: one taken out to full screen keeps its
// place until it is put back.
void FrmAtlanteStandard::PicSfondoMedia_Resize() {
    forms::PictureBox* pannello = PicSfondoMedia();
    FrmFinestraMedia* media = FinestraMediaAtlante();
    // IsTopLevel tells a window taken out of the panel from a docked one. The docked window is
    // placed at 0,0 because its coordinates are the panel's own.
    if (!pannello || !media || !media->IsLoaded() || media->IsTopLevel()) return;
    RunStep("PicSfondoMedia_Resize", [&] {
        media->Move(0, 0, static_cast<std::int32_t>(pannello->ScaleWidth()),
                    static_cast<std::int32_t>(pannello->ScaleHeight()));
    });
}

// The drop gives a new height for the split between tree and media. The horizontal coordinate is
// ignored, as this bar moves up and down only.
void FrmAtlanteStandard::SplitterZELH_EseguitoSpostamento(std::int32_t /*NewPosX*/, std::int32_t NewPosY) {
    RunSteps("SplitterZELH_EseguitoSpostamento", {
        [&] {
            // The bar must be moved before the panes are read, because LeggiPannelli takes the
            // split from the control. Dropped at 3000, the bar is set to top 3000 and the column's
            // arithmetic then finds 3000 in barra_orizzontale.
            if (SplitterZEL2001* h = SplitterZELH()) h->SetTop(NewPosY);
        },
        [&] {
            PannelliAtlante p = LeggiPannelli(*this);
            DisponiColonnaAtlante(p);
            ApplicaColonna(*this, p);
        },
        [&] { PosizionaSplitterVerticale(); },
        [&] {
            if (lists::TlistZEL2001* a = TlistZEL()) a->Refresh();
        },
    });
}

// The mark and the bar's new left edge must both be in place before Form_Resize, which reads them
// through LeggiPannelli. Form_Resize clears the mark again, so a later resize of the window is not
// taken for a drop.
void FrmAtlanteStandard::SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t /*NewPosY*/) {
    RunSteps("SplitterZELV_EseguitoSpostamento", {
        [&] { SetSplitterVerticaleSpostato(true); },
        [&] {
            if (SplitterZEL2001* v = SplitterZELV()) v->SetLeft(NewPosX);
        },
        [&] { Form_Resize(); },
        [&] {
            if (lists::TlistZEL2001* a = TlistZEL()) a->Refresh();
        },
    });
}

// ---- The frame ------------------------------------------------------------------------------

void FrmAtlanteStandard::FinestraZEL_ClickPulsante(std::int16_t& Index) {
    FinestraZEL2001* f = FinestraZEL();
    if (!f) return;
    VekTextCtrl* testo = VekText();
    // Copy and print work on the text pane, so both are refused while it is hidden or absent. The
    // state is read once, before any command runs.
    const bool testo_visibile = testo && testo->Visible();
    switch (Index) {
        case kPulsanteRicerca:
            RunStep("FinestraZEL_ClickPulsante", [&] {
                // The end of the handler: on a stop nothing more is touched.
                if (!ApriRicercaGenerica(*this, f->ToolbarPrincipale().Pulsante(kPulsanteRicerca),
                                         f->SottoTipoFinestra(), "Titolo", RsStrutturaPerTitolo())) {
                    return;
                }
            });
            break;
        case kPulsanteCopia:
            // A page without a text leaves the pane hidden, and the command then ends without
            // touching the clipboard routines.
            if (!testo_visibile) break;
            RunSteps("FinestraZEL_ClickPulsante", {
                [&] { CopiaeStampa_OggettoTesto(*testo); },
                [&] { CopiaeStampa_Copia(1, ""); },
            });
            break;
        case kPulsanteStampa:
            if (!testo_visibile) break;
            // The text control is registered both as the multimedia object and as the text, with
            // an empty caption, before printing starts. Printing comes last because it works on
            // what these calls registered.
            RunSteps("FinestraZEL_ClickPulsante", {
                [&] { CopiaeStampa_OggettoMultimediale(*testo); },
                [&] { CopiaeStampa_OggettoTesto(*testo); },
                [&] { CopiaeStampa_OggettoDidascalia({}); },
                [&] { return Prosegue(CopiaeStampa_Stampa(kStampaTesto, true, "")); },
            });
            break;
        case kPulsanteChiudi:
            // Closing hides the window first, then stops the medium, then unloads the background
            // window. Stopping runs the loop: if it asks for a stop or the atlas has gone by then,
            // the answer handed to Prosegue is negative. With no media window there is nothing to
            // wait for and the unload follows directly.
            RunSteps("FinestraZEL_ClickPulsante", {
                [&] { Hide(); },
                [&] {
                    FrmFinestraMedia* media = FinestraMediaAtlante();
                    if (!media) return Flow::Next;
                    const FinestraRichiedente chi(this);
                    return Prosegue(media->SpegniMediaAttivoSulCD(true) && chi.Presente());
                },
                [&] { UnloadFormPerBacoSP4(FrmSfondoAtlanti::Instance()); },
            });
            break;
        default: break;
    }
}

void FrmAtlanteStandard::FinestraZEL_MassimizzaFinestra() {
    RunStep("FinestraZEL_MassimizzaFinestra", [&] {
        FrmPrincipale& p = FrmPrincipale::Instance();
        // The window fills the main window below the menu bar. With a menu bar of 300 and an inner
        // height of 9000 it gets top 300 and height 8700, so its lower edge falls exactly at 9000.
        Move(0, p.GlAltezzaBarraMenu, p.ScaleWidth(), p.ScaleHeight() - p.GlAltezzaBarraMenu);
    });
}

void FrmAtlanteStandard::FinestraZEL_NormalizzaFinestra() {
    RunStep("FinestraZEL_NormalizzaFinestra", [&] {
        // The normal size and place depend on the window's type and sub-type, which the frame
        // holds; without the frame the window stays as it is.
        if (FinestraZEL2001* f = FinestraZEL()) NormalizzaFinestra(*this, f->TipoFinestra(), f->SottoTipoFinestra());
    });
}

// Uses the same path as an ordinary resize, so a forced one arriving during a layout is ignored
// too.
void FrmAtlanteStandard::FinestraZEL_ForzaResize() { Form_Resize(); }

// The background window's composition, run on this window's own frame with this window's
// own atlas prefix: an atlas without a prefix composes nothing.
void FrmAtlanteStandard::InizializzaSfondo() {
    forms::PictureBox* varie = PicVarie();
    FinestraZEL2001* f = FinestraZEL();
    if (!varie || !f || PrefissoAtlanteCorrente().empty()) return;
    RunStep("InizializzaSfondo", [&] {
        // The namespace must be written out: inside this method the plain name finds the member
        // function, which takes no arguments and hides the free function that does the composing.
        vek::InizializzaSfondo(*varie, *f, PrefissoAtlanteCorrente(), ScaleWidth(), ScaleHeight());
    });
}

}  // namespace vek
