// The search of the atlases: its controls, lifecycle, list rows, search and choice.
#include "search/FrmFinestraRicercaGenerica.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "atlases/FrmAtlanteStandard.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FormAttivo.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/SystemHelpers.h"
#include "common/StradaPerNome.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Recordset.h"
#include "search/RegoleRicercaGenerica.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {

// Design heights in pixels: at 15 twips to the pixel, 18 gives 270 twips for the band and 15 gives
// 225 for the box, the same figures Design uses. InizializzaControlli applies them again with the
// real screen ratio.
constexpr std::int32_t kAltezzaBandaPx = 18;
constexpr std::int32_t kAltezzaCasellaPx = 15;
// The frame's sub-type as designed, before the window manager sets the atlas's.
constexpr std::int32_t kSottoTipoProgetto = 13;

// Asked again at each use, so sizes follow the ratio the application reports at that moment.
std::int32_t Pixel() { return forms::Application::Get().TwipsPerPixel(); }

// A remembered row read back as a whole number; nothing when it is not one.
std::optional<std::int64_t> LeggiPosizione(const std::string& testo) {
    std::int64_t valore = 0;
    const char* fine = testo.data() + testo.size();
    const auto [ptr, ec] = std::from_chars(testo.data(), fine, valore);
    // The whole text must be a number: "42" gives 42, while "42x" stops before the end and gives
    // nothing. An empty text and a value too large for 64 bits also give nothing. A negative
    // number does pass, so the caller has to check the range.
    if (ec != std::errc() || ptr != fine || testo.empty()) return std::nullopt;
    return valore;
}

}  // namespace

FrmFinestraRicercaGenerica::FrmFinestraRicercaGenerica() : forms::Form("FrmFinestraRicercaGenerica") {
    SetName("FrmFinestraRicercaGenerica");
}

FrmFinestraRicercaGenerica& FrmFinestraRicercaGenerica::Instance() {
    return forms::DefaultInstance<FrmFinestraRicercaGenerica>::Get();
}

bool FrmFinestraRicercaGenerica::HasInstance() { return forms::DefaultInstance<FrmFinestraRicercaGenerica>::Exists(); }

void FrmFinestraRicercaGenerica::Design() {
    // The frame comes first because the controls below are added to it and not to the form. Its
    // sub-type is a placeholder until ApriRicercaGenerica opens the window with the one of the
    // calling atlas.
    m_finestra = ApplicaPreamboloFinestra(*this, {.back_color = forms::vbWindowBackground,
                                                  .form = RettangoloForm{0, 0, 7065, 5580},
                                                  .cornice = RettangoloTwips{0, 0, 7065, 5580},
                                                  .sottotipo = kSottoTipoProgetto,
                                                  .titolo = "RICERCA GENERICA",
                                                  .colore_testo_bacchettone = kColoreTestoBacchettoneGrigio});

    m_pulsante_vai = m_finestra->Add<controls::PulsanteZel2001>("PulsanteZelVaiAlLemma");
    // Drawing stays off while the button is being set up; InizializzaControlli turns it on again
    // at load, after the colours and the size are in place.
    m_pulsante_vai->SetAutoRefresh(false);
    m_pulsante_vai->SetGestioneDirettaMouse(true);
    m_pulsante_vai->SetColoreTestoHighlight(gfx::Rgb(64, 128, 128));
    m_pulsante_vai->SetTipoPulsante(0);
    m_pulsante_vai->SetAltezzaInPixel(21);
    m_pulsante_vai->SetLarghezzaInPixel(70);
    m_pulsante_vai->SetCaption(" VAI AL LEMMA ");

    // The band is a plain background for the borderless text box that sits on it: box top 22 plus
    // height 225 ends at 247, inside the band's 270, and the list starts right below at 270.
    m_shp_sfondo = m_finestra->Add<forms::Shape>("ShpSfondoSelezione");
    m_shp_sfondo->SetShape(forms::Shape::kRectangle);
    m_shp_sfondo->SetBackStyle(forms::vbOpaque);
    m_shp_sfondo->SetBackColor(forms::vbWindowBackground);
    m_shp_sfondo->SetFillStyle(forms::vbFSSolid);
    m_shp_sfondo->SetFillColor(forms::vbWindowBackground);
    m_shp_sfondo->SetBorderStyle(forms::vbBSNone);
    m_shp_sfondo->Move(0, 0, 7065, 270);

    m_txt_selezione = m_finestra->Add<forms::TextBox>("TxtSelezione");
    m_txt_selezione->SetBorderStyle(0);
    // A multi-line box would take Return as a line break, which is why TxtSelezione_KeyPress
    // clears that key.
    m_txt_selezione->SetMultiLine(true);
    m_txt_selezione->SetMaxLength(127);
    m_txt_selezione->SetFontName("Arial");
    m_txt_selezione->SetFontSize(9);
    m_txt_selezione->Move(30, 22, 6990, 225);

    m_lista = m_finestra->Add<lists::ListaZEL2001>("ListaZEL");
    m_lista->Move(0, 270, 7065, 4500);
}

void FrmFinestraRicercaGenerica::Wire() {
    OnLoad = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
    OnUnload = [this](int&) { Form_Unload(); };
    // The frame, the list, the box and the button are dereferenced here, so Design must have built
    // them before this runs.
    m_finestra->ClickPulsante = [this](std::int16_t& index) { FinestraZEL_ClickPulsante(index); };
    m_lista->vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
        ListaZEL_vRichiestaItem(primo, numero, premuto);
    };
    // Of the values the list sends with a row, just the numeric one is used: it is the zero-based
    // record position that ListaZEL_vRichiestaItem stored in the row.
    m_lista->SelezioneItem = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t, const std::string&,
                                    double numerico, const std::string&) { ListaZEL_SelezioneItem(numerico); };
    m_lista->ConfermaSelezione = [this](std::int32_t, std::int32_t, const std::string&, std::int16_t,
                                        const std::string&, double numerico,
                                        const std::string&) { ListaZEL_ConfermaSelezione(numerico); };
    m_txt_selezione->Change = [this] { TxtSelezione_Change(); };
    m_txt_selezione->KeyPress = [this](int& key_ascii) { TxtSelezione_KeyPress(key_ascii); };
    m_pulsante_vai->Click = [this] { PulsanteZelVaiAlLemma_Click(); };
}

// ---- Public members ---------------------------------------------------------------------

void FrmFinestraRicercaGenerica::SetPulsanteCollegato(controls::PulsanteZel2001* pulsante) {
    RunStep("PulsanteCollegato", [&] {
        // Held weakly, since the button belongs to the atlas and may go before this window does. A
        // null argument drops the link.
        m_pulsante_collegato = pulsante ? pulsante->weak_from_this() : std::weak_ptr<forms::Control>();
        // State 0 becomes 2 while the search is linked, and Form_Unload turns 2 back to 0. A
        // button in another state is left as it is.
        if (pulsante && pulsante->stato() == 0) pulsante->Setstato(2);
    });
}

controls::PulsanteZel2001* FrmFinestraRicercaGenerica::PulsanteCollegato() const {
    // The cast holds because SetPulsanteCollegato is what fills this link, and it takes that type.
    // The temporary lock ends with this statement, so the pointer does not keep the button alive:
    // use it at once and do not store it.
    return static_cast<controls::PulsanteZel2001*>(m_pulsante_collegato.lock().get());
}

void FrmFinestraRicercaGenerica::SetFormDiPartenzaDellaRicerca(forms::Form* form) {
    // A weak link again: the search does not prolong the life of the atlas form that opened it.
    m_form_di_partenza = form ? form->weak_from_this() : std::weak_ptr<forms::Control>();
}

forms::Form* FrmFinestraRicercaGenerica::FormDiPartenzaDellaRicerca() const {
    return static_cast<forms::Form*>(m_form_di_partenza.lock().get());
}

void FrmFinestraRicercaGenerica::SetRecordSetRicerca(jet::Recordset* rs) {
    // A row remembered from the previous atlas means nothing in these records.
    m_posizione_selezionata.clear();
    // The field name is passed along with the records, so SetNomeCampoTesto has to be called
    // before this.
    m_elenco.Prendi(rs, m_nome_campo_testo);
}

// ---- Lifecycle --------------------------------------------------------------------------

void FrmFinestraRicercaGenerica::Form_Load() {
    // The controls are prepared before the list is filled, because RiempiLista makes a row current
    // and that already asks for rows to draw.
    RunSteps("Form_Load", {
        [&] { InizializzaControlli(); },
        [&] { return RiempiLista(); },
    });
}

void FrmFinestraRicercaGenerica::InizializzaControlli() {
    lists::ListaZEL2001& lista = *m_lista;
    controls::PulsanteZel2001& pulsante = *m_pulsante_vai;
    RunSteps("InizializzaControlli", {
        [&] { lista.SetAutoRefresh(false); },
        [&] {
            // The main window's picture strip serves both the extra icons and the buttons of the
            // list, so the main form is needed when this window loads.
            const std::shared_ptr<forms::PictureBox> striscia = FrmPrincipale::Instance().PicPulsantiIconeVarie();
            lista.SetPictureBoxContenenteIconeAggiuntive(striscia);
            lista.SetPictureBoxContenentePulsanti(striscia);
        },
        [&] { lista.SetAltezzaPulsantiInPixel(17); },
        [&] { lista.SetLarghezzaPulsantiInPixel(17); },
        [&] { ImpostaColoriOggettoConColoriCD(lista, ColoriCDCorrenti(), false); },
        [&] { lista.SetAutoRefresh(true); },
        [&] { lista.Refresh(); },
        [&] { pulsante.SetAutoRefresh(false); },
        [&] { ImpostaColoriOggettoConColoriCD(pulsante, ColoriCDCorrenti(), false); },
        [&] { pulsante.SetAltezzaInPixel(21); },
        [&] { pulsante.SetLarghezzaInPixel(70); },
        [&] { pulsante.SetTipoPulsante(0); },
        [&] { pulsante.SetAutoRefresh(true); },
        [&] { pulsante.Refresh(); },
        [&] { m_shp_sfondo->SetHeight(kAltezzaBandaPx * Pixel()); },
        [&] { m_txt_selezione->SetHeight(kAltezzaCasellaPx * Pixel()); },
    });
}

Avanti FrmFinestraRicercaGenerica::RiempiLista() {
    if (m_nome_campo_testo.empty()) {
        // The message appears just when IsVbRunning says so; otherwise the list stays unfilled in
        // silence. In both cases the answer is true, so a missing field name does not stop the
        // load.
        if (IsVbRunning()) Presenter().MsgBox("manca il nome del campo testo", vbOKOnly, "");
        return true;
    }
    // The records are tested before the list is switched to virtual mode, since the steps below
    // count and read them.
    if (!m_elenco.Recordset()) {
        if (IsVbRunning()) Presenter().MsgBox("recordset mancante", vbOKOnly, "");
        return true;
    }
    lists::ListaZEL2001& lista = *m_lista;
    // Kept outside the steps so that the list's answer reaches the caller. On a stop the last two
    // steps are skipped, and the list is not redrawn.
    Avanti avanti = true;
    RunSteps("RiempiLista", {
        [&] { lista.SetAutoRefresh(false); },
        [&] { lista.SetVirtualMode(true); },
        [&] { lista.SetvTextBoxCollegato(m_txt_selezione); },
        [&] {
            // The list counts in 32 bits while the records count in 64, so the total is capped:
            // 3,000,000,000 rows would be given as 2,147,483,647.
            const std::int64_t righe = m_elenco.NumeroRighe();
            lista.SetvNumrecordTotali(
                static_cast<std::int32_t>(std::min<std::int64_t>(righe, std::numeric_limits<std::int32_t>::max())));
        },
        // Asks for the first rows and selects record 1, which remembers row 0.
        [&] {
            avanti = lista.SetvItemCorrente(1);
            return Prosegue(avanti);
        },
        [&] { lista.SetAutoRefresh(true); },
        [&] { lista.Refresh(); },
    });
    return avanti;
}

void FrmFinestraRicercaGenerica::Form_Activate() {
    RunSteps("Form_Activate", {
        [&] { ImpostaFormAttivo(*this); },
        [&] {
            // An activation can find no frame, so the pointer is tested first.
            if (m_finestra) m_finestra->Activate();
        },
    });
}

void FrmFinestraRicercaGenerica::Form_Deactivate() {
    RunStep("Form_Deactivate", [&] { DisattivaCornice(m_finestra.get()); });
}

void FrmFinestraRicercaGenerica::Form_Resize() {
    // A resize with no frame has nothing to lay out, and the steps below dereference it.
    if (!m_finestra) return;
    FinestraZEL2001& f = *m_finestra;
    LayoutRicercaGenerica l;
    // The order matters: the frame takes the new size first, and its toolbar position and inner
    // area are then read for the button and for the other controls. The layout is shared by the
    // steps, so the moves must follow its calculation.
    RunSteps("Form_Resize", {
        [&] { f.Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] { RiposizionaPulsanteZelVaiAlLemma(); },
        [&] {
            MisureRicercaGenerica m;
            m.sl = f.ScaleLeft();
            m.st = f.ScaleTop();
            m.sw = f.ScaleWidth();
            m.sh = f.ScaleHeight();
            m.pixel = Pixel();
            // The heights are taken from the controls as they stand, so the values set at load
            // carry through to the layout. The button's measures are not filled in here, and the
            // button part of this result is not used.
            m.altezza_banda = m_shp_sfondo->Height();
            m.altezza_casella = m_txt_selezione->Height();
            l = CalcolaLayoutRicercaGenerica(m);
        },
        [&] { m_shp_sfondo->Move(l.banda.left, l.banda.top, l.banda.width, l.banda.height); },
        [&] { m_txt_selezione->Move(l.casella.left, l.casella.top, l.casella.width, l.casella.height); },
        [&] { m_lista->Move(l.lista.left, l.lista.top, l.lista.width, l.lista.height); },
    });
}

void FrmFinestraRicercaGenerica::RiposizionaPulsanteZelVaiAlLemma() {
    RunStep("RiposizionaPulsanteZelVaiAlLemma", [&] {
        FinestraZEL2001& f = *m_finestra;
        // Just the measures that place the button are filled in, and just its two coordinates are
        // taken from the result; the band, box and list come from the separate calculation in
        // Form_Resize.
        MisureRicercaGenerica m;
        m.sl = f.ScaleLeft();
        m.pixel = Pixel();
        m.sinistra_toolbar = f.ToolbarPrincipale().Left();
        m.larghezza_pulsante = m_pulsante_vai->Width();
        m.bordo_px = f.SpessoreBordoInPixel();
        // The toolbar's left edge and the button's own width enter the calculation, so this must
        // run again whenever the frame moves its toolbar, as Form_Resize does.
        const LayoutRicercaGenerica l = CalcolaLayoutRicercaGenerica(m);
        m_pulsante_vai->Move(l.sinistra_pulsante, l.alto_pulsante);
    });
}

void FrmFinestraRicercaGenerica::Form_Unload() {
    RunStep("Form_Unload", [&] {
        controls::PulsanteZel2001* pulsante = PulsanteCollegato();
        if (!pulsante) return;
        bool ha_finestra = false;
        // The window handle is asked for with errors ignored: if the question itself fails, the
        // flag stays false and the button counts as gone.
        IgnoraErrori([&] { ha_finestra = pulsante->hWnd() > 0; });
        // A button whose atlas is gone is not touched.
        if (!ha_finestra) return;
        // Undoes what SetPulsanteCollegato did. A state other than 2 was set by someone else and
        // is kept.
        if (pulsante->stato() == 2) pulsante->Setstato(0);
        m_pulsante_collegato.reset();
    });
}

// ---- The list and the box ---------------------------------------------------------------

std::int32_t FrmFinestraRicercaGenerica::SottoTipo() const {
    // The frame carries the sub-type of the atlas being searched, which decides both the text of
    // the rows and what a choice opens. With no frame the design value is the answer.
    return m_finestra ? m_finestra->SottoTipoFinestra() : kSottoTipoProgetto;
}

void FrmFinestraRicercaGenerica::ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                                         std::int32_t IndiceItemCorrentementePremuto) {
    bool posizionato = false;
    IgnoraErrori([&] {
        // A trial move to the first row wanted, from the list's count from 1 to the records' count
        // from 0. If it fails, as it may with no records, the request is dropped without a
        // message.
        m_elenco.Posiziona(static_cast<std::int64_t>(IndicePrimo) - 1);
        posizionato = true;
    });
    if (!posizionato) return;
    RunStep("ListaZEL_vRichiestaItem", [&] {
        jet::Recordset& rs = *m_elenco.Recordset();
        const std::int32_t sottotipo = SottoTipo();
        for (std::int32_t i = 1; i <= NumeroItemRichiesti; ++i) {
            // The loop counter is the row's place in the block asked for, and this is its place
            // among all records, from 1. With IndicePrimo 41 and i 3 the record is 43: position 42
            // is read, and 42 is stored in row 3.
            const std::int64_t record = static_cast<std::int64_t>(IndicePrimo) + i - 1;
            // The list may ask for more rows than remain after the last record.
            if (record > m_elenco.NumeroRighe()) break;
            m_elenco.Posiziona(record - 1);
            // State 2 marks the row the list reports as pressed; the others get 0.
            const std::int32_t stato = record == IndiceItemCorrentementePremuto ? 2 : 0;
            const std::string testo = TestoRigaRicercaGenerica(rs, m_nome_campo_testo, sottotipo);
            m_lista->ModificaDatoItem(i, stato, testo, 0, "", static_cast<double>(record - 1), "");
        }
    });
}

void FrmFinestraRicercaGenerica::ListaZEL_SelezioneItem(double ItemDataNumerico) {
    RunStep("ListaZEL_SelezioneItem", [&] {
        // The position travels through the list as a double and is rounded back to a whole number,
        // then kept as text in the form LeggiPosizione reads.
        m_posizione_selezionata = std::to_string(static_cast<std::int64_t>(std::llround(ItemDataNumerico)));
    });
}

void FrmFinestraRicercaGenerica::ListaZEL_ConfermaSelezione(double ItemDataNumerico) {
    RunStep("ListaZEL_ConfermaSelezione", [&] {
        // The confirmed row is remembered again here, so the opening does not depend on an earlier
        // selection event. This step ends before the opening, which may unload the window.
        m_posizione_selezionata = std::to_string(static_cast<std::int64_t>(std::llround(ItemDataNumerico)));
    });
    if (!MostraOggettoDellaRicerca()) return;
}

void FrmFinestraRicercaGenerica::TxtSelezione_Change() {
    RunStep("TxtSelezione_Change", [&] {
        // The list writes a chosen row's text into the box with the box disabled.
        if (!m_txt_selezione->Enabled()) return;
        // When the search finds no row, the list stays on its current one, and so does the
        // remembered position.
        const std::optional<std::int64_t> riga = m_elenco.Cerca(m_txt_selezione->Text());
        if (!riga) return;
        // From zero-based row to the list's count from 1: row 42 becomes item 43. Making it
        // current is what remembers it, so Return then opens the row the typing reached.
        if (!m_lista->SetvItemCorrente(static_cast<std::int32_t>(*riga + 1))) return;
    });
}

void FrmFinestraRicercaGenerica::TxtSelezione_KeyPress(int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // No line break enters the box.
    KeyAscii = 0;
    if (!MostraOggettoDellaRicerca()) return;
}

void FrmFinestraRicercaGenerica::PulsanteZelVaiAlLemma_Click() {
    // Opens the row remembered last, whether it came from a click in the list or from typing.
    if (!MostraOggettoDellaRicerca()) return;
}

void FrmFinestraRicercaGenerica::FinestraZEL_ClickPulsante(std::int16_t /*Index*/) {
    // The index is ignored: whichever frame button is pressed, the window closes.
    RunStep("FinestraZEL_ClickPulsante", [&] { UnloadFormPerBacoSP4(*this); });
}

// ---- The choice -------------------------------------------------------------------------

Avanti FrmFinestraRicercaGenerica::MostraOggettoDellaRicerca() {
    // No row chosen yet, or one these records do not hold: nothing to open.
    const std::optional<std::int64_t> riga = LeggiPosizione(m_posizione_selezionata);
    // With 10 records the valid positions run from 0 to 9. Outside them the answer is still true,
    // as there was nothing to open and the caller may go on.
    if (!riga || *riga < 0 || *riga >= m_elenco.NumeroRighe()) return true;
    // Tells the last step whether something was opened. It is set just before each opening; if
    // that opening answers with a stop, the steps end there and the window is not unloaded.
    bool mostrato = false;
    return RunSteps("MostraOggettoDellaRicerca", {
        [&] { m_elenco.Posiziona(*riga); },
        [&] {
            jet::Recordset& rs = *m_elenco.Recordset();
            const std::int32_t sottotipo = SottoTipo();
            switch (sottotipo) {
                case kFinestraAtlanteGeopolitico:
                    // The whole map that holds the place; the area itself plays no part.
                    mostrato = true;
                    return ProsegueDopoApertura(AMBIENTE_ApriAmbiente(kAmbienteAtlanteGeopolitico,
                                                                      rs.GetField("CodiceImmagine").AsString(), true,
                                                                      kNessunAmbiente, nullptr, "", "", ""));
                case kFinestraAtlanteStorico:
                    mostrato = true;
                    return ProsegueDopoApertura(AMBIENTE_ApriAmbiente(kAmbienteAtlanteStoria,
                                                                      rs.GetField("Codice").AsString(), true,
                                                                      kNessunAmbiente, nullptr, "", "", ""));
                // These four sub-types share one form, which is moved by name to the record's code
                // instead of having an environment opened.
                case kFinestraAtlanteMusica:
                case kFinestraAtlanteArte:
                case kFinestraAntologiaPoesia:
                case kFinestraAntologiaTeatro: {
                    const std::int32_t codice = rs.GetField("Codice").AsLong();
                    mostrato = true;
                    // The move may run the loop: on a stop the search window is left as it is.
                    if (RunStep("VaiAlCodice", [&] {
                            return ChiamaStradaPerNome(FrmAtlanteStandard::Instance(), "VaiAlCodice",
                                                       {forms::Variant(static_cast<std::int64_t>(codice))});
                        }) == Flow::Exit) {
                        return Avanti(false);
                    }
                    break;
                }
                default:
                    // The flag stays false on this path, so the search window remains open after
                    // the message.
                    Presenter().MsgBox("Ambiente non gestito", vbOKOnly, "");
                    break;
            }
            return Avanti(true);
        },
        [&] {
            // Unloading comes last because the steps before it still read this window's records
            // and frame.
            if (mostrato) UnloadFormPerBacoSP4(*this);
        },
    }) == Flow::Next;
}

// ---- Opening from an atlas --------------------------------------------------------------

Avanti ApriRicercaGenerica(forms::Form& atlante, controls::PulsanteZel2001* pulsante, std::int32_t sottotipo,
                           const std::string& campo, jet::Recordset* rs) {
    // Set up before any step that can run the loop, so that the end of the function can ask
    // whether the calling atlas is still there.
    const FinestraRichiedente chi(&atlante);
    FrmFinestraRicercaGenerica& ricerca = FrmFinestraRicercaGenerica::Instance();
    if (IsFinestraLoaded(&ricerca)) {
        FinestraZEL2001* f = ricerca.FinestraZEL();
        // There is one search window for all the atlases, and the frame's sub-type tells which of
        // them it was opened for.
        const bool stesso_atlante = f && f->SottoTipoFinestra() == sottotipo;
        if (stesso_atlante && ricerca.Visible()) {
            // The button works as a toggle.
            UnloadFormPerBacoSP4(ricerca);
            return !FineDelProgrammaRichiesta();
        }
        // Its own button is released by its unload.
        if (!UnloadFormPerBacoSP4(ricerca, true, atlante)) return false;
    }
    forms::Form* proprietaria = &atlante;
    // The order is binding. The field name precedes the records, which are taken with it, and both
    // precede the opening, whose load fills the list from them. The button is linked after the old
    // window has gone, since that unload releases whatever button is linked.
    const Flow flusso = RunSteps("ApriRicercaGenerica", {
        [&] { ricerca.SetNomeCampoTesto(campo); },
        [&] { ricerca.SetRecordSetRicerca(rs); },
        [&] { ricerca.SetFormDiPartenzaDellaRicerca(&atlante); },
        [&] { ricerca.SetPulsanteCollegato(pulsante); },
        [&] {
            return ApriFinestra(ricerca, kFinestraRicercaAtlante, -1, proprietaria, nullptr, sottotipo, true, -1, -1,
                                -1, -1);
        },
    });
    if (flusso == Flow::Exit) return false;
    // Opening can run the loop, so the caller may go on just if its atlas is still present and the
    // program is not ending.
    return chi.Presente() && !FineDelProgrammaRichiesta();
}

}  // namespace vek
