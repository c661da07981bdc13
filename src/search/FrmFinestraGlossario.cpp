// The glossary window: its controls, its lifecycle, the theme tree, the entry list and its
// search, and the layout.
#include "search/FrmFinestraGlossario.h"

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/TextHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/base/VbError.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "search/AlberoTemiGlossario.h"
#include "search/GeometriaFinestraGlossario.h"
#include "search/VociGlossario.h"
#include "shell/FrmPrincipale.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"

namespace vek {

namespace {
// Runs a window with a theme tree on the left and, on the right, a panel with a search box, an
// entry list and a button that opens the current entry. The first activation fills the tree and
// selects its first theme; choosing a theme runs a query whose recordset stays open in
// m_rs_glossario. The list reads its visible rows from that recordset, and the search box looks
// for its match in it. A selected row leaves its code and prefix in two members, from which the
// entry is later opened. Layout has two stages: the form places the tree, the bar and the panel,
// and the panel then places its own controls.
constexpr std::int32_t kAltezzaBandaPixel = 18;
constexpr std::int32_t kAltezzaCasellaPixel = 15;
constexpr std::int32_t kAltezzaPulsantePixel = 20;
// Serves both bars: as the height of the horizontal one and the width of the vertical one.
constexpr std::int32_t kLarghezzaSplitterPixel = 2;
// The character code of carriage return, as KeyPress delivers it.
constexpr int kTastoInvio = 13;

// Converts pixel constants to the twips that controls are placed in: at 15 twips per pixel, 18
// pixels are 270 twips.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

void Sposta(forms::Control& c, const RettangoloTwips& r) { c.Move(r.left, r.top, r.width, r.height); }

// The main database, which the window reads and never writes; a window opened with no
// database open reports so, as an unset object would.
jet::Database& DatabaseSuHD(const char* routine) {
    // Error 91 is Visual Basic's own number for an object variable that is not set. The routine
    // name lets the report say which caller needed the database.
    if (!gDatabaseSuHD) throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    return *gDatabaseSuHD;
}
}  // namespace

FrmFinestraGlossario::FrmFinestraGlossario() : forms::Form("FrmFinestraGlossario") {
    SetName("FrmFinestraGlossario");
}

FrmFinestraGlossario::~FrmFinestraGlossario() = default;

FrmFinestraGlossario& FrmFinestraGlossario::Instance() { return forms::DefaultInstance<FrmFinestraGlossario>::Get(); }

// Gives 0 before a theme has been listed, and also when the count cannot be read, because the
// ignored error leaves `n` at its starting value.
std::int64_t FrmFinestraGlossario::NumeroVoci() const {
    std::int64_t n = 0;
    if (m_rs_glossario) IgnoraErrori([&] { n = m_rs_glossario->RecordCount(); });
    return n;
}

void FrmFinestraGlossario::Design() {
    auto finestra = ApplicaPreamboloFinestra(*this, {.caption = "Glossari",
                                                     .form = RettangoloForm{0, 0, 8130, 7740},
                                                     .cornice = RettangoloTwips{0, 0, 8130, 7740},
                                                     .tipo = 8,
                                                     .sottotipo = 8,
                                                     .titolo = "GLOSSARI"});
    // Here and below the member is a weak pointer, so it does not keep the control alive and has
    // to be locked at each use.
    m_finestra = finestra;

    auto sfondo = finestra->Add<forms::Shape>("ShpSfondo");
    m_sfondo = sfondo;
    sfondo->SetBackStyle(forms::vbOpaque);
    sfondo->SetFillStyle(forms::vbFSSolid);
    sfondo->SetBorderStyle(forms::vbBSNone);

    auto tlist = finestra->Add<lists::TlistZEL2001>("TlistZEL");
    m_tlist = tlist;
    // The starting geometry runs from left to right: the tree from 60 to 3960, the bar from 3960
    // to 3990, the panel from 4020 to 8010. Form_Resize replaces it with computed positions.
    tlist->Move(60, 480, 3900, 6900);

    auto splitter_v = finestra->Add<SplitterZEL2001>("SplitterZELV");
    m_splitter_v = splitter_v;
    splitter_v->Move(3960, 480, 30, 6900);

    // The panel is the container of the search controls, so their coordinates count from its own
    // corner and they move along with it.
    auto pannello = finestra->Add<forms::PictureBox>("PicContenitoreRicercaGlossari");
    m_pannello = pannello;
    pannello->SetBorderStyle(0);
    pannello->SetBackColor(forms::vbDesktop);
    pannello->Move(4020, 480, 3990, 6900);

    auto banda = pannello->Add<forms::Shape>("ShpSfondoSelezione");
    m_sfondo_selezione = banda;
    banda->SetBackStyle(forms::vbOpaque);
    banda->SetBorderStyle(forms::vbBSNone);
    banda->SetBackColor(forms::vbWindowBackground);
    banda->Move(0, 0, 3990, 270);

    auto txt = pannello->Add<forms::TextBox>("TxtSelezione");
    m_txt = txt;
    txt->SetBorderStyle(0);
    txt->SetMultiLine(true);
    txt->SetFontName("Arial");
    txt->SetFontSize(9);
    // The box is centred in the 270 twips of the band to within a twip: 22 above it, 225 of its
    // own, 23 below.
    txt->Move(30, 22, 3915, 225);

    auto lista = pannello->Add<lists::ListaZEL2001>("ListaZEL");
    m_lista = lista;
    // The list starts 15 twips under the band and ends at 285 + 6315 = 6600, where the button
    // begins; the button's 300 twips complete the panel's 6900.
    lista->Move(0, 285, 3990, 6315);

    auto pulsante = pannello->Add<controls::PulsanteZel2001>("PulsanteZel");
    m_pulsante = pulsante;
    pulsante->Move(0, 6600, 3990, 300);

    // Set up like the entry list but never filled, and hidden: it would lie over the entries.
    auto specifica = pannello->Add<lists::ListaZEL2001>("ListaZELSpecificaLemma");
    m_lista_specifica = specifica;
    specifica->Move(150, 1590, 3525, 1215);
    specifica->SetVisible(false);

    // This bar is a child of the frame and not of the panel, so its position is in frame
    // coordinates even though it lies over the panel.
    auto splitter_h = finestra->Add<SplitterZEL2001>("SplitterZELH");
    m_splitter_h = splitter_h;
    splitter_h->Move(4020, 3000, 3990, 30);
}

// Must run after Design, because the controls are dereferenced here without a null test.
void FrmFinestraGlossario::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    f.ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { RunStep("FinestraZEL_ForzaResize", [&] { Form_Resize(); }); };

    // One handler serves both the single click and the confirmation. Of all the values the tree
    // passes, only the last string is used: the key stored with the node when the tree was filled.
    const auto scegli_tema = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&, std::string&,
                                    std::int16_t&, std::string&, double&, std::string& chiave) {
        return InizializzaListaGlossario(chiave);
    };
    TlistZEL()->SelezioneSuClickSingolo = scegli_tema;
    TlistZEL()->ConfermaSelezione = scegli_tema;

    lists::ListaZEL2001& lista = *ListaZEL();
    lista.vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
        ListaZEL_vRichiestaItem(primo, numero, premuto);
    };
    // Selecting a row only records what it stands for. The prefix and the code arrive in the same
    // slots in which ListaZEL_vRichiestaItem wrote them.
    lista.SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                 const std::string& prefisso, double, const std::string& codice) {
        RunStep("ListaZEL_SelezioneItem", [&] {
            m_codice_voce = codice;
            m_prefisso_voce = prefisso;
        });
    };
    // Code and prefix are recorded again before opening, so that MostraLemma works on the
    // confirmed row without relying on an earlier selection event.
    lista.ConfermaSelezione = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                     const std::string& prefisso, double, const std::string& codice) {
        RunSteps("ListaZEL_ConfermaSelezione", {
            [&] {
                m_codice_voce = codice;
                m_prefisso_voce = prefisso;
            },
            [&] { return MostraLemma(); },
        });
    };

    // The button opens whatever entry was last recorded, and does nothing while none has been.
    PulsanteZel()->Click = [this] { RunStep("PulsanteZel_Click", [&] { return MostraLemma(); }); };
    TxtSelezione()->Change = [this] { TxtSelezione_Change(); };
    TxtSelezione()->KeyPress = [this](int& key_ascii) { TxtSelezione_KeyPress(key_ascii); };
    PicContenitoreRicercaGlossari()->Resize = [this] { PicContenitoreRicercaGlossari_Resize(); };
    SplitterZELV()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZELV_EseguitoSpostamento(x, y);
    };
    SplitterZELH()->EseguitoSpostamento = [this](std::int32_t x, std::int32_t y) {
        SplitterZELH_EseguitoSpostamento(x, y);
    };
}

// ---- Lifecycle ---------------------------------------------------------------------------

void FrmFinestraGlossario::Form_Load() {
    const std::int32_t px = Pixel();
    RunSteps("Form_Load", {
        [&] {
            // With the flag false, the first layout does not treat the bar's position as the
            // result of a drag.
            m_mostra_specifica_lemma = false;
            m_splitter_spostato = false;
        },
        [&] {
            SplitterZEL2001& h = *SplitterZELH();
            // Orientation and thin side go together: 0 for the bar that is thin in height, 1 for
            // the one that is thin in width.
            h.SetHeight(kLarghezzaSplitterPixel * px);
            h.SetOrientamento(0);
            SplitterZEL2001& v = *SplitterZELV();
            v.SetOrientamento(1);
            v.SetWidth(kLarghezzaSplitterPixel * px);
        },
        [&] {
            // The panel's layout reads these heights back as input and computes the rest from
            // them, so they are decided here.
            m_sfondo_selezione.lock()->SetHeight(kAltezzaBandaPixel * px);
            TxtSelezione()->SetHeight(kAltezzaCasellaPixel * px);
        },
        [&] { InizializzaTlistZel2002(*TlistZEL(), 6); },
        [&] {
            // The margins around the tree and the panel show the same dark blue.
            forms::Shape& s = *m_sfondo.lock();
            s.SetBackColor(ColoreControllo(ColoreBluMoravent()));
            s.SetFillColor(ColoreControllo(ColoreBluMoravent()));
        },
        [&] { InizializzaListe(); },
        [&] {
            controls::PulsanteZel2001& p = *PulsanteZel();
            // Automatic refresh stays off while the button's properties are set, so it is painted
            // once, complete.
            p.SetAutoRefresh(false);
            ImpostaColoriOggettoConColoriCD(p, ColoriCDCorrenti(), false);
            p.SetAltezzaInPixel(kAltezzaPulsantePixel);
            p.SetLarghezzaInPixel(170);
            p.SetTipoPulsante(0);
            p.SetCaption("Vai alla voce");
            p.SetFontName("Vek");
            p.SetFontSize(10);
            p.SetGestioneDirettaMouse(true);
            p.SetAutoRefresh(true);
            p.Refresh();
        },
        [&] { TxtSelezione()->SetEnabled(true); },
    });
}

void FrmFinestraGlossario::InizializzaListe() {
    RunSteps("InizializzaListe", {
        [&] { InizializzaListaZEL2002(*ListaZEL(), true); },
        [&] {
            lists::ListaZEL2001& l = *ListaZELSpecificaLemma();
            FrmPrincipale& p = FrmPrincipale::Instance();
            l.SetPictureBoxContenenteIconeAggiuntive(p.PicPulsantiIconeVarie());
            l.SetPictureBoxContenentePulsanti(p.PicPulsantiIconeVarie());
            l.SetAltezzaPulsantiInPixel(17);
            l.SetLarghezzaPulsantiInPixel(17);
            ImpostaColoriOggettoConColoriCD(l, ColoriCDCorrenti(), false);
        },
    });
}

// The first and last steps belong to each activation; the middle one does its work once per load.
void FrmFinestraGlossario::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            if (m_gia_attivata) return Flow::Next;
            // Set first: the wait window and the pump activate the window again meanwhile.
            m_gia_attivata = true;
            Attendere(true, this, 0, false);
            // The && skips the pump when the tree has already answered that the caller must stop.
            // The answer is kept in a variable so that the wait window can be closed before it is
            // acted on.
            const Avanti avanti = InizializzaTListCategorie() && SafeDoEvents(1, *this);
            // The wait window, which is no window's own, goes either way.
            Attendere(false, nullptr, 0, false);
            // A false answer ends the run here, so the frame is not activated.
            return Prosegue(avanti);
        },
        [&] {
            // The frame is looked up again and tested because the events pumped above can unload
            // the window, after which the accessor returns null.
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
}

void FrmFinestraGlossario::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmFinestraGlossario::Form_Unload() {
    // Clearing the flag lets the next load fill the tree again.
    m_gia_attivata = false;
    // The recordset is released before the environment that belongs to this window is closed.
    ChiudiDatabase();
    RunStep("Form_Unload", [&] { AMBIENTE_ChiudiAmbiente(kAmbienteGlossari, this); });
}

// Virtual mode goes off first, so that the list no longer asks for rows of a recordset about to
// close. Each part ignores its own errors, so a failure in one does not skip the next, and the
// pointer is released in either case. The null tests cover a list already gone and a window where
// no theme was ever listed.
void FrmFinestraGlossario::ChiudiDatabase() {
    IgnoraErrori([&] {
        if (lists::ListaZEL2001* l = ListaZEL()) l->SetVirtualMode(false);
    });
    IgnoraErrori([&] {
        if (m_rs_glossario) m_rs_glossario->Close();
    });
    m_rs_glossario.reset();
}

void FrmFinestraGlossario::FinestraZEL_ClickPulsante(std::int16_t Index) {
    RunStep("FinestraZEL_ClickPulsante", [&] { return PremutoPulsanteDellaCornice(*this, Index); });
}

// ---- The theme tree ----------------------------------------------------------------------

Avanti FrmFinestraGlossario::InizializzaTListCategorie() {
    // Stays true unless the event pump or the selection of the first theme says otherwise. With no
    // themes the tree remains empty and the caller goes on.
    Avanti avanti = true;
    std::unique_ptr<jet::Recordset> rs;
    std::vector<NodoTemaGlossario> nodi;
    lists::TlistZEL2001& albero = *TlistZEL();
    RunSteps("InizializzaTListCategorie", {
        [&] { Attendere(true, this, 0, false); },
        [&] { rs = DatabaseSuHD("InizializzaTListCategorie").OpenRecordset(SqlTemiGlossario()); },
        [&] { albero.SetAutoRefresh(false); },
        [&] {
            if (!rs) return;
            std::vector<RigaTemaGlossario> righe;
            for (; !rs->Eof(); rs->MoveNext()) {
                // Two of the joined tables have a Descrizione column, so the field is named
                // together with its table. For the third level only the code is read.
                righe.push_back({rs->GetField("Livello1").AsString(), rs->GetField("Temi_Livello1.Descrizione").AsString(),
                                 rs->GetField("Livello2").AsString(), rs->GetField("Temi_Livello2.Descrizione").AsString(),
                                 rs->GetField("Livello3").AsString()});
            }
            // The nodes are built from the full set of rows, after the reading loop has ended.
            nodi = CostruisciAlberoTemiGlossario(righe);
        },
        [&] {
            for (const auto& n : nodi) {
                // The key goes into the last slot, the string that comes back to the selection
                // handler and from there to InizializzaListaGlossario.
                albero.AggiungiDatoItem(n.livello, n.stato_sottolivello, true, 0, n.testo, 0, "", 0, n.chiave);
            }
        },
        [&] {
            // A false answer ends the run before the recordset is closed explicitly; the
            // unique_ptr then releases it, and Form_Activate closes the wait window.
            avanti = SafeDoEvents(1, *this);
            return Prosegue(avanti);
        },
        [&] {
            // The first theme's entries are listed before the tree is first painted.
            if (albero.NumItem() > 0) avanti = albero.SelezionaItemDaIndiceEScatenaEventoSelezione(1);
            // Selecting item 1 raised the tree's selection event, so InizializzaListaGlossario has
            // already run with that theme's key and its answer is the one tested here.
            return Prosegue(avanti);
        },
        [&] {
            // Refresh was off while the nodes were added, so the tree is painted once and not for
            // each node.
            albero.SetAutoRefresh(true);
            albero.Refresh();
        },
        [&] {
            if (rs) rs->Close();
        },
        [&] { albero.Refresh(); },
        [&] { Attendere(false, nullptr, 0, false); },
    });
    return avanti;
}

// ---- The entries ---------------------------------------------------------------------------

Avanti FrmFinestraGlossario::InizializzaListaGlossario(const std::string& chiave) {
    // The new recordset is held in a local until it proves to have rows. Until then the list goes
    // on reading from the member.
    std::unique_ptr<jet::Recordset> rs;
    std::int64_t totale = 0;
    Avanti avanti = true;
    RunSteps("InizializzaListaGlossario", {
        [&] {
            const InterrogazioneVociGlossario q = SqlVociDelTema(chiave);
            // The values of the query travel as parameters, apart from its text.
            rs = DatabaseSuHD("InizializzaListaGlossario").OpenRecordset(q.sql, q.parametri);
        },
        [&] {
            if (!rs) return Flow::Exit;
            IgnoraErrori([&] {
                // A Jet recordset may count only the records visited so far, so going to the last
                // one makes the count complete. On an empty set these moves fail; the error is
                // ignored and the count of 0 is handled below.
                rs->MoveLast();
                rs->MoveFirst();
            });
            totale = rs->RecordCount();
            // A theme without entries keeps the previous theme's entries, list and current
            // entry, so that every row shown still has its record behind it.
            if (totale == 0) {
                IgnoraErrori([&] { rs->Close(); });
                return Flow::Exit;
            }
            if (m_rs_glossario) IgnoraErrori([&] { m_rs_glossario->Close(); });
            // The old recordset is closed first and ownership then passes to the member. This must
            // come before the list is touched, because its row requests read from the member.
            m_rs_glossario = std::move(rs);
            return Flow::Next;
        },
        [&] {
            lists::ListaZEL2001& l = *ListaZEL();
            // The order matters: the old rows are cleared and the total is set before item 1
            // becomes current, since an item number has meaning only within that total.
            l.SetAutoRefresh(false);
            l.Clear();
            l.SetVirtualMode(true);
            l.SetvTextBoxCollegato(m_txt.lock());
            l.SetvNumrecordTotali(static_cast<std::int32_t>(totale));
            avanti = l.SetvItemCorrente(1);
            // On a false answer nothing more is done to the list, and the caller is told to stop.
            if (!avanti) return;
            l.SetAutoRefresh(true);
            l.Refresh();
        },
    });
    return avanti;
}

void FrmFinestraGlossario::ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                                   std::int32_t IndiceItemCorrentementePremuto) {
    RunStep("ListaZEL_vRichiestaItem", [&] {
        jet::Recordset* rs = m_rs_glossario.get();
        // Guards the move below: item numbers run from 1 to the record count, and a request
        // outside that range, or one made before any theme was listed, changes nothing.
        if (!rs || IndicePrimo < 1 || IndicePrimo > rs->RecordCount()) return;
        // The list counts from 1 and the recordset from 0. A request for 20 rows from item 41
        // moves to position 40, and there row i = 3 shows item 41 + 3 - 1 = 43.
        rs->SetAbsolutePosition(IndicePrimo - 1);
        lists::ListaZEL2001& l = *ListaZEL();
        for (std::int32_t i = 1; i <= NumeroItemRichiesti; ++i) {
            const std::int32_t n = IndicePrimo + i - 1;
            const std::string prefisso = rs->GetField("Prefisso").AsString();
            const std::string codice = rs->GetField("Codice").AsString();
            // The row's state depends on whether it is the pressed item and on the entry's
            // PresenzaCD text compared with the current disc, so it is worked out for each row.
            const std::int32_t stato = StatoRigaVoce(n, IndiceItemCorrentementePremuto,
                                                     rs->GetField("PresenzaCD").AsString(), gNumeroCDCorrente);
            // Rows are addressed by their place in the visible page, `i`, and not by the item
            // number `n`. The numeric data holds that same `i`; the code and prefix are what
            // identify the entry.
            l.ModificaDatoItem(i, stato, TestoRigaVoce(prefisso, rs->GetField("Titolo").AsString()),
                               RitornaIconaDaPrefissoECodiceOggetto(prefisso, codice), prefisso, i, codice);
            rs->MoveNext();
            // Stops before reading past the last record: with 45 records and a request from 41,
            // five rows are written and the others are left untouched.
            if (rs->Eof()) break;
        }
    });
}

Avanti FrmFinestraGlossario::MostraLemma() {
    // With no entry recorded there is nothing to open. That is no reason to stop, so the caller
    // may go on.
    if (m_codice_voce.empty()) return true;
    // The answer is true only when the run reaches its end; an opening that tells the caller to
    // stop makes it false.
    return RunSteps("MostraLemma", {
        [&] { Attendere(true, nullptr, 0, false); },
        [&] {
            return ProsegueDopoApertura(
                AMBIENTE_ApriAmbiente(kAmbienteLemma, m_codice_voce, true, -99, nullptr, "", m_prefisso_voce, ""));
        },
        [&] { Attendere(false, nullptr, 0, false); },
    }) == Flow::Next;
}

void FrmFinestraGlossario::TxtSelezione_Change() {
    RunStep("TxtSelezione_Change", [&] {
        forms::TextBox& box = *TxtSelezione();
        // The list writes a chosen row's text with the box disabled: that is no typing.
        if (!box.Enabled()) return;
        jet::Recordset* rs = m_rs_glossario.get();
        // Before the first theme is listed there is nothing to search.
        if (!rs) return;
        // The typed text is trimmed and normalised, then bound as the parameter of the criterion,
        // so quotes in it cannot alter the criterion.
        const std::string chiave = FUNCVB_Normalize(TrimSpazi(box.Text()));
        rs->FindFirst(kCriterioRicercaVoce, {chiave});
        // A text that matches nothing leaves the list and its current entry as they were.
        if (rs->NoMatch()) return;
        // Turns the 0-based record position into the list's 1-based item number: a match at
        // position 7 becomes item 8. The search moves the shared recordset, which does no harm
        // because each row request sets its own position first.
        if (!ListaZEL()->SetvItemCorrente(static_cast<std::int32_t>(rs->AbsolutePosition() + 1))) return;
    });
}

void FrmFinestraGlossario::TxtSelezione_KeyPress(int& KeyAscii) {
    RunStep("TxtSelezione_KeyPress", [&] {
        if (KeyAscii != kTastoInvio) return;
        // Zeroing the code swallows the key, so that Return opens the entry and does not add a
        // line break to the multi-line box.
        KeyAscii = 0;
        if (!MostraLemma()) return;
    });
}

// ---- Layout --------------------------------------------------------------------------------

void FrmFinestraGlossario::Form_Resize() {
    FinestraZEL2001* f = FinestraZEL();
    // Without a frame there is nothing to lay out.
    if (!f) return;
    RunSteps("Form_Resize", {
        [&] { f->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            SplitterZEL2001& s = *SplitterZELV();
            MisureFinestraGlossario m;
            // These are the frame's inner measures, so they are read after the step that fits the
            // frame to the form.
            m.sl = f->ScaleLeft();
            m.st = f->ScaleTop();
            m.sw = f->ScaleWidth();
            m.sh = f->ScaleHeight();
            m.sinistra_splitter = s.Left();
            m.larghezza_splitter = s.Width();
            // Tells the computation that the bar's position comes from a drop. It holds for that
            // one layout, since the last step clears it.
            m.splitter_spostato = m_splitter_spostato;
            m.larghezza_form = static_cast<std::int32_t>(ScaleWidth());
            m.pixel = Pixel();
            const LayoutFinestraGlossario l = CalcolaLayoutFinestraGlossario(m);
            s.SetLeft(l.sinistra_splitter);
            Sposta(*m_sfondo.lock(), l.sfondo);
            Sposta(*TlistZEL(), l.albero);
            Sposta(s, l.splitter);
            // The limits of the drag are computed with the rest of the layout, so they are renewed
            // at each resize.
            s.SetLimitePosizioneMassima(l.limite_massimo);
            s.SetLimitePosizioneMinima(l.limite_minimo);
            // Moving the panel lays it out when its size changes.
            Sposta(*PicContenitoreRicercaGlossari(), l.pannello);
        },
        [&] { m_splitter_spostato = false; },
    });
}

void FrmFinestraGlossario::PicContenitoreRicercaGlossari_Resize() {
    forms::PictureBox* pannello = PicContenitoreRicercaGlossari();
    // The panel may not exist when the event arrives, and then there is nothing to place.
    if (!pannello) return;
    RunStep("PicContenitoreRicercaGlossari_Resize", [&] {
        const std::int32_t px = Pixel();
        forms::Shape& banda = *m_sfondo_selezione.lock();
        forms::TextBox& box = *TxtSelezione();
        lists::ListaZEL2001& lista = *ListaZEL();
        controls::PulsanteZel2001& pulsante = *PulsanteZel();
        MisurePannelloGlossario m;
        m.sw = static_cast<std::int32_t>(pannello->ScaleWidth());
        m.sh = static_cast<std::int32_t>(pannello->ScaleHeight());
        // The three heights are input only: they were set at load, and the list takes its place
        // from what the computation makes of them and of the panel's size.
        m.altezza_banda = banda.Height();
        m.altezza_casella = box.Height();
        m.altezza_pulsante = pulsante.Height();
        m.pixel = px;
        const LayoutPannelloGlossario l = CalcolaLayoutPannelloGlossario(m);
        Sposta(banda, l.banda);
        Sposta(box, l.casella);
        if (m_mostra_specifica_lemma) {
            // The layout with the second list under the entries; nothing turns it on.
            lists::ListaZEL2001& seconda = *ListaZELSpecificaLemma();
            const std::int32_t y1 = l.lista.top;
            IgnoraErrori([&] {
                lista.Move(0, y1, m.sw,
                           Limita(m.sh - y1 - seconda.Height() - 2 * px, 45 * px, 999999));
            });
            const std::int32_t y2 = lista.Top() + lista.Height() + 2 * px;
            IgnoraErrori([&] { seconda.Move(0, y2, m.sw, m.sh - y2 - pulsante.Height()); });
            pulsante.Move(0, y2 + seconda.Height(), m.sw, pulsante.Height());
            SplitterZEL2001& h = *SplitterZELH();
            h.Move(pannello->Left() + 3 * px, pannello->Top() + seconda.Top() - 2 * px, m.sw - 3 * px,
                   kLarghezzaSplitterPixel * px);
            h.SetVisible(true);
            h.SetLimitePosizioneMassima(static_cast<std::int32_t>(ScaleHeight()) - 45 * px);
            h.SetLimitePosizioneMinima(100 * px);
            return;
        }
        Sposta(lista, l.lista);
        Sposta(pulsante, l.pulsante);
        // The button keeps a width in pixels besides its size in twips, so it is given both and
        // then repainted.
        pulsante.SetLarghezzaInPixel(l.larghezza_pulsante_px);
        pulsante.Refresh();
        // The horizontal bar has nothing to divide while a single list fills the panel.
        SplitterZELH()->SetVisible(false);
    });
}

void FrmFinestraGlossario::SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t /*NewPosY*/) {
    // The steps depend on their order: Form_Resize reads both the flag and the bar's left edge,
    // and clears the flag when it has used it.
    RunSteps("SplitterZELV_EseguitoSpostamento", {
        [&] { m_splitter_spostato = true; },
        [&] {
            // The bar reports the far edge of its outline: its own left edge lies one bar
            // width before, so a drop without moving leaves the split where it was.
            SplitterZEL2001& s = *SplitterZELV();
            // With a bar 30 twips wide at 3960, a drop without moving reports 3990, and 3990 - 30
            // gives 3960 again.
            s.SetLeft(NewPosX - s.Width());
        },
        [&] { Form_Resize(); },
    });
}

// The panel's layout is called directly because the drop changes a control inside the panel and
// not the panel's own size, so its Resize event would not come.
void FrmFinestraGlossario::SplitterZELH_EseguitoSpostamento(std::int32_t /*NewPosX*/, std::int32_t NewPosY) {
    RunSteps("SplitterZELH_EseguitoSpostamento", {
        [&] { ListaZELSpecificaLemma()->SetHeight(ScaleHeight() - NewPosY); },
        [&] { PicContenitoreRicercaGlossari_Resize(); },
    });
}

}  // namespace vek
