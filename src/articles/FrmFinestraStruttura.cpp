// The structure window: its controls, its events and the moves to an element.
#include "articles/FrmFinestraStruttura.h"

#include <algorithm>

#include "articles/FrmFinestraLemma2002.h"
#include "articles/RegoleStruttura.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FormAttivo.h"
#include "common/FrmSafeDoEvents.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/StradaPerNome.h"
#include "common/VbFunctions.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"

namespace vek {

namespace {

constexpr std::int32_t kColoreTestoHighlightPulsanti = 8421440;  // &H808040
// The toolbar button of each atlas that opens its structure window.
constexpr int kPulsanteStrutturaAtlanteGeografico = 1;
constexpr int kPulsanteStrutturaAtlanteStorico = 2;
constexpr const char* kTitoloMessaggio = "Struttura";

// Controls are placed in twips while button sizes are given in pixels. This is the factor between
// the two: at 15 twips per pixel a 2-pixel gap is 30.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// Turns a weak reference to a control into a plain reference, or raises error 91 when the control
// is gone. The temporary shared pointer ends with the call, so the result does not keep the
// control alive: it is good only as long as the control's owner holds it. Look the control up
// again after anything that may close the window.
template <class T>
T& Vivo(const std::weak_ptr<T>& ref, const char* nome) {
    std::shared_ptr<T> p = ref.lock();
    if (!p) throw VbError(91, "FrmFinestraStruttura", std::string("Variabile oggetto non impostata: ") + nome);
    return *p;
}

// Releases button `indice` of a loaded atlas window's title-bar toolbar.
void RilasciaPulsanteAtlante(forms::Form& atlante, int indice) {
    // A toolbar without a button at this index answers null. That becomes error 9, so a wrong
    // index shows up as a failure of the step and not as a null access.
    controls::PulsanteZel2001* p = CorniceDi(atlante).ToolbarPrincipale().Pulsante(indice);
    if (!p) throw VbError(9, "FrmFinestraStruttura", "Indice non compreso nell'intervallo");
    p->Setstato(0);
}

// Applies the colours current at the moment of the call, so a control coloured earlier does not
// follow a later change of colours until it is passed here again.
void Colora(forms::Control& controllo) { ImpostaColoriOggettoConColoriCD(controllo, ColoriCDCorrenti(), false); }

}  // namespace

// Makes the linked button and the go-to action reachable by name as well, for callers that hold
// this window only as a generic form. Both routes end in the same typed methods, so the rules kept
// there hold for these callers too.
FrmFinestraStruttura::FrmFinestraStruttura() : forms::Form("FrmFinestraStruttura") {
    RegisterProperty(
        "PulsanteCollegato",
        [this] {
            // The button belongs to another window and may have gone meanwhile; the property then
            // reads as an empty variant.
            std::shared_ptr<forms::Control> c = m_pulsante_collegato.lock();
            return c ? forms::Variant(c) : forms::Variant();
        },
        [this](const forms::Variant& v) {
            // A value that is no object, or a null object, leaves this pointer null and so unlinks
            // the button. An object of another class is refused with error 13 before anything is
            // changed.
            controls::PulsanteZel2001* p = nullptr;
            if (forms::IsObject(v) && forms::CObj(v)) {
                p = dynamic_cast<controls::PulsanteZel2001*>(forms::CObj(v).get());
                if (!p) throw VbError(13, "FrmFinestraStruttura", "Tipo non corrispondente");
            }
            SetPulsanteCollegato(p);
        });
    RegisterMethod("PremutoPulsanteVaiA", MetodoPerNome([this](forms::VariantList&) { return PremutoPulsanteVaiA(); }));
}

FrmFinestraStruttura& FrmFinestraStruttura::Instance() { return forms::DefaultInstance<FrmFinestraStruttura>::Get(); }

controls::PulsanteZel2001* FrmFinestraStruttura::PulsanteCollegato() const {
    // The static cast holds because SetPulsanteCollegato, which takes a PulsanteZel2001, is what
    // fills this field. Storing any other kind of control there would break it, and the cast in
    // Form_Unload as well.
    return static_cast<controls::PulsanteZel2001*>(m_pulsante_collegato.lock().get());
}

// The window type is kept by the frame control alone, with no copy in this class. Asking for it
// when the frame is gone therefore raises error 91.
std::int32_t FrmFinestraStruttura::TipoFinestra() const { return Vivo(m_finestra, "FinestraZEL").TipoFinestra(); }

std::int32_t FrmFinestraStruttura::SottoTipoFinestra() const {
    return Vivo(m_finestra, "FinestraZEL").SottoTipoFinestra();
}

// ---- Design and wiring ----------------------------------------------------------------

void FrmFinestraStruttura::Design() {
    // The controls are owned by their parents; the members hold weak references only. The local
    // shared pointers serve just to set the controls up.
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Struttura", .form = RettangoloForm{0, 0, 4680, 3195}});
    m_finestra = finestra;
    m_tlist = finestra->Add<lists::TlistZEL2001>("TlistZEL");
    auto vai = finestra->Add<controls::PulsanteZel2001>("PulsanteZelVaiA");
    // Auto-refresh stays off while the properties change and comes back on after the last one. The
    // same bracket is used wherever several properties of a control are set together.
    vai->SetAutoRefresh(false);
    vai->SetCaption("Vai all'elemento selezionato");
    vai->SetLarghezzaInPixel(173);
    vai->SetAltezzaInPixel(21);
    vai->SetColoreTestoHighlight(kColoreTestoHighlightPulsanti);
    vai->SetAutoRefresh(true);
    m_vai = vai;
    auto viste = finestra->Add<controls::PulsanteZel2001>("PulsanteZelPerAtlanteStorico");
    viste->SetAutoRefresh(false);
    // Starting size only: where the subtype shows this button,
    // InizializzaPulsantePerAtlanteStorico changes it to 70 by 21 pixels.
    viste->SetLarghezzaInPixel(169);
    viste->SetAltezzaInPixel(25);
    viste->SetColoreTestoHighlight(kColoreTestoHighlightPulsanti);
    viste->SetAutoRefresh(true);
    m_viste = viste;
    // The drop-down sits on the window itself, above the frame, with a 1-pixel black border.
    auto sfondo = Add<forms::Frame>("FraSfondoLista");
    sfondo->SetBorderStyle(0);
    // With border style 0 the frame draws no edge of its own. The black line is this background,
    // left showing where the list is placed one pixel in from each side.
    sfondo->SetBackColor(0x000000);
    sfondo->SetVisible(false);
    m_sfondo_lista = sfondo;
    m_lista = sfondo->Add<lists::ListaZEL2001>("ListaZEL");
}

void FrmFinestraStruttura::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    // The cancel argument is not passed on, so this handler never holds back a close; it only
    // saves the window's placement.
    QueryUnload = [this](int&, int) { Form_QueryUnload(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) {
        // A press may close the window, so the call is the last thing the handler does.
        RunStep("FinestraZEL_ClickPulsante",
                [&] { return PremutoPulsanteInFinestra(*this, TipoFinestra(), SottoTipoFinestra(), index); });
    };
    f.ForzaResize = [this] {
        RunStep("FinestraZEL_ForzaResize",
                [&] { SalvaUltimaPosizioneeDimensioneDellaFinestra(*this, TipoFinestra(), SottoTipoFinestra()); });
    };
    f.MassimizzaFinestra = [this] {
        RunStep("FinestraZEL_MassimizzaFinestra",
                [&] { MassimizzaFinestra(*this, TipoFinestra(), SottoTipoFinestra()); });
    };
    f.NormalizzaFinestra = [this] {
        RunStep("FinestraZEL_NormalizzaFinestra",
                [&] { NormalizzaFinestra(*this, TipoFinestra(), SottoTipoFinestra()); });
    };

    lists::TlistZEL2001& t = *TlistZEL();
    // Confirming an item goes to its target at once, for articles and atlases alike. A single
    // click goes through its own handler, which for most atlas subtypes only prepares the go-to
    // button.
    t.ConfermaSelezione = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&, std::string& testo,
                                 std::int16_t&, std::string&, double& numero, std::string& stringa) {
        if (!AmbienteVaiA(numero, stringa, testo)) return;
    };
    t.SelezioneSuClickSingolo = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&,
                                       std::string& testo, std::int16_t&, std::string&, double& numero,
                                       std::string& stringa) {
        TlistZEL_SelezioneSuClickSingolo(numero, stringa, testo);
    };
    PulsanteZelVaiA()->Click = [this] { PulsanteZelVaiA_Click(); };
    PulsanteZelPerAtlanteStorico()->Click = [this] { PulsanteZelPerAtlanteStorico_Click(); };
    ListaZEL()->SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                       const std::string&, double, const std::string& codice) {
        ListaZEL_SelezioneItem(codice);
    };
}

// ---- Window events ----------------------------------------------------------------------

void FrmFinestraStruttura::Form_Load() {
    // The tree is set up by the window type the frame holds at this moment, so a type given after
    // loading would not change that set-up.
    RunSteps("Form_Load", {
        [&] { InizializzaTlistZel2002(Vivo(m_tlist, "TlistZEL"), TipoFinestra()); },
        [&] { Vivo(m_lista, "ListaZEL").SetAutoRefresh(false); },
        [&] {
            // The main window may have no icon picture; the list is then given null. Otherwise it
            // receives a shared pointer taken from the picture itself, and the cast restores the
            // type that shared_from_this loses.
            forms::PictureBox* icone = FrmPrincipale::Instance().PicIconeCD();
            Vivo(m_lista, "ListaZEL").SetPictureBoxContenenteIconeAggiuntive(
                icone ? std::static_pointer_cast<forms::PictureBox>(icone->shared_from_this()) : nullptr);
        },
        [&] {
            Vivo(m_lista, "ListaZEL").SetPictureBoxContenentePulsanti(FrmPrincipale::Instance().PicPulsantiIconeVarie());
        },
        // Taller and wider cells than the standard list set-up.
        [&] { Vivo(m_lista, "ListaZEL").SetAltezzaPulsantiInPixel(18); },
        [&] { Vivo(m_lista, "ListaZEL").SetLarghezzaPulsantiInPixel(19); },
        [&] { Colora(Vivo(m_lista, "ListaZEL")); },
        [&] { Vivo(m_lista, "ListaZEL").SetPermettiClickSuStatoDisabilitato(false); },
        [&] { Vivo(m_lista, "ListaZEL").SetAutoRefresh(true); },
        [&] { Vivo(m_lista, "ListaZEL").Refresh(); },
        [&] { Vivo(m_sfondo_lista, "FraSfondoLista").SetVisible(false); },
    });
}

void FrmFinestraStruttura::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] { Vivo(m_finestra, "FinestraZEL").Activate(); },
    });
}

void FrmFinestraStruttura::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] {
        // A switch to another program (no window of ours active) or to the message pump's
        // guard window is no leaving: the frame keeps its active colours.
        const forms::Form* attiva = forms::Application::Get().ActiveForm();
        // The third case, this window itself still being the active one, is no leaving either.
        if (attiva == nullptr || attiva == this || AttivazioneDellaPompa()) return;
        Vivo(m_finestra, "FinestraZEL").DeActivate();
    });
}

void FrmFinestraStruttura::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    // A resize can arrive while there is no frame; it is ignored here instead of raising error 91.
    if (!f) return;
    RunStep("Form_Resize", [&] {
        // The frame must fill the window before its inner area is read below, or the layout would
        // be worked out from the previous size.
        f->Move(0, 0, ScaleWidth(), ScaleHeight());
        controls::PulsanteZel2001& vai = Vivo(m_vai, "PulsanteZelVaiA");
        controls::PulsanteZel2001& viste = Vivo(m_viste, "PulsanteZelPerAtlanteStorico");
        lists::TlistZEL2001& tlist = Vivo(m_tlist, "TlistZEL");
        MisureStruttura m;
        m.area = {f->ScaleLeft(), f->ScaleTop(), f->ScaleWidth(), f->ScaleHeight()};
        // The layout starts from the buttons' present sizes, so these must be set beforehand. That
        // is why SetPulsanteCollegato prepares the buttons first and runs this pass last.
        m.altezza_vai = vai.Height();
        m.larghezza_viste = viste.Width();
        m.left_toolbar = f->ToolbarPrincipale().Left();
        m.twips_per_pixel_x = m.twips_per_pixel_y = Tpp();
        const LayoutStruttura l = CalcolaLayoutStruttura(SottoTipoFinestra(), m);
        if (l.pulsanti_nascosti) {
            vai.SetVisible(false);
            viste.SetVisible(false);
        }
        // The tree is placed in both layouts, so this comes before the early return for subtypes
        // without buttons.
        tlist.Move(l.tlist.left, l.tlist.top, l.tlist.width, l.tlist.height);
        if (l.pulsanti_nascosti) return;
        vai.SetAutoRefresh(false);
        vai.Move(l.left_vai, l.top_vai);
        // The width is in pixels, unlike the positions, which are in twips.
        vai.SetLarghezzaInPixel(l.larghezza_vai_in_pixel);
        vai.SetAutoRefresh(true);
        vai.Refresh();
        // This button is only moved: its width was an input of the layout, not a result.
        viste.Move(l.left_viste, l.top_viste);
    });
}

void FrmFinestraStruttura::Form_QueryUnload() {
    // Done at the query stage, while the frame can still tell the type and subtype under which the
    // placement is stored.
    RunStep("Form_QueryUnload",
            [&] { SalvaUltimaPosizioneeDimensioneDellaFinestra(*this, TipoFinestra(), SottoTipoFinestra()); });
}

void FrmFinestraStruttura::Form_Unload() {
    RunSteps("Form_Unload", {
        [&] {
            if (TipoFinestra() != kTipoFinestraStrutturaAtlanti) return;
            // One atlas at most is handled, the geographic one first: the historical atlas is
            // looked at only when the geographic one is not loaded. Returning from this step does
            // not skip the next, which deals with the linked button for every window type.
            if (FrmAtlanteGeografico& g = FrmAtlanteGeografico::Instance(); IsFinestraLoaded(&g)) {
                RilasciaPulsanteAtlante(g, kPulsanteStrutturaAtlanteGeografico);
            } else if (FrmAtlanteStorico& s = FrmAtlanteStorico::Instance(); IsFinestraLoaded(&s)) {
                RilasciaPulsanteAtlante(s, kPulsanteStrutturaAtlanteStorico);
            }
        },
        [&] {
            // A button that is gone (or whose window is) is left alone.
            std::shared_ptr<forms::Control> c = m_pulsante_collegato.lock();
            if (!c) return;
            // Reading the handle of a button whose window has gone may fail. The error is
            // swallowed, the handle stays 0, and the button's state is not touched.
            forms::Hwnd h = 0;
            IgnoraErrori([&] { h = c->hWnd(); });
            if (h > 0) {
                auto* p = static_cast<controls::PulsanteZel2001*>(c.get());
                // Only a button still pressed (state 2) is released. One that has since taken
                // another state, such as disabled, keeps it.
                if (p->stato() == 2) p->Setstato(0);
            }
            m_pulsante_collegato.reset();
        },
    });
}

// ---- The linked button and the two buttons ------------------------------------------------

void FrmFinestraStruttura::SetPulsanteCollegato(controls::PulsanteZel2001* button) {
    // Linking a button is also what brings the window up: it loads the window if needed, sets the
    // buttons for the subtype and lays everything out. A null button drops the link but the other
    // steps still run.
    RunSteps("PulsanteCollegato", {
        [&] {
            // Held weakly, so the link does not keep another window's button alive.
            m_pulsante_collegato = button ? button->weak_from_this() : std::weak_ptr<forms::Control>();
            // Pressed only from the normal state 0, and to the same state 2 that Form_Unload looks
            // for when it releases the button.
            if (button && button->stato() == 0) button->Setstato(2);
        },
        [&] {
            if (!IsLoaded()) Load();
            InizializzaPulsantePerAtlanteStorico();
        },
        [&] { Form_Resize(); },
    });
}

// Fits the two buttons to the window's subtype, so the subtype must already be on the frame. The
// controls are looked up before any step runs, which is why the window has to be loaded first.
void FrmFinestraStruttura::InizializzaPulsantePerAtlanteStorico() {
    const std::int32_t sottotipo = SottoTipoFinestra();
    const PulsantiStruttura pulsanti = PulsantiPerSottoTipo(sottotipo);
    controls::PulsanteZel2001& viste = Vivo(m_viste, "PulsanteZelPerAtlanteStorico");
    controls::PulsanteZel2001& vai = Vivo(m_vai, "PulsanteZelVaiA");
    if (pulsanti.viste_visibile) {
        // The button becomes a toggle because its click handler reads Value to decide whether the
        // drop-down list is open or closed.
        RunSteps("InizializzaPulsantePerAtlanteStorico", {
            [&] { viste.SetAutoRefresh(false); },
            [&] { viste.SetVisible(true); },
            [&] { viste.SetAltezzaInPixel(21); },
            [&] { viste.SetLarghezzaInPixel(70); },
            [&] { Colora(viste); },
            [&] { viste.SetTipoPulsante(controls::kPulsanteToggle); },
            [&] { viste.SetCaption(kCaptionPulsanteViste); },
            [&] { viste.SetGestioneDirettaMouse(true); },
            [&] { viste.SetAutoRefresh(true); },
            [&] { viste.Refresh(); },
        });
    } else {
        RunStep("InizializzaPulsantePerAtlanteStorico", [&] { viste.SetVisible(false); });
    }
    if (pulsanti.vai_visibile) {
        RunSteps("InizializzaPulsantePerAtlanteStorico", {
            [&] { vai.SetAutoRefresh(false); },
            [&] { vai.SetTipoPulsante(controls::kPulsantePush); },
            [&] { vai.SetGestioneDirettaMouse(true); },
            [&] { vai.SetAutoRefresh(true); },
            [&] { Colora(vai); },
        });
    } else {
        RunStep("InizializzaPulsantePerAtlanteStorico", [&] { vai.SetVisible(false); });
    }
}

// ---- Going to an element ------------------------------------------------------------------

Avanti FrmFinestraStruttura::EseguiAzioneArticolo(double numero, const std::string& stringa, const std::string& testo) {
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    // The choice between scrolling, marking a medium and showing a message is made by a separate
    // rule from the item's data and from whether the article window is loaded. This method only
    // carries it out.
    const AzioneVaiA a = AzioneArticolo(IsFinestraLoaded(&lemma), numero, stringa, testo);
    switch (a.tipo) {
        case AzioneVaiA::Tipo::ScorriTesto:
            lemma.ScrollAtxToOffset(a.numero);
            break;
        case AzioneVaiA::Tipo::SegnaMedia: {
            VekTextCtrl* vista = lemma.VekText();
            // The article window's text pane is null while that window is not loaded.
            if (!vista) throw VbError(91, "FrmFinestraStruttura", "Variabile oggetto non impostata: VekText");
            // The medium's link runs in the article, and may close this window too.
            const FinestraRichiedente questa(this);
            // False when either the article's road must end or this window has gone. The caller
            // must then touch nothing more here, not even to set the focus.
            return vista->SelectMediaIcon(a.numero) && questa.Presente();
        }
        case AzioneVaiA::Tipo::Messaggio:
            Presenter().MsgBox(a.testo, vbOKOnly, kTitoloMessaggio);
            break;
        default:
            break;
    }
    return true;
}

Avanti FrmFinestraStruttura::AmbienteVaiA(double numero, const std::string& stringa, const std::string& testo) {
    // Kept outside the steps because it serves twice: it stops the remaining steps, and it is the
    // answer given to the caller.
    Avanti avanti = true;
    RunSteps("AmbienteVaiA", {
        [&] {
            if (TipoFinestra() != kTipoFinestraStrutturaAtlanti) {
                avanti = EseguiAzioneArticolo(numero, stringa, testo);
                return Prosegue(avanti);
            }
            // The rule for atlases needs to know which atlas windows are loaded. Any action other
            // than opening an environment does nothing here, and the answer stays true.
            FinestreCaricate caricate;
            caricate.atlante_geografico = IsFinestraLoaded(&FrmAtlanteGeografico::Instance());
            caricate.atlante_storico = IsFinestraLoaded(&FrmAtlanteStorico::Instance());
            const AzioneVaiA a = AzionePerVaiA(TipoFinestra(), SottoTipoFinestra(), caricate, numero, stringa, testo);
            if (a.tipo == AzioneVaiA::Tipo::ApriAmbiente) {
                avanti = ProsegueDopoApertura(
                    AMBIENTE_ApriAmbiente(a.ambiente, a.codice, true, kNessunAmbiente, nullptr, "", "", ""));
            }
            // The focus stays where the atlas put it.
            return Flow::Exit;
        },
        [&] { SettaIlFocus(Vivo(m_tlist, "TlistZEL")); },
    });
    // Still true when nothing had to be opened; false tells the caller that this window may no
    // longer be there.
    return avanti;
}

void FrmFinestraStruttura::TlistZEL_SelezioneSuClickSingolo(double numero, const std::string& stringa,
                                                            const std::string& testo) {
    // An article window acts on the click at once, and so does the subtype without buttons, which
    // has no go-to button to wait for. In the other atlas windows the click only sets that button:
    // number 42 gives state 0, enabled, and number 0 gives state 3, disabled. The focus then
    // returns to the tree unless a step said to stop.
    RunSteps("TlistZEL_SelezioneSuClickSingolo", {
        [&] {
            if (TipoFinestra() != kTipoFinestraStrutturaAtlanti) return Prosegue(EseguiAzioneArticolo(numero, stringa, testo));
            if (SottoTipoFinestra() == kSottoTipoStrutturaSenzaPulsanti) {
                // The entry's panorama runs the loop, which may close this window.
                return Prosegue(FrmSfondoAtlanti::Instance().SetCodiceDaAprire(vb::CStr(numero, vb::UserDecimalSeparator())));
            }
            // An item without a target disables the go-to button.
            Vivo(m_vai, "PulsanteZelVaiA").Setstato(numero > 0 ? 0 : 3);
            return Flow::Next;
        },
        [&] { SettaIlFocus(Vivo(m_tlist, "TlistZEL")); },
    });
}

void FrmFinestraStruttura::PulsanteZelVaiA_Click() {
    if (!PremutoPulsanteVaiA()) return;
}

// Does what a confirmed item does, but for the tree's current item. The button's click and the
// method registered by name both come here.
Avanti FrmFinestraStruttura::PremutoPulsanteVaiA() {
    double numero = 0;
    std::string stringa, testo;
    const Flow flow = RunStep("PulsanteZelVaiA_Click", [&] {
        // Without a current item the button does nothing.
        lists::TlistZEL2001& tlist = Vivo(m_tlist, "TlistZEL");
        if (tlist.RigaCorrente() < 1) return Flow::Exit;
        const std::int32_t item = tlist.ItemCorrente();
        if (item < 1) return Flow::Exit;
        // The item's data are copied into locals, so the move that follows does not depend on the
        // tree, which may disappear with the window.
        numero = tlist.ItemDataNumerico(item);
        stringa = tlist.ItemDataStringa(item);
        testo = tlist.testo(item);
        return Flow::Next;
    });
    // Having no item to go to is not a stop: nothing was opened or closed, so the caller may go
    // on.
    if (flow == Flow::Exit) return true;
    return AmbienteVaiA(numero, stringa, testo);
}

// ---- The historical atlas's views -------------------------------------------------------

void FrmFinestraStruttura::PulsanteZelPerAtlanteStorico_Click() {
    RunSteps("PulsanteZelPerAtlanteStorico_Click", {
        [&] {
            // The list is filled again at each opening; when the toggle is released, the next step
            // simply hides it.
            if (Vivo(m_viste, "PulsanteZelPerAtlanteStorico").Value()) RiempiListaConElencoSelezioniPerAtlanteStorico();
        },
        [&] {
            Vivo(m_sfondo_lista, "FraSfondoLista").SetVisible(Vivo(m_viste, "PulsanteZelPerAtlanteStorico").Value());
        },
    });
}

// Hides, empties, fills, sizes and then shows the drop-down. The sizes come from the list's own
// measure of its items, so filling must come before placing.
void FrmFinestraStruttura::RiempiListaConElencoSelezioniPerAtlanteStorico() {
    forms::Frame& sfondo = Vivo(m_sfondo_lista, "FraSfondoLista");
    lists::ListaZEL2001& lista = Vivo(m_lista, "ListaZEL");
    controls::PulsanteZel2001& viste = Vivo(m_viste, "PulsanteZelPerAtlanteStorico");
    const int px = Tpp();
    RunSteps("RiempiListaConElencoSelezioniPerAtlanteStorico", {
        [&] { sfondo.SetVisible(false); },
        [&] { lista.Clear(); },
        [&] {
            // The view's code travels as the item's string data and comes back to
            // ListaZEL_SelezioneItem when the view is picked.
            for (const VistaAtlanteStorico& v : kVisteAtlanteStorico) lista.AggiungiDatoItem(0, v.testo, 0, "", v.numero, v.codice);
        },
        [&] {
            // Opens right under the button, left edges aligned. The button's position counts from
            // the frame and the drop-down's from the window; they agree because Form_Resize keeps
            // the frame at 0, 0. The two extra pixels leave room for the border: at 15 twips per
            // pixel, a list of 3000 by 1200 gets a background of 3030 by 1230 and sits at 15, 15.
            sfondo.Move(viste.Left(), viste.Top() + viste.Height(), lista.MaxLarghezza() + 2 * px,
                        lista.MaxAltezza(lista.NumItem()) + 2 * px);
        },
        [&] { lista.Move(px, px, lista.MaxLarghezza(), lista.MaxAltezza(lista.NumItem())); },
        [&] { lista.Refresh(); },
        [&] {
            sfondo.SetVisible(true);
            // Brings the drop-down to the front; otherwise the frame, which fills the window,
            // could cover it.
            sfondo.ZOrder(0);
        },
    });
}

void FrmFinestraStruttura::ListaZEL_SelezioneItem(const std::string& codice) {
    // The button is released first and its click handler then run by hand, so that the drop-down
    // closes with it. Opening the view comes last, because it can end with this window gone.
    RunSteps("ListaZEL_SelezioneItem", {
        [&] { Vivo(m_viste, "PulsanteZelPerAtlanteStorico").Setstato(0); },
        [&] { PulsanteZelPerAtlanteStorico_Click(); },
        [&] {
            return ProsegueDopoApertura(
                AMBIENTE_ApriAmbiente(kAmbienteAtlanteStoria, codice, true, kNessunAmbiente, nullptr, "", "", ""));
        },
    });
}

}  // namespace vek
