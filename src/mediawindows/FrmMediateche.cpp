// The media libraries window: its controls, its lifecycle, the list and the selected
// row, the title-band buttons and the layout.
#include "mediawindows/FrmMediateche.h"

#include <cmath>

#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FormAttivo.h"
#include "common/FrmSafeDoEvents.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/ElencoMediateca.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/GeometriaMediateche.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "shell/FrmPrincipale.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {
// Runs a window where picking a row in a library list shows its medium in a second window docked
// beside the list. Form_Load opens that media window and resets the state; the first Form_Activate
// docks it, fills the list and clicks the wanted row. The click returns as the list's
// SelezioneItem event and ends in AttivaRigaCorrente, which sets m_campi and m_codice_media, the
// values the title-band buttons use later. Several of these calls can run the message loop and so
// close the window, which is why Avanti answers are passed up and checked before going on.
constexpr std::int32_t kLarghezzaSplitterPixel = 2;
constexpr std::int32_t kLarghezzaPulsantiPixel = 55;
constexpr std::int32_t kAltezzaPulsantiPixel = 21;
constexpr std::int16_t kPulsanteMediaPrecedente = 2;
constexpr std::int16_t kPulsanteMediaSeguente = 3;
constexpr std::int32_t kStatoAbilitato = 0;
constexpr std::int32_t kStatoDisabilitato = 3;
constexpr const char* kPrefissoMedia = "M";

std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

void Sposta(forms::Control& c, const RettangoloTwips& r) { c.Move(r.left, r.top, r.width, r.height); }

// The main database, which the window reads and never writes; a window opened with no
// database open reports so, as an unset object would.
jet::Database& DatabaseSuHD(const char* routine) {
    if (!gDatabaseSuHD) throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    return *gDatabaseSuHD;
}
}  // namespace

FrmMediateche::FrmMediateche() : forms::Form("FrmMediateche") { SetName("FrmMediateche"); }

FrmMediateche::~FrmMediateche() = default;

FrmMediateche& FrmMediateche::Instance() { return forms::DefaultInstance<FrmMediateche>::Get(); }

// Just stores the two values: a list already on screen does not change, because Form_Activate
// hands them on once per load.
void FrmMediateche::SetCodiceMediatecaAttuale(const std::string& prefisso, const std::string& codice) {
    m_prefisso = prefisso;
    m_id_da_selezionare = codice;
}

// The members filled here are weak references, so the getters give null once the controls are
// gone, and the raw pointer a getter returns keeps nothing alive. The designed numbers tile the
// form: the list runs from 60 to 3660, the bar to 3690 and the media box to 9540, which leaves a
// margin of 60 in the width of 9600.
void FrmMediateche::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Mediateche",
                                                     .form = RettangoloForm{0, 0, 9600, 7200},
                                                     .cornice = RettangoloTwips{0, 0, 9600, 7200}});
    m_finestra = finestra;

    auto lista = finestra->Add<lists::ListaZEL2001>("ListaZEL");
    m_lista = lista;
    lista->Move(60, 480, 3600, 6600);

    auto splitter = finestra->Add<SplitterZEL2001>("SplitterZELV");
    m_splitter = splitter;
    splitter->Move(3660, 480, 30, 6600);

    auto sfondo = finestra->Add<forms::PictureBox>("PicSfondoMedia");
    m_sfondo_media = sfondo;
    sfondo->SetBorderStyle(0);
    sfondo->Move(3690, 480, 5850, 6600);

    // The buttons keep the width they are designed with.
    const auto pulsante = [&](const char* nome, std::int32_t left) {
        auto p = finestra->Add<controls::PulsanteZel2001>(nome);
        p->SetLarghezzaInPixel(kLarghezzaPulsantiPixel);
        p->SetAltezzaInPixel(kAltezzaPulsantiPixel);
        p->Move(left, 105);
        return p;
    };
    // The left edges lie 840 twips apart. At 15 twips per pixel a button of 55 pixels is 825 wide,
    // so one pixel stays free between neighbours. RiposizionaPulsanti later moves the other two
    // from wherever the link button stands.
    m_link = pulsante("PulsanteLink", 7800);
    m_opera = pulsante("PulsanteOpera", 6960);
    m_autore = pulsante("PulsanteAutore", 6120);
}

void FrmMediateche::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Resize = [this] { Form_Resize(); };
    // The handler drops both arguments, so this window does not use them to refuse its own
    // closing; it just takes the embedded media window down first.
    QueryUnload = [this](int&, int) { Form_QueryUnload(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    f.MassimizzaFinestra = [this] { FinestraZEL_MassimizzaFinestra(); };
    f.NormalizzaFinestra = [this] { FinestraZEL_NormalizzaFinestra(); };
    // A request raised through this event does nothing here: the layout runs from Resize and from
    // the splitter's handler.
    f.ForzaResize = [] {};

    // Of the seven values the list reports, two matter here: the row's number, which selects the
    // medium, and its packed string, which CampiRigaMediateca splits into m_campi.
    ListaZEL()->SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                       const std::string&, double numero, const std::string& dati) {
        ListaZEL_SelezioneItem(numero, dati);
    };
    SplitterZELV()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZELV_EseguitoSpostamento(x, y);
    };
    PicSfondoMedia()->Resize = [this] { PicSfondoMedia_Resize(); };
    PulsanteAutore()->Click = [this] { PulsanteAutore_Click(); };
    PulsanteOpera()->Click = [this] { PulsanteOpera_Click(); };
    PulsanteLink()->Click = [this] { PulsanteLink_Click(); };
}

// ---- Lifecycle ---------------------------------------------------------------------------

void FrmMediateche::Form_Load() {
    const std::int32_t px = Pixel();
    RunSteps("Form_Load", {
        [&] {
            // A new media window is made for each load, since Form_QueryUnload lets the last one
            // go. It is opened with this form as its owner and stays outside the box until the
            // first activation docks it.
            m_media = std::make_shared<FrmFinestraMedia>();
            forms::Form* proprietaria = this;
            return ApriFinestra(*m_media, kFinestraMedia, -1, proprietaria, nullptr, kSottoTipoMediaInMediateca, false,
                                -1, -1, -1, -1);
        },
        [&] {
            // Arms the block in Form_Activate that docks the media window and builds the list;
            // without it the window would come up with an empty list.
            m_prima_attivazione = true;
            m_splitter_spostato = false;
            // A new loading starts from an empty list: nothing of the last one is current.
            m_codici = {std::string()};
            m_codice_media.clear();
            m_campi = {};
        },
        [&] {
            SplitterZEL2001& s = *SplitterZELV();
            s.SetOrientamento(1);
            // The bar is measured in pixels and placed in twips: at 15 twips per pixel its width
            // becomes 30.
            s.SetWidth(kLarghezzaSplitterPixel * px);
        },
        [&] { InizializzaListaZEL2002(*ListaZEL(), false); },
        [&] { InizializzaPulsanteLink(*PulsanteLink()); },
        [&] { InizializzaPulsanteSingolo(*PulsanteAutore(), "  Autore  "); },
        [&] { InizializzaPulsanteSingolo(*PulsanteOpera(), "  Opera  "); },
        [&] {
            // No row is current yet, so there is nothing to open. AttivaRigaCorrente shows the
            // buttons again according to what the selected row holds.
            PulsanteLink()->SetVisible(false);
            PulsanteAutore()->SetVisible(false);
            PulsanteOpera()->SetVisible(false);
        },
    });
}

void FrmMediateche::Form_Activate() {
    // The pump and the list's first row (which shows its medium) run the loop: what follows
    // goes on only while this window is still there, in the same load.
    const FinestraRichiedente chi(this);
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            // Later activations skip the building of the list but still reach the last step, which
            // activates the frame.
            if (!m_prima_attivazione) return Flow::Next;
            // Cleared first: the pump below may bring another activation.
            m_prima_attivazione = false;
            Attendere(true, this, 0, false);
            if (m_media) {
                // The parent is set before the resize because PicSfondoMedia_Resize leaves a
                // top-level media window where it is.
                m_media->SetParentWindow(PicSfondoMedia());
                PicSfondoMedia_Resize();
            }
            // On a stop the wait window, which is no window's own, goes all the same.
            const auto fermo = [] {
                Attendere(false, nullptr, 0, false);
                return Flow::Exit;
            };
            // The pending events are handled before the list is read, and one of them may close
            // this window; a false answer means that nothing of it may be touched any more.
            if (!SafeDoEvents(1, *this)) return fermo();
            if (FrmSafeDoEvents::Instance().IsLoaded()) FrmSafeDoEvents::Instance().Unload();
            if (m_media) m_media->SetVisible(true);
            // Repainting is held off while the rows go in, and the single Refresh after the
            // filling draws them together.
            ListaZEL()->SetAutoRefresh(false);
            if (!InizializzaListaMediateche(m_prefisso, m_id_da_selezionare) || !chi.Presente()) return fermo();
            // Looked up again after the check, not kept from before: the calls above may have run
            // the loop, and the raw pointer would not have kept the list alive.
            lists::ListaZEL2001& l = *ListaZEL();
            l.SetAutoRefresh(true);
            l.Refresh();
            Attendere(false, nullptr, 0, false);
            return Flow::Next;
        },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
}

void FrmMediateche::Form_QueryUnload() {
    RunStep("Form_QueryUnload", [&] {
        // The media window is closed before this window's reference is dropped. A method still at
        // work with its own shared copy, such as AttivaRigaCorrente, keeps the object alive until
        // it returns, and then learns from its FinestraRichiedente that it must stop.
        if (m_media && m_media->IsLoaded()) m_media->Unload();
    });
    m_media.reset();
}

// Disarms the first activation, so that an activation arriving after the unload does not try to
// build the list on controls that are gone.
void FrmMediateche::Form_Unload() { m_prima_attivazione = false; }

// ---- The list ----------------------------------------------------------------------------

Avanti FrmMediateche::InizializzaListaMediateche(const std::string& prefisso, const std::string& codice) {
    ElencoMediateca elenco;
    // Stays true when no row is to be selected: the list is then filled, no medium is shown and
    // the caller goes on.
    Avanti avanti = true;
    RunSteps("InizializzaListaMediateche", {
        [&] {
            elenco = LeggiElencoMediateca(DatabaseSuHD("InizializzaListaMediateche"), gRsOggeTabellaPivot.get(),
                                          prefisso, codice);
        },
        [&] {
            // The codes must be in place before the click in the next step, because that click
            // raises SelezioneItem and AttivaRigaCorrente looks the medium up in m_codici.
            m_codici = elenco.codici;
            AggiungiVociMediateca(*ListaZEL(), elenco);
        },
        [&] {
            // The row is found by its Id: the list makes it current and reports it.
            if (elenco.riga_da_selezionare > 0) avanti = ListaZEL()->EseguitoClickODoppioClick(0, elenco.riga_da_selezionare);
        },
    });
    return avanti;
}

// The row's number travels as a double and is rounded, not cut: 2.9999999 gives 3, where a plain
// cast would give 2 and show the neighbour's medium.
void FrmMediateche::ListaZEL_SelezioneItem(double ItemDataNumerico, const std::string& ItemDataStringa) {
    RunStep("ListaZEL_SelezioneItem", [&] {
        // An event of the list: on a stop nothing of the window is touched after.
        if (!AttivaRigaCorrente(static_cast<std::int32_t>(std::nearbyint(ItemDataNumerico)), ItemDataStringa)) return;
    });
}

// Makes the window follow the selected row. The number counts from 1 and the codes from 0: with
// five codes, number 3 shows the medium at index 2 and sets m_codice_media to m_codici[2], while 0
// or 6 falls outside and takes the branch without a medium. A false answer means the window or its
// load is gone, and the caller must stop too.
Avanti FrmMediateche::AttivaRigaCorrente(std::int32_t numero, const std::string& dati) {
    // A row without a medium of its own (number 0) shows none.
    const bool con_media = numero >= 1 && numero <= static_cast<std::int32_t>(m_codici.size());
    // Showing or stopping the medium runs the loop, which may close this window (and with
    // it the media window) or show another row: the road then ends at once.
    const FinestraRichiedente chi(this);
    Avanti avanti = true;
    // Joins the answer of the call with the presence of this window and keeps the result in
    // avanti, so a step that ends with Flow::Exit also leaves false for the caller.
    const auto segue = [&](Avanti presente) {
        avanti = presente && chi.Presente();
        return avanti;
    };
    RunSteps("AttivaRigaCorrente", {
        [&] { m_campi = CampiRigaMediateca(dati); },
        [&] {
            // A button shows when the row carries a code for it to open. This comes before
            // RiposizionaPulsanti, which reads the visibility to decide what to place.
            PulsanteOpera()->SetVisible(!m_campi[kParteCodiceOpera].empty());
            PulsanteAutore()->SetVisible(!m_campi[kParteCodiceAutore].empty());
        },
        [&] { RiposizionaPulsanti(); },
        [&] {
            // Held for the call: an unload meanwhile lets go of the window's own reference.
            const std::shared_ptr<FrmFinestraMedia> finestra = m_media;
            if (!finestra) return Flow::Next;
            // The codes are handed over before the medium is asked for, because MostraMediaDaArray
            // takes an index into this very array.
            if (!segue(finestra->SetArrayDiMedia(m_codici))) return Flow::Exit;
            // The window stays up either way: a reader paging with its buttons finds them
            // where they were.
            if (!finestra->Visible()) finestra->SetVisible(true);
            if (con_media) {
                // The view may still be hidden by MostraNessunMedio from an earlier row without a
                // medium.
                if (MediaZEL2001* vista = finestra->MediaZEL(); vista && !vista->Visible()) vista->SetVisible(true);
                if (!segue(finestra->MostraMediaDaArray(numero - 1))) return Flow::Exit;
                finestra->SetOggettoListaCollegato(ListaZEL());
            } else {
                // Linked first: the list, not the empty sequence, drives previous and next.
                finestra->SetOggettoListaCollegato(ListaZEL());
                if (!segue(MostraNessunMedio(*finestra))) return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] { m_codice_media = con_media ? m_codici[static_cast<std::size_t>(numero - 1)] : std::string(); },
        [&] { SettaStatoVisibilitaPulsanteLink(kPrefissoMedia, m_codice_media, con_media); },
        [&] { AggiornaPrecedenteSeguente(); },
        [&] { SettaIlFocus(*ListaZEL()); },
    });
    return avanti;
}

// The stop comes first and nothing is blanked unless it allows going on. The window is passed by
// reference, so the caller has to hold it for the whole call, as AttivaRigaCorrente does with its
// shared copy.
Avanti FrmMediateche::MostraNessunMedio(FrmFinestraMedia& finestra) {
    if (!finestra.SpegniMediaAttivoSulCD(true)) return false;
    RunSteps("MostraNessunMedio", {
        [&] {
            if (MediaZEL2001* vista = finestra.MediaZEL()) vista->SetVisible(false);
        },
        [&] {
            if (FinestraZEL2001* cornice = finestra.FinestraZEL()) cornice->SetTitoloBacchettone("");
        },
        [&] {
            // The caption control is given RTF, so even an empty text goes through the conversion.
            if (VekTextCtrl* didascalia = finestra.VekTextDida()) didascalia->SetTestoRTF(TrasformaTestoInRTF("", true));
        },
        [&] {
            if (controls::PulsanteZel2001* link = finestra.PulsanteLink()) link->SetVisible(false);
        },
        [&] { finestra.SetCodiceDelMediaCorrente(""); },
    });
    return true;
}

// With the list linked, the media window's previous and next move the list: each is
// enabled exactly when a row lies on its side of the current one.
void FrmMediateche::AggiornaPrecedenteSeguente() {
    // AttivaRigaCorrente calls this after the medium has been shown, so the position in the list
    // has the last word on these two buttons.
    if (!m_media) return;
    FinestraZEL2001* cornice = m_media->FinestraZEL();
    lists::ListaZEL2001* lista = ListaZEL();
    if (!cornice || !lista) return;
    // Rows count from 1. In a list of five, row 1 enables just the next button, row 5 just the
    // previous one and row 3 both; in a list of one row both are disabled.
    const std::int32_t riga = lista->ItemCorrente();
    IgnoraErrori([&] {
        if (auto* p = cornice->ToolbarPrincipale().Pulsante(kPulsanteMediaPrecedente)) {
            p->Setstato(riga > 1 ? kStatoAbilitato : kStatoDisabilitato);
        }
        if (auto* p = cornice->ToolbarPrincipale().Pulsante(kPulsanteMediaSeguente)) {
            p->Setstato(riga < lista->NumItem() ? kStatoAbilitato : kStatoDisabilitato);
        }
    });
}

void FrmMediateche::SettaStatoVisibilitaPulsanteLink(const std::string& prefisso, const std::string& codice,
                                                     bool visibile) {
    RunStep("SettaStatoVisibilitàPulsanteLink", [&] {
        // The related objects are looked up just when the button is wanted at all: a row without a
        // medium hides it with no search.
        PulsanteLink()->SetVisible(visibile && IsListaCollegamentiUtile(prefisso, codice, 0));
    });
}

// ---- Buttons -----------------------------------------------------------------------------

void FrmMediateche::PulsanteAutore_Click() {
    // The button is visible when this field is not empty, so a click carries the author code of
    // the row selected last.
    RunStep("PulsanteAutore_Click", [&] {
        return ProsegueDopoApertura(
            AMBIENTE_ApriAmbiente(kAmbienteLemma, m_campi[kParteCodiceAutore], true, -99, this, "", "L", ""));
    });
}

void FrmMediateche::PulsanteOpera_Click() {
    // Works as PulsanteAutore_Click does, with the work's code taken from the same m_campi.
    RunStep("PulsanteOpera_Click", [&] {
        return ProsegueDopoApertura(
            AMBIENTE_ApriAmbiente(kAmbienteLemma, m_campi[kParteCodiceOpera], true, -99, this, "", "L", ""));
    });
}

void FrmMediateche::PulsanteLink_Click() {
    RunStep("PulsanteLink_Click", [&] {
        controls::PulsanteZel2001& link = *PulsanteLink();
        // A click that leaves the button's Value false opens nothing. The code is the one
        // AttivaRigaCorrente stored, with the same prefix used to decide the button's visibility.
        if (link.Value()) ApriListaCollegamenti(kPrefissoMedia, m_codice_media, link);
    });
}

// ---- Frame -------------------------------------------------------------------------------

void FrmMediateche::FinestraZEL_ClickPulsante(std::int16_t /*Index*/) {
    // The index is ignored, so whichever frame button raises this closes the window. It is hidden
    // first because stopping the medium may run the loop, and the unload follows only if this
    // window is still there afterwards.
    RunSteps("FinestraZEL_ClickPulsante", {
        [&] { Hide(); },
        [&] {
            const std::shared_ptr<FrmFinestraMedia> finestra = m_media;
            if (!finestra) return Flow::Next;
            const FinestraRichiedente chi(this);
            return Prosegue(finestra->SpegniMediaAttivoSulCD(true) && chi.Presente());
        },
        [&] { UnloadFormPerBacoSP4(*this); },
    });
}

void FrmMediateche::FinestraZEL_MassimizzaFinestra() {
    RunStep("FinestraZEL_MassimizzaFinestra", [&] {
        FrmPrincipale& p = FrmPrincipale::Instance();
        // The menu bar's height is taken off the top and the height alike: with 9000 of inner
        // height and a bar of 400, the window starts at 400 and is 8600 high.
        Move(0, p.GlAltezzaBarraMenu, p.ScaleWidth(), p.ScaleHeight() - p.GlAltezzaBarraMenu);
    });
}

void FrmMediateche::FinestraZEL_NormalizzaFinestra() {
    RunStep("FinestraZEL_NormalizzaFinestra", [&] {
        FinestraZEL2001& f = *FinestraZEL();
        NormalizzaFinestra(*this, f.TipoFinestra(), f.SottoTipoFinestra());
    });
}

// ---- Layout --------------------------------------------------------------------------------

void FrmMediateche::Form_Resize() {
    // A resize can arrive while the controls do not exist, and then there is nothing to lay out.
    FinestraZEL2001* f = FinestraZEL();
    if (!f) return;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            SplitterZEL2001& s = *SplitterZELV();
            controls::PulsanteZel2001& link = *PulsanteLink();
            MisureMediateche m;
            // These measures are read after the frame has taken the form's new size in the step
            // before; read earlier, they would describe the old one.
            m.sl = f->ScaleLeft();
            m.st = f->ScaleTop();
            m.sw = f->ScaleWidth();
            m.sh = f->ScaleHeight();
            m.sinistra_splitter = s.Left();
            m.larghezza_splitter = s.Width();
            m.splitter_spostato = m_splitter_spostato;
            m.larghezza_form = static_cast<std::int32_t>(ScaleWidth());
            m.tipo_finestra = f->TipoFinestra();
            m.sinistra_toolbar = f->ToolbarPrincipale().Left();
            m.larghezza_link = link.Width();
            m.pixel = Pixel();
            const LayoutMediateche l = CalcolaLayoutMediateche(m);
            s.SetLeft(l.sinistra_splitter);
            Sposta(*ListaZEL(), l.lista);
            Sposta(s, l.splitter);
            s.SetLimitePosizioneMassima(l.limite_massimo);
            s.SetLimitePosizioneMinima(l.limite_minimo);
            Sposta(*PicSfondoMedia(), l.media);
            // Cleared once the layout has used it, so a drag of the bar counts for one layout and
            // a later resize of the form is not taken for another drag.
            m_splitter_spostato = false;
            // The link button moves first and keeps its size, because RiposizionaPulsanti places
            // the other two from its left and top edges.
            link.Move(l.link_left, l.link_top, link.Width(), link.Height());
        },
        [&] { RiposizionaPulsanti(); },
    });
}

void FrmMediateche::RiposizionaPulsanti() {
    RunStep("RiposizionaPulsanti", [&] {
        controls::PulsanteZel2001& link = *PulsanteLink();
        controls::PulsanteZel2001& opera = *PulsanteOpera();
        controls::PulsanteZel2001& autore = *PulsanteAutore();
        // The link button serves as the anchor even while it is hidden: its position is passed
        // without its visibility. The other two pass both, so that the calculation can tell a
        // shown button from a hidden one.
        const PosizionePulsantiMediateche p = CalcolaPosizionePulsantiMediateche(
            link.Left(), opera.Visible(), opera.Width(), autore.Visible(), autore.Width(), Pixel());
        if (opera.Visible()) opera.Move(p.opera_left, link.Top(), opera.Width(), opera.Height());
        if (autore.Visible()) autore.Move(p.autore_left, link.Top(), autore.Width(), autore.Height());
    });
}

void FrmMediateche::SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t /*NewPosY*/) {
    // The order matters: Form_Resize reads both the flag and the bar's left edge, so they are set
    // before it runs, and the list is redrawn at its new width last.
    RunSteps("SplitterZELV_EseguitoSpostamento", {
        [&] { m_splitter_spostato = true; },
        [&] {
            // The bar reports the far edge of its outline: its own left edge lies one bar
            // width before, so a drop without moving leaves the split where it was.
            SplitterZEL2001& s = *SplitterZELV();
            // With a bar 30 wide standing at 3660, a drop without moving reports 3690, and 3690 -
            // 30 gives 3660 again.
            s.SetLeft(NewPosX - s.Width());
        },
        [&] { Form_Resize(); },
        [&] { ListaZEL()->Refresh(); },
    });
}

// Only a docked media window follows its box: one taken out to full screen keeps its place
// until it is put back.
void FrmMediateche::PicSfondoMedia_Resize() {
    forms::PictureBox* box = PicSfondoMedia();
    if (!box || !m_media || !m_media->IsLoaded() || m_media->IsTopLevel()) return;
    RunStep("PicSfondoMedia_Resize", [&] {
        // The origin is 0, 0 because a docked window is placed relative to the box that is its
        // parent.
        m_media->Move(0, 0, static_cast<std::int32_t>(box->ScaleWidth()), static_cast<std::int32_t>(box->ScaleHeight()));
    });
}

}  // namespace vek
