// The geographic atlas window: its controls, start-up and release, the title-bar buttons,
// the structure window, the places search, the map's mouse events and the links.
#include "maps/FrmAtlanteGeografico.h"

#include <cmath>
#include <limits>
#include <vector>

#include "articles/FrmFinestraStruttura.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/CopiaMappa.h"
#include "maps/LuoghiGeografici.h"
#include "maps/ModAree.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Label.h"
#include "platform/jet/Database.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Runs the window that shows one geographic map at a time and lets the user move from it to
// articles and other maps. Init opens the atlas database, lends it to the AREAVB functions and
// opens the structure window; DeInit undoes this in reverse dependency order. Mouse events become
// area numbers or a link text, and links and the article button meet in VaiAlLink. The current map
// code is shared state: it picks the selected row of the tree and the article to open. Calls that
// open or close windows answer an Avanti, and a false one must end the calling handler.
constexpr std::int16_t kPulsanteIndice = 1;
constexpr std::int16_t kPulsanteRicerca = 2;
constexpr std::int16_t kPulsanteCopia = 3;
constexpr std::int16_t kPulsanteStampa = 4;
// Marks the shared structure and search windows as opened for this atlas: it is passed to
// ApriFinestra, and Ricerca compares it to tell its own search window from one opened for
// something else.
constexpr std::int32_t kSottoTipoAtlanteGeografico = 10;
constexpr double kColoreTestoBacchettone = 10925234;

// Twips in one screen pixel, for example 15 at 96 dpi (1440 / 96). Read at each call, not cached.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

// A twips coordinate of an event as a whole number (nearest, halves to even); nothing for a
// value no whole number holds.
std::optional<std::int32_t> Twips(float v) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    const double d = std::nearbyint(static_cast<double>(v));
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. Casting a value outside the range to an integer would be undefined behaviour.
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(d);
}

// Answers 0 when either coordinate cannot be converted, the same value the mouse handlers take as
// no area, since they act only on numbers above 0.
std::int16_t AreaSotto(float x, float Y) {
    const auto tx = Twips(x), ty = Twips(Y);
    return tx && ty ? AREAVB_AreaFind(*tx, *ty) : 0;
}

// The numeric value of a code, rounded to a whole number; nothing when it does not fit.
std::optional<std::int32_t> CodiceIntero(double valore) {
    const double d = std::nearbyint(valore);
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(d);
}

// Looks the shared window up again at each call instead of keeping a pointer, because it can be
// unloaded and reopened between two steps. The answer is null when the global holds nothing or a
// form of another class.
FrmFinestraStruttura* StrutturaAtlanti() { return dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get()); }

// Passes a missing window on as a null button, so callers can ask without testing the window
// first.
controls::PulsanteZel2001* PulsanteTitolo(FinestraZEL2001* f, std::int16_t index) {
    return f ? f->ToolbarPrincipale().Pulsante(index) : nullptr;
}

}  // namespace

FrmAtlanteGeografico::FrmAtlanteGeografico() : forms::Form("FrmAtlanteGeografico") { SetName("FrmAtlanteGeografico"); }

FrmAtlanteGeografico::~FrmAtlanteGeografico() = default;

FrmAtlanteGeografico& FrmAtlanteGeografico::Instance() { return forms::DefaultInstance<FrmAtlanteGeografico>::Get(); }

// Builds the control tree: everything is added to the inner window, and the members keep only weak
// references, so the accessors answer null once the controls are gone. The article button starts
// hidden; Init gives it its final caption, width and colours before the first layout.
void FrmAtlanteGeografico::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Atlante Geografico",
                                                     .form = RettangoloForm{0, 0, 6000, 4500},
                                                     .cornice = RettangoloTwips{0, 0, 6000, 4500},
                                                     .titolo = "ATLANTE GEOGRAFICO",
                                                     .colore_testo_bacchettone = kColoreTestoBacchettone});
    m_finestra = finestra;

    auto sfondo = finestra->Add<forms::Label>("lblSfondoBianco");
    m_sfondo = sfondo;
    sfondo->SetBackColor(gfx::Rgb(255, 255, 255));

    auto carta = finestra->Add<CartaInterattivaZEL2>("OCXCartaInterattiva");
    m_carta = carta;

    auto pulsante = finestra->Add<controls::PulsanteZel2001>("PulsanteZel");
    m_pulsante = pulsante;
    pulsante->SetVisible(false);
    pulsante->SetCaption("VaiAlLemma");
    pulsante->SetColoreTestoHighlight(8421440);
    pulsante->SetLarghezzaInPixel(74);
}

// Connects the events to the handlers. The inner window, the map and the button are dereferenced
// without a test, so Design must have created them before this runs. The unload handler ignores
// its integer argument, so this form does not use it to hold back the closing.
void FrmAtlanteGeografico::Wire() {
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { RunStep("FinestraZEL_ForzaResize", [&] { Form_Resize(); }); };
    PulsanteZel()->Click = [this] { PulsanteZel_Click(); };
    CartaInterattivaZEL2& carta = *OCXCartaInterattiva();
    carta.MouseDownSuCarta = [this](std::int16_t b, std::int16_t s, float x, float y, std::int32_t& tipo) {
        OCXCartaInterattiva_MouseDownSuCarta(b, s, x, y, tipo);
    };
    carta.MouseMoveSuCarta = [this](std::int16_t b, std::int16_t s, float x, float y, std::int32_t& tipo) {
        OCXCartaInterattiva_MouseMoveSuCarta(b, s, x, y, tipo);
    };
    carta.MouseUpSuCarta = [this](std::int16_t b, std::int16_t s, float x, float y, std::int32_t& tipo) {
        OCXCartaInterattiva_MouseUpSuCarta(b, s, x, y, tipo);
    };
    carta.MouseUpDopoScrollCarta = [this](std::int16_t b, std::int16_t s, float x, float y) {
        OCXCartaInterattiva_MouseUpDopoScrollCarta(b, s, x, y);
    };
    carta.ResizeTroppoGrande = [this](std::int32_t& x, std::int32_t& y) { OCXCartaInterattiva_ResizeTroppoGrande(x, y); };
}

// ---- Members ------------------------------------------------------------------------------

bool FrmAtlanteGeografico::IsInit() const { return AREAVB_IsInit(); }

std::string FrmAtlanteGeografico::DescrizioneDaCodice(const std::string& sCodiceOggettoAmbiente) const {
    std::string descrizione;
    RunStep("DescrizioneDaCodice",
            [&] { descrizione = AREAVB_DescrizioneDaCodice(vb::CLng(std::string_view(sCodiceOggettoAmbiente))); });
    return descrizione;
}

// The steps depend on each other: the places and the areas need the open database, the layout
// needs the button's final width, and the structure window needs the current code to select its
// row. Only that last step can change the answer; leaving at the first step answers true.
Avanti FrmAtlanteGeografico::Init(std::int32_t CodPrimaImmagine) {
    Avanti avanti = true;
    RunSteps("Init", {
        [&] {
            bool sola_lettura = true;
            // A missing atlas database has been said ("Non trovato file"): the window stays
            // empty rather than failing at every later step.
            return ApriDatabase(m_database, "AGeo.mdb", sola_lettura) ? Flow::Next : Flow::Exit;
        },
        [&] { m_rs_luoghi = m_database->OpenRecordset(kSqlElementiGeografici); },
        [&] { OCXCartaInterattiva()->SetBackColor(static_cast<std::int32_t>(ColoriCDCorrenti().ColoreNeutroFinestre)); },
        [&] { AREAVB_Init(m_carta, m_database.get(), "Immagini", "LinkSuImmagini", 16777215); },
        [&] {
            FinestraZEL()->SetTitoloBacchettone("");
            // Stored before the structure window opens, because ApriFinestraStruttura ends by
            // selecting the row with this code.
            m_codice_immagine_corrente = CodPrimaImmagine;
        },
        [&] {
            controls::PulsanteZel2001& p = *PulsanteZel();
            // Repainting is held off while the properties change, so the button is drawn once with
            // its final look by the Refresh below.
            p.SetAutoRefresh(false);
            p.SetVisible(true);
            p.SetAltezzaInPixel(21);
            p.SetLarghezzaInPixel(70);
            ImpostaColoriOggettoConColoriCD(p, ColoriCDCorrenti(), false);
            p.SetTipoPulsante(0);
            p.SetCaption(" Apri la voce ");
            p.SetGestioneDirettaMouse(true);
            p.SetAutoRefresh(true);
            p.Refresh();
        },
        [&] { Form_Resize(); },
        [&] {
            if (controls::PulsanteZel2001* indice = PulsanteTitolo(FinestraZEL(), kPulsanteIndice)) indice->Setstato(2);
        },
        [&] { avanti = ApriFinestraStruttura(); },
    });
    return avanti;
}

// Users go before what they use: first the areas, which hold a raw pointer to the database, then
// the recordset, then the companion and atlas databases it may have come from. The null tests let
// this run after an Init that stopped early.
void FrmAtlanteGeografico::DeInit() {
    RunSteps("DeInit", {
        [&] { AREAVB_DeInit(); },
        [&] {
            if (m_rs_luoghi) m_rs_luoghi->Close();
            m_rs_luoghi.reset();
        },
        [&] {
            if (m_database_luoghi) m_database_luoghi->Close();
            m_database_luoghi.reset();
            if (m_database) m_database->Close();
        },
        [&] { m_database.reset(); },
    });
}

void FrmAtlanteGeografico::InizializzaTabellaElementiGeografici() {
    RunSteps("InizializzaTabellaElementiGeografici", {
        [&] {
            if (!m_database) throw VbError(91, "InizializzaTabellaElementiGeografici",
                                           "Variabile oggetto o variabile del blocco With non impostata");
            // The disc's file is never written: the places go to a database of the program's
            // own, and the window's handle on the atlas stays the one the areas are bound to.
            std::unique_ptr<jet::Database> compagno = ApriCompagnoLuoghi(*m_database, m_database->Name());
            // The new recordset is opened before anything old is given up. If the companion or its
            // table cannot be opened, the members still hold what they held before.
            std::unique_ptr<jet::Recordset> luoghi = compagno->OpenRecordset(kSqlElementiGeografici);
            // The old recordset goes before the old companion, since it may belong to it. Errors
            // on closing are ignored because the replacement is already open and must still be
            // stored.
            if (m_rs_luoghi) IgnoraErrori([&] { m_rs_luoghi->Close(); });
            m_rs_luoghi = std::move(luoghi);
            if (m_database_luoghi) IgnoraErrori([&] { m_database_luoghi->Close(); });
            m_database_luoghi = std::move(compagno);
        },
    });
}

// Works in three steps: check the code and the kind, turn a map code into an article code, open
// the article. For kind 2, "123" has fewer than 5 characters and is replaced by that map's
// LinkTarget, while "12345" is used as it stands. Kind 1 finishes within the first step.
Avanti FrmAtlanteGeografico::VaiAlLink(const std::string& sCodiceAreaSelezionata, std::int32_t iTipoLink) {
    std::string codice = sCodiceAreaSelezionata;
    Avanti avanti = true;
    RunSteps("VaiAlLink", {
        [&] {
            const double valore = vb::Val(codice);
            // Val answers 0 for text that does not begin with a number, so an empty or wordy code
            // stops here, as do zero and negative ones.
            if (!(valore > 0)) return Flow::Exit;
            if (iTipoLink == 1) {
                avanti = ProsegueDopoApertura(
                    AMBIENTE_ApriAmbiente(kAmbienteAtlanteGeopolitico, codice, true, -99, nullptr, "", "", ""));
                if (!avanti) return Flow::Exit;
                // Reached only when the opening lets this window go on, so no member is written
                // after a stop. A code too large for 32 bits leaves the current one unchanged.
                if (const auto c = CodiceIntero(valore)) m_codice_immagine_corrente = *c;
                return Flow::Exit;
            }
            return iTipoLink == 2 ? Flow::Next : Flow::Exit;
        },
        [&] {
            // A short code is a map: its article is meant.
            if (codice.size() < 5) codice = CodiceLemmaDaCodiceImmagine(vb::CLng(std::string_view(codice)));
        },
        [&] {
            // A map without an article opens nothing.
            if (codice.empty() || codice == "0") return Flow::Next;
            avanti = ProsegueDopoApertura(AMBIENTE_ApriAmbiente(kAmbienteLemma, codice, true, -99, this, "", "L", ""));
            return Prosegue(avanti);
        },
    });
    return avanti;
}

std::string FrmAtlanteGeografico::CodiceLemmaDaCodiceImmagine(std::int32_t codice_mappa) {
    // "0" stays the answer when the database is absent, the query fails or no row matches.
    // VaiAlLink treats it, like an empty LinkTarget, as no article.
    std::string codice = "0";
    RunStep("CodiceLemmaDaCodiceImmagine", [&] {
        if (!m_database) return;
        auto rs = m_database->OpenRecordset("SELECT * FROM Immagini WHERE Codice = ?", {jet::Value::Long(codice_mappa)},
                                            jet::RecordsetType::Dynaset);
        // Moving within an empty recordset may raise an error. It is ignored here so that the Bof
        // and Eof test below decides whether there is a row to read.
        IgnoraErrori([&] {
            rs->MoveLast();
            rs->MoveFirst();
        });
        if (!rs->Bof() && !rs->Eof()) codice = rs->GetField("LinkTarget").AsString();
        rs->Close();
    });
    return codice;
}

// ---- Title-bar buttons ----------------------------------------------------------------------

void FrmAtlanteGeografico::FinestraZEL_ClickPulsante(std::int16_t Index) {
    // The handling common to the windows comes first, and the switch for this atlas runs only if
    // that lets the handler go on. With no inner window the first step is simply passed.
    RunSteps("FinestraZEL_ClickPulsante", {
        [&] {
            FinestraZEL2001* f = FinestraZEL();
            if (!f) return Avanti(true);
            return PremutoPulsanteInFinestra(*this, f->TipoFinestra(), f->SottoTipoFinestra(), Index);
        },
        [&] {
            switch (Index) {
                // The end of the handler: on a stop nothing more is touched.
                case kPulsanteIndice: return Prosegue(ApriFinestraStruttura());
                case kPulsanteRicerca: return Prosegue(Ricerca());
                case kPulsanteCopia: Copia(); break;
                case kPulsanteStampa: return Prosegue(Stampa());
                default: break;
            }
            return Flow::Next;
        },
    });
}

// Acts as a toggle. If the structure window already shows the atlas index and is visible, it is
// closed and the job ends with a true answer. If it is loaded but hidden, it is unloaded first and
// then opened and filled afresh; a false answer from that unload ends everything, as this window
// may no longer go on.
Avanti FrmAtlanteGeografico::ApriFinestraStruttura() {
    Avanti avanti = true;
    RunSteps("ApriFinestraStruttura", {
        [&] {
            FrmFinestraStruttura* s = StrutturaAtlanti();
            if (!s) throw VbError(91, "ApriFinestraStruttura", "Variabile oggetto o variabile del blocco With non impostata");
            if (s->IsLoaded() && s->FinestraZEL() && s->FinestraZEL()->TipoFinestra() == kFinestraIndiceAtlanti) {
                if (s->Visible()) {
                    UnloadFormPerBacoSP4(*s);
                    return Flow::Exit;
                }
                avanti = UnloadFormPerBacoSP4(*s, true, *this);
                if (!avanti) return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            forms::Form* genitore = this;
            avanti = ApriFinestra(*StrutturaAtlanti(), kFinestraIndiceAtlanti, -1, genitore, FinestraZEL(),
                                  kSottoTipoAtlanteGeografico, true, -1, -1, -1, -1);
            return Prosegue(avanti);
        },
        [&] { CompilaFinestraStruttura(); },
        [&] {
            lists::TlistZEL2001& t = *StrutturaAtlanti()->TlistZEL();
            const std::int32_t n = t.NumItem();
            // Rows count from 1. CompilaFinestraStruttura gives state 2 to each row with children,
            // and this pass turns those to 1; leaves, with state 0, are left alone.
            for (std::int32_t i = 1; i <= n; ++i) {
                if (t.StatoSottolivello(i) == 2) t.SetStatoSottolivello(i, 1);
            }
            t.Refresh();
            // Comes after the list is filled, because the row is looked up by its numeric data,
            // which is the map's Codice.
            t.SelezionaItemDaItemDataNumerico(m_codice_immagine_corrente);
        },
    });
    return avanti;
}

// Reads the whole table into memory before touching the list, because whether a row is a branch
// depends on the row after it. This also lets the recordset close before the list is built.
void FrmAtlanteGeografico::CompilaFinestraStruttura() {
    struct Riga {
        std::int32_t livello;
        std::string testo;
        double codice;
        std::string articolo;
    };
    std::vector<Riga> righe;
    RunSteps("CompilaFinestraStruttura", {
        [&] {
            if (!m_database) throw VbError(91, "CompilaFinestraStruttura", "Variabile oggetto o variabile del blocco With non impostata");
            auto rs = m_database->OpenRecordset("Select * from Immagini order by Livello");
            for (; !rs->Eof(); rs->MoveNext()) {
                const std::string livello = rs->GetField("Livello").AsString();
                // The depth is the number of dots plus one: "3" is level 1, "3.2" is level 2 and
                // "3.2.1" is level 3.
                righe.push_back({static_cast<std::int32_t>(std::count(livello.begin(), livello.end(), '.')) + 1,
                                 rs->GetField("Descrizione").AsString(), rs->GetField("Codice").AsDouble(),
                                 rs->GetField("LinkTarget").AsString()});
            }
            rs->Close();
        },
        [&] {
            lists::TlistZEL2001& t = *StrutturaAtlanti()->TlistZEL();
            t.SetAutoRefresh(false);
            // The shared structure window may still hold another atlas's rows.
            t.Clear();
            for (std::size_t i = 0; i < righe.size(); ++i) {
                const Riga& r = righe[i];
                // A row is a branch when the next one lies deeper. For levels 1, 2, 3, 2 the first
                // two rows are branches and the others are not; the last row never is. This relies
                // on the query's order placing children right after their parent.
                const bool ramo = i + 1 < righe.size() && righe[i + 1].livello > r.livello;
                t.AggiungiDatoItem(r.livello, ramo ? 2 : 0, r.livello == 1, 0, r.testo, -1, "NNN4N", r.codice, r.articolo);
            }
            t.SetAutoRefresh(true);
            t.Refresh();
        },
        [&] { StrutturaAtlanti()->SetPulsanteCollegato(PulsanteTitolo(FinestraZEL(), kPulsanteIndice)); },
    });
}

// A toggle like ApriFinestraStruttura, but it recognises its window by subtype. The places are
// then made ready and handed over before the search window opens.
Avanti FrmAtlanteGeografico::Ricerca() {
    FrmFinestraRicercaGenerica& r = FrmFinestraRicercaGenerica::Instance();
    Avanti avanti = true;
    RunSteps("Ricerca", {
        [&] {
            if (r.IsLoaded() && r.FinestraZEL() && r.FinestraZEL()->SottoTipoFinestra() == kSottoTipoAtlanteGeografico) {
                if (r.Visible()) {
                    UnloadFormPerBacoSP4(r);
                    return Flow::Exit;
                }
                avanti = UnloadFormPerBacoSP4(r, true, *this);
                if (!avanti) return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            std::int64_t righe = 0;
            if (m_rs_luoghi) {
                // Going to the last row and back makes RecordCount cover the whole set, since a
                // Jet recordset may count only the rows visited so far. An error on an empty set
                // is ignored and the count decides.
                IgnoraErrori([&] {
                    m_rs_luoghi->MoveLast();
                    m_rs_luoghi->MoveFirst();
                });
                righe = m_rs_luoghi->RecordCount();
            }
            // Zero also covers a missing recordset. The call may replace m_rs_luoghi, so its
            // pointer must be taken only afterwards, as the next step does.
            if (righe == 0) InizializzaTabellaElementiGeografici();
        },
        [&] {
            r.SetNomeCampoTesto("Descrizione");
            // The search gets a raw pointer, and the recordset stays owned by this window.
            // Replacing or resetting m_rs_luoghi makes the pointer given here invalid.
            r.SetRecordSetRicerca(m_rs_luoghi.get());
            r.SetFormDiPartenzaDellaRicerca(this);
            r.SetPulsanteCollegato(PulsanteTitolo(FinestraZEL(), kPulsanteRicerca));
        },
        [&] {
            forms::Form* genitore = this;
            avanti = ApriFinestra(r, kFinestraRicercaAtlante, -1, genitore, nullptr, kSottoTipoAtlanteGeografico, true,
                                  -1, -1, -1, -1);
        },
    });
    return avanti;
}

void FrmAtlanteGeografico::Copia() { CopiaMappa(*OCXCartaInterattiva(), "Copia"); }

Avanti FrmAtlanteGeografico::Stampa() { return StampaMappa(*OCXCartaInterattiva(), "Stampa"); }

void FrmAtlanteGeografico::PulsanteZel_Click() {
    // The map's own code is sent as a kind 2 link, so a code such as 37 becomes "37" and is
    // swapped for its article. With code 0, the value before any map is set, VaiAlLink does
    // nothing.
    RunStep("PulsanteZel_Click", [&] { return VaiAlLink(std::to_string(m_codice_immagine_corrente), 2); });
}

// ---- The map's events ------------------------------------------------------------------------

void FrmAtlanteGeografico::OCXCartaInterattiva_MouseDownSuCarta(std::int16_t, std::int16_t, float x, float Y,
                                                                std::int32_t& TipoArea) {
    // The answer goes back to the map control through the reference: 1 over an area, 0 elsewhere.
    RunStep("OCXCartaInterattiva_MouseDownSuCarta", [&] { TipoArea = AreaSotto(x, Y) > 0 ? 1 : 0; });
}

void FrmAtlanteGeografico::OCXCartaInterattiva_MouseMoveSuCarta(std::int16_t, std::int16_t, float x, float Y,
                                                                std::int32_t& TipoArea) {
    RunStep("OCXCartaInterattiva_MouseMoveSuCarta", [&] {
        const std::int16_t area = AreaSotto(x, Y);
        if (area > 0) {
            TipoArea = 1;
            // TipoArea is already written when the tooltip is shown, and a false answer ends the
            // handler with nothing more touched.
            if (!MostraToolTip(AREAVB_GetDescrizioneByID(area))) return;
        } else {
            TipoArea = 0;
            HideToolTip();
        }
    });
}

void FrmAtlanteGeografico::OCXCartaInterattiva_MouseUpSuCarta(std::int16_t Button, std::int16_t Shift, float x, float Y,
                                                              std::int32_t&) {
    RunSteps("OCXCartaInterattiva_MouseUpSuCarta", {
        [&] {
            const std::string risposta = AREAVB_mouseUp(Button, Shift, x, Y);
            if (risposta.empty() || risposta == "0") return Flow::Next;
            // The last character is the kind and the one before it a separator that is dropped
            // unread. With "1234,2" the kind is 2 and the target "1234". A single character leaves
            // an empty target, which VaiAlLink ignores.
            const std::int32_t tipo = static_cast<std::int32_t>(vb::Val(risposta.substr(risposta.size() - 1)));
            const std::string bersaglio = risposta.size() >= 2 ? risposta.substr(0, risposta.size() - 2) : std::string();
            // When following the link ends this window's road, the step that moves the focus to
            // the structure window is skipped.
            return Prosegue(VaiAlLink(bersaglio, tipo));
        },
        [&] { SettaIlFocusSullaStruttura(kFinestraIndiceAtlanti); },
    });
}

void FrmAtlanteGeografico::OCXCartaInterattiva_MouseUpDopoScrollCarta(std::int16_t, std::int16_t, float, float) {
    RunStep("OCXCartaInterattiva_MouseUpDopoScrollCarta", [&] { SettaIlFocusSullaStruttura(kFinestraIndiceAtlanti); });
}

void FrmAtlanteGeografico::OCXCartaInterattiva_ResizeTroppoGrande(std::int32_t& MaxDimensioneX,
                                                                  std::int32_t& MaxDimensioneY) {
    RunStep("OCXCartaInterattiva_ResizeTroppoGrande", [&] {
        FinestraZEL2001& f = *FinestraZEL();
        // Centres the map in the inner area, or pins it to the area's edge when it is larger. With
        // ScaleLeft 100 and ScaleWidth 5000, a width of 3000 gives left 1100; a width of 8000
        // gives -1400, raised to 100, and the width is cut to 5000. The vertical side works alike.
        std::int32_t left = f.ScaleLeft() + (f.ScaleWidth() - MaxDimensioneX) / 2;
        if (left < f.ScaleLeft()) left = f.ScaleLeft();
        std::int32_t top = f.ScaleTop() + (f.ScaleHeight() - MaxDimensioneY) / 2;
        if (top < f.ScaleTop()) top = f.ScaleTop();
        const std::int32_t width = std::min(MaxDimensioneX, f.ScaleWidth());
        const std::int32_t height = std::min(MaxDimensioneY, f.ScaleHeight());
        OCXCartaInterattiva()->Move(left, top, width, height);
    });
}

// ---- Lifecycle and layout ---------------------------------------------------------------------

void FrmAtlanteGeografico::Form_Resize() {
    RunStep("Form_Resize", [&] {
        FinestraZEL2001* f = FinestraZEL();
        if (!f) return;
        // The inner window is sized first, because the moves below read its scale values, which
        // follow from its new size. The white background and the map then get the same rectangle.
        f->Move(0, 0, ScaleWidth(), ScaleHeight());
        LblSfondoBianco()->Move(f->ScaleLeft(), f->ScaleTop(), f->ScaleWidth(), f->ScaleHeight());
        OCXCartaInterattiva()->Move(f->ScaleLeft(), f->ScaleTop(), f->ScaleWidth(), f->ScaleHeight());
        controls::PulsanteZel2001& p = *PulsanteZel();
        // Places the button's right edge one pixel left of the toolbar. At 15 twips a pixel, a
        // 70-pixel button is 1050 wide, so ScaleLeft 60 and toolbar left 4000 give 60 + 4000 -
        // 1050 - 15 = 2995.
        const std::int32_t left = f->ScaleLeft() + f->ToolbarPrincipale().Left() - p.Width() - Pixel();
        // The border's pixels are added as twips, as the window always placed it.
        const std::int32_t top = 7 * Pixel() + f->SpessoreBordoInPixel();
        p.Move(left, top);
    });
}

void FrmAtlanteGeografico::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
}

void FrmAtlanteGeografico::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmAtlanteGeografico::Form_Unload() {
    // Runs before the window's own windows are closed, so code reached by that closing finds the
    // database and places members already released.
    DeInit();
    ChiudiFinestreProprie(*this);
}

}  // namespace vek
