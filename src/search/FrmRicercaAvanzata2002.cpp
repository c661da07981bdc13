// The advanced-search filter window: its controls, the disc change that dresses and
// refills them, the recorded choices, "Applica" and "Annulla".
#include "search/FrmRicercaAvanzata2002.h"

#include <optional>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModGrafica.h"
#include "common/StradaPerNome.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "search/FiltroRicercaAvanzata.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {

namespace {

// The window type whose tree set-up the theme tree takes.
constexpr std::int32_t kTipoFinestraPerAlbero = 25;
// These measures count 15 to the pixel, as the buttons in Design show: "Applica" is 1365 by 345 in
// Move and 91 by 23 in pixels.
constexpr double kLarghezzaFinestra = 7590;
constexpr double kAltezzaFinestra = 5820;
// Placed at 405, a tree of this height ends at 4350, just above the disc label at 4455.
constexpr double kAltezzaAlberoCD = 3945;
constexpr int kCellaListeInPixel = 17;

// One set of replacement calls for the whole program, built at first use. A member left empty
// sends its request to the search window instead.
RicercaPerFiltro& RicercaImpostata() {
    static RicercaPerFiltro ricerca;
    return ricerca;
}

// The search window, loaded on first use as a reference to it would load it.
FrmRicerca2002& Ricerca() {
    FrmRicerca2002& r = FrmRicerca2002::Instance();
    if (!r.IsLoaded()) r.Load();
    return r;
}

// The replacement is tried before Ricerca(), so when one is set the search window is not loaded
// just to answer this request.
Avanti ChiediIndice(const RichiestaIndiceFiltro& richiesta) {
    if (const auto& f = RicercaImpostata().InizializzaRicercaIndice) {
        return f(richiesta.sql, richiesta.indice, richiesta.parametri);
    }
    return Ricerca().InizializzaRicercaIndice(richiesta.sql, richiesta.indice, richiesta.parametri);
}

Avanti ChiediFinestraRicercaAvanzata(bool mostra) {
    if (const auto& f = RicercaImpostata().ApriFinestraRicercaAvanzata) return f(mostra);
    return Ricerca().ApriFinestraRicercaAvanzata(mostra);
}

// Throws error 91 when there is no button, so callers can use the reference without a test of
// their own.
controls::PulsanteZel2001& PulsanteRicercaAvanzata() {
    controls::PulsanteZel2001* p = RicercaImpostata().PulsanteZelRicercaAvanzata
                                       ? RicercaImpostata().PulsanteZelRicercaAvanzata()
                                       : Ricerca().PulsanteZelRicercaAvanzata();
    if (!p) throw VbError(91, "FrmRicercaAvanzata2002", "Variabile oggetto non impostata: PulsanteZelRicercaAvanzata");
    return *p;
}

// Turns a weak reference into a usable control or throws error 91 with the control's name. The
// share taken here ends on return: the reference holds only as long as the window keeps the
// control, so it must not be stored.
template <class T>
T& Vivo(const std::weak_ptr<T>& ref, const char* nome) {
    std::shared_ptr<T> p = ref.lock();
    if (!p) throw VbError(91, "FrmRicercaAvanzata2002", std::string("Variabile oggetto non impostata: ") + nome);
    return *p;
}

// A Null field becomes an empty text, so a theme row lacking its second or third level can be read
// like the others.
std::string Testo(const jet::Value& v) { return v.IsNull() ? std::string() : v.AsText(); }

// Descriptions and orderings carry their table's name because the three level tables use the same
// field names. The values are copied as text, so a row remains usable after the record set moves
// on or closes.
RigaTemaFiltro LeggiRigaTema(const jet::Recordset& rs) {
    RigaTemaFiltro r;
    r.livello1 = Testo(rs["Livello1"]);
    r.livello2 = Testo(rs["Livello2"]);
    r.livello3 = Testo(rs["Livello3"]);
    r.descrizione1 = Testo(rs["Temi_Livello1.descrizione"]);
    r.descrizione2 = Testo(rs["Temi_Livello2.descrizione"]);
    r.descrizione3 = Testo(rs["Temi_Livello3.descrizione"]);
    r.ordinamento1 = Testo(rs["Temi_Livello1.Ordinamento"]);
    r.ordinamento2 = Testo(rs["Temi_Livello2.Ordinamento"]);
    r.ordinamento3 = Testo(rs["Temi_Livello3.Ordinamento"]);
    return r;
}

// The two lists take the main window's strips and the disc's colours alike.
void PreparaLista(lists::ListaZEL2001& lista) {
    // Each setting is a step of its own, so that it is carried out and reported separately from
    // the others.
    FrmPrincipale& principale = FrmPrincipale::Instance();
    RunSteps("CambioCD", {
        [&] { lista.SetPictureBoxContenenteIconeAggiuntive(principale.PicIconeMedia()); },
        [&] { lista.SetPictureBoxContenentePulsanti(principale.PicPulsantiIconeVarie()); },
        [&] { lista.SetAltezzaPulsantiInPixel(kCellaListeInPixel); },
        [&] { lista.SetLarghezzaPulsantiInPixel(kCellaListeInPixel); },
        [&] { ImpostaColoriOggettoConColoriCD(lista, ColoriCDCorrenti(), false); },
    });
}

// The settings both buttons take at every disc change.
void PreparaPulsante(controls::PulsanteZel2001& p) {
    // Repainting is off while the settings change and comes back just before the one Refresh at
    // the end. Anything else that alters the button's look should be set before this call.
    RunSteps("CambioCD", {
        [&] { p.SetAutoRefresh(false); },
        [&] { p.SetVisible(true); },
        [&] { ImpostaColoriOggettoConColoriCD(p, ColoriCDCorrenti(), false); },
        [&] { p.SetTipoPulsante(controls::kPulsantePush); },
        [&] { p.SetGestioneDirettaMouse(true); },
        [&] { p.SetAutoRefresh(true); },
        [&] { p.Refresh(); },
    });
}

}  // namespace

// Replaces the whole set at once: members left empty in the new one go back to the search window,
// even if they were set before.
void ImpostaRicercaPerFiltro(RicercaPerFiltro ricerca) { RicercaImpostata() = std::move(ricerca); }

// The three filter texts start empty and are what ApplicaFiltro builds its request from. The
// controls belong to the window; the weak references here do not prolong their life, so every use
// must allow for a control that is gone.
struct FrmRicercaAvanzata2002::Stato {
    std::string sFiltroTipo;
    std::string sFiltroTema;
    std::string sFiltroCD;
    // The kinds as the type list was last filled: row texts and prefixes.
    std::vector<std::string> vDescrizioniTipi;
    // Runs parallel to vDescrizioniTipi: the same position in both describes one kind, so they
    // must be cleared and filled together.
    std::vector<std::string> vPrefissiTipi;
    // The row recorded from the object list (its prefix and code).
    std::string prefisso_corrente;
    // An empty code means that no row is recorded, and then there is nothing to open.
    std::string codice_corrente;

    forms::ControlArray<forms::Label> etichette;
    std::weak_ptr<lists::ListaZEL2001> tipi;
    std::weak_ptr<lists::TlistZEL2001> temi;
    std::weak_ptr<lists::ListaZEL2001> dischi;
    std::weak_ptr<controls::PulsanteZel2001> applica;
    std::weak_ptr<controls::PulsanteZel2001> azzera;
};

FrmRicercaAvanzata2002::FrmRicercaAvanzata2002()
    : forms::Form("FrmRicercaAvanzata2002"), m(std::make_unique<Stato>()) {
    // The size is known before the first load: the search window places the filter by it.
    SetWidth(kLarghezzaFinestra);
    SetHeight(kAltezzaFinestra);
    // Makes the disc change callable by name, for a caller that does not know this class; the
    // arguments it passes are ignored.
    RegisterMethod("CambioCD", MetodoPerNome([this](forms::VariantList&) { return CambioCD(); }));
}
// Defined here, where Stato is complete, because the unique_ptr that holds it could not destroy an
// incomplete type from the header.
FrmRicercaAvanzata2002::~FrmRicercaAvanzata2002() = default;

FrmRicercaAvanzata2002& FrmRicercaAvanzata2002::Instance() { return forms::DefaultInstance<FrmRicercaAvanzata2002>::Get(); }

bool FrmRicercaAvanzata2002::HasInstance() { return forms::DefaultInstance<FrmRicercaAvanzata2002>::Exists(); }

const std::string& FrmRicercaAvanzata2002::FiltroTipo() const { return m->sFiltroTipo; }
const std::string& FrmRicercaAvanzata2002::FiltroTema() const { return m->sFiltroTema; }
const std::string& FrmRicercaAvanzata2002::FiltroCD() const { return m->sFiltroCD; }

// This and the four accessors below give null once the control is gone. The plain pointer keeps
// nothing alive, so it should be used at once and not kept.
lists::ListaZEL2001* FrmRicercaAvanzata2002::ListaZELTipiMedia() const { return m->tipi.lock().get(); }
lists::TlistZEL2001* FrmRicercaAvanzata2002::TlistZEL() const { return m->temi.lock().get(); }
lists::ListaZEL2001* FrmRicercaAvanzata2002::ListaZELCD() const { return m->dischi.lock().get(); }
controls::PulsanteZel2001* FrmRicercaAvanzata2002::PulsanteZelApplica() const { return m->applica.lock().get(); }
controls::PulsanteZel2001* FrmRicercaAvanzata2002::PulsanteZelAzzera() const { return m->azzera.lock().get(); }

forms::Label* FrmRicercaAvanzata2002::Label1(int index) const {
    // Null answers both a window that is not loaded and an index without a label; Design creates
    // 0, 1 and 2.
    if (!IsLoaded() || !m->etichette.Exists(index)) return nullptr;
    return &m->etichette[index];
}

// ---- Design and wiring ----------------------------------------------------------------

void FrmRicercaAvanzata2002::Design() {
    // The window has no frame of its own: Form_Resize draws its border.
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetControlBox(false);
    SetCaption("Ricerca Avanzata");
    // The position is the search window's to choose.
    SetWidth(kLarghezzaFinestra);
    SetHeight(kAltezzaFinestra);

    struct Etichetta {
        double left, top, width, height;
        const char* testo;
    };
    static constexpr Etichetta kEtichette[] = {
        {90, 105, 2430, 240, "Limita la ricerca all'oggetto:"},
        {3840, 105, 2145, 240, "Limita la ricerca al tema:"},
        {3840, 4455, 1980, 240, "Limita la ricerca al CD:"},
    };
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the designed label and must come first, since the other two are loaded as
        // further elements of the same control array.
        std::shared_ptr<forms::Label> l =
            i == 0 ? m->etichette.Design(*this, "Label1") : m->etichette.Load(i);
        l->Move(kEtichette[i].left, kEtichette[i].top, kEtichette[i].width, kEtichette[i].height);
        l->SetAutoSize(true);
        l->SetCaption(kEtichette[i].testo);
        l->SetVisible(true);
    }

    // Both columns end at the same height: this list at 405 + 4905 = 5310, the disc list at 4755 +
    // 555 = 5310. The buttons start below them at 5400, so moving one control means checking the
    // others.
    auto tipi = Add<lists::ListaZEL2001>("ListaZELTipiMedia");
    tipi->Move(90, 405, 3645, 4905);
    m->tipi = tipi;
    auto temi = Add<lists::TlistZEL2001>("TlistZEL");
    temi->Move(3840, 405, 3645, kAltezzaAlberoCD);
    m->temi = temi;
    auto dischi = Add<lists::ListaZEL2001>("ListaZELCD");
    dischi->Move(3840, 4755, 3645, 555);
    m->dischi = dischi;

    auto applica = Add<controls::PulsanteZel2001>("PulsanteZelApplica");
    // Both buttons stay without automatic repainting until PreparaPulsante has dressed them.
    applica->SetAutoRefresh(false);
    applica->Move(2370, 5400, 1365, 345);
    applica->SetCaption("Applica");
    applica->SetAltezzaInPixel(23);
    applica->SetLarghezzaInPixel(91);
    m->applica = applica;
    auto azzera = Add<controls::PulsanteZel2001>("PulsanteZelAzzera");
    azzera->SetAutoRefresh(false);
    azzera->Move(3840, 5400, 1275, 345);
    azzera->SetCaption("Annulla");
    azzera->SetAltezzaInPixel(23);
    azzera->SetLarghezzaInPixel(85);
    m->azzera = azzera;
}

// Selecting a row only records its data text in the state; no search starts until "Applica" is
// pressed. The controls are dereferenced without a test, so Design must have created them before
// this runs.
void FrmRicercaAvanzata2002::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Resize = [this] { Form_Resize(); };

    lists::ListaZEL2001& tipi = *ListaZELTipiMedia();
    tipi.SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t, const std::string&,
                                double, const std::string& dato) {
        RunStep("ListaZELTipiMedia_SelezioneItem", [&] { m->sFiltroTipo = dato; });
    };
    // Confirming a kind does the same as selecting it: it does not apply the filter.
    tipi.ConfermaSelezione = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                    const std::string&, double, const std::string& dato) {
        RunStep("ListaZELTipiMedia_ConfermaSelezione", [&] { m->sFiltroTipo = dato; });
    };
    ListaZELCD()->SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                         const std::string&, double, const std::string& dato) {
        RunStep("ListaZELCD_SelezioneItem", [&] { m->sFiltroCD = dato; });
    };
    // The tree hands over most of the row by reference, so a handler could change it; this one
    // only reads the data text.
    TlistZEL()->SelezioneSuClickSingolo = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&,
                                                 std::string&, std::int16_t&, std::string&, double&,
                                                 std::string& dato) {
        RunStep("TlistZEL_SelezioneSuClickSingolo", [&] { m->sFiltroTema = dato; });
    };
    // An event has no caller to hand the result to, so a false simply ends the handler, here and
    // for "Annulla".
    PulsanteZelApplica()->Click = [this] {
        if (!ApplicaFiltro()) return;
    };
    PulsanteZelAzzera()->Click = [this] {
        if (!Annulla()) return;
    };
}

// ---- Window events ----------------------------------------------------------------------

void FrmRicercaAvanzata2002::Form_Load() {
    // The first load goes through the same path as a disc change, which is what colours the
    // controls and fills the lists.
    if (!CambioCD()) return;
}

void FrmRicercaAvanzata2002::Form_Activate() {
    RunStep("Form_Activate", [&] { ImpostaFormAttivo(*this); });
}

void FrmRicercaAvanzata2002::Form_Resize() {
    // The border is drawn to the window's size, so it has to be drawn again whenever that changes.
    RunStep("Form_Resize", [&] { DisegnaBordoControllo(*this, true); });
}

// ---- The disc change and the lists ------------------------------------------------------

Avanti FrmRicercaAvanzata2002::CambioCD() {
    // Sizes and colours the controls, refills the lists and finally closes the filter through
    // Annulla, whose answer is the one returned. Annulla comes last because it may report that the
    // program must go no further, after which no control should be touched.
    if (!IsLoaded()) Load();
    Avanti avanti = true;
    RunSteps("CambioCD", {
        [&] {
            lists::TlistZEL2001& temi = Vivo(m->temi, "TlistZEL");
            if (gNumeroCDCorrente == 9) {
                // The DVD needs no disc choice: the tree grows over its label and list.
                const lists::ListaZEL2001& dischi = Vivo(m->dischi, "ListaZELCD");
                temi.ZOrder(0);
                // The tree reaches the bottom of the disc list: 4755 + 555 - 405 = 4905, the same
                // height as the list of kinds.
                temi.SetHeight(dischi.Top() + dischi.Height() - temi.Top());
            } else {
                // Set every time and not only at the first load, because an earlier change to disc
                // 9 may have left the tree at its full height.
                temi.SetHeight(kAltezzaAlberoCD);
            }
        },
        [&] { PreparaLista(Vivo(m->tipi, "ListaZELTipiMedia")); },
        [&] { PreparaLista(Vivo(m->dischi, "ListaZELCD")); },
        [&] { InizializzaTlistZel2002(Vivo(m->temi, "TlistZEL"), kTipoFinestraPerAlbero); },
        [&] {
            const TipoColoriCD& colori = ColoriCDCorrenti();
            for (int i = 0; i < 3; ++i) {
                forms::Label& l = m->etichette[i];
                l.SetBackColor(ColoreControllo(colori.ColoreNeutroFinestre));
                l.SetForeColor(ColoreControllo(colori.ColoreTesto2));
                l.SetFontName("Vek");
                l.SetFontSize(11);
            }
            SetBackColor(ColoreControllo(colori.ColoreNeutroFinestre));
        },
        [&] { PreparaPulsante(Vivo(m->azzera, "PulsanteZelAzzera")); },
        [&] {
            controls::PulsanteZel2001& applica = Vivo(m->applica, "PulsanteZelApplica");
            // The font goes in before PreparaPulsante, which turns automatic repainting back on
            // and draws the button.
            applica.SetFontName("Vek");
            applica.SetFontSize(10);
            PreparaPulsante(applica);
        },
        [&] { InizializzaRicercaIndice(); },
        [&] { avanti = Annulla(); },
    });
    return avanti;
}

// Despite sharing its name with the search window's method, this opens no index: it refills the
// kinds, the discs and the themes. Both lists are looked up before the steps begin, so a missing
// one throws straight to the caller's step and nothing is half filled.
void FrmRicercaAvanzata2002::InizializzaRicercaIndice() {
    lists::ListaZEL2001& tipi = Vivo(m->tipi, "ListaZELTipiMedia");
    lists::ListaZEL2001& dischi = Vivo(m->dischi, "ListaZELCD");
    RunSteps("InizializzaRicercaIndice", {
        [&] { tipi.SetAutoRefresh(false); },
        [&] { tipi.Clear(); },
        [&] { tipi.SetVirtualMode(false); },
        [&] {
            // Emptied first because this runs at every disc change: without it the second run
            // would show each kind twice.
            m->vDescrizioniTipi.clear();
            m->vPrefissiTipi.clear();
            for (const TipoOggettoFiltro& t : kTipiOggettoFiltro) {
                m->vDescrizioniTipi.emplace_back(t.descrizione);
                m->vPrefissiTipi.emplace_back(t.prefisso);
            }
        },
        [&] {
            for (std::size_t i = 0; i < m->vDescrizioniTipi.size(); ++i) {
                // The prefix goes in as the row's data text, which is what SelezioneItem hands
                // back and records as sFiltroTipo.
                tipi.AggiungiDatoItem(0, m->vDescrizioniTipi[i], 0, "", 0, m->vPrefissiTipi[i]);
            }
        },
        [&] { tipi.SetAutoRefresh(true); },
        [&] { tipi.Refresh(); },
        [&] { dischi.SetAutoRefresh(false); },
        [&] { dischi.Clear(); },
        [&] { dischi.SetVirtualMode(false); },
        [&] {
            // The last argument plays the same part for the discs: it comes back as sFiltroCD when
            // the row is selected. Both lists hold all their rows, hence virtual mode off.
            for (const SceltaDiscoFiltro& d : kSceltaDischiFiltro) dischi.AggiungiDatoItem(0, d.descrizione, 0, "", 0, d.dato);
        },
        [&] { dischi.SetAutoRefresh(true); },
        [&] { dischi.Refresh(); },
        [&] { RiempiElencoTemi(); },
    });
}

// Reads all the themes before adding any, because VoceTema needs to see the row that follows the
// one it builds. The entry for all themes does not depend on the database and goes in first.
void FrmRicercaAvanzata2002::RiempiElencoTemi() {
    lists::TlistZEL2001& temi = Vivo(m->temi, "TlistZEL");
    std::unique_ptr<jet::Recordset> rs;
    std::vector<RigaTemaFiltro> righe;
    const auto aggiungi = [&](const VoceTemaFiltro& v) {
        temi.AggiungiDatoItem(v.Livello, v.StatoSottolivello, v.Visible, 0, v.testo, -1, "", v.ItemDataNumerico,
                              v.ItemDataStringa);
    };
    RunSteps("RiempiElencoTemi", {
        [&] {
            // When the opening fails rs stays null, which the reading loop and the closing step
            // both test for.
            if (!gDatabaseSuHD) throw VbError(91, "RiempiElencoTemi", "Variabile oggetto non impostata: gDatabaseSuHD");
            rs = gDatabaseSuHD->OpenRecordset(kSqlTemiFiltro, jet::RecordsetType::Dynaset);
        },
        [&] { temi.Clear(); },
        [&] { temi.SetAutoRefresh(false); },
        [&] { aggiungi(VoceTuttiITemi()); },
        [&] {
            // A row that cannot be read ends the reading; the themes before it stay.
            while (rs && !rs->Eof()) {
                righe.push_back(LeggiRigaTema(*rs));
                rs->MoveNext();
            }
        },
        [&] {
            for (std::size_t i = 0; i < righe.size(); ++i) {
                // The last theme gets an empty optional. With three rows, row 0 is built with row
                // 1 beside it, row 1 with row 2, and row 2 with none.
                std::optional<RigaTemaFiltro> successiva;
                if (i + 1 < righe.size()) successiva = righe[i + 1];
                aggiungi(VoceTema(righe[i], successiva));
            }
        },
        [&] { temi.SetAutoRefresh(true); },
        [&] { temi.Refresh(); },
        [&] {
            // Closed only after the tree is filled and drawn; the rows added are copies and no
            // longer need the record set.
            if (rs) rs->Close();
        },
    });
}

// ---- Applying and resetting the filter ---------------------------------------------------

Avanti FrmRicercaAvanzata2002::ApplicaFiltro() {
    RichiestaIndiceFiltro richiesta;
    // Becomes true only once the request is complete. Without it, a failure while building would
    // send a default request, the very one AzzeraFiltro uses to reset the index.
    bool costruita = false;
    Avanti avanti = true;
    RunSteps("ApplicaFiltro", {
        [&] { Attendere(true, this); },
        [&] {
            richiesta = CostruisciRichiestaFiltro(m->sFiltroTipo, m->sFiltroTema, m->sFiltroCD, gNumeroCDCorrente);
            costruita = true;
        },
        [&] {
            // The answer is kept in avanti and not returned from the step: a false must not end
            // the sequence before the wait window is taken away.
            if (costruita) avanti = ChiediIndice(richiesta);
        },
        // The wait window is no window's own: it goes on a stop too.
        [&] { Attendere(false); },
    });
    return avanti;
}

// Puts the three choices back and asks for the index with a default request. Each answer is passed
// through Prosegue, so a false ends the sequence and the remaining controls are left alone.
Avanti FrmRicercaAvanzata2002::AzzeraFiltro() {
    if (!IsLoaded()) Load();
    Avanti avanti = true;
    RunSteps("AzzeraFiltro", {
        [&] {
            // The theme text is cleared by hand besides selecting the row with empty data, so it
            // ends up empty whether or not that selection raises an event.
            Vivo(m->temi, "TlistZEL").SelezionaItemDaItemDataStringa("");
            m->sFiltroTema.clear();
        },
        [&] {
            // sFiltroTipo is not assigned here: only the list's own selection events write it, so
            // the row is chosen by way of the list's click handling. The disc list below works the
            // same way with sFiltroCD.
            avanti = Vivo(m->tipi, "ListaZELTipiMedia").EseguitoClickODoppioClick(0, 1);
            return Prosegue(avanti);
        },
        [&] {
            avanti = Vivo(m->dischi, "ListaZELCD").EseguitoClickODoppioClick(0, 1);
            return Prosegue(avanti);
        },
        [&] {
            // No filter text takes part in this request, unlike the one ApplicaFiltro builds.
            avanti = ChiediIndice({});
            return Prosegue(avanti);
        },
    });
    return avanti;
}

// Asks for the filter window to be closed and then sets the search window's button back to state
// 0. It does not itself touch the recorded choices or ask for a new index; that is AzzeraFiltro's
// work.
Avanti FrmRicercaAvanzata2002::Annulla() {
    Avanti avanti = true;
    RunSteps("PulsanteZelAzzera_Click", {
        [&] {
            avanti = ChiediFinestraRicercaAvanzata(false);
            // On a false the button is not reached, since getting hold of it could load the search
            // window again.
            return Prosegue(avanti);
        },
        [&] { PulsanteRicercaAvanzata().Setstato(0); },
    });
    return avanti;
}

// ---- Opening an object ----------------------------------------------------------------------

Avanti FrmRicercaAvanzata2002::ApriOggettoAllaRigaCorrenteDellaPrimaLista() {
    return RunStep("ApriOggettoAllaRigaCorrenteDellaPrimaLista", [&] {
        // Nothing recorded counts as success, so the caller goes on. The explicit Avanti gives
        // both returns the one type a lambda without a declared result needs.
        if (m->codice_corrente.empty()) return Avanti(true);
        return ApriOggetto(m->prefisso_corrente, m->codice_corrente);
    }) == Flow::Next;
}

Avanti FrmRicercaAvanzata2002::ApriOggetto(const std::string& sPrefisso, const std::string& sCodice) {
    // The search is put away before the wait window appears, and the wait window covers the
    // opening. The result is true only when the whole sequence ends with Flow::Next.
    return RunSteps("ApriOggetto", {
        [&] { FrmPrincipale::Instance().MostraRicerca(false); },
        [&] { Attendere(true, this); },
        [&] {
            // The prefix serves twice: it selects the environment to open and is also passed on to
            // it with the code.
            return ProsegueDopoApertura(AMBIENTE_ApriAmbiente(AMBIENTE_AmbienteDaPrefisso(sPrefisso), sCodice, true,
                                                              kNessunAmbiente, &FrmPrincipale::Instance(), "",
                                                              sPrefisso, ""));
        },
        [&] { Attendere(false); },
    }) == Flow::Next;
}

}  // namespace vek
