// The historical atlas and thematic maps window: its controls, start-up and release, the map
// code and structure type, the map's text, the disc change and the layout. The map and its
// layers are composed in AtlanteStoricoLayer.cpp.
#include "atlases/FrmAtlanteStorico.h"

#include <algorithm>

#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/AtlanteStoricoCodice.h"
#include "atlases/AtlanteStoricoDati.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/TextHelpers.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Label.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/BitmapDaFile.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Indexes on the frame's main toolbar. SetCodiceImmagineCorrente reads these two buttons' state to
// decide whether the text and the media follow the map to its new number.
constexpr std::int16_t kPulsanteTesto = 1;
constexpr std::int16_t kPulsanteMedia = 3;
// Subtypes carried by article and media windows that were opened for an atlas.
// CaricataConSottoTipo compares them, so a window loaded for something else is neither closed nor
// reused here.
constexpr std::int32_t kSottoTipoTestoAtlante = 3;
constexpr std::int32_t kSottoTipoMediaAtlante = 11;
constexpr std::int32_t kSottoAmbienteAtlante = 10;
constexpr const char* kTipoApprofondimenti = "AL";

std::int32_t PixelX() { return forms::Application::Get().TwipsPerPixel(); }

controls::PulsanteZel2001* PulsanteTitolo(FinestraZEL2001* f, std::int16_t index) {
    return f ? f->ToolbarPrincipale().Pulsante(index) : nullptr;
}

// State 2 is the pressed one. A missing frame or a missing button counts as not pressed.
bool Premuto(FinestraZEL2001* f, std::int16_t index) {
    controls::PulsanteZel2001* p = PulsanteTitolo(f, index);
    return p && p->stato() == 2;
}

bool CaricataConSottoTipo(forms::Form& finestra, FinestraZEL2001* cornice, std::int32_t sottotipo) {
    return finestra.IsLoaded() && cornice && cornice->SottoTipoFinestra() == sottotipo;
}

// The legend picture window, when loaded: found by name, it is not this window's own.
forms::Form* FinestraImmagineCaricata() {
    // The pointer returned is borrowed from the application's form list, so it is for immediate
    // use and must not be kept: the window may be unloaded later.
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f && f->IsLoaded() && f->Name() == "FrmFinestraImmagine") return f.get();
    }
    return nullptr;
}

// The atlases' structure window, loaded as such (window type 6).
bool StrutturaAtlantiCaricata() {
    // The cast gives null both for no window and for a window of another class, and the chain
    // below stops at the first test that fails.
    auto* s = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
    return s && s->IsLoaded() && s->FinestraZEL() && s->FinestraZEL()->TipoFinestra() == kFinestraIndiceAtlanti;
}

// The type is upper-cased before the comparison, so "al" matches too. For this type the text and
// media buttons are ignored even when pressed.
bool TipoApprofondimenti(const std::string& tipo) { return UCase(tipo) == kTipoApprofondimenti; }

}  // namespace

// CambioCD is registered under its name so that it can be called without knowing this class. It
// has no result, hence the empty Variant.
FrmAtlanteStorico::FrmAtlanteStorico() : forms::Form("FrmAtlanteStorico") {
    SetName("FrmAtlanteStorico");
    RegisterMethod("CambioCD", [this](forms::VariantList&) {
        CambioCD();
        return forms::Variant{};
    });
}

FrmAtlanteStorico::~FrmAtlanteStorico() = default;

FrmAtlanteStorico& FrmAtlanteStorico::Instance() { return forms::DefaultInstance<FrmAtlanteStorico>::Get(); }

// Creates the controls and keeps them in members. It has to come before Wire, which uses the
// frame, both toolbars and the map without testing them for null.
void FrmAtlanteStorico::Design() {
    const PreamboloFinestra preambolo{.caption = "Atlante Storico",
                                      .form = RettangoloForm{0, 0, 9000, 6750},
                                      .cornice = RettangoloTwips{0, 0, 9000, 6750},
                                      .titolo = "ATLANTE STORICO"};
    ImpostaFormDellaFinestra(*this, preambolo);

    // This picture box stays hidden. Init loads the button bitmap into it, for the historical
    // atlas only.
    auto strip = Add<forms::PictureBox>("PicPulsantiAtlanteStorico");
    m_pic_pulsanti = strip;
    strip->SetVisible(false);
    strip->SetAutoRedraw(true);

    auto finestra = AggiungiCornice(*this, preambolo);
    m_finestra = finestra;

    auto sfondo = finestra->Add<forms::Label>("lblSfondoBianco");
    m_sfondo = sfondo;
    // White is only the starting colour: the first Init replaces it with the neutral window colour
    // of the current disc's palette, the same one it gives the map.
    sfondo->SetBackColor(gfx::Rgb(255, 255, 255));
    // Its own pointer over the map area around the map: the program's hand.
    sfondo->SetMousePointer(forms::vbCustom);
    sfondo->SetMouseIcon(controls::ManinaPointer(), controls::kManinaHotspot);

    auto carta = finestra->Add<CartaInterattivaZEL2>("OCXCartaInterattiva");
    m_carta = carta;

    // The main toolbar holds two text buttons of 160 x 21 pixels, one pixel apart; the layer
    // toolbar one column of 27-pixel buttons.
    auto toolbar = finestra->Add<controls::ToolbarZel2001>("ToolbarZel");
    m_toolbar = toolbar;
    // 160 + 1 + 160 makes the 321 pixels; at 15 twips each the toolbar is 4815 by 315 twips.
    toolbar->Move(0, 0, 321 * 15, 21 * 15);
    toolbar->SetVisible(false);

    auto layer = finestra->Add<controls::ToolbarZel2001>("ToolbarZelPulsantiLayer");
    m_toolbar_layer = layer;
    // The width, 27 * 15 = 405 twips, is what Form_Resize later reads back and keeps. The height
    // of 3000 is provisional, as the layout stretches the column to the frame's height.
    layer->Move(0, 0, 27 * 15, 3000);
}

void FrmAtlanteStorico::Wire() {
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };

    FinestraZEL2001& f = *FinestraZEL();
    // The hooks in m_estensioni are optional and are tested when the event fires, not when it is
    // wired. One assigned after Wire still takes effect, and an unset one leaves the click without
    // action.
    f.ClickPulsante = [this](std::int16_t& index) {
        if (m_estensioni.FinestraZEL_ClickPulsante) m_estensioni.FinestraZEL_ClickPulsante(index);
    };
    CollegaMassimizzaENormalizza(*this, f);
    f.ForzaResize = [this] { RunStep("FinestraZEL_ForzaResize", [&] { Form_Resize(); }); };
    ToolbarZel()->ButtonClick = [this](int index) {
        if (m_estensioni.ToolbarZel_ButtonClick) m_estensioni.ToolbarZel_ButtonClick(static_cast<std::int16_t>(index));
    };
    ToolbarZelPulsantiLayer()->ButtonClick = [this](int index) {
        if (m_estensioni.ToolbarZelPulsantiLayer_ButtonClick) {
            m_estensioni.ToolbarZelPulsantiLayer_ButtonClick(static_cast<std::int16_t>(index));
        }
    };
    CartaInterattivaZEL2& carta = *OCXCartaInterattiva();
    carta.GotFocus = [] {
        RunStep("OCXCartaInterattiva_GotFocus", [] { SettaIlFocusSullaStruttura(kFinestraIndiceAtlanti); });
    };
    carta.ResizeTroppoGrande = [this](std::int32_t& x, std::int32_t& y) { OCXCartaInterattiva_ResizeTroppoGrande(x, y); };
}

// ---- The window as an environment --------------------------------------------------------------

bool FrmAtlanteStorico::isAtlanteStorico() const {
    // One class serves both windows, and the frame's type tells them apart. Without a frame the
    // answer is false, so the code takes the thematic maps branch.
    FinestraZEL2001* f = FinestraZEL();
    return f && f->TipoFinestra() == kFinestraAtlanteStorico;
}

// Looks at the database alone, not at m_inizializzato, so it turns false as soon as DeInit drops
// the connection.
bool FrmAtlanteStorico::IsInit() const { return m_database && m_database->IsOpen(); }

// Opens the database on each call, prepares the controls once, and shows the first map last,
// because that step reads the database and needs the toolbars ready. Only that last step can
// change the result: trouble in an earlier one is left to RunSteps and the method still returns
// true.
Avanti FrmAtlanteStorico::Init(const std::string& CodPrimaImmagine) {
    Avanti avanti = true;
    RunSteps("Init", {
        [&] {
            bool sola_lettura = true;
            ApriDatabase(m_database, isAtlanteStorico() ? "ASto.mdb" : "ctem.mdb", sola_lettura);
        },
        [&] { FinestraZEL()->SetTitoloBacchettone(" "); },
        [&] {
            if (m_inizializzato) return;
            // Set before the inner steps run, so a step that fails is not tried again by the next
            // Init. DeInit clears it.
            m_inizializzato = true;
            RunSteps("Init", {
                [&] {
                    if (isAtlanteStorico()) PicPulsantiAtlanteStorico()->SetPicture(RitornaBitmapDaFile("ASTO_ICO.bmp"));
                },
                [&] {
                    const auto colore = static_cast<std::int32_t>(ColoriCDCorrenti().ColoreNeutroFinestre);
                    LblSfondoBianco()->SetBackColor(static_cast<gfx::Color>(colore));
                    OCXCartaInterattiva()->SetBackColor(colore);
                },
                [&] {
                    // With the hook set, the layer toolbar's preparation is left to it; without it
                    // the layout still has to be done once here.
                    if (m_estensioni.InizializzaToolbarPulsantiLayer) {
                        m_estensioni.InizializzaToolbarPulsantiLayer();
                    } else {
                        Form_Resize();
                    }
                },
            });
        },
        [&] { avanti = SetCodiceImmagineCorrente(CodPrimaImmagine); },
    });
    return avanti;
}

// A failure to close is ignored so that the pointer is dropped in any case. The number goes back
// to -1, which makes the next code count as a new map. The type is kept, so a later code without
// letters is still read under it.
void FrmAtlanteStorico::DeInit() {
    if (m_database) IgnoraErrori([&] { m_database->Close(); });
    m_database.reset();
    m_codice_immagine_numerico = -1;
    m_inizializzato = false;
}

// Type GE and number 12 give "GE12". After DeInit the number is -1, so callers must check it
// before trusting the result.
std::string FrmAtlanteStorico::CodiceImmagineCorrente() const {
    return m_tipologia + std::to_string(m_codice_immagine_numerico);
}

// Splits the code into type and number, then, only if the map really changes, closes the legend,
// composes the map and brings text and media into line with the two title buttons. It calls itself
// once to go back when the reader refuses the disc of the new map's text. The result tells the
// caller whether to go on.
Avanti FrmAtlanteStorico::SetCodiceImmagineCorrente(const std::string& codice) {
    CodiceCartaLetto letto;
    bool nuovo = false;
    Avanti avanti = true;
    // The map on show, which comes back when the reader refuses the disc the new map's text
    // asks for: the atlas never shows a map with another map's text, title and index row.
    const std::string precedente =
        m_codice_immagine_numerico > 0 && !m_tipologia.empty() ? CodiceImmagineCorrente() : std::string();
    // Cleared on each entry, the nested call that restores the old map included. That is why the
    // flag is set to true only after that call has returned.
    m_carta_rifiutata = false;
    RunSteps("CodiceImmagineCorrente", {
        [&] {
            Attendere(false);
            Attendere(true, this, 0, false);
        },
        [&] { letto = LeggiCodiceCarta(codice); },
        [&] {
            if (letto.con_lettere) {
                // Another type: even the same number is another map.
                if (letto.tipo != m_tipologia) m_codice_immagine_numerico = -1;
                // Must follow the comparison above, since this call overwrites m_tipologia.
                SetTipologiaStrutturaCorrente(letto.tipo);
            } else if (m_tipologia.empty()) {
                // A code without letters belongs to the type in use; GE is the default only while
                // no type has been set.
                SetTipologiaStrutturaCorrente("GE");
            }
        },
        [&] {
            // With GE 12 on show, a plain 12 changes nothing and the steps below are skipped. Type
            // AL with number 12 is new, because the change of type has already put the stored
            // number at -1.
            nuovo = letto.numero != m_codice_immagine_numerico;
            if (nuovo) m_codice_immagine_numerico = letto.numero;
        },
    });
    if (nuovo) {
        RunSteps("CodiceImmagineCorrente", {
            [&] {
                if (forms::Form* legenda = FinestraImmagineCaricata()) legenda->Unload();
            },
            [&] { ApriImmagineCorrenteEInizializzaLayer(); },
            [&] {
                // The text follows the map only while its button is pressed and the type allows
                // it. Otherwise the code further down closes an atlas article window left open, so
                // that the previous map's text does not stay beside the new map.
                if (Premuto(FinestraZEL(), kPulsanteTesto) && !TipoApprofondimenti(m_tipologia)) {
                    bool rifiutato = false;
                    avanti = MostraTestoCarta(rifiutato);
                    if (!avanti) return Flow::Exit;
                    if (!rifiutato || precedente.empty() || m_ripristino || !IsLoaded()) return Flow::Next;
                    // Back to the map shown before, its media included; its text is on the
                    // disc in use, so nothing is asked again.
                    m_ripristino = true;
                    // By now the refused map is the current one, so the nested call takes it as
                    // its own previous map. Going from GE 12 to a refused GE 15, the nested call
                    // for GE 12 would return to GE 15 on another refusal; m_ripristino stops that
                    // bouncing. The nested call also handles the media, hence the Flow::Exit that
                    // follows.
                    avanti = SetCodiceImmagineCorrente(precedente);
                    m_ripristino = false;
                    m_carta_rifiutata = true;
                    return Flow::Exit;
                }
                FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
                if (CaricataConSottoTipo(lemma, lemma.FinestraZEL(), kSottoTipoTestoAtlante)) {
                    UnloadFormPerBacoSP4(lemma);
                }
                return Flow::Next;
            },
            [&] {
                // Media belong to the historical atlas alone; the thematic maps end here.
                if (!isAtlanteStorico()) return Flow::Next;
                FrmFinestraMedia& media = FrmFinestraMedia::Instance();
                const bool aperta = CaricataConSottoTipo(media, media.FinestraZEL(), kSottoTipoMediaAtlante);
                if (Premuto(FinestraZEL(), kPulsanteMedia) && !TipoApprofondimenti(m_tipologia)) {
                    if (aperta) {
                        // An open media window is closed before being filled for the new map. If
                        // the closing is refused, the remaining steps are dropped and the caller
                        // gets the refusal.
                        avanti = UnloadFormPerBacoSP4(media, true, *this);
                        if (!avanti) return Flow::Exit;
                    }
                    // A hook that returns false ends the steps but does not touch avanti, so the
                    // caller is still told to go on.
                    if (m_estensioni.CompilaFinestraMedia && !m_estensioni.CompilaFinestraMedia()) return Flow::Exit;
                    if (CaricataConSottoTipo(media, media.FinestraZEL(), kSottoTipoMediaAtlante)) {
                        PulsanteTitolo(FinestraZEL(), kPulsanteMedia)->Setstato(2);
                        media.Show(forms::Modal::No, this);
                    }
                } else if (aperta) {
                    avanti = UnloadFormPerBacoSP4(media, true, *this);
                    return Prosegue(avanti);
                }
                return Flow::Next;
            },
        });
    }
    // Kept outside the step lists so that a step leaving early with Flow::Exit cannot skip it and
    // leave the wait on.
    RunStep("CodiceImmagineCorrente", [&] { Attendere(false); });
    return avanti;
}

void FrmAtlanteStorico::SetTipologiaStrutturaCorrente(const std::string& tipo) {
    // Compared before the member is overwritten. The title and queries are applied in any case,
    // but the index is refilled only if the type has changed and the structure window is open as
    // the atlases' index.
    const bool cambiata = tipo != m_tipologia;
    m_tipologia = tipo;
    RunSteps("TipologiaStrutturaCorrente", {
        [&] { ApplicaTipologia(tipo); },
        [&] {
            if (!cambiata || !StrutturaAtlantiCaricata()) return;
            if (m_estensioni.CompilaFinestraStruttura) m_estensioni.CompilaFinestraStruttura();
        },
    });
}

void FrmAtlanteStorico::ApplicaTipologia(const std::string& tipo) {
    FinestraZEL2001* f = FinestraZEL();
    // The thematic maps have one fixed title and no queries per type, so the lookup below is for
    // the historical atlas only.
    if (!isAtlanteStorico()) {
        if (f) f->SetTitoloFinestra(kTitoloCarteTematiche);
        return;
    }
    const TipologiaAtlanteStorico* t = TipologiaDa(tipo);
    // An unknown type is reported to the reader, and the title and both queries keep the values of
    // the type before it.
    if (!t) {
        Presenter().MsgBox(kMessaggioTipologiaNonSupportata + tipo, vbOKOnly, "");
        return;
    }
    if (f) f->SetTitoloFinestra(TitoloTipologia(*t, forms::Application::Get().ScreenSize().cx));
    // DescrizioneDaCodice builds its SQL from this query, so a type must have been applied before
    // a historical map can be described.
    m_query_carte = t->query_carte;
    m_query_layer = t->query_layer;
}

// The argument is ignored: the description is that of the map on show, found by its stored number.
// With the database closed, no matching row or a failed read, the "not found" text set at the
// start is returned.
std::string FrmAtlanteStorico::DescrizioneDaCodice(const std::string& /*sCodiceOggettoAmbiente*/) const {
    std::string descrizione = kDescrizioneNonTrovata;
    RunStep("DescrizioneDaCodice", [&] {
        if (!IsInit()) return;
        const bool storico = isAtlanteStorico();
        auto rs = m_database->OpenRecordset(SqlDescrizioneCarta(storico, m_query_carte, m_codice_immagine_numerico));
        // Going to the last row and back makes the recordset load fully. On an empty one these
        // moves raise an error, which is ignored here because the Eof test that follows covers
        // that case.
        IgnoraErrori([&] {
            rs->MoveLast();
            rs->MoveFirst();
        });
        if (!rs->Eof()) descrizione = rs->GetField(storico ? "DescrizioneStruttura" : "Descrizione").AsString();
        IgnoraErrori([&] { rs->Close(); });
    });
    return descrizione;
}

// Drops the refusal flag, so a text asked for this way leaves the map as it is when the disc is
// refused. Only SetCodiceImmagineCorrente goes back to the earlier map.
Avanti FrmAtlanteStorico::MostraTestoAtlanteStorico() {
    bool rifiutato = false;
    return MostraTestoCarta(rifiutato);
}

// Gives two separate answers: the result says whether the caller may go on, rifiutato says that
// the reader declined the text's disc. The flag is only ever raised here, so the caller must start
// it at false.
Avanti FrmAtlanteStorico::MostraTestoCarta(bool& rifiutato) {
    std::optional<RigaStruttura> riga;
    Avanti avanti = true;
    bool altro_disco = false;
    std::int16_t disco = 0;
    RunSteps("MostraTestoAtlanteStorico", {
        [&] {
            if (!IsInit()) return Flow::Exit;
            riga = LeggiStruttura(*m_database, m_codice_immagine_numerico);
            return riga ? Flow::Next : Flow::Exit;
        },
        [&] {
            // A failed read the reader chose to ignore leaves no row: nothing to show.
            if (!riga) return Flow::Exit;
            if (!riga->CodiceTesto.empty()) return Flow::Next;
            // A map without a text releases the button, so it does not stay pressed with nothing
            // to show. The result remains true.
            if (controls::PulsanteZel2001* p = PulsanteTitolo(FinestraZEL(), kPulsanteTesto)) p->Setstato(0);
            return Flow::Exit;
        },
        [&] {
            // Both values are taken before the article is opened, because opening it may change
            // the disc in use and the comparison below needs the state from before.
            altro_disco = !AMBIENTE_OggettoSulCDCorrente(riga->PrefissoTesto, riga->CodiceTesto);
            disco = gNumeroCDCorrente;
            avanti = ProsegueDopoApertura(AMBIENTE_ApriAmbiente(kAmbienteSchedaAtlante, riga->CodiceTesto, true,
                                                                kSottoAmbienteAtlante, this, "", riga->PrefissoTesto,
                                                                ""));
            return Prosegue(avanti);
        },
        // The disc the text asked for, agreed to, has closed the atlas (and its card was not
        // opened): nothing is left to title.
        [&] { return IsLoaded() ? Flow::Next : Flow::Exit; },
        // The disc the text asked for, refused: the article window, if any, still shows the
        // text it showed, and keeps its title.
        [&] {
            FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
            const bool mostrato = lemma.IsLoaded() && lemma.DatiLemmaCorrente().CodiceCorrente() == riga->CodiceTesto;
            // A refusal needs all three signs: the text was on another disc, the article window
            // does not show it, and the disc number has not moved. With disc 1 in use and a text
            // on disc 2, a number still at 1 and no such text on show mean refused; a number now
            // at 2 lets the steps go on.
            if (!altro_disco || mostrato || gNumeroCDCorrente != disco) return Flow::Next;
            rifiutato = true;
            return Flow::Exit;
        },
        [&] {
            FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
            if (!lemma.IsLoaded()) return;
            FinestraZEL2001* fl = lemma.FinestraZEL();
            if (!fl) return;
            fl->SetTitoloFinestra(riga->Descrizione);
            // The article window is laid out again only when there was a heading to remove; if it
            // was already empty its layout still holds.
            if (!fl->TitoloBacchettone().empty()) {
                fl->SetTitoloBacchettone("");
                lemma.ForzaResize();
            }
            lemma.SetPulsanteCollegato(PulsanteTitolo(FinestraZEL(), kPulsanteTesto));
        },
    });
    return avanti;
}

// An atlas that has closed has no index to open or move: the disc change its map's text
// asked for, agreed to, closes it while the opener is still positioning it.
Avanti FrmAtlanteStorico::ApriFinestraStrutturaAtlante() {
    // A closed atlas or an unset hook answers true, so the opener carries on as if the step had
    // succeeded.
    if (!IsLoaded() || !m_estensioni.ApriFinestraStrutturaAtlante) return true;
    return m_estensioni.ApriFinestraStrutturaAtlante();
}

Avanti FrmAtlanteStorico::SeDeviAndareSuUnAltroItemVacci() {
    if (!IsLoaded() || !m_estensioni.SeDeviAndareSuUnAltroItemVacci) return true;
    return m_estensioni.SeDeviAndareSuUnAltroItemVacci();
}

void FrmAtlanteStorico::CambioCD() {
    RunStep("CambioCD", [&] {
        // Only disc 3 recolours the layer toolbar; a change to another disc leaves its colours
        // alone.
        if (gNumeroCDCorrente != 3) return;
        if (controls::ToolbarZel2001* t = ToolbarZelPulsantiLayer()) ImpostaColoriOggettoConColoriCD(*t, gColoriCD[3], false);
    });
}

// ---- Layout and activation ----------------------------------------------------------------------

void FrmAtlanteStorico::Form_Resize() {
    RunStep("Form_Resize", [&] {
        FinestraZEL2001* f = FinestraZEL();
        if (!f) return;
        const std::int32_t px = PixelX();
        // The frame is moved first, since the client measures read next depend on its new size.
        f->Move(0, 0, ScaleWidth(), ScaleHeight());
        const std::int32_t sl = f->ScaleLeft(), st = f->ScaleTop(), sw = f->ScaleWidth(), sh = std::max(0, f->ScaleHeight());
        controls::ToolbarZel2001& layer = *ToolbarZelPulsantiLayer();
        forms::Label& sfondo = *LblSfondoBianco();
        if (isAtlanteStorico()) {
            const std::int32_t w = layer.Width();
            layer.Move(sl + sw - w, st, w, sh);
            // Two pixels are held back here and given to the map below. With a client width of
            // 9000 twips, a toolbar of 405 and 15 twips per pixel, the background is 8565 wide and
            // the map 8595, which ends exactly where the toolbar starts. The floor of zero covers
            // a window narrower than the toolbar.
            sfondo.Move(sl, st, std::max(0, sw - w - 2 * px), sh);
        } else {
            layer.SetVisible(false);
            sfondo.Move(sl, st, std::max(0, sw - 2 * px), sh);
        }
        // Uses the background's new width, so the background has to be placed before the map.
        OCXCartaInterattiva()->Move(sl, st, sfondo.Width() + 2 * px, sh);
        controls::ToolbarZel2001& toolbar = *ToolbarZel();
        // Puts the text buttons to the left of the title bar's own toolbar, with one pixel between
        // them.
        const std::int32_t left = sl + f->ToolbarPrincipale().Left() - toolbar.Width() - px;
        // The border's pixels are added as twips, as the window always placed it.
        const std::int32_t top = 7 * px + f->SpessoreBordoInPixel();
        toolbar.Move(left, top);
    });
}

void FrmAtlanteStorico::OCXCartaInterattiva_ResizeTroppoGrande(std::int32_t& MaxDimensioneX,
                                                               std::int32_t& MaxDimensioneY) {
    RunStep("OCXCartaInterattiva_ResizeTroppoGrande", [&] {
        FinestraZEL2001& f = *FinestraZEL();
        // Centred on the whole client width, layer toolbar included; no wider than the map
        // area left of it.
        std::int32_t left = f.ScaleLeft() + (f.ScaleWidth() - MaxDimensioneX) / 2;
        // A map larger than the area would start at a negative offset. With a client area 9000
        // wide starting at 0, a map of 6000 starts at 1500, while one of 10000 would start at -500
        // and is brought back to 0, its width then cut to the background's.
        if (left < f.ScaleLeft()) left = f.ScaleLeft();
        std::int32_t top = f.ScaleTop() + (f.ScaleHeight() - MaxDimensioneY) / 2;
        if (top < f.ScaleTop()) top = f.ScaleTop();
        // Relies on the background width set by the last Form_Resize, which already leaves out the
        // layer toolbar in the historical atlas.
        const std::int32_t width = std::min(MaxDimensioneX, LblSfondoBianco()->Width());
        const std::int32_t height = std::min(MaxDimensioneY, f.ScaleHeight());
        OCXCartaInterattiva()->Move(left, top, width, height);
    });
}

void FrmAtlanteStorico::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            if (FinestraZEL2001* f = FinestraZEL()) f->Activate();
        },
    });
}

void FrmAtlanteStorico::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(FinestraZEL()); });
}

void FrmAtlanteStorico::Form_Unload() {
    // Comes first so that IsInit is already false while the window's own windows are being closed,
    // and a text or description asked for meanwhile finds no database and stops early.
    DeInit();
    ChiudiFinestreProprie(*this);
}

}  // namespace vek
