// The window manager's rules (the title-bar buttons, maximising, the remembered
// rectangles) and the window services; the opening by window type is in AperturaFinestra.cpp.
#include "windows/ModFinestre.h"

#include "windows/SplitterZEL2001.h"

#include <vector>

#include "articles/FrmFinestraStruttura.h"
#include "common/ErrorReporter.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MedioSpegnibile.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "startup/StartupGlobals.h"
#include "common/SystemHelpers.h"
#include "windows/ConfigurazioniFinestre.h"
#include "windows/FinestraDaNascondere.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ServiziFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

using namespace finestre;

// Holds the default computed at start until SalvaUltimaPosizioneeDimensioneDellaFinestra replaces
// it with the window's own rectangle.
PosizioneFinestra gPosizioneFinestraLemma;
PosizioneFinestra gPosizioneFinestraStrutturaLemma;
PosizioneFinestra gPosizioneFinestraMedia;
// Unlike the other rectangles, this one gets no default at start: it stays all zero until a
// structure window's rectangle is saved.
PosizioneFinestra gPosizioneFinestraStruttura;
// Null until FINESTRE_InizializzaFinestreePosizioni has run, so users must allow for that, as
// SettaIlFocusSullaStruttura does through IsFinestraLoaded.
std::shared_ptr<forms::Form> gFrmStrutturaAtlanti;

namespace {

// Being local to the function, the painter is built at first use, whatever the order in which
// globals are initialised. It is empty until SetPittoreColori installs one, and an empty one means
// the built-in colouring.
PittoreColori& Pittore() {
    static PittoreColori painter;
    return painter;
}

CodaScaricamento& Coda() {
    static CodaScaricamento queue;
    return queue;
}

// Lets the button that opened a window spring back when the window closes. Windows without the
// member, or with nothing in it, are passed over quietly, because the failed read leaves the
// variant without an object.
void RilasciaPulsanteCollegato(forms::Form& form) {
    forms::Variant v;
    IgnoraErrori([&] { v = form.GetMember("PulsanteCollegato"); });
    if (!forms::IsObject(v)) return;
    std::shared_ptr<forms::Control> pulsante = forms::CObj(v);
    if (!pulsante) return;
    // The handle starts at 0 and stays there if asking for it fails, so a button whose window is
    // gone is left alone.
    forms::Hwnd h = 0;
    IgnoraErrori([&] { h = pulsante->hWnd(); });
    if (h <= 0) return;
    // Only state 2 is reset to 0; a button in another state keeps it. Errors here are not
    // swallowed and reach the calling step.
    if (forms::CLng(pulsante->GetMember("stato")) == 2) pulsante->SetMember("stato", forms::Variant(std::int64_t{0}));
}

}  // namespace

// ---- Services ---------------------------------------------------------------------------

void SetPittoreColori(PittoreColori painter) { Pittore() = std::move(painter); }

// An installed painter takes over completely. Otherwise a frame is coloured in two parts, its own
// surfaces and then its main toolbar, and the caller's flag plays no part in that; for other
// controls the flag is passed on.
void ImpostaColoriControllo(forms::Control& control, const TipoColoriCD& colori, bool flag) {
    if (Pittore()) {
        Pittore()(control, colori, flag);
        return;
    }
    if (auto* f = dynamic_cast<FinestraZEL2001*>(&control)) {
        f->ImpostaColoriCornice(colori);
        ImpostaColoriOggettoConColoriCD(f->ToolbarPrincipale(), colori, false);
        return;
    }
    ImpostaColoriOggettoConColoriCD(control, colori, flag);
}

void SetCodaScaricamento(CodaScaricamento queue) { Coda() = std::move(queue); }

namespace {
// Puts off the unloading of a window, since the request comes from a button inside that very
// window and its handlers are still on the stack. An installed queue gets the form as it is,
// before the loaded test below.
void Accoda(forms::Form& form) {
    if (Coda()) {
        Coda()(form);
        return;
    }
    if (!form.IsLoaded()) return;
    // Disabled at once, so that the user cannot press anything in the window between now and the
    // posted unload.
    form.SetEnabled(false);
    // A weak reference neither keeps the form alive nor dangles: if the form is destroyed before
    // the posted call runs, lock gives null and nothing happens.
    std::weak_ptr<forms::Control> ref = form.weak_from_this();
    forms::Application::Get().Post([ref] {
        if (auto c = ref.lock()) static_cast<forms::Form&>(*c).Unload();
    });
}
}  // namespace

namespace {
// The media control of a window that hosts one, as the window manager stops it.
MedioSpegnibile& MedioDellaFinestra(forms::Form& form) {
    // A window without a medium raises error 438, as a late-bound call would in VB, so callers get
    // a reference that needs no null test.
    MedioSpegnibile* medio = MedioDi(form);
    if (!medio) throw VbError(438, "ModFinestre", "Proprietà o metodo non supportati dall'oggetto: MediaZEL");
    return *medio;
}
}  // namespace

// Throws instead of answering null, so it belongs inside a step where the failure can be handled.
// Code that merely wants to know whether a window has a frame uses FindControl with a
// dynamic_cast, as FormApertaDaTipoFinestra does.
FinestraZEL2001& CorniceDi(forms::Form& form) {
    auto* f = dynamic_cast<FinestraZEL2001*>(form.FindControl("FinestraZEL"));
    if (!f) throw VbError(438, "ModFinestre", "Proprietà o metodo non supportati dall'oggetto: FinestraZEL");
    return *f;
}

// ---- Opening ----------------------------------------------------------------------------

forms::Form* FormApertaDaTipoFinestra(std::int32_t tipo, std::int32_t sottotipo) {
    // Set outside the step so that a failure in the search still answers null. The pointer does
    // not own the form, so it must not be kept across anything that may unload windows.
    forms::Form* trovata = nullptr;
    RunStep("FormApertaDaTipoFinestra", [&] {
        const auto caricate = forms::Application::Get().Forms();
        for (const auto& f : caricate) {
            if (!f->IsLoaded()) continue;
            auto* cornice = dynamic_cast<FinestraZEL2001*>(f->FindControl("FinestraZEL"));
            if (!cornice) continue;
            // The first loaded match wins. kSottoTipoQualsiasi accepts whatever subtype the frame
            // has; any other value must match exactly.
            if (cornice->TipoFinestra() == tipo && (sottotipo == kSottoTipoQualsiasi || sottotipo == cornice->SottoTipoFinestra())) {
                trovata = f.get();
                return;
            }
        }
    });
    return trovata;
}

void DimensionaFinestra(forms::Form& form, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) {
    RunStep("DimensionaFinestra", [&] {
        // Here -1 means "not given". Without a left or a top nothing moves at all; without a width
        // or a height only the position changes. Given 300, 600, -1, 4000 the window goes to 300,
        // 600 and keeps its size.
        if (left == -1 || top == -1) return;
        if (width == -1 || height == -1) {
            form.Move(left, top);
        } else {
            form.Move(left, top, width, height);
        }
    });
}

// ---- Window rules -----------------------------------------------------------------------

namespace {
// Unloads the loaded windows `proprietaria` owns, each after the windows it owns itself; an
// article window that is not a text card is left where it is.
void ScaricaFinestreDi(const forms::Form& proprietaria) {
    const auto caricate = forms::Application::Get().Forms();  // a copy: unloading changes the list
    for (const auto& f : caricate) {
        // The loaded test is needed for each entry, because an unload earlier in the loop may
        // already have taken down windows that are still in the copy.
        if (!f || f.get() == &proprietaria || !f->IsLoaded() || f->Owner() != &proprietaria) continue;
        // Skipping an article also skips the recursion, so the windows it owns stay open with it.
        const auto* cornice = dynamic_cast<const FinestraZEL2001*>(f->FindControl("FinestraZEL"));
        if (cornice && cornice->TipoFinestra() == kFinestraLemma &&
            cornice->SottoTipoFinestra() != kSottoTipoSchedaAtlante) {
            continue;
        }
        ScaricaFinestreDi(*f);
        // Errors are swallowed one window at a time, so that one failed unload does not keep the
        // remaining windows open.
        IgnoraErrori([&] { f->Unload(); });
    }
}
}  // namespace

void ChiudiFinestreProprie(const forms::Form& finestra) {
    RunStep("ChiudiFinestreProprie", [&] { ScaricaFinestreDi(finestra); });
}

// The main window must already know its menu-bar height and usable height, since the default
// rectangles take both as they stand at this moment. Calling it again would replace the atlas
// structure window and overwrite the remembered article and media rectangles.
void FINESTRE_InizializzaFinestreePosizioni() {
    RunSteps("FINESTRE_InizializzaFinestreePosizioni", {
        [&] { gFrmStrutturaAtlanti = std::make_shared<FrmFinestraStruttura>(); },
        [&] {
            FrmPrincipale& p = FrmPrincipale::Instance();
            const PosizioniIniziali pos =
                CalcolaPosizioniIniziali(LarghezzaSchermo(), AltezzaSchermo(), Tpp(), p.GlAltezzaBarraMenu, p.AltezzaUtile());
            gPosizioneFinestraLemma = pos.lemma;
            gPosizioneFinestraMedia = pos.media;
            gPosizioneFinestraStrutturaLemma = pos.struttura_lemma;
        },
    });
}

// A type without an environment is reported to the user and answers 0, which is also the answer
// when the step fails.
std::int32_t DaTipoFinestraATipoAmbiente(std::int32_t tipo) {
    std::int32_t risultato = 0;
    RunStep("DaTipoFinestraATipoAmbiente", [&] {
        if (auto a = TipoAmbientePerTipoFinestra(tipo)) {
            risultato = *a;
        } else {
            Presenter().MsgBox("Tipo Finestra " + std::to_string(tipo) + " non ancora gestito", vbOKOnly, "");
        }
    });
    return risultato;
}

// Takes the type and subtype from the frame before the press is handled, because the handling may
// take the window away. The frame lookup is outside any step, so a form without a frame throws to
// the caller.
Avanti PremutoPulsanteDellaCornice(forms::Form& form, std::int16_t index) {
    const FinestraZEL2001& f = CorniceDi(form);
    return PremutoPulsanteInFinestra(form, f.TipoFinestra(), f.SottoTipoFinestra(), index);
}

Avanti PremutoPulsanteInFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo, std::int16_t index) {
    // A close stops the medium, whose pass may run what the reader asked before the press (a
    // link's timer opening a window that takes this one away, or shows a medium of its own in
    // the media window). The close then ends as it would have ended before the link: what it
    // hides besides and that still shows what it showed is hidden; nothing of a window the
    // pass unloaded is touched, its rectangle included, nor anything the link opened.
    const FinestraRichiedente chi(&form);
    const Flow esito = RunSteps("PremutoPulsanteInFinestra", {
        [&]() -> Flow {
            // The human-body media panel has its maximise button third.
            if (tipo == kFinestraMedia && sottotipo == kFinestraAtlanteCorpoUmano && index == 3) index = 8;
            // The index has been translated by now, so the rule is compared with 8 for the
            // human-body panel. A type without a rule gets a message and no action.
            const std::optional<RegolaPulsanti> regola = RegolaPulsantiPerTipo(tipo);
            if (!regola) {
                MessaggioNonGestito(tipo);
                return Flow::Next;
            }
            FinestraZEL2001& f = CorniceDi(form);
            // A 0 in the rule means the type has no maximise button; without the first test an
            // index of 0 would match it.
            if (regola->massimizza != 0 && index == regola->massimizza) {
                // State 0 is the normal window; any other state makes the same button restore it.
                if (f.StatoFinestra() == 0) {
                    MassimizzaFinestra(form, tipo, sottotipo);
                } else {
                    NormalizzaFinestra(form, tipo, sottotipo);
                }
            }
            // A press that is not a close, maximising included, ends here and goes on to the
            // saving of the rectangle.
            if (index != regola->chiudi) return Flow::Next;
            switch (regola->azione) {
                case AzioneChiusura::NascondiLemma: {
                    // The media and structure windows that close with the article, as they
                    // stand before the medium's stop.
                    const FinestraDaNascondere media(sottotipo == kFinestraLemma
                                                         ? FormApertaDaTipoFinestra(kFinestraMedia, kFinestraMedia)
                                                         : nullptr);
                    const FinestraDaNascondere struttura(
                        sottotipo == kFinestraLemma || sottotipo == kFinestraHelpInLinea
                            ? FormApertaDaTipoFinestra(kFinestraStruttura, kFinestraStruttura)
                            : nullptr);
                    // The result of these inner steps is returned as the result of the outer one,
                    // so an Exit from the media step reaches the test after the switch. The
                    // article is hidden first and its media and structure windows follow.
                    return RunSteps("PremutoPulsanteInFinestra", {
                        [&] { form.Hide(); },
                        [&] { f.SetStatoFinestra(0); },
                        [&] {
                            // Null when the subtype brings no media window along or none was open;
                            // the remaining steps still run.
                            forms::Form* m = media.Finestra();
                            if (m == nullptr) return Flow::Next;
                            // The stop's "stop" also comes when the link took the medium over:
                            // the close goes on unless the program is ending.
                            if (!MedioDellaFinestra(*m).SpegniMediaAttivoSulCD() && FineDelProgrammaRichiesta()) {
                                // Leaves the media and structure windows as they are and skips the
                                // menu as well, and the caller is told to stop.
                                return Flow::Exit;
                            }
                            media.Nascondi();
                            return Flow::Next;
                        },
                        [&] { struttura.Nascondi(); },
                        [&] { if (sottotipo == kSottoTipoSchedaAtlante && chi.Presente()) Accoda(form); },
                        [&] { FrmPrincipale::Instance().ApriIlMenuSeDevi(); },
                    });
                }
                // The window is hidden, not unloaded, so it can be shown again. Its button is
                // released last, once the window is out of sight.
                case AzioneChiusura::NascondiStruttura:
                    return RunSteps("PremutoPulsanteInFinestra", {
                        [&] { form.Hide(); },
                        [&] { f.SetStatoFinestra(0); },
                        [&] { RilasciaPulsanteCollegato(form); },
                    });
                case AzioneChiusura::NascondiMedia: {
                    // Taken before the medium is stopped, because the stop may let something else
                    // be shown in this same window.
                    const FinestraDaNascondere questa(&form);
                    return RunSteps("PremutoPulsanteInFinestra", {
                        [&]() -> Avanti {
                            // The stop's "stop" also comes when the link's medium stopped this
                            // one: the close goes on while the window still shows its own.
                            const Avanti spento = MedioDellaFinestra(form).SpegniMediaAttivoSulCD(true);
                            // Two ways to go on: the stop ended normally and the window still
                            // exists, or the window still shows what it showed before. In any
                            // other case the steps end here, so a medium that has just been opened
                            // in this window is not hidden.
                            return (spento && chi.Presente()) || questa.AncoraSua();
                        },
                        [&] { form.Hide(); },
                        [&] { f.SetStatoFinestra(0); },
                        [&] { RilasciaPulsanteCollegato(form); },
                    });
                }
                // The frame is disabled before the unload is queued, so a second press on its
                // close button cannot queue another one.
                case AzioneChiusura::DisabilitaEAccoda:
                    return RunSteps("PremutoPulsanteInFinestra", {
                        [&] { f.SetEnabled(false); },
                        [&] { Accoda(form); },
                    });
                // What is queued here is the form named FrmSfondoAtlanti, not the form whose
                // button was pressed; of the latter only the frame is disabled.
                case AzioneChiusura::AccodaSfondoAtlanti:
                    return RunSteps("PremutoPulsanteInFinestra", {
                        [&] { f.SetEnabled(false); },
                        [&] { Accoda(FormPerNome("FrmSfondoAtlanti")); },
                    });
            }
            return Flow::Next;
        },
    });
    // The presence test must come before any further use of the form: after a pass of the loop the
    // reference may point to a window that no longer exists.
    if (esito == Flow::Exit || !chi.Presente()) return false;
    SalvaUltimaPosizioneeDimensioneDellaFinestra(form, tipo, sottotipo);
    return true;
}

// Sets the state, turns the button into its restore form and enlarges the window, in that order.
// With state 2 set before the move, a save that comes during the resize leaves the remembered
// normal rectangle untouched.
void MassimizzaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo) {
    const std::int32_t index = IndicePulsanteMassimizza(tipo, sottotipo);
    // Index 0 stands for a type without a maximise button. The message appears only when
    // IsVbRunning says so; otherwise the call silently does nothing.
    if (index == 0) {
        if (IsVbRunning()) Messaggio("Massimizza: Non gestito tipo finestra " + std::to_string(tipo));
        return;
    }
    RunSteps("MassimizzaFinestra", {
        [&] { CorniceDi(form).SetStatoFinestra(2); },
        [&] {
            controls::PulsanteZel2001* p = CorniceDi(form).ToolbarPrincipale().Pulsante(index);
            if (!p) throw VbError(91, "ModFinestre", "Pulsante inesistente");
            p->SetNumPulsanteInBitmapDaDestra(kColonnaRipristina);
            p->SetToolTip("Ripristina finestra");
            p->Refresh();
        },
        [&] {
            FrmPrincipale& p = FrmPrincipale::Instance();
            // Fills the main window's area below the menu bar: with a height of 11000 and a menu
            // bar of 600, the window starts at 600 and is 10400 high.
            form.Move(0, p.GlAltezzaBarraMenu, p.ScaleWidth(), p.ScaleHeight() - p.GlAltezzaBarraMenu);
        },
    });
}

// The counterpart of MassimizzaFinestra for the state, the button's picture and its tooltip. It
// does not move the form: the rectangle is not touched here.
void NormalizzaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo) {
    const std::int32_t index = IndicePulsanteMassimizza(tipo, sottotipo);
    if (index == 0) {
        if (IsVbRunning()) Messaggio("Normalizza: Non gestito tipo finestra " + std::to_string(tipo));
        return;
    }
    RunSteps("NormalizzaFinestra", {
        [&] { CorniceDi(form).SetStatoFinestra(0); },
        [&] {
            controls::PulsanteZel2001* p = CorniceDi(form).ToolbarPrincipale().Pulsante(index);
            if (!p) throw VbError(91, "ModFinestre", "Pulsante inesistente");
            p->SetNumPulsanteInBitmapDaDestra(kColonnaIngrandisci);
            p->SetToolTip("Ingrandisci finestra");
            p->Refresh();
        },
    });
}

// The handlers keep the bare addresses of form and frame, so both must live as long as the
// handlers can be called. Type and subtype are read at each call, so a frame that changes type
// later still gets the right button.
void CollegaMassimizzaENormalizza(forms::Form& form, FinestraZEL2001& cornice) {
    FinestraZEL2001* f = &cornice;
    f->MassimizzaFinestra = [&form, f] {
        RunStep("FinestraZEL_MassimizzaFinestra",
                [&] { MassimizzaFinestra(form, f->TipoFinestra(), f->SottoTipoFinestra()); });
    };
    f->NormalizzaFinestra = [&form, f] {
        RunStep("FinestraZEL_NormalizzaFinestra",
                [&] { NormalizzaFinestra(form, f->TipoFinestra(), f->SottoTipoFinestra()); });
    };
}

// Call it once the frame exists: the click and maximise handlers are attached only to a frame
// found now. Resize, Activate and Deactivate ask `cornice` again at each event, so they bear a
// frame that comes later or is gone.
void CollegaCorniceFinestra(forms::Form& form, std::function<FinestraZEL2001*()> cornice) {
    form.Resize = [&form, cornice] {
        if (FinestraZEL2001* c = cornice()) c->Move(0, 0, form.ScaleWidth(), form.ScaleHeight());
    };
    if (FinestraZEL2001* f = cornice()) {
        // The index arrives by reference but is passed on by value, so the translation for the
        // human-body panel never gets back to the toolbar.
        f->ClickPulsante = [&form, f](std::int16_t& index) {
            // The end of the event: on a stop nothing more is touched.
            if (!PremutoPulsanteInFinestra(form, f->TipoFinestra(), f->SottoTipoFinestra(), index)) return;
        };
        CollegaMassimizzaENormalizza(form, *f);
    }
    form.Activate = [cornice] {
        if (FinestraZEL2001* c = cornice()) c->Activate();
    };
    form.Deactivate = [cornice] {
        if (FinestraZEL2001* c = cornice()) c->DeActivate();
    };
}

// The order counts: the text is moved before the bar, because the bar is placed from the text's
// actual top. Errors in the first two moves are ignored so that the bar and its limits are still
// set, for instance when a short window gives the text a negative height.
void DisponiListaETesto(forms::Control& lista, forms::Control& testo, SplitterZEL2001& splitter,
                        const LayoutListaETesto& l, std::int32_t pixel) {
    IgnoraErrori([&] { lista.Move(l.lista.left, l.lista.top, l.lista.width, l.lista.height); });
    IgnoraErrori([&] { testo.Move(l.testo.left, l.testo.top, l.testo.width, l.testo.height); });
    // Reads the top back from the control instead of using the computed one, so the bar stays two
    // pixels above the text even if its move failed.
    splitter.Move(l.splitter.left, testo.Top() - 2 * pixel, l.splitter.width, 2 * pixel);
    splitter.SetVisible(true);
    splitter.SetLimitePosizioneMassima(l.limite_massimo_splitter);
    splitter.SetLimitePosizioneMinima(l.limite_minimo_splitter);
}

void DisattivaCornice(FinestraZEL2001* cornice) {
    const forms::Form* attiva = forms::Application::Get().ActiveForm();
    // The frame keeps its active look when no form is active, or when the active one is
    // FrmSafeDoEvents; only another active form makes it look inactive.
    if (!attiva || attiva->Name() == "FrmSafeDoEvents" || !cornice) return;
    cornice->DeActivate();
}

void SalvaUltimaPosizioneeDimensioneDellaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo) {
    RunStep("SalvaUltimaPosizioneeDimensioneDellaFinestra", [&] {
        // A maximised rectangle is not worth remembering: storing it would lose the size to go
        // back to.
        if (CorniceDi(form).StatoFinestra() == 2) return;
        PosizioneFinestra* dest = nullptr;
        if (tipo == kFinestraLemma && sottotipo == kFinestraLemma) dest = &gPosizioneFinestraLemma;
        if (tipo == kFinestraMedia && sottotipo == kFinestraMedia) dest = &gPosizioneFinestraMedia;
        if (tipo == kFinestraStruttura && sottotipo == kFinestraStruttura) dest = &gPosizioneFinestraStruttura;
        // Other combinations of type and subtype have no remembered rectangle and end here. For
        // the rest, note that PosizioneFinestra holds Height before Width, and the assignment
        // below follows that order.
        if (!dest) return;
        *dest = {form.Left(), form.Top(), form.Height(), form.Width()};
    });
}

// ---- Form services ----------------------------------------------------------------------

namespace {
// The cast to Control comes first so that the variant holds the picture box as a plain control,
// sharing its ownership.
forms::Variant Striscia(const std::shared_ptr<forms::PictureBox>& pic) {
    return forms::Variant(std::static_pointer_cast<forms::Control>(pic));
}
}  // namespace

// The properties are set by name, so the control's type need not be known here, but a misspelt
// name shows up only when the program runs. Each property is a step of its own, and the colours
// come last.
void InizializzaListaZEL2002(forms::Control& lista, bool permetti) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaListaZEL2002", {
        [&] { lista.SetMember("PictureBoxContenenteIconeAggiuntive", Striscia(p.PicIconeMedia())); },
        [&] { lista.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { lista.SetMember("AltezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { lista.SetMember("LarghezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { lista.SetMember("PermettiClickSuStatoDisabilitato", forms::Variant(permetti)); },
        [&] { ImpostaColoriControllo(lista, ColoriCDCorrenti(), false); },
    });
}

// Redrawing is off while the properties change, then one Refresh draws the finished tree. The
// strips are not assigned as in InizializzaListaZEL2002: here the media icons are the button
// strip, and the strip of various icons goes to the scroll bar.
void InizializzaTlistZel2002(forms::Control& tlist, std::int32_t) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaTlistZel2002", {
        [&] { tlist.SetMember("AutoRefresh", forms::Variant(false)); },
        [&] { tlist.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicIconeMedia())); },
        [&] { tlist.SetMember("PictureBoxContenentePulsantiScrollbar", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { tlist.SetMember("AltezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { tlist.SetMember("LarghezzaPulsantiInPixel", forms::Variant(std::int64_t{17})); },
        [&] { tlist.SetMember("PosizioneIconaStatoSottomenuChiuso", forms::Variant(std::int64_t{18})); },
        [&] { tlist.SetMember("PosizioneIconaStatoSottomenuAperto", forms::Variant(std::int64_t{19})); },
        [&] { tlist.SetMember("PosizioneIconaStatoSottomenuNonEsistente", forms::Variant(std::int64_t{20})); },
        [&] { ImpostaColoriControllo(tlist, ColoriCDCorrenti(), false); },
        [&] { tlist.SetMember("AutoRefresh", forms::Variant(true)); },
        [&] { tlist.CallMethod("Refresh"); },
    });
}

// `sfondo` is passed on as the flag of ImpostaColoriControllo. AutoRefresh goes back on only after
// the colours are set, and no Refresh is asked for here, unlike in InizializzaTlistZel2002.
void InizializzaText(forms::Control& text, bool sfondo) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaText", {
        [&] { text.SetMember("AutoRefresh", forms::Variant(false)); },
        [&] { text.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { ImpostaColoriControllo(text, ColoriCDCorrenti(), sfondo); },
        [&] { text.SetMember("AutoRefresh", forms::Variant(true)); },
    });
}

void InizializzaMedia(forms::Control& media) {
    FrmPrincipale& p = FrmPrincipale::Instance();
    RunSteps("InizializzaMedia", {
        [&] { media.SetMember("AutoRefresh", forms::Variant(false)); },
        [&] { media.SetMember("PictureBoxContenentePulsanti", Striscia(p.PicPulsantiIconeVarie())); },
        [&] { ImpostaColoriControllo(media, ColoriCDCorrenti(), false); },
        [&] { media.SetMember("AutoRefresh", forms::Variant(true)); },
    });
}

// The pointer is only compared with the forms the application lists, never followed, so a form
// that is no longer listed simply answers false.
bool IsFinestraLoaded(const forms::Form* form) {
    if (!form) return false;
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f.get() == form) return f->IsLoaded();
    }
    return false;
}

// Uses the window's present size, so it must already have its final one. On a screen 15360 wide, a
// window of 6000 goes to a left of 4680.
void Centrami(forms::Form& form) {
    RunStep("Centrami", [&] {
        form.Move(Centrato(LarghezzaSchermo(), form.Width()), Centrato(AltezzaSchermo(), form.Height()));
    });
}

void CentraControlInControl(forms::Control& container, forms::Control& control) {
    RunStep("CentraControlInControl", [&] {
        std::int32_t x, y;
        // A form is measured by its inner area, since its outer size includes the borders; other
        // containers are measured by their full width and height.
        if (auto* form = dynamic_cast<forms::Form*>(&container)) {
            x = DivisioneIntera(form->ScaleWidth() - control.Width(), 2);
            y = DivisioneIntera(form->ScaleHeight() - control.Height(), 2);
        } else {
            // The two widths are halved separately here while the heights are subtracted first,
            // which can differ by one twip: 100 and 51 give 50 - 25 = 25 across, but 49 / 2 = 24
            // down.
            x = DivisioneIntera(container.Width(), 2) - DivisioneIntera(control.Width(), 2);
            y = DivisioneIntera(container.Height() - control.Height(), 2);
        }
        control.Move(x, y);
    });
}

// A control that cannot take the focus at the moment, being hidden or disabled, is no reason to
// report an error.
void SettaIlFocus(forms::Control& control) {
    IgnoraErrori([&] { control.SetFocus(); });
}

void SettaIlFocusSullaStruttura(std::int32_t tipo_finestra) {
    RunStep("SettaIlFocusSullaStruttura", [&] {
        // The article has its own structure window; the other types share the atlas one. That one
        // may still be null, which the loaded test on the next line covers.
        forms::Form* s = tipo_finestra == kFinestraLemma ? &FrmFinestraStruttura::Instance() : gFrmStrutturaAtlanti.get();
        if (!IsFinestraLoaded(s)) return;
        if (forms::Control* t = s->FindControl("TlistZEL")) SettaIlFocus(*t);
    });
}

std::int32_t InstanceToWnd(std::int32_t) { return 0; }

// Shows the text under the pointer without taking the focus from the active window. The answer is
// true only when the step ends normally; on false a stop came out of the message loop and the
// caller must not go on.
Avanti MostraToolTip(const std::string& text) {
    return RunSteps("MostraToolTip", {
        [&] {
            FrmTooltip& tip = FrmTooltip::Instance();
            const std::string t = TrimSpazi(text);
            // Both texts are compared trimmed, so a difference in outer spaces does not rebuild a
            // tooltip that is already showing.
            if (tip.IsLoaded() && tip.Visible() && TrimSpazi(tip.MyToolTipString()) == t) {
                // Already up: brought up again, and the caller goes on.
                forms::win::ShowWindow(tip.hWnd(), forms::win::SW_SHOWNOACTIVATE);
                return Flow::Next;
            }
            const double tpp = Tpp();
            const gfx::Point p = forms::win::GetCursorPos();
            std::int32_t x = ArrotondaPari(p.x * tpp);
            const std::int32_t y = ArrotondaPari(p.y * tpp);
            // The form must be loaded before its text can be measured. The width is kept in a
            // local variable, so it survives the unload further down.
            if (!tip.IsLoaded()) tip.Load();
            // Room for a space on each side of the text and one pixel more at each end.
            const std::int32_t w = ArrotondaPari(tip.TextWidth(" " + t + " ") + 2 * tpp);
            // A tooltip that would pass the right edge is shifted left to end there: on a screen
            // of 15360, a left of 15000 with a width of 1200 becomes 14160.
            if (LarghezzaSchermo() < x + w) x = LarghezzaSchermo() - w;
            tip.Unload();
            tip.SetAbilitato(true);
            tip.SetMyToolTipString(t);
            // The tooltip goes 25 pixels below the pointer so that the pointer does not cover it.
            // When the left is zero or less, only the top is set and the form keeps its own left
            // and width.
            if (x > 0) {
                tip.Move(x, y + 25 * tpp, w);
            } else if (y > 0) {
                tip.SetTop(y + 25 * tpp);
            }
            tip.ShowNoActivate();
            tip.Refresh();
            // Lets pending messages through so that the tooltip is painted now. Other handlers may
            // run in this pass, which is why its answer is handed to the caller.
            return Prosegue(PassaggioDelLoop());
        },
    }) == Flow::Next;
}

// The form is loaded first if need be, then hidden and left loaded. Its text remains, so
// MostraToolTip also tests visibility before deciding that the same tooltip is already up.
void HideToolTip() {
    RunStep("HideToolTip", [&] {
        FrmTooltip& tip = FrmTooltip::Instance();
        if (!tip.IsLoaded()) tip.Load();
        tip.Hide();
    });
}

}  // namespace vek
