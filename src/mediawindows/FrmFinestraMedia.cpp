// The media window: its controls, its lifecycle, the layout pass and the members through
// which other windows fill it.
#include "mediawindows/FrmFinestraMedia.h"

#include <functional>
#include <utility>

#include "articles/ModCopiaeStampa.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/ModDoEvents.h"
#include "common/StradaPerNome.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/GeometriaFinestraMedia.h"
#include "mediawindows/ModOggetti.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Variant.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// The window with this sub-type has a toolbar of its own: its buttons 1 and 2 step back and
// forward, where other windows have the caption at 1 and the steps at 2 and 3. That is why the
// members below branch on it.
constexpr std::int32_t kSottoTipoPanorama = kFinestraAtlanteCorpoUmano;
constexpr const char* kPrefissoMedia = "M";
// The frame's state while the window fills the screen; its place is not remembered then.
constexpr std::int32_t kStatoMassimizzata = 2;

// Both axes share one scale. At 15 twips per pixel, a bar of 2 * PixelY() is 30 twips thick.
std::int32_t PixelX() { return forms::Application::Get().TwipsPerPixel(); }
std::int32_t PixelY() { return forms::Application::Get().TwipsPerPixel(); }

}  // namespace

// Only the surface reached by name is set up here; the controls come with Design. Each property
// setter ends in the same member a direct caller uses, so a write by name has the same effects,
// such as a new layout.
FrmFinestraMedia::FrmFinestraMedia() : forms::Form("FrmFinestraMedia") {
    SetName("FrmFinestraMedia");
    RegisterProperty(
        "AbilitazioneDidascalia", [this] { return forms::Variant(m_didascalia); },
        [this](const forms::Variant& v) { SetAbilitazioneDidascalia(forms::CBool(v)); });
    RegisterProperty(
        "PulsanteCollegato",
        [this] {
            // The link is weak: once the button is gone, the property reads as an empty value
            // instead of a dead object.
            std::shared_ptr<forms::Control> c = m_pulsante_collegato.lock();
            return c ? forms::Variant(c) : forms::Variant();
        },
        [this](const forms::Variant& v) {
            // A value that is no object, or a null one, leaves `p` null and so forgets the link.
            // An object of another type raises error 13 before the present link is touched.
            controls::PulsanteZel2001* p = nullptr;
            if (forms::IsObject(v) && forms::CObj(v)) {
                p = dynamic_cast<controls::PulsanteZel2001*>(forms::CObj(v).get());
                if (!p) throw VbError(13, "FrmFinestraMedia", "Tipo non corrispondente");
            }
            SetPulsanteCollegato(p);
        });
    RegisterProperty(
        "IndiceArrayDeiMedia", [this] { return forms::Variant(static_cast<std::int64_t>(m_indice)); },
        [this](const forms::Variant& v) { SetIndiceArrayDeiMedia(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterProperty(
        "CodiceDelMediaCorrente", [this] { return forms::Variant(m_codice_corrente); },
        [this](const forms::Variant& v) { SetCodiceDelMediaCorrente(forms::CStr(v)); });
    RegisterProperty(
        "OggettoListaCollegato",
        [this] {
            std::shared_ptr<forms::Control> c = m_lista_collegata.lock();
            return c ? forms::Variant(c) : forms::Variant();
        },
        [this](const forms::Variant& v) {
            // Any kind of control is accepted. PrecedenteOSeguente sorts out the two list types it
            // knows and calls the others by name.
            SetOggettoListaCollegato(forms::IsObject(v) ? forms::CObj(v).get() : nullptr);
        });
    // Reached by name, the roads' answers go back as Booleans.
    RegisterMethod("MostraMediaDaArray", MetodoPerNome(std::bind_front(&FrmFinestraMedia::MostraPerNome, this)));
    RegisterMethod("SpegniMediaAttivoSulCD", MetodoPerNome(std::bind_front(&FrmFinestraMedia::SpegniPerNome, this)));
}

Avanti FrmFinestraMedia::MostraPerNome(forms::VariantList& args) {
    // The index has no default, so a call without it fails here, before args[0] is read. Further
    // arguments are ignored.
    if (args.empty()) throw VbError(449, "MostraMediaDaArray", "Argomento non facoltativo");
    return MostraMediaDaArray(static_cast<std::int32_t>(forms::CLng(args[0])));
}

Avanti FrmFinestraMedia::SpegniPerNome(forms::VariantList& args) {
    // A missing argument counts as true, the default of the direct member.
    return SpegniMediaAttivoSulCD(args.empty() || forms::CBool(args[0]));
}

FrmFinestraMedia& FrmFinestraMedia::Instance() { return forms::DefaultInstance<FrmFinestraMedia>::Get(); }

// Gives 0 while there is no frame, so callers may compare sub-types without first asking whether
// the window is loaded.
std::int32_t FrmFinestraMedia::SottoTipo() const {
    FinestraZEL2001* f = FinestraZEL();
    return f ? f->SottoTipoFinestra() : 0;
}

// The controls are added to the frame, not to the form, so their positions are in the frame's
// coordinates. The window keeps only weak pointers to them. The sizes are starting values in
// twips, which Ridisegna replaces.
void FrmFinestraMedia::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Media",
                                                     .form = RettangoloForm{0, 0, 6840, 5370},
                                                     .cornice = RettangoloTwips{0, 0, 6840, 5370},
                                                     .colore_testo_bacchettone = kColoreTestoBacchettoneGrigio});
    m_finestra = finestra;

    auto media = finestra->Add<MediaZEL2001>("MediaZEL");
    m_media = media;
    media->Move(120, 600, 6555, 3255);

    auto splitter = finestra->Add<SplitterZEL2001>("SplitterZEL");
    m_splitter = splitter;
    splitter->Move(120, 3870, 6555, 30);

    auto dida = finestra->Add<VekTextCtrl>("VekTextDida");
    m_dida = dida;
    dida->Move(120, 3915, 6555, 1335);
    // Hidden from the start, to agree with m_didascalia, which Form_Load sets to false.
    dida->SetVisible(false);

    auto link = finestra->Add<controls::PulsanteZel2001>("PulsanteLink");
    m_link = link;
    link->SetAutoRefresh(false);
    // The size is fixed here in pixels. Ridisegna feeds the button's width into the layout and
    // then moves it without resizing.
    link->SetLarghezzaInPixel(55);
    link->SetAltezzaInPixel(23);
    link->SetVisible(false);
}

// Needs the controls Design creates: the frame and the others are dereferenced here without a
// check.
void FrmFinestraMedia::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Ridisegna(); };
    Activate = [this] {
        RunSteps("Form_Activate", {
            [&] { ImpostaFormAttivo(*this); },
            [&] {
                if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
            },
        });
    };
    Deactivate = [this] { Form_Deactivate(); };
    // The place is saved at this point because Form_Unload drops m_prima_del_flash; saved after
    // that, an animation's shape could be remembered as the window's size. The arguments are left
    // alone, so this handler does not cancel the close.
    QueryUnload = [this](int&, int) { RunStep("Form_QueryUnload", [&] { SalvaPosizione(); }); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { RunStep("FinestraZEL_ForzaResize", [&] { SalvaPosizione(); }); };
    MediaZEL()->QTVREvent = [this](std::int32_t tipo, std::int32_t p1, std::int32_t p2, float p3) {
        MediaZEL_QTVREvent(tipo, p1, p2, p3);
    };
    SplitterZEL()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZEL_EseguitoSpostamento(x, y);
    };
    VekTextDida()->DoppioClick = [this](const std::string& testo) { VekTextDida_DoppioClick(testo); };
    PulsanteLink()->Click = [this] { PulsanteLink_Click(); };
}

void FrmFinestraMedia::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            // An instance can be loaded again after an unload, so the flags go back to their
            // starting values instead of keeping those of the last load.
            m_didascalia = false;
            m_zoom_immagine = true;
        },
        [&] {
            SplitterZEL2001& s = *SplitterZEL();
            // Two pixels at the scale in use, the same thickness Ridisegna gives the bar, in place
            // of the designed 30 twips.
            s.Move(s.Left(), s.Top(), s.Width(), 2 * PixelY());
            s.SetOrientamento(0);
        },
        [&] {
            FinestraZEL2001& f = *FinestraZEL();
            f.SetFontSizeHeader(12);
            f.SetFontSizeFooter(10);
        },
        [&] { InizializzaText(*VekTextDida(), true); },
        [&] { InizializzaMedia(*MediaZEL()); },
        [&] { return MediaZEL()->SetBackColor(ColoreControllo(ColoreBacchettoniGrigi())); },
        [&] { InizializzaPulsanteLink(*PulsanteLink()); },
    });
}

void FrmFinestraMedia::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

// Runs on closing, on the frame's ForzaResize and after a title-bar press, since the press itself
// stores the place as it stands.
void FrmFinestraMedia::SalvaPosizione() {
    FinestraZEL2001* f = FinestraZEL();
    if (!f) return;
    SalvaUltimaPosizioneeDimensioneDellaFinestra(*this, f->TipoFinestra(), f->SottoTipoFinestra());
    // An animation's shape is the animation's, not the window's: the standalone window's
    // place is kept with its own size. (Only that window ever takes the shape.)
    const bool salvata = f->TipoFinestra() == kFinestraMedia && f->SottoTipoFinestra() == kFinestraMedia &&
                         f->StatoFinestra() != kStatoMassimizzata;
    // Must follow the general save, because it corrects what that stored. If an animation turned a
    // 6840 x 5370 window into another shape, width and height go back to 6840 and 5370 while the
    // saved position stays.
    if (m_prima_del_flash && salvata) {
        gPosizioneFinestraMedia.Width = m_prima_del_flash->larghezza;
        gPosizioneFinestraMedia.Height = m_prima_del_flash->altezza;
    }
}

void FrmFinestraMedia::Form_Unload() {
    // Dropped so that the next load does not take over a size that belonged to this one.
    m_prima_del_flash.reset();
    RunStep("Form_Unload", [&] {
        m_indice = 0;
        std::shared_ptr<forms::Control> p = m_pulsante_collegato.lock();
        if (!p) return;
        forms::Hwnd h = 0;
        // Reading the handle can fail. `h` then stays 0 and the button is treated as no longer
        // standing.
        IgnoraErrori([&] { h = p->hWnd(); });
        if (h <= 0) return;
        // The cast holds because SetPulsanteCollegato, the one place that fills the pointer, takes
        // only this type.
        auto* pulsante = static_cast<controls::PulsanteZel2001*>(p.get());
        // Only a pressed button (2) is released to normal (0). One that was disabled meanwhile
        // keeps its state.
        if (pulsante->stato() == 2) pulsante->Setstato(0);
        m_pulsante_collegato.reset();
    });
}

// Fits the frame to the form, measures the inside of the frame, has the layout computed from those
// numbers and then places the controls. It does nothing until the frame and the medium exist, as a
// resize may arrive before them.
void FrmFinestraMedia::Ridisegna() {
    FinestraZEL2001* f = FinestraZEL();
    MediaZEL2001* media = MediaZEL();
    if (!f || !media) return;
    // Has to come before the measures: the Scale values read below are those of the frame at its
    // new size.
    RunStep("Form_Resize", [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); });
    MisureFinestraMedia m;
    m.sl = f->ScaleLeft();
    m.st = f->ScaleTop();
    m.sw = f->ScaleWidth();
    m.sh = f->ScaleHeight();
    m.altezza_finestra = ScaleHeight();
    // The caption's present height is an input of the layout. This is how a drag of the splitter,
    // which changes only that height, takes effect.
    m.altezza_didascalia = VekTextDida()->Height();
    m.pixel_x = PixelX();
    m.pixel_y = PixelY();
    m.sinistra_toolbar = f->ToolbarPrincipale().Left();
    m.larghezza_link = PulsanteLink()->Width();
    const LayoutFinestraMedia l = CalcolaLayoutFinestraMedia(m, m_didascalia);
    SplitterZEL2001& s = *SplitterZEL();
    if (m_didascalia) {
        // The value put back below if reading the medium's own setting fails.
        bool auto_refresh = true;
        RunSteps("Form_Resize", {
            [&] {
                auto_refresh = media->AutoRefresh();
                // Refresh and play are held off while the medium moves. Once the caption is
                // placed, refresh returns to what it was, while play is switched on whatever it
                // was before.
                media->SetAutoRefresh(false);
                media->SetAutoPlay(false);
            },
            [&] { media->Move(l.media.left, l.media.top, l.media.width, l.media.height); },
        });
        // The caption and the bar follow the medium as it was placed.
        IgnoraErrori([&] {
            const std::int32_t barra = 2 * PixelY();
            VekTextCtrl& dida = *VekTextDida();
            // With a medium at top 600 and 3255 high, a bar of 30 and an inside height of 5000,
            // the caption starts at 3885 and is 5000 - 3255 - 30 = 1715 high. It ends at 5600, the
            // inside bottom when the inside starts at 600. The bar then goes to 3885 - 30 = 3855,
            // right under the medium.
            dida.Move(m.sl, media->Top() + media->Height() + barra, m.sw, m.sh - media->Height() - barra);
            media->SetAutoRefresh(auto_refresh);
            media->SetAutoPlay(true);
            s.Move(m.sl, dida.Top() - barra, m.sw, barra);
        });
        RunSteps("Form_Resize", {
            [&] { s.SetVisible(true); },
            [&] {
                s.SetLimitePosizioneMassima(l.limite_massimo);
                s.SetLimitePosizioneMinima(l.limite_minimo);
            },
        });
    } else {
        // The caption control is not touched here: SetAbilitazioneDidascalia hides it, and it
        // keeps its height for the next time it is shown.
        RunSteps("Form_Resize", {
            [&] { media->Move(l.media.left, l.media.top, l.media.width, l.media.height); },
            [&] { s.SetVisible(false); },
        });
    }
    // Follows the placing of the medium, because the buttons are set from the zoom levels the
    // control reports at this moment.
    MostraLivelloDiZoom();
    RunStep("Form_Resize", [&] { PulsanteLink()->Move(l.link_left, l.link_top); });
}

void FrmFinestraMedia::SplitterZEL_EseguitoSpostamento(std::int32_t /*NewPosX*/, std::int32_t NewPosY) {
    RunSteps("SplitterZEL_EseguitoSpostamento", {
        [&] {
            VekTextCtrl& dida = *VekTextDida();
            // Only the height counts here; the layout pass that follows works out the position. In
            // a window 5370 high, a bar dropped at 3600 asks for a caption of 1770.
            dida.Move(dida.Left(), dida.Top(), dida.Width(), Height() - NewPosY);
        },
        [&] { Ridisegna(); },
    });
}

Avanti FrmFinestraMedia::SpegniMediaAttivoSulCD(bool chiudi_file) {
    MediaZEL2001* media = MediaZEL();
    // With no media control there is nothing to stop, so only the end of the program can hold the
    // caller back.
    if (!media) return !FineDelProgrammaRichiesta();
    // Taken before the stop, which may run the loop and close this window. Afterwards `chi` is
    // asked, and no member of the window is touched.
    const FinestraRichiedente chi(this);
    return media->SpegniMediaAttivoSulCD(chiudi_file) && chi.Presente();
}

// ---- Members of the sequence and the linked controls ------------------------------------

controls::PulsanteZel2001* FrmFinestraMedia::PulsanteCollegato() const {
    return static_cast<controls::PulsanteZel2001*>(m_pulsante_collegato.lock().get());
}

void FrmFinestraMedia::SetPulsanteCollegato(controls::PulsanteZel2001* pulsante) {
    RunStep("PulsanteCollegato", [&] {
        m_pulsante_collegato = pulsante ? pulsante->weak_from_this() : std::weak_ptr<forms::Control>();
        // Only a button in the normal state is pressed; a disabled one stays disabled. Form_Unload
        // does the reverse.
        if (pulsante != nullptr && pulsante->stato() == 0) pulsante->Setstato(2);
    });
}

void FrmFinestraMedia::SetOggettoListaCollegato(forms::Control* lista) {
    // Held weakly: when the list is destroyed elsewhere the pointer reads as null, and the step
    // buttons go back to the sequence.
    m_lista_collegata = lista ? lista->weak_from_this() : std::weak_ptr<forms::Control>();
}

// `indice` is the button's place in the toolbar, and the states used here are 0 normal, 2 pressed,
// 3 disabled. A missing frame or button raises error 91, so callers whose toolbar may lack the
// button wrap the call in IgnoraErrori.
void FrmFinestraMedia::SetStatoPulsante(int indice, std::int32_t stato) {
    FinestraZEL2001* f = FinestraZEL();
    if (!f) throw VbError(91, "FrmFinestraMedia", "Variabile oggetto o variabile del blocco With non impostata");
    controls::PulsanteZel2001* p = f->ToolbarPrincipale().Pulsante(indice);
    if (!p) throw VbError(91, "FrmFinestraMedia", "Variabile oggetto o variabile del blocco With non impostata");
    p->Setstato(stato);
}

void FrmFinestraMedia::SetCodiceDelMediaCorrente(const std::string& codice) {
    PosizioneNellArray stati;
    RunSteps("CodiceDelMediaCorrente", {
        [&] { m_codice_corrente = codice; },
        [&] {
            // A linked list has its own current item, so the sequence, the index and the step
            // buttons stay as they are. Flow::Next still lets the zoom, copy and print step run.
            if (OggettoListaCollegato() != nullptr) return Flow::Next;
            PosizioneNellArray pos = CercaCodiceNellArray(m_array_impostato ? &m_array : nullptr, codice);
            if (m_array_impostato) {
                // A code outside the sequence discards it. A caller that is walking the sequence
                // must therefore keep a copy, as MostraMediaDaArray does.
                if (pos.svuota) m_array.assign(1, std::string());
                m_indice = pos.indice;
            }
            stati.precedente = pos.precedente;
            stati.seguente = pos.seguente;
            if (SottoTipo() == kSottoTipoPanorama) {
                SetStatoPulsante(1, stati.precedente);
                SetStatoPulsante(2, stati.seguente);
            } else {
                // Both calls share one guard: if the toolbar has no button 2, button 3 is not
                // tried either.
                IgnoraErrori([&] {
                    SetStatoPulsante(2, stati.precedente);
                    SetStatoPulsante(3, stati.seguente);
                });
            }
            return Flow::Next;
        },
        [&] {
            const StatiZoomMedia z = StatiZoomPerCodice(codice);
            m_zoom_immagine = z.zoom_immagine;
            const std::int32_t copia = CopiaeStampa_StatoVisibilitaPulsanteCopia(codice) ? 0 : 3;
            const std::int32_t stampa = CopiaeStampa_StatoVisibilitaPulsanteStampa(codice) ? 0 : 3;
            // Leaves after m_zoom_immagine is set but before the toolbar is used, since this
            // window's buttons do not include zoom, copy and print.
            if (SottoTipo() == kSottoTipoPanorama) return;
            controls::ToolbarZel2001& t = FinestraZEL()->ToolbarPrincipale();
            // Turns a missing button into error 91 instead of a null dereference. The error also
            // leaves the rest of the step undone: without button 5, buttons 4, 6 and 7 are not
            // set.
            const auto pulsante = [&](int i) -> controls::PulsanteZel2001& {
                controls::PulsanteZel2001* p = t.Pulsante(i);
                if (!p) throw VbError(91, "CodiceDelMediaCorrente", "Variabile oggetto o variabile del blocco With non impostata");
                return *p;
            };
            pulsante(5).SetTipoPulsante(z.tipo_pulsante);
            pulsante(4).SetTipoPulsante(z.tipo_pulsante);
            pulsante(5).Setstato(z.stato);
            pulsante(4).Setstato(z.stato);
            pulsante(6).Setstato(copia);
            pulsante(7).Setstato(stampa);
        },
    });
}

Avanti FrmFinestraMedia::SetArrayDiMedia(const std::optional<std::vector<std::string>>& codici) {
    Avanti avanti = true;
    RunSteps("ArrayDiMedia", {
        [&] {
            if (codici && !codici->empty()) {
                // The sequence is stored before anything is shown, because MostraMediaDaArray
                // reads its code from m_array.
                m_array = *codici;
                m_array_impostato = true;
                m_indice = 1;
                // While a list is linked, SetCodiceDelMediaCorrente ignores the sequence and the
                // step buttons move the list, so the link must go for the new sequence to work.
                m_lista_collegata.reset();
                const std::int32_t s = SottoTipo();
                if (s == kFinestraPercorsiTematici || s == kFinestraAtlanteStorico) {
                    // The index was just set to 1, so this shows position 0: of the codes A, B, C
                    // it shows A. The show runs the loop, and its answer is passed on to the
                    // caller.
                    avanti = MostraMediaDaArray(m_indice - 1);
                } else {
                    SettaStatoVisibilitaPulsanteLink(kPrefissoMedia, "0000", false);
                }
                return;
            }
            // One empty code rather than no element keeps index 0 inside the sequence. Last
            // position and index are then both 0, so the next button has nowhere to go.
            m_array.assign(1, std::string());
            m_array_impostato = true;
            m_indice = 0;
            if (!codici) SetStatoPulsante(2, 3);
        },
    });
    return avanti;
}

void FrmFinestraMedia::SetAbilitazioneDidascalia(bool abilita) {
    RunSteps("AbilitazioneDidascalia", {
        [&] {
            if (SottoTipo() == kSottoTipoPanorama) {
                // The request is overruled, but the steps below still run, so the caption is
                // hidden and the window laid out.
                m_didascalia = false;
                return Flow::Next;
            }
            FinestraZEL2001* f = FinestraZEL();
            controls::PulsanteZel2001* p = f ? f->ToolbarPrincipale().Pulsante(1) : nullptr;
            IgnoraErrori([&] {
                if (p) p->hWnd();
            });
            // Leaves before m_didascalia changes, so flag, caption and layout still agree in a
            // frame without the button.
            if (!p) return Flow::Exit;
            p->Setstato(abilita ? 2 : 0);
            m_didascalia = abilita;
            return Flow::Next;
        },
        [&] {
            if (VekTextCtrl* dida = VekTextDida()) dida->SetVisible(m_didascalia);
        },
        [&] {
            // The toolbar is disabled only for the length of the layout. The last step must stay
            // paired with this one, or the buttons would remain dead.
            if (FinestraZEL2001* f = FinestraZEL()) f->ToolbarPrincipale().SetEnabled(false);
        },
        [&] { Ridisegna(); },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->ToolbarPrincipale().SetEnabled(true);
        },
    });
}

Avanti FrmFinestraMedia::MostraMediaDaArray(std::int32_t indice) {
    // Showing a medium can replace m_array through SetCodiceDelMediaCorrente, so the sequence is
    // copied first and put back at the end. The index is not put back: it stays where the show
    // left it.
    std::vector<std::string> copia = m_array;
    const bool impostato = m_array_impostato;
    std::string codice;
    // Must start before the show: it can only notice a close or another medium that comes after
    // this point.
    const OspiteDelMedia::Lettura lettura = IniziaLettura();
    RunSteps("MostraMediaDaArray", {
        [&] {
            // Positions run from 0 to size - 1: with three codes 2 is accepted and 3 raises error
            // 9. An empty sequence has no valid position.
            if (indice < 0 || static_cast<std::size_t>(indice) >= m_array.size()) {
                throw VbError(9, "MostraMediaDaArray", "Indice non compreso nell'intervallo");
            }
            // A copy, not a reference: the show may replace the array and destroy the string in
            // it.
            codice = m_array[static_cast<std::size_t>(indice)];
        },
        [&] { return Prosegue(OGGETTI_MostraOggetto(kPrefissoMedia, codice, *this) != EsitoMostraMedia::Interrotto); },
        // The read ran the loop: a window closed meanwhile, or showing another medium by
        // then, keeps what it has.
        lettura.Verifica(),
        [&] { SettaStatoVisibilitaPulsanteLink(kPrefissoMedia, codice, true); },
        [&] {
            // Reached only when the check above lets the road go on, so a sequence that another
            // road set meanwhile is not overwritten.
            m_array = std::move(copia);
            m_array_impostato = impostato;
        },
    });
    return lettura.Presente();
}

void FrmFinestraMedia::SettaStatoVisibilitaPulsanteLink(const std::string& prefisso, const std::string& codice,
                                                         bool visibile) {
    RunStep("SettaStatoVisibilitaPulsanteLink", [&] {
        controls::PulsanteZel2001* link = PulsanteLink();
        if (!link) return;
        // Hiding does not look at the code, which is why SetArrayDiMedia can pass "0000".
        if (!visibile) {
            link->SetVisible(false);
            return;
        }
        const std::int32_t tipo = FinestraZEL() ? FinestraZEL()->TipoFinestra() : 0;
        // The type is tested first, so the links are looked up only in windows that may show the
        // button. Without a frame the type is 0 and the button stays hidden.
        link->SetVisible((tipo == 2 || tipo == kFinestraMedia) && IsListaCollegamentiUtile(prefisso, codice, 0));
    });
}

// ---- The caption, the Link button and the panorama's events -----------------------------

void FrmFinestraMedia::PulsanteLink_Click() {
    RunStep("PulsanteLink_Click", [&] {
        controls::PulsanteZel2001* link = PulsanteLink();
        // A click that leaves the button's Value false opens nothing. The code is the one last
        // reported as shown, not one read from the sequence, so this also works while a linked
        // list drives the window.
        if (link && link->Value()) ApriListaCollegamenti(kPrefissoMedia, m_codice_corrente, *link);
    });
}

}  // namespace vek
