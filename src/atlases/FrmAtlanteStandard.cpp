// The object atlas window: its controls, its lifecycle, the reading of the atlas into the
// tree, the display of a page, the moves between pages and their history steps.
#include "atlases/FrmAtlanteStandard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "articles/ModLemma.h"
#include "articles/ModLemmaApertura.h"
#include "articles/VekTextCtrl.h"
#include "atlases/AtlanteOggetti.h"
#include "atlases/AtlanteOggettiHistory.h"
#include "atlases/TabelleAtlante.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FormAttivo.h"
#include "common/FrmSafeDoEvents.h"
#include "common/LogFile.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/StradaPerNome.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "shell/ListaCollegamenti.h"
#include "shell/ModAmbienti.h"
#include "shell/Mod2000Oggetti.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// The media window embedded in a host window.
constexpr std::int32_t kSottoTipoMediaIncorporata = 21;
// The tree list's icon set of the object atlases.
constexpr std::int32_t kIconeTlistAtlanti = 15;
constexpr const char* kDescrizioneNonTrovata = "Descrizione non trovata";
constexpr const char* kDatabaseAtlanti = "0_VEK2002.mdb";

std::int32_t PixelX() { return forms::Application::Get().TwipsPerPixel(); }

// A look-up on a recordset the window never opened (its database was missing).
jet::Recordset& Aperto(const std::unique_ptr<jet::Recordset>& rs, std::string_view routine) {
    if (!rs) throw VbError(91, std::string(routine), "Variabile oggetto o variabile del blocco With non impostata");
    return *rs;
}

// A call on the window while it is not loaded (its controls are gone): reported under the
// caller's name, after which the caller leaves.
void RichiediCaricata(const forms::Form& f, std::string_view routine) {
    if (!f.IsLoaded()) {
        throw VbError(91, std::string(routine), "Variabile oggetto o variabile del blocco With non impostata");
    }
}

// Whether the catalogue holds the text (prefisso, codice) on discs of which none is current:
// a load of it that failed was a disc the reader did not let in.
bool TestoSuAltroDisco(const std::string& prefisso, const std::string& codice) {
    if (gNumeroCDCorrente == 9 || !gRsOggeTabellaPivot) return false;
    jet::Recordset& rs = *gRsOggeTabellaPivot;
    rs.SetIndex("CodiceConPrefisso");
    rs.Seek("=", {jet::Value(prefisso), jet::Value(ScomponiCodiceLemma(codice).codice_intero)});
    if (rs.NoMatch()) return false;
    const std::vector<std::int32_t> dischi = DischiDaPresenzaLemma(rs["PresenzaCD"].AsString());
    return !dischi.empty() && std::find(dischi.begin(), dischi.end(), gNumeroCDCorrente) == dischi.end();
}

bool SoloCifre(std::string_view testo) {
    for (char c : testo) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

FrmAtlanteStandard::FrmAtlanteStandard() : forms::Form("FrmAtlanteStandard") {
    SetName("FrmAtlanteStandard");
    // Called by name, the move answers whether its caller may go on as a Boolean.
    RegisterMethod("VaiAlCodice", MetodoPerNome([this](forms::VariantList& args) {
        return VaiAlCodice(args.empty() ? 0 : vb::CLng(forms::CDbl(args[0])));
    }));
}

FrmAtlanteStandard& FrmAtlanteStandard::Instance() { return forms::DefaultInstance<FrmAtlanteStandard>::Get(); }

std::int32_t FrmAtlanteStandard::SottoTipo() const {
    FinestraZEL2001* f = FinestraZEL();
    return f ? f->SottoTipoFinestra() : 0;
}

// ---- Controls ------------------------------------------------------------------------------

void FrmAtlanteStandard::Design() {
    auto finestra = ApplicaPreamboloFinestra(
        *this, {.form = RettangoloForm{0, 0, 12000, 8000}, .cornice = RettangoloTwips{0, 0, 12000, 8000}});
    m_finestra = finestra;

    auto tlist = finestra->Add<lists::TlistZEL2001>("TlistZEL");
    m_tlist = tlist;
    tlist->Move(180, 990, 3600, 3600);

    auto media = finestra->Add<forms::PictureBox>("PicSfondoMedia");
    m_pic_sfondo_media = media;
    media->SetBorderStyle(0);
    media->Move(180, 4680, 3600, 3000);

    auto testo = finestra->Add<VekTextCtrl>("VekText");
    m_vek_text = testo;
    testo->Move(3900, 990, 7900, 6700);

    auto splitter_h = finestra->Add<SplitterZEL2001>("SplitterZELH");
    m_splitter_h = splitter_h;
    splitter_h->Move(180, 4600, 3600, 30);

    auto splitter_v = finestra->Add<SplitterZEL2001>("SplitterZELV");
    m_splitter_v = splitter_v;
    splitter_v->Move(3800, 990, 30, 6700);

    auto toolbar = finestra->Add<controls::ToolbarZel2001>("ToolbarZel");
    m_toolbar = toolbar;
    toolbar->SetVisible(false);

    auto link = finestra->Add<controls::PulsanteZel2001>("PulsanteLink");
    m_pulsante_link = link;
    link->SetAutoRefresh(false);
    link->SetLarghezzaInPixel(55);
    link->SetAltezzaInPixel(23);
    link->Move(6000, 120);
    link->SetVisible(false);

    auto contenitore = Add<forms::PictureBox>("PicContenitoreRicercaPercorsi");
    m_pic_contenitore = contenitore;
    contenitore->SetVisible(false);

    auto sfondo = Add<forms::Shape>("ShpSfondo");
    m_shp_sfondo = sfondo;
    sfondo->SetVisible(false);

    auto varie = Add<forms::PictureBox>("PicVarie");
    m_pic_varie = varie;
    varie->SetVisible(false);
    varie->SetAutoRedraw(true);
    varie->SetAutoSize(true);
}

void FrmAtlanteStandard::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    // The window does nothing when it loses the activation.
    Deactivate = [] {};
    QueryUnload = [this](int&, int) { Form_QueryUnload(); };
    OnUnload = [this](int&) { Form_Unload(); };

    TlistZEL()->SelezioneSuClickSingolo = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&,
                                                 std::string&, std::int16_t&, std::string&, double& numerico,
                                                 std::string&) { TlistZEL_SelezioneSuClickSingolo(numerico); };
    VekText()->ClickSuLink = [this](std::int32_t tag, const std::string& tipo) { VekText_ClickSuLink(tag, tipo); };
    VekText()->DoppioClick = [this](const std::string& testo) { VekText_DoppioClick(testo); };
    PulsanteLink()->Click = [this] { PulsanteLink_Click(); };
    CollegaBarraELayout();
}

// ---- Lifecycle -----------------------------------------------------------------------------

void FrmAtlanteStandard::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            m_finestra_media = std::make_shared<FrmFinestraMedia>();
            forms::Form* proprietaria = this;
            return ApriFinestra(*m_finestra_media, kFinestraMedia, -1, proprietaria, nullptr,
                                kSottoTipoMediaIncorporata, false, -1, -1, -1, -1);
        },
        [&] {
            m_lemma = std::make_unique<CLemma>();
            m_lemma->SetFormGenitore(this);
        },
        [&] { m_prima_attivazione = true; },
        [&] {
            SplitterZEL2001& h = *SplitterZELH();
            h.SetHeight(2 * forms::Application::Get().TwipsPerPixel());
            h.SetOrientamento(0);
            SplitterZEL2001& v = *SplitterZELV();
            v.SetOrientamento(1);
            v.SetWidth(2 * PixelX());
        },
        [&] { InizializzaTlistZel2002(*TlistZEL(), kIconeTlistAtlanti); },
        [&] { InizializzaText(*VekText(), false); },
        [&] {
            const auto blu = static_cast<gfx::Color>(ColoreBluMoravent());
            ShpSfondo()->SetBackColor(blu);
            PicSfondoMedia()->SetBackColor(blu);
        },
        [&] { InizializzaPulsanteLink(*PulsanteLink()); },
    });
}

void FrmAtlanteStandard::Form_Activate() {
    if (!Attiva()) return;
}

Avanti FrmAtlanteStandard::Attiva() {
    // The first activation's pump runs the loop: on a stop the road ends, touching nothing more.
    Avanti avanti = true;
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            if (!m_prima_attivazione) return Flow::Next;
            // Cleared first: the pump below may bring another activation.
            m_prima_attivazione = false;
            m_in_prima_attivazione = true;
            RunSteps("Form_Activate", {
                [&] { Attendere(true, this, 0, false); },
                [&] {
                    if (m_finestra_media) m_finestra_media->SetParentWindow(PicSfondoMedia());
                },
                [&] {
                    avanti = SafeDoEvents(1, *this);
                    if (!avanti) {
                        // The wait window, which is no window's own, goes all the same.
                        Attendere(false, nullptr, 0, false);
                        return Flow::Exit;
                    }
                    if (FrmSafeDoEvents::Instance().IsLoaded()) FrmSafeDoEvents::Instance().Unload();
                    return Flow::Next;
                },
                [&] {
                    if (m_finestra_media) m_finestra_media->SetVisible(false);
                },
                // The window takes its place before the first page shows: a page whose text
                // asks for another disc then asks about the atlas on the screen.
                [&] { m_prefisso_atlante_corrente = PrefissoAtlanteDaSottoTipo(SottoTipo()); },
                [&] {
                    if (m_prefisso_atlante_corrente.empty()) return;  // no atlas's sub-type
                    FinestraZEL()->SetTitoloFinestra(
                        AMBIENTE_DescrizioneAmbiente(DaTipoFinestraATipoAmbiente(SottoTipo())));
                },
                [&] { InizializzaSfondo(); },
                [&] { FinestraZEL_MassimizzaFinestra(); },
                [&] { avanti = LeggiStrutturaAtlante(); },
                // The disc change the first page's text asked for may have closed the atlas:
                // the wait window goes all the same.
                [&] { Attendere(false, nullptr, 0, false); },
                [&] {
                    if (avanti && IsLoaded()) SettaIlFocus(*TlistZEL());
                },
            });
            if (!avanti) return Flow::Exit;
            m_in_prima_attivazione = false;
            // A caller that opens the atlas on a page hands its code before the queue moves
            // on (the pumps of the page display come after the code is taken); once it has
            // moved on, the first page stays a step of its own.
            if (m_passo_prima_pagina) forms::Application::Get().Post([this] { m_passo_prima_pagina.reset(); });
            return Flow::Next;
        },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
    return avanti;
}

void FrmAtlanteStandard::Form_QueryUnload() {
    RunStep("Form_QueryUnload", [&] {
        if (m_finestra_media && m_finestra_media->IsLoaded()) m_finestra_media->Unload();
    });
    m_finestra_media.reset();
}

void FrmAtlanteStandard::Form_Unload() {
    RunSteps("Form_Unload", {
        [&] {
            if (m_lemma) m_lemma->SetFormGenitore(nullptr);
            m_lemma.reset();
        },
        [&] { ChiudiDatabase(); },
    });
    m_passo_prima_pagina.reset();
    m_pagina_prima_attivazione.reset();
}

void FrmAtlanteStandard::ChiudiDatabase() {
    IgnoraErrori([&] {
        if (m_rs_livello) m_rs_livello->Close();
    });
    IgnoraErrori([&] {
        if (m_rs_titolo) m_rs_titolo->Close();
    });
    IgnoraErrori([&] {
        if (m_db) m_db->Close();
    });
    // Closing the connection ends the linked objects' recordset too.
    m_rs_oggetti.reset();
    m_rs_livello.reset();
    m_rs_titolo.reset();
    m_db.reset();
}

// ---- Reading the atlas ---------------------------------------------------------------------

Avanti FrmAtlanteStandard::LeggiStrutturaAtlante() {
    Avanti avanti = true;
    std::vector<PaginaAtlante> pagine;
    bool sola_lettura = true;
    RunSteps("LeggiStrutturaAtlante", {
        [&] { m_prefisso_atlante_corrente = PrefissoAtlanteDaSottoTipo(SottoTipo()); },
        [&] { InizializzaToolbar(); },
        [&] { return ApriDatabase(m_db, kDatabaseAtlanti, sola_lettura) ? Flow::Next : Flow::Exit; },
        [&] { m_rs_livello = ApriTabellaAtlante(*m_db, kSqlStrutturaPerLivello, m_prefisso_atlante_corrente); },
        [&] { m_rs_titolo = ApriTabellaAtlante(*m_db, kSqlStrutturaPerTitolo, m_prefisso_atlante_corrente); },
        [&] { m_rs_oggetti = ApriTabellaAtlante(*m_db, kSqlOggettiCollegati, m_prefisso_atlante_corrente); },
        [&] {
            jet::Recordset& rs = Aperto(m_rs_livello, "LeggiStrutturaAtlante");
            if (rs.Bof() && rs.Eof()) {
                ScriviLogFile("LeggiStrutturaAtlante: nessuna pagina per l'atlante \"" + m_prefisso_atlante_corrente +
                              "\"");
                return;
            }
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                PaginaAtlante p{CampoTesto(rs, "Livello"), CampoTesto(rs, "Titolo"), CampoTesto(rs, "Codice")};
                if (!SoloCifre(p.livello)) {
                    ScriviLogFile("LeggiStrutturaAtlante: " + m_prefisso_atlante_corrente + p.codice +
                                  ", Livello non numerico \"" + p.livello + "\"");
                }
                pagine.push_back(std::move(p));
            }
        },
        [&] {
            lists::TlistZEL2001& t = *TlistZEL();
            t.SetAutoRefresh(false);
            for (const lists::DatoItemTlist& v : VociAlberoAtlante(pagine)) {
                t.AggiungiDatoItem(v.Livello, v.StatoSottolivello, v.Visible, v.stato, v.testo,
                                   v.IndiceIconaAggiuntiva, v.CDCollegati, v.ItemDataNumerico, v.ItemDataStringa);
            }
        },
        [&] {
            TlistZEL()->SetAutoRefresh(true);
            TlistZEL()->Refresh();
        },
        // An atlas without pages keeps its tree empty: there is no first item to choose.
        [&] {
            if (!pagine.empty()) avanti = TlistZEL()->SelezionaItemDaIndiceEScatenaEventoSelezione(1);
        },
    });
    return avanti;
}

// ---- Pages ---------------------------------------------------------------------------------

std::string FrmAtlanteStandard::CodiceOggettoAtlanteEffettivo(const std::string& codice) {
    return CodiceSenzaPrefissoAtlante(codice);
}

std::optional<std::string> FrmAtlanteStandard::DescrizioneDaCodice(const std::string& codice) {
    std::optional<std::string> descrizione = std::string(kDescrizioneNonTrovata);
    RunStep("DescrizioneDaCodice", [&] {
        jet::Recordset& rs = Aperto(m_rs_livello, "DescrizioneDaCodice");
        const std::string c = vb::Format(std::string_view(CodiceOggettoAtlanteEffettivo(codice)), "0000");
        if (!TrovaPagina(rs, c)) return;
        const jet::Value& titolo = rs.GetField("Titolo");
        descrizione = titolo.IsNull() ? std::nullopt : std::optional<std::string>(titolo.AsText());
    });
    return descrizione;
}

EsitoPagina FrmAtlanteStandard::MostraRecordDiCodice(std::int32_t codice) {
    const std::string c = CodicePaginaTabelle(codice);
    bool trovata = false;
    bool caricata = false;
    Avanti avanti = true;
    // After the text and the media, which run the loop: the atlas may be gone.
    const auto ancora_aperta = [&] {
        avanti = !(AncoraAperta() == Flow::Exit || FineDelProgrammaRichiesta());
        return Prosegue(avanti);
    };
    RunSteps("MostraRecordDiCodice", {
        [&] {
            RichiediCaricata(*this, "MostraRecordDiCodice");
            caricata = true;
        },
        [&] { return caricata ? Flow::Next : Flow::Exit; },
        [&] {
            m_pagina_prima_attivazione.reset();
            trovata = TrovaPagina(Aperto(m_rs_livello, "MostraRecordDiCodice"), c);
        },
        [&] {
            if (trovata) TlistZEL()->SelezionaItemDaItemDataNumerico(codice);
        },
        [&] {
            if (!trovata) return Flow::Next;
            avanti = MostraTestoDiPagina(CampoTesto(*m_rs_livello, "PrefissoTesto1"),
                                         CampoTesto(*m_rs_livello, "CodiceTesto1"));
            return Prosegue(avanti);
        },
        ancora_aperta,
        [&] {
            if (trovata) LegaPulsantiAllaPagina(*m_rs_livello);
        },
        [&] {
            if (!trovata) return Flow::Next;
            avanti = MostraMedia(c);
            return Prosegue(avanti);
        },
        ancora_aperta,
        [&] { PosizionaSplitterVerticale(); },
        [&] { PulsanteLink()->SetVisible(IsListaCollegamentiUtile(m_prefisso_atlante_corrente, c, 1)); },
        [&] {
            if (trovata && m_in_prima_attivazione) m_pagina_prima_attivazione = codice;
        },
    });
    if (!avanti) return EsitoPagina::Interrotta;
    return trovata ? EsitoPagina::Mostrata : EsitoPagina::NonTrovata;
}

Flow FrmAtlanteStandard::AncoraAperta() const { return IsLoaded() ? Flow::Next : Flow::Exit; }

Avanti FrmAtlanteStandard::MostraTestoDiPagina(const std::string& prefisso, const std::string& codice,
                                               TestoDiPagina quale) {
    bool caricato = false;
    if (!IsLoaded() || !m_lemma) return true;
    // The text may ask for another disc, and the question may close the atlas: the pane is
    // set only on the atlas that asked.
    const FinestraRichiedente richiedente(this);
    return RunSteps("MostraTestoDiPagina", {
        [&] {
            const EsitoApertura esito = Lemma_VaiAlLemmaSenzaForm(*m_lemma, *VekText(), prefisso, codice,
                                                                  std::nullopt, std::nullopt, true);
            caricato = esito == EsitoApertura::Aperto;
            return ProsegueDopoApertura(esito);
        },
        [&] { return richiedente.Presente() ? Flow::Next : Flow::Exit; },
        [&] {
            VekTextCtrl* testo = VekText();
            if (!testo) return;
            if (!caricato && TestoSuAltroDisco(prefisso, codice)) {
                // The reader kept the disc. Another text of the page leaves the page as it
                // was, its text still there; a page just shown keeps its pane, empty, rather
                // than leave a hole where its text goes or show the page before's.
                if (quale == TestoDiPagina::Altro) return;
                testo->SetTestoRTF("");
                testo->SetVisible(true);
                return;
            }
            testo->SetVisible(caricato);
        },
    }) == Flow::Next;
}

// ---- Moves between pages -------------------------------------------------------------------

Avanti FrmAtlanteStandard::SetCodiceAtlanteAttuale(const std::string& codice) {
    std::string copia;
    std::int32_t numero = 0;
    bool trovata = false;
    Avanti avanti = true;
    // After the first activation and the page display, which run the loop.
    const auto ancora_aperta = [&] {
        avanti = AncoraAperta() == Flow::Next && !FineDelProgrammaRichiesta() && avanti;
        return Prosegue(avanti);
    };
    std::optional<std::pair<std::int16_t, VoceHistory>> passo_prima_pagina;
    std::optional<std::int32_t> gia_mostrata;  // the page the first activation has just shown
    RunSteps("CodiceAtlanteAttuale", {
        [&] {
            m_codice_atlante_attuale = CodiceOggettoAtlanteEffettivo(codice);
            copia = m_codice_atlante_attuale;
        },
        [&] { return IsFinestraLoaded(this) ? Flow::Next : Flow::Exit; },
        [&] {
            if (m_prima_attivazione) {
                avanti = Attiva();
                if (!avanti) return Flow::Exit;
            }
            gia_mostrata = std::exchange(m_pagina_prima_attivazione, std::nullopt);
            return Flow::Next;
        },
        ancora_aperta,
        // Taken now, before the page display pumps the queue.
        [&] { passo_prima_pagina = std::exchange(m_passo_prima_pagina, std::nullopt); },
        [&] { m_codice_atlante_attuale = copia; },
        [&] { numero = vb::CLng(std::string_view(copia)); },
        [&] { TlistZEL()->SelezionaItemDaItemDataNumerico(numero); },
        // The page the first activation has just shown is on the screen as it would be
        // shown again: showing it twice would only ask twice for a disc its text needs.
        [&] {
            if (gia_mostrata == numero) {
                trovata = TrovaPagina(Aperto(m_rs_livello, "CodiceAtlanteAttuale"), CodicePaginaTabelle(numero));
                return;
            }
            const EsitoPagina esito = MostraRecordDiCodice(numero);
            trovata = esito == EsitoPagina::Mostrata;
            avanti = esito != EsitoPagina::Interrotta;
        },
        ancora_aperta,
        // The first page, passed on the way here, is no step of its own; this page is.
        [&] {
            if (passo_prima_pagina) RitiraPassoPagina(passo_prima_pagina->first, passo_prima_pagina->second);
        },
        [&] {
            if (trovata) SalvaCodiceInHistory(copia);
        },
    });
    return avanti;
}

Avanti FrmAtlanteStandard::VaiAlCodice(std::int32_t lCodice) {
    bool trovata = false;
    bool caricata = false;
    Avanti avanti = true;
    RunSteps("VaiAlCodice", {
        [&] {
            RichiediCaricata(*this, "VaiAlCodice");
            caricata = true;
        },
        [&] { return caricata ? Flow::Next : Flow::Exit; },
        [&] {
            const EsitoPagina esito = MostraRecordDiCodice(lCodice);
            trovata = esito == EsitoPagina::Mostrata;
            avanti = esito != EsitoPagina::Interrotta;
            return Prosegue(avanti);
        },
        [&] { return AncoraAperta(); },
        [&] {
            m_passo_prima_pagina.reset();
            if (!trovata) return;
            const std::int16_t prima = gIndiceHistoryCorrente;
            SalvaCodiceInHistory(vb::CStr(static_cast<double>(lCodice), '.'));
            if (m_in_prima_attivazione && gIndiceHistoryCorrente != prima) {
                m_passo_prima_pagina = std::make_pair(gIndiceHistoryCorrente, gArrayHistory[gIndiceHistoryCorrente]);
            }
        },
        [&] { m_codice_atlante_attuale = vb::CStr(static_cast<double>(lCodice), '.'); },
        [&] { SettaIlFocus(*TlistZEL()); },
    });
    return avanti;
}

void FrmAtlanteStandard::SalvaCodiceInHistory(const std::string& codice) {
    RunStep("SalvaCodiceInHistory", [&] {
        const std::string c = vb::Format(std::string_view(CodiceOggettoAtlanteEffettivo(codice)), "0000");
        const std::string titolo = DescrizioneDaCodice(c).value_or("");
        if (titolo == kDescrizioneNonTrovata) return;
        HISTORY_ADDItem(gNumeroCDCorrente, DaTipoFinestraATipoAmbiente(SottoTipo()), m_prefisso_atlante_corrente, c,
                        titolo, true);
    });
}

void FrmAtlanteStandard::TlistZEL_SelezioneSuClickSingolo(double ItemDataNumerico) {
    RunStep("TlistZEL_SelezioneSuClickSingolo",
            [&] { return VaiAlCodice(vb::CLng(ItemDataNumerico)); });
}

// ---- Text and links ------------------------------------------------------------------------

void FrmAtlanteStandard::VekText_ClickSuLink(std::int32_t TagDelLink, const std::string& TipoLink) {
    // A media icon of the text names no link: the page stays as it is.
    if (TipoLink == "M" || !IsLoaded() || !m_lemma) return;
    std::int32_t tipo = 0;
    RunSteps("VekText_ClickSuLink", {
        [&] { tipo = m_lemma->TipoDelLink(TagDelLink); },
        [&] {
            if (tipo == 3) {
                const std::int32_t pagina = NumeroPaginaDaLink(m_lemma->CodiceDelLemmaPuntato(TagDelLink));
                // A link to no page of the atlas changes nothing and records nothing.
                if (MostraRecordDiCodice(pagina) != EsitoPagina::Mostrata || !IsLoaded()) return;
                m_passo_prima_pagina.reset();
                SalvaCodiceInHistory(CodicePaginaTabelle(pagina));
                m_codice_atlante_attuale = vb::CStr(static_cast<double>(pagina), '.');
            } else if (tipo == 2) {
                m_lemma->ClickSuLink(TagDelLink, TipoLink, nullptr);
            }
        },
    });
}

void FrmAtlanteStandard::VekText_DoppioClick(const std::string& TestoSelezionato) {
    RunStep("VekText_DoppioClick", [&] { EseguiRicercaTestoDoppioClick(TestoSelezionato); });
}

void FrmAtlanteStandard::PulsanteLink_Click() {
    RunStep("PulsanteLink_Click", [&] {
        RichiediCaricata(*this, "PulsanteLink_Click");
        controls::PulsanteZel2001& link = *PulsanteLink();
        // A click that releases the button opens nothing.
        if (!link.Value()) return;
        ApriListaCollegamenti(m_prefisso_atlante_corrente,
                              vb::Format(std::string_view(m_codice_atlante_attuale), "0000"), link);
    });
}

}  // namespace vek
