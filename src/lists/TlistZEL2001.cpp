// The tree list control: properties, items, selection and painting.
#include "lists/TlistZEL2001.h"

#include <algorithm>
#include <cmath>

#include "common/MessagePresenter.h"
#include "common/SollevaEvento.h"
#include "lists/MembriPerNome.h"
#include "lists/Protocollo.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

// Shows a tree as rows made of an icon cell from a picture strip and a text, keeps a scroll bar in
// step with them and raises the owner's selection events. m_albero holds the items, the visible
// rows and the first row on the page, and this class turns them into positions in twips. Refresh
// reorganises the tree and then calls Repaint, which draws the rows one by one and afterwards
// settles the scroll bar. Repaint draws nothing until a strip and a cell width are set, and added
// items need a Refresh to appear. Many members run through Leggi or RunStep, so a failure goes to
// the failure protocol and a getter then answers its fallback value.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

// nearbyint follows the current rounding mode, by default halves to the even neighbour: 2.5 gives
// 2 and 3.5 gives 4, where std::round would give 3 for the first.
std::int32_t Arrotonda(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

gfx::Color Colore(std::int32_t c) { return static_cast<gfx::Color>(c); }

// Only spaces at the end are cut, and a text made of spaces alone becomes empty.
std::string TrimDestra(const std::string& s) {
    const auto fine = s.find_last_not_of(' ');
    return fine == std::string::npos ? std::string() : s.substr(0, fine + 1);
}

}  // namespace

TlistZEL2001::TlistZEL2001() : forms::UserControl("TlistZEL2001") {
    SetAutoRedraw(true);
    SetBackColor(forms::vbWindowBackground);
    SetFontName("Arial");
    SetFontSize(9);
    SetFontTransparent(true);
    // The default size is written in twips and divided into pixels: at 15 twips per pixel it is
    // 320 by 240.
    SetBounds(gfx::Rect::FromXYWH(0, 0, 4800 / Tpp(), 3600 / Tpp()));
    m_scrollbar = std::make_shared<controls::ScrollbarZel2001>();
    m_scrollbar->SetName("ScrollbarZelV");
    AddChild(m_scrollbar);
    RunStep("UserControl_Initialize", [&] {
        m_albero.SetPrimaRigaVisibile(1);
        m_albero.SetRigaCorrente(1);
        m_scrollbar->SetOrientamento(1);
        // The bar stays hidden until Repaint finds more rows than it could draw.
        m_scrollbar->SetVisible(false);
    });
    // The handler captures a raw this, so the bar must not raise UserScroll once this control is
    // gone.
    m_scrollbar->UserScroll = [this](std::int32_t value) { ScrollbarZelV_UserScroll(value); };
    RegistraMembri(*this);
}

TlistZEL2001::~TlistZEL2001() = default;

void TlistZEL2001::SetAbilitaHilightSuMouseMove(bool bAbilita) {
    // The flag is stored inverted. Turning the highlight off also calls FineHover at once, without
    // waiting for another mouse event.
    m_disabilita_hilight = !bAbilita;
    if (!bAbilita) FineHover();
}

void TlistZEL2001::SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip) {
    // Null is accepted: Repaint and the row painter test the pointer before using it.
    m_striscia = std::move(strip);
    if (AutoRefresh()) Refresh();
}

void TlistZEL2001::SetPictureBoxContenentePulsantiScrollbar(std::shared_ptr<forms::PictureBox> strip) {
    m_striscia_scrollbar = std::move(strip);
    if (AutoRefresh()) Refresh();
}

// The cell is kept in pixels and these two answer in twips, the unit of the drawing calls: 20
// pixels at 15 twips give 300.
std::int32_t TlistZEL2001::AltezzaPulsanti() const { return m_cella_h * Tpp(); }
std::int32_t TlistZEL2001::LarghezzaPulsanti() const { return m_cella_w * Tpp(); }
std::int32_t TlistZEL2001::BordoScrollbar() const { return Tpp(); }

// The text height is measured once, on the first request: the row height then changes
// only with the cell height, whatever later happens to the font.
std::int32_t TlistZEL2001::AltezzaItem() {
    return Leggi("AltezzaItem", [&] {
        if (m_altezza_testo_item == 0) m_altezza_testo_item = Arrotonda(TextHeight("QqLlg"));
        // The icon cell sets the row height unless the text is taller: a cell of 300 with a text
        // of 345 gives 345.
        return std::max(AltezzaPulsanti(), m_altezza_testo_item);
    }, std::int32_t{0});
}

std::int32_t TlistZEL2001::NumItemVisualizzabili() {
    const std::int32_t h = AltezzaItem();
    // AltezzaItem answers 0 when its step failed, so this test also protects the division below.
    if (h <= 0) return 0;
    // Whole rows only: a height of 3600 with rows of 270 gives 13, and the partial row is dropped.
    return Arrotonda(ScaleHeight()) / h;
}

std::int32_t TlistZEL2001::IndicePrimoItemVisibile() {
    return Leggi("IndicePrimoItemVisibile", [&] { return m_albero.Riga(1); }, std::int32_t{0});
}

std::int32_t TlistZEL2001::ItemCorrente() {
    return Leggi("ItemCorrente", [&] { return m_albero.ItemCorrente(); }, std::int32_t{0});
}

std::int32_t TlistZEL2001::AltezzaTestoSingoloItem(std::int32_t lIndex) {
    return Leggi("AltezzaTestoSingoloItem", [&] { return Arrotonda(TextHeight(m_albero.Item(lIndex).testo)); },
                 std::int32_t{0});
}

std::int32_t TlistZEL2001::MaxAltezza(std::int32_t lNumItemVisibili) {
    return Leggi("MaxAltezza", [&] {
        // -1 asks for the current number of visible rows; another count is used as given.
        const std::int64_t n = lNumItemVisibili == -1 ? NumItemVisibili() : lNumItemVisibili;
        // The product is taken in 64 bits, so 10,000,000 rows of 300 give 3,000,000,000 and raise
        // error 6 instead of wrapping round.
        const std::int64_t h = n * AltezzaItem();
        if (h > INT32_MAX || h < INT32_MIN) throw VbError(6, "TlistZEL2001", "Overflow");
        return static_cast<std::int32_t>(h);
    }, std::int32_t{0});
}

std::int32_t TlistZEL2001::MaxLarghezza() {
    return Leggi("MaxLarghezza", [&] {
        std::int32_t massimo = 0;
        const std::int32_t cella = LarghezzaPulsanti();
        // Goes through all items, including those in closed branches, so opening a branch does not
        // change the answer.
        for (std::int32_t i = 1; i <= m_albero.NumItem(); ++i) {
            const DatoItemTlist& item = m_albero.Item(i);
            // At 15 twips per pixel, a text of 1500 and a cell of 240 give 60 + 1500 + 240 = 1800;
            // an additional icon adds another 300.
            std::int32_t w = 4 * Tpp() + Arrotonda(TextWidth(item.testo)) + cella;
            if (item.IndiceIconaAggiuntiva >= 0) w += cella + 4 * Tpp();
            massimo = std::max(massimo, w);
        }
        return massimo;
    }, std::int32_t{0});
}

// ---- Items -------------------------------------------------------------------------

void TlistZEL2001::Clear() {
    RunStep("Clear", [&] {
        // The hover ends while the tree still has its items.
        FineHover();
        m_albero.Clear();
        m_scrollbar->SetVisible(false);
        SetFillColor(Colore(m_colori.sfondo));
        SetFillStyle(forms::vbFSSolid);
    });
    // The final drawing runs without the operation's failure handling.
    Line(0, 0, ScaleWidth(), ScaleHeight(), Colore(m_colori.sfondo), forms::LineKind::FilledBox);
}

void TlistZEL2001::AggiungiDatoItem(std::int32_t Livello, std::int32_t StatoSottolivello, bool Visible,
                                    std::int32_t stato, const std::string& testo, std::int16_t IndiceIconaAggiuntiva,
                                    const std::string& CDCollegati, double ItemDataNumerico,
                                    const std::string& ItemDataStringa) {
    RunStep("AggiungiDatoItem", [&] {
        // The braces follow the field order of DatoItemTlist, where CDCollegati comes before
        // IndiceIconaAggiuntiva, the reverse of the parameters. Nothing is repainted here, so a
        // long list can be filled at the cost of one Refresh.
        m_albero.Aggiungi({Livello, StatoSottolivello, Visible, stato, testo, CDCollegati, IndiceIconaAggiuntiva,
                           ItemDataNumerico, ItemDataStringa});
    });
}

void TlistZEL2001::ModificaDatoItem(std::int32_t Index, std::int32_t Livello, std::int32_t StatoSottolivello,
                                    bool Visible, std::int32_t stato, const std::string& testo,
                                    std::int16_t IndiceIconaAggiuntiva, const std::string& CDCollegati,
                                    double ItemDataNumerico, const std::string& ItemDataStringa) {
    RunStep("ModificaDatoItem", [&] {
        // An index past the last item brings up a message and leaves the tree unchanged.
        if (Index > m_albero.NumItem()) {
            Presenter().MsgBox("Dato " + std::to_string(Index) + " Non inizializzato. Usare prima la AggiungiDatoItem",
                               forms::vbOKOnly, "");
            return;
        }
        m_albero.Modifica(Index, {Livello, StatoSottolivello, Visible, stato, testo, CDCollegati,
                                  IndiceIconaAggiuntiva, ItemDataNumerico, ItemDataStringa});
    });
}

std::int32_t TlistZEL2001::StatoItem(std::int32_t Index) {
    return Leggi("StatoItem", [&] { return m_albero.Item(Index).stato; }, std::int32_t{0});
}
void TlistZEL2001::SetStatoItem(std::int32_t Index, std::int32_t stato) {
    // Writes the field in place and does not repaint, even with AutoRefresh on.
    RunStep("StatoItem", [&] { m_albero.Item(Index).stato = stato; });
}
std::int32_t TlistZEL2001::StatoSottolivello(std::int32_t Index) {
    return Leggi("StatoSottolivello", [&] { return m_albero.Item(Index).StatoSottolivello; }, std::int32_t{0});
}
void TlistZEL2001::SetStatoSottolivello(std::int32_t Index, std::int32_t valore) {
    // Goes through the tree's own setter, unlike SetStatoItem, which writes the item's field
    // directly.
    RunStep("StatoSottolivello", [&] { m_albero.SetStatoSottolivello(Index, valore); });
}
std::string TlistZEL2001::testo(std::int32_t Index) {
    return Leggi("testo", [&] { return m_albero.Item(Index).testo; }, std::string());
}
std::string TlistZEL2001::CDCollegati(std::int32_t Index) {
    return Leggi("CDCollegati", [&] { return m_albero.Item(Index).CDCollegati; }, std::string());
}
double TlistZEL2001::ItemDataNumerico(std::int32_t Index) {
    return Leggi("ItemDataNumerico", [&] { return m_albero.Item(Index).ItemDataNumerico; }, 0.0);
}
std::string TlistZEL2001::ItemDataStringa(std::int32_t Index) {
    return Leggi("ItemDataStringa", [&] { return m_albero.Item(Index).ItemDataStringa; }, std::string());
}
std::int32_t TlistZEL2001::Livello(std::int32_t Index) {
    return Leggi("Livello", [&] { return m_albero.Item(Index).Livello; }, std::int32_t{0});
}

// ---- Selection ---------------------------------------------------------------------

Avanti TlistZEL2001::SelezionaItemDaIndiceEScatenaEventoSelezione(std::int32_t lIndiceDaSelezionare) {
    // Remains true when ApriOggettoCollegato finds no handler.
    Avanti avanti = true;
    // The order matters: the item is pressed and, with AutoRefresh on, painted before the owner's
    // handler runs, so the handler already finds the new selection in place.
    RunSteps("SelezionaItemDaIndiceEScatenaEventoSelezione", {
        [&] { m_albero.PremiItem(lIndiceDaSelezionare); },
        [&] {
            if (AutoRefresh()) Refresh();
        },
        [&] { avanti = ApriOggettoCollegato(lIndiceDaSelezionare, false); },
    });
    return avanti;
}

void TlistZEL2001::SelezionaItemDaItemDataStringa(const std::string& sStringaItemData) {
    RunStep("SelezionaItemDaItemDataStringa", [&] {
        const std::int32_t trovato = m_albero.CercaItemDataStringa(sStringaItemData);
        // The search has already given an index, so it travels as lIndiceArrayDiretto and codice
        // is just filled with 0. Without a match the selection stays as it was.
        if (trovato > 0) SelezionaItemDaItemDataNumerico(0, trovato);
    });
}

void TlistZEL2001::SelezionaItemDaItemDataNumerico(std::int32_t codice, std::int32_t lIndiceArrayDiretto) {
    // Unlike the selection by index above, this does not call ApriOggettoCollegato. The tree is
    // given the number of rows that fit because that depends on the control's height.
    RunSteps("SelezionaItemDaItemDataNumerico", {
        [&] { m_albero.SelezionaDaItemDataNumerico(codice, lIndiceArrayDiretto, NumItemVisualizzabili()); },
        [&] {
            if (AutoRefresh()) Refresh();
        },
    });
}

Avanti TlistZEL2001::ApriOggettoCollegato(std::int32_t index, bool conferma) {
    Avanti avanti = true;
    RunStep("ApriOggettoCollegato", [&] {
        // conferma chooses which of the two events is raised. With no handler attached to that
        // event the item is not even looked up, and the answer stays true.
        if (conferma ? !ConfermaSelezione : !SelezioneSuClickSingolo) return;
        // Keep the control alive while the owner's handler runs.
        std::shared_ptr<forms::Control> protezione = weak_from_this().lock();
        DatoItemTlist& i = m_albero.Item(index);
        if (conferma) {
            avanti = SollevaEvento(*this, ConfermaSelezione, index, i.Livello, i.StatoSottolivello, i.Visible, i.stato,
                                   i.testo, i.IndiceIconaAggiuntiva, i.CDCollegati, i.ItemDataNumerico,
                                   i.ItemDataStringa);
        } else {
            avanti = SollevaEvento(*this, SelezioneSuClickSingolo, index, i.Livello, i.StatoSottolivello, i.Visible,
                                   i.stato, i.testo, i.IndiceIconaAggiuntiva, i.CDCollegati, i.ItemDataNumerico,
                                   i.ItemDataStringa);
        }
    });
    return avanti;
}

void TlistZEL2001::Sposta(std::int32_t lLeft, std::int32_t lTop, std::int32_t lWidth, std::int32_t lHeight) {
    RunStep("Sposta", [&] {
        SetLeft(lLeft);
        SetTop(lTop);
        SetWidth(lWidth);
        SetHeight(lHeight);
    });
}

void TlistZEL2001::Refresh() {
    // Repaint reads its rows from m_albero, so the tree has to be reorganised first.
    RunSteps("Refresh", {
        [&] { m_albero.Riorganizza(-1, AlberoTlist::kRicostruisci); },
        [&] { Repaint(); },
    });
}

// ---- Painting ----------------------------------------------------------------------

void TlistZEL2001::AggiornaSuperficie() {
    // The qualified name matters: a plain Refresh() would call this class's own, which calls
    // Repaint, which ends here again, without end.
    IgnoraErrori([&] { forms::UserControl::Refresh(); });
}

void TlistZEL2001::ApplicaBold(bool bold) {
    if (Font().bold != bold) SetFontBold(bold);
}

// seconda_volta marks the call that Repaint makes to itself after hiding the bar, and limits it to
// one extra pass.
void TlistZEL2001::Repaint(bool seconda_volta) {
    RunStep("Repaint", [&]() -> Flow {
        // Either strip is enough to go on; with neither, or with no cell width, the control is
        // left untouched and m_repaints does not advance.
        if ((!m_striscia && !m_striscia_scrollbar) || m_cella_w < 1) return Flow::Exit;
        ++m_repaints;
        SetBackColor(Colore(m_colori.sfondo));
        // A bar that already has pictures keeps them, even if the strip has been replaced since.
        if (!m_scrollbar->PicturePulsanti() && m_striscia_scrollbar) {
            m_scrollbar->SetOrientamento(1);
            m_scrollbar->InizializzaIconePulsanti(m_striscia_scrollbar, 10, 10, 1, 2);
        }
        const std::int32_t h = AltezzaItem();
        const std::int32_t fit = NumItemVisualizzabili();
        const std::int32_t visibili = NumItemVisibili();
        std::int32_t prima = m_albero.PrimaRigaVisibile();
        // Keep the last page full.
        if (visibili - prima + 1 < fit && prima > 1) {
            // With 20 visible rows, 8 that fit and prima at 18, just 3 rows would show, so prima
            // becomes 20 - 8 + 1 = 13. When all rows fit, max holds it at 1.
            prima = std::max(1, visibili - fit + 1);
            m_albero.SetPrimaRigaVisibile(prima);
        }
        Cls();
        std::int32_t disegnate = 0;
        for (std::int32_t k = 1; k <= fit; ++k) {
            const std::int32_t item = m_albero.Riga(prima + k - 1);
            // Riga answers 0 past the last visible row, which ends a page that is not full.
            if (item == 0) break;
            DisegnaItemDaIndiceEPosizioneY((k - 1) * h, item, false);
            ++disegnate;
        }
        const std::int32_t larghezza = Arrotonda(ScaleWidth());
        const std::int32_t altezza = Arrotonda(ScaleHeight());
        if (disegnate < visibili) {
            controls::ScrollbarZel2001& sb = *m_scrollbar;
            // The bar is laid out again only when it was hidden, the row count changed or the
            // control was resized; plain scrolling just moves its value.
            if (!sb.Visible() || sb.Max() != visibili + 1 || m_ridimensionato) {
                m_ridimensionato = false;
                // Automatic repainting is off while position and range change, so the bar is not
                // drawn with half of its new values; one Refresh follows.
                sb.SetAutoRefresh(false);
                sb.Move(larghezza - sb.Width(), 0, sb.Width(), altezza);
                // The bar counts the row just after the last one drawn. With 20 rows and 8 drawn
                // it runs from 9 to 21: prima 1 gives the value 9 and prima 13 gives 21, the end
                // of the range.
                sb.SetMin(disegnate + 1);
                sb.SetMax(visibili + 1);
                sb.SetLargeChange(disegnate + 1);
                sb.SetValue(prima + disegnate);
                sb.SetAutoRefresh(true);
                sb.Refresh();
                sb.SetVisible(true);
            } else {
                sb.SetValue(prima + disegnate);
            }
            RiaggiornaBordoScrollbar();
        } else if (m_scrollbar->Visible() || m_ridimensionato) {
            m_ridimensionato = false;
            m_scrollbar->SetVisible(false);
            RiaggiornaBordoScrollbar();
            // The rows were drawn with the bar still showing, so they are painted once more with
            // its space free. The inner call also updates the surface, hence the exit.
            if (!seconda_volta) {
                Repaint(true);
                return Flow::Exit;
            }
        }
        AggiornaSuperficie();
        return Flow::Next;
    });
}

void TlistZEL2001::DisegnaItemDaIndice(std::int32_t lIndiceItem, std::int32_t lRigaVisibile) {
    RunStep("DisegnaItemDaIndice", [&] {
        if (lRigaVisibile < 1) return;
        // Turns a row of the whole visible list into a place on the page: with the first row at
        // 13, row 15 is place 3 and starts two row heights down. Rows scrolled off either end are
        // skipped.
        const std::int32_t k = lRigaVisibile - m_albero.PrimaRigaVisibile() + 1;
        if (k > NumItemVisualizzabili() || k < 1) return;
        DisegnaItemDaIndiceEPosizioneY((k - 1) * AltezzaItem(), lIndiceItem, true);
    });
}

void TlistZEL2001::DisegnaItemDaIndiceEPosizioneY(std::int32_t lPosizioneY, std::int32_t lIndiceItem,
                                                  bool bRiaggiornaBordo) {
    RunStep("DisegnaItemDaIndiceEPosizioneY", [&] {
        if (lIndiceItem < 1) return;
        const DatoItemTlist& item = m_albero.Item(lIndiceItem);
        const int tpp = Tpp();
        const AspettoRiga aspetto = AspettoRigaPerStato(item.stato, m_colori);
        // Applied before the text is measured, since the weight can change its size. A state
        // without a boldness of its own leaves the font as it is.
        if (aspetto.bold) ApplicaBold(*aspetto.bold);
        const std::int32_t h = AltezzaItem();
        // Centres the text in the row: a height of 300 and a text of 210 leave 45 above it.
        const std::int32_t y_testo = lPosizioneY + (h - Arrotonda(TextHeight(item.testo))) / 2;
        // Each level below the first moves the row 10 pixels to the right: level 3 at 15 twips per
        // pixel gives 300.
        const std::int32_t rientro = Arrotonda((item.Livello - 1) * 10.0 * tpp);
        std::int32_t colonna = 0;
        switch (item.StatoSottolivello) {
            case 2: colonna = m_icona_chiuso; break;
            case 1: colonna = m_icona_aperto; break;
            // An item whose state is neither 1 nor 2 shows its own icon if it has one from 1 up,
            // otherwise the common m_icona_foglia.
            default: colonna = item.IndiceIconaAggiuntiva >= 1 ? item.IndiceIconaAggiuntiva : m_icona_foglia; break;
        }
        // Strip columns count from 1 and strip rows from 0. With cells of 16 by 20 pixels at 15
        // twips, column 3 and row 1 start at 480 and 300.
        const double sx = static_cast<double>(colonna - 1) * m_cella_w * tpp;
        const double sy = static_cast<double>(aspetto.riga_striscia) * m_cella_h * tpp;
        const std::int32_t cella_w = LarghezzaPulsanti();
        const std::int32_t cella_h = AltezzaPulsanti();
        const double larghezza = ScaleWidth();
        // The background goes down first, because it would cover an icon or text already drawn.
        Line(rientro, lPosizioneY, larghezza, lPosizioneY + cella_h - tpp, Colore(aspetto.sfondo),
             forms::LineKind::FilledBox);
        // A strip that fails to paint costs the row its icon, but the text below is still printed.
        IgnoraErrori([&] {
            if (m_striscia && m_striscia->GetPicture()) {
                PaintPicture(m_striscia->GetPicture(), rientro, lPosizioneY, cella_w, cella_h, sx, sy, cella_w,
                             cella_h);
            }
        });
        if (aspetto.contorno) {
            // The box overlaps the icon cell by one pixel and runs one pixel past the control's
            // width, so its right side falls out of view.
            Line(rientro + cella_w - tpp, lPosizioneY, larghezza + tpp, lPosizioneY + cella_h - tpp,
                 Colore(*aspetto.contorno), forms::LineKind::Box);
        }
        SetCurrentX(rientro + cella_w + 2 * tpp);
        SetCurrentY(y_testo);
        SetForeColor(Colore(aspetto.testo));
        Print(item.testo, false);
        // The row's background reaches the right edge, so the band beside the bar must be cleared
        // again after a single row is drawn. Repaint passes false and clears it once for the page.
        if (bRiaggiornaBordo && m_scrollbar->Visible()) RiaggiornaBordoScrollbar();
    });
}

void TlistZEL2001::RiaggiornaBordoScrollbar() {
    IgnoraErrori([&] {
        // The band starts one pixel left of the bar: a width of 4800 with a bar of 240 and a
        // border of 15 gives 4545.
        const double x = ScaleWidth() - m_scrollbar->Width() - BordoScrollbar();
        Line(x, 0, ScaleWidth(), ScaleHeight(), Colore(m_colori.sfondo), forms::LineKind::FilledBox);
    });
}

// Measured with the boldness the item's own state gives its text, so a bold pressed row
// is not taken for fitting when only its plain text would.
bool TlistZEL2001::IsTestoItemContenutoCompletamenteNelControllo(std::int32_t lIndiceItem) {
    return Leggi("IsTestoItemContenutoCompletamenteNelControllo", [&] {
        const DatoItemTlist& item = m_albero.Item(lIndiceItem);
        const int tpp = Tpp();
        const std::int32_t rientro = Arrotonda((item.Livello - 1) * 10.0 * tpp);
        std::int32_t disponibile = Arrotonda(ScaleWidth());
        // A visible bar takes its own width and a gap of 2 pixels from the room for text.
        if (m_scrollbar->Visible()) disponibile -= m_scrollbar->Width() + 2 * tpp;
        const std::string t = TrimDestra(item.testo);
        const AspettoRiga aspetto = AspettoRigaPerStato(item.stato, m_colori);
        const bool bold = aspetto.bold.value_or(Font().bold);
        // The last width is kept with its text and boldness, so asking again about the same row
        // needs no new measurement.
        if (t != m_testo_misurato || bold != m_bold_misurato) {
            const bool prima = Font().bold;
            ApplicaBold(bold);
            m_larghezza_misurata = Arrotonda(TextWidth(t));
            // The earlier weight is put back, so a question about one row does not alter how the
            // next is drawn.
            ApplicaBold(prima);
            m_testo_misurato = t;
            m_bold_misurato = bold;
        }
        // Adds up the same indentation, cell and gap that the row painter uses; an exact fit
        // counts as fitting. If the step fails, the answer is true.
        return m_larghezza_misurata + rientro + LarghezzaPulsanti() + 2 * tpp <= disponibile;
    }, true);
}

}  // namespace vek::lists
