// The search window: its controls, the disc change, the layout, the advanced-search
// button, opening a chosen object and the rule of one highlighted current row. The index
// list lives in FrmRicerca2002Indice.cpp, the full-text list in FrmRicerca2002Fulcrum.cpp.
#include "search/FrmRicerca2002.h"

#include <algorithm>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/ModGrafica.h"
#include "common/TextHelpers.h"
#include "common/StradaPerNome.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "search/FrmRicerca2002Stato.h"
#include "search/FrmRicercaAvanzata2002.h"
#include "search/LayoutRicerca.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

// Design size in twips. The width is 90 + 3675 + 90: the full-text list and both buttons start at
// 90 and are 3675 wide, which leaves an equal margin on the right.
constexpr std::int32_t kLarghezzaProgetto = 3855;
constexpr std::int32_t kAltezzaProgetto = 6720;
constexpr std::int32_t kCellaStriscia = 17;
constexpr double kColoreTestoHighlightPulsanti = 8421440;

// The main window when it is loaded.
FrmPrincipale* Principale() {
    // Callers must expect null, both before the main window exists and while it is unloaded. The
    // existence test comes first, so asking for the main window here does not go through
    // Instance() when there is none.
    if (!FrmPrincipale::HasInstance()) return nullptr;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    return principale.IsLoaded() ? &principale : nullptr;
}

// Builds what the two text buttons share; only name, caption and top differ. Type, disc colours
// and visibility come later, from ImpostaPulsante in the disc change. Automatic refresh stays off
// until the last property is set.
std::shared_ptr<controls::PulsanteZel2001> PulsanteDiTesto(forms::Form& finestra, const char* nome,
                                                           const std::string& caption, std::int32_t top) {
    auto pulsante = finestra.Add<controls::PulsanteZel2001>(nome);
    pulsante->SetAutoRefresh(false);
    pulsante->SetNumPulsanteInBitmapDaDestra(0);
    pulsante->SetNumStatiPulsante(0);
    pulsante->SetColoreBordo(0);
    pulsante->SetColoreTestoHighlight(kColoreTestoHighlightPulsanti);
    // The size is given twice, in pixels here and in twips in the Move below, and the two must
    // agree. At 15 twips per pixel, 245 x 15 = 3675 and 23 x 15 = 345.
    pulsante->SetAltezzaInPixel(23);
    pulsante->SetLarghezzaInPixel(245);
    pulsante->SetFontSize(12);
    pulsante->SetCaption(caption);
    pulsante->Move(90, top, 3675, 345);
    pulsante->SetAutoRefresh(true);
    return pulsante;
}

// Gives a list its icon and button pictures, which belong to the main window. Without a loaded
// main window the pictures are left as they are, but the cell size is still set.
void ImpostaStrisceLista(lists::ListaZEL2001& lista) {
    if (FrmPrincipale* principale = Principale()) {
        lista.SetPictureBoxContenenteIconeAggiuntive(principale->PicIconeMedia());
        lista.SetPictureBoxContenentePulsanti(principale->PicPulsantiIconeVarie());
    }
    lista.SetAltezzaPulsantiInPixel(kCellaStriscia);
    lista.SetLarghezzaPulsantiInPixel(kCellaStriscia);
}

// Applies type and current disc colours to a button. It runs again at each disc change, so it must
// stay repeatable. Automatic refresh is off during the changes, and the explicit Refresh at the
// end draws the result.
void ImpostaPulsante(controls::PulsanteZel2001& pulsante, std::int32_t tipo) {
    pulsante.SetAutoRefresh(false);
    pulsante.SetVisible(true);
    ImpostaColoriOggettoConColoriCD(pulsante, ColoriCDCorrenti(), false);
    pulsante.SetTipoPulsante(tipo);
    pulsante.SetGestioneDirettaMouse(true);
    pulsante.SetAutoRefresh(true);
    pulsante.Refresh();
}

}  // namespace

// The state object is made here rather than at load, so the getters that read only values from it
// work on a window that was never loaded. The controls inside it come later, from Design.
FrmRicerca2002::FrmRicerca2002() : forms::Form("FrmRicerca2002"), m(std::make_unique<Stato>()) {
    SetName("FrmRicerca2002");
    // The disc change reaches every loaded window's CambioCD by name; this one may run the
    // loop (its first load), so it is a road by name.
    RegisterMethod("CambioCD", MetodoPerNome([this](forms::VariantList&) { return CambioCD(); }));
}

// Defaulted here and not in the header, where Stato is only declared: destroying the unique_ptr
// needs the complete type, which this file includes.
FrmRicerca2002::~FrmRicerca2002() = default;

FrmRicerca2002& FrmRicerca2002::Instance() { return forms::DefaultInstance<FrmRicerca2002>::Get(); }

bool FrmRicerca2002::HasInstance() { return forms::DefaultInstance<FrmRicerca2002>::Exists(); }

// Creates the controls at their design positions. These are starting values: Form_Resize
// recomputes widths, heights and tops from the real inner size, and CambioCD replaces the label
// fonts.
void FrmRicerca2002::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetControlBox(false);
    SetVisible(false);
    // It hangs from the menu bar while it is shown: a window the reader turns to, and the
    // windows that one owns, come up under it rather than cover the lists.
    SetFloating(true);
    Move(Left(), Top(), kLarghezzaProgetto, kAltezzaProgetto);

    // Both labels carry the name Label1 and are told apart by index: 0 stands above the index
    // list, 1 above the full-text list. Form_Resize reads their heights for the layout.
    const auto etichetta = [this](int index, const std::string& caption, std::int32_t top) {
        auto label = Add<forms::Label>("Label1");
        label->SetIndex(index);
        label->SetAutoSize(true);
        label->SetFontName("MS Sans Serif");
        label->SetFontSize(9.75);
        label->SetCaption(caption);
        label->Move(90, top);
        return label;
    };
    m->label1[0] = etichetta(0, "Risultato della ricerca", 120);
    m->lista = Add<lists::ListaZEL2001>("ListaZEL");
    m->lista->Move(90, 390, 3645, 2385);
    m->label1[1] = etichetta(1, "Si trova anche in...", 3015);
    m->lista_fulcrum = Add<lists::ListaZEL2001>("ListaZELFulcrum");
    m->lista_fulcrum->Move(90, 3270, 3675, 2505);
    // Stays hidden until Form_Resize has given both lists their place and shows them.
    m->lista_fulcrum->SetVisible(false);
    m->vai_a = PulsanteDiTesto(*this, "PulsanteZelVaiA", "Vai all'elemento selezionato", 5850);
    m->avanzata = PulsanteDiTesto(*this, "PulsanteZelRicercaAvanzata", "Ricerca Avanzata", 6270);
}

void FrmRicerca2002::Wire() {
    // Loading is the disc change itself. CambioCD must find IsLoaded() already true at this point,
    // otherwise it would ask for the load again.
    OnLoad = [this] {
        if (!CambioCD()) return;
    };
    Activate = [this] { Form_Activate(); };
    // The window sees Escape before its lists do.
    SetKeyPreview(true);
    // The key code is passed on by reference so that the handler can clear it.
    KeyDown = [this](int& key_code, int) { Form_KeyDown(key_code); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };

    m->lista->vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
        ListaZEL_vRichiestaItem(primo, numero, premuto);
    };
    // The list events carry more than the window uses. The index list keeps state, text, prefix,
    // number and code; the full-text handlers below also drop the state and the number.
    m->lista->SelezioneItem = [this](std::int32_t, std::int32_t stato, const std::string& testo, std::int16_t,
                                     const std::string& cd, double numerico, const std::string& stringa) {
        ListaZEL_SelezioneItem(stato, testo, cd, numerico, stringa);
    };
    m->lista->ConfermaSelezione = [this](std::int32_t, std::int32_t stato, const std::string& testo, std::int16_t,
                                         const std::string& cd, double numerico, const std::string& stringa) {
        ListaZEL_ConfermaSelezione(stato, testo, cd, numerico, stringa);
    };

    m->lista_fulcrum->GotFocus = [this] { ListaZELFulcrum_GotFocus(); };
    m->lista_fulcrum->LostFocus = [this] { ListaZELFulcrum_LostFocus(); };
    m->lista_fulcrum->vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
        ListaZELFulcrum_vRichiestaItem(primo, numero, premuto);
    };
    m->lista_fulcrum->SelezioneItem = [this](std::int32_t, std::int32_t, const std::string& testo, std::int16_t,
                                             const std::string& cd, double, const std::string& stringa) {
        ListaZELFulcrum_SelezioneItem(testo, cd, stringa);
    };
    m->lista_fulcrum->ConfermaSelezione = [this](std::int32_t, std::int32_t, const std::string& testo, std::int16_t,
                                                 const std::string& cd, double, const std::string& stringa) {
        ListaZELFulcrum_ConfermaSelezione(testo, cd, stringa);
    };

    // This button serves the index list only: it opens that list's current row, whatever hit is
    // current in the full-text list.
    m->vai_a->Click = [this] {
        RunStep("PulsanteZelVaiA_Click", [&] { return ApriOggettoAllaRigaCorrenteDellaPrimaLista(); });
    };
    m->avanzata->MouseDown = [this](int, int, double, double) { PulsanteZelRicercaAvanzata_MouseDown(); };
}

// The control getters test IsLoaded() as well as returning the pointer, so callers get null
// outside the loaded state and must check for it.
controls::PulsanteZel2001* FrmRicerca2002::PulsanteZelRicercaAvanzata() const {
    return IsLoaded() ? m->avanzata.get() : nullptr;
}
controls::PulsanteZel2001* FrmRicerca2002::PulsanteZelVaiA() const { return IsLoaded() ? m->vai_a.get() : nullptr; }
lists::ListaZEL2001* FrmRicerca2002::ListaZEL() const { return IsLoaded() ? m->lista.get() : nullptr; }
lists::ListaZEL2001* FrmRicerca2002::ListaZELFulcrum() const {
    return IsLoaded() ? m->lista_fulcrum.get() : nullptr;
}
// An index other than 0 or 1 answers null instead of reading outside the two-element array.
forms::Label* FrmRicerca2002::Label1(int index) const {
    return IsLoaded() && (index == 0 || index == 1) ? m->label1[index].get() : nullptr;
}
// Unlike the control getters, these need no load test, since they read plain values that exist
// from construction on. The references returned follow later selections; copy the value if it has
// to stay fixed.
const RigaCorrenteIndice& FrmRicerca2002::RigaCorrente() const { return m->riga_corrente; }
const RisultatoCorrenteFulcrum& FrmRicerca2002::RisultatoCorrente() const { return m->risultato_corrente; }
std::int32_t FrmRicerca2002::RisultatiFulcrum() const { return m->risultati; }
std::int32_t FrmRicerca2002::RisultatiFulcrumInUso() const { return m->risultati_in_uso; }
bool FrmRicerca2002::FulcrumHaIlFuoco() const { return m->fulcrum_ha_fuoco; }

// Works in two rounds on an unloaded window: Load() fires OnLoad, which calls back here with the
// window loaded and runs the steps below. The looks are set first, then the engine is connected,
// and the index is rebuilt last. The steps that connect and rebuild report whether the road may go
// on, and that decides the answer.
Avanti FrmRicerca2002::CambioCD() {
    if (!IsLoaded()) {
        Load();  // the load runs the whole disc change
        // OnLoad has no way to return the inner call's answer, so the only thing checked after the
        // load is whether the program is ending.
        return !FineDelProgrammaRichiesta();
    }
    return RunSteps("CambioCD", {
        [&] {
            ImpostaStrisceLista(*m->lista);
            ImpostaColoriOggettoConColoriCD(*m->lista, ColoriCDCorrenti(), false);
        },
        [&] {
            const TipoColoriCD& colori = ColoriCDCorrenti();
            // Overrides the font and size that Design gave the labels, and takes the colours from
            // the current disc, so it has to be repeated at each change.
            for (const auto& label : m->label1) {
                label->SetBackColor(ColoreControllo(colori.ColoreNeutroFinestre));
                label->SetForeColor(ColoreControllo(colori.ColoreTesto2));
                label->SetFontName("Vek");
                label->SetFontSize(11);
            }
        },
        [&] { SetBackColor(ColoreControllo(ColoriCDCorrenti().ColoreNeutroFinestre)); },
        [&] {
            m->avanzata->SetFontName("Vek");
            m->avanzata->SetFontSize(10);
        },
        [&] {
            ImpostaStrisceLista(*m->lista_fulcrum);
            ImpostaColoriOggettoConColoriCD(*m->lista_fulcrum, ColoriCDCorrenti(), false);
            m->lista_fulcrum->Refresh();
        },
        [&] { ImpostaPulsante(*m->vai_a, controls::kPulsantePush); },
        [&] { ImpostaPulsante(*m->avanzata, controls::kPulsanteToggle); },
        [&] { return ConnettiMotoreFulcrum(); },
        [&] { return InizializzaRicercaIndice("", ""); },
    }) == Flow::Next;
}

void FrmRicerca2002::AggiornaAltezzaListe() {}

void FrmRicerca2002::VaiAlLemma(const std::string&, const std::string&) {}

void FrmRicerca2002::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] { AggiornaAltezzaListe(); },
    });
}

void FrmRicerca2002::Form_KeyDown(int& key_code) {
    if (key_code != forms::vbKeyEscape) return;
    // Escape puts the window away, as the search button does; the box keeps its text.
    key_code = 0;
    RunStep("Form_KeyDown", [&] { FrmPrincipale::Instance().MostraRicerca(false); });
}

// Lays the window out from top to bottom: index list, second label, full-text list, then the two
// buttons. The measures are read from the live controls, so a changed label or button height is
// taken into account.
void FrmRicerca2002::Form_Resize() {
    RunSteps("Form_Resize", {
        [&] {
            const int tpp = forms::Application::Get().TwipsPerPixel();
            MisureRicerca misure;
            misure.larghezza_interna = static_cast<std::int32_t>(ScaleWidth());
            misure.altezza_interna = static_cast<std::int32_t>(ScaleHeight());
            misure.margine = m->label1[0]->Left();
            misure.top_lista = m->lista->Top();
            misure.altezza_etichetta0 = m->label1[0]->Height();
            misure.altezza_etichetta1 = m->label1[1]->Height();
            misure.altezza_vai = m->vai_a->Height();
            misure.altezza_avanzata = m->avanzata->Height();
            misure.tpp_x = tpp;
            misure.tpp_y = tpp;
            // First pass, which yields only the width and the height to ask for the lists. The
            // tops of what lies below wait for the second pass.
            const LayoutRicerca prima = CalcolaLayoutRicerca(misure);
            // A window too small for the lists leaves them empty rather than failing.
            const std::int32_t larghezza = std::max(0, prima.larghezza);
            const std::int32_t altezza = std::max(0, prima.altezza_lista);
            m->lista->Move(m->lista->Left(), m->lista->Top(), larghezza, altezza);
            // Second pass, with the height the index list actually has after the Move. If the
            // control settles on a height other than the one requested, everything below it still
            // follows without a gap or an overlap.
            const LayoutRicerca l = CalcolaLayoutRicerca(misure, m->lista->Height());
            m->label1[1]->Move(m->label1[1]->Left(), l.top_etichetta1);
            m->lista_fulcrum->Move(m->lista_fulcrum->Left(), l.top_lista_fulcrum, larghezza, altezza);
            m->vai_a->Move(m->vai_a->Left(), l.top_vai, larghezza, m->vai_a->Height());
            // The button also keeps its width in pixels, so it is set besides the twips in Move.
            // It is held at zero or more, like the list sizes.
            m->vai_a->SetLarghezzaInPixel(std::max(0, l.larghezza_pulsanti_px));
            // Placed from the first button's actual bottom plus five pixels. With the design
            // values at 15 twips per pixel: 5850 + 345 + 75 = 6270, the top that Design uses.
            const std::int32_t top_avanzata = m->vai_a->Top() + m->vai_a->Height() + 5 * tpp;
            m->avanzata->Move(m->avanzata->Left(), top_avanzata, larghezza, m->avanzata->Height());
            m->avanzata->SetLarghezzaInPixel(std::max(0, l.larghezza_pulsanti_px));
        },
        [&] {
            // Shown only after the step that placed them, which ends the hidden state Design gave
            // the full-text list.
            m->lista->SetVisible(true);
            m->lista_fulcrum->SetVisible(true);
        },
        [&] { DisegnaBordoControllo(*this, true); },
    });
}

// The form object and its state outlive the unloading, so what they hold has to be let go
// explicitly. The index search is closed first, then the result is dropped before the database and
// the engine. Finally both lists are detached from their linked text box.
void FrmRicerca2002::Form_Unload() {
    ChiudiRicercaInIndice();
    RunSteps("Form_Unload", {
        [&] { m->risultato.reset(); },
        [&] { m->database.reset(); },
        [&] { m->motore.reset(); },
        [&] {
            // The main window may already be unloaded when this one goes, so its search button is
            // reset only if it is still there.
            if (FrmPrincipale* principale = Principale()) principale->StatoPulsanteTrova(false);
        },
        [&] { m->lista_fulcrum->SetvTextBoxCollegato(nullptr); },
        [&] { m->lista->SetvTextBoxCollegato(nullptr); },
    });
}

// The prefix serves twice: it selects the environment and is also handed on to the opening along
// with the code. An empty highlight string is what the index list passes.
Avanti FrmRicerca2002::ApriOggetto(const std::string& sPrefisso, const std::string& sCodice,
                                   const std::string& sStringaHilight) {
    return RunSteps("ApriOggetto", {
        [&] {
            // Hiding goes through the main window when it is loaded, the same road Escape takes;
            // hiding the form directly is the fallback.
            if (FrmPrincipale* principale = Principale()) {
                principale->MostraRicerca(false);
            } else {
                Hide();
            }
        },
        [&] { Attendere(true, this, 0, false); },
        [&] {
            // Whether the environment opened or not, the search stays hidden.
            return ProsegueDopoApertura(AMBIENTE_ApriAmbiente(AMBIENTE_AmbienteDaPrefisso(sPrefisso), sCodice, true,
                                                              kNessunAmbiente, Principale(), "", sPrefisso,
                                                              sStringaHilight));
        },
        [&] { Attendere(false, nullptr, 0, false); },
    }) == Flow::Next;
}

Avanti FrmRicerca2002::ApriOggettoAllaRigaCorrenteDellaPrimaLista() {
    return RunStep("ApriOggettoAllaRigaCorrenteDellaPrimaLista", [&] {
        // A copy, because ApriOggetto takes references to the strings and runs for a while: a
        // selection event handled meanwhile could rewrite the member under it.
        const RigaCorrenteIndice riga = m->riga_corrente;
        // Empty text means that no row is current. Nothing is opened, the search stays visible,
        // and the answer is true because the caller has no reason to stop.
        if (riga.testo.empty()) return Avanti(true);
        return ApriOggetto(riga.CDCollegati, riga.ItemDataStringa, "");
    }) == Flow::Next;
}

Avanti FrmRicerca2002::ApriOggettoAllaRigaCorrenteDellaListaFulcrum() {
    return RunStep("ApriOggettoAllaRigaCorrenteDellaListaFulcrum", [&] {
        const RisultatoCorrenteFulcrum risultato = m->risultato_corrente;
        std::string hilight;
        // The words are worked out before ApriOggetto hides the search, from the text in the box
        // at this moment. Without a loaded main window the object opens with no highlight.
        if (FrmPrincipale* principale = Principale()) hilight = ParoleDaCercare(principale->TxtRicerca()->Text());
        return ApriOggetto(risultato.prefisso, risultato.codice, TrimSpazi(hilight));
    }) == Flow::Next;
}

// For example, with the button up Value() is false, so true is passed and the filter appears; with
// the button down, false is passed and the filter is reset and hidden.
void FrmRicerca2002::PulsanteZelRicercaAvanzata_MouseDown() {
    // The press arrives before the button changes: a button down now is being released.
    RunStep("PulsanteZelRicercaAvanzata_MouseDown", [&] { return ApriFinestraRicercaAvanzata(!m->avanzata->Value()); });
}

// The answer travels in a local variable, since the result of RunSteps is not used. Showing the
// filter leaves it true; only the reset can turn it false.
Avanti FrmRicerca2002::ApriFinestraRicercaAvanzata(bool bShow) {
    Avanti avanti = true;
    RunSteps("ApriFinestraRicercaAvanzata", {
        [&] {
            FrmRicercaAvanzata2002& filtro = FrmRicercaAvanzata2002::Instance();
            if (bShow) {
                // The load comes before the Move, which needs the filter's real height.
                if (!filtro.IsLoaded()) filtro.Load();
                // Puts the filter against the right edge with the bottoms aligned. For a window at
                // top 1000 and 6720 high, a filter 4000 high gets top 1000 + 6720 - 4000 = 3720.
                filtro.Move(Left() + Width(), Top() + Height() - filtro.Height());
                filtro.Show(forms::Modal::No, this);
                return;
            }
            // The reset rebuilds the index and may report that the road must stop. In that case
            // the step returns at once and does not touch the filter again.
            avanti = filtro.AzzeraFiltro();
            if (!avanti) return;
            filtro.Hide();
        },
    });
    return avanti;
}

// Turns off the highlight without changing which item is current: only the row states are altered,
// so the current row can still be opened afterwards.
void FrmRicerca2002::SpegniItemCorrenteLista(lists::ListaZEL2001& lista) {
    RunStep("SpegniItemCorrenteLista", [&] {
        if (lista.vItemCorrente() < 1) return;
        const std::int32_t righe = lista.NumItemVisualizzabili();
        // Rows count from 1 and only the displayable ones are visited. State 2 is the highlighted
        // one and goes back to 0; other states are left alone. The list is redrawn once, after the
        // loop.
        for (std::int32_t i = 1; i <= righe; ++i) {
            if (lista.StatoItem(i) == 2) lista.SetStatoItem(i, 0);
        }
        lista.Refresh();
    });
}

// With its counterpart below this keeps the highlight in one list at most: gaining focus darkens
// the index list, losing it darkens the full-text list itself. The flag is updated before the rows
// change.
void FrmRicerca2002::ListaZELFulcrum_GotFocus() {
    m->fulcrum_ha_fuoco = true;
    SpegniItemCorrenteLista(*m->lista);
}

void FrmRicerca2002::ListaZELFulcrum_LostFocus() {
    m->fulcrum_ha_fuoco = false;
    SpegniItemCorrenteLista(*m->lista_fulcrum);
}

}  // namespace vek
