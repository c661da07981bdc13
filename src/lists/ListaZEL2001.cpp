// The list control: the row store, properties, sizes and painting.
#include "lists/ListaZEL2001.h"

#include <algorithm>
#include <cmath>

#include "lists/MembriPerNome.h"
#include "lists/Protocollo.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

// Stores list rows in slots numbered from 1 and paints the ones that fit. Repaint drives the
// drawing: it counts the rows that fit, corrects the top row, hands each row to
// DisegnaItemDaIndiceEPosizioneY and then fits the scroll bar to the result. In virtual mode the
// slots stand for a window on the owner's records, slot i being record m_v_primo + i - 1, and
// m_num_item becomes the number of rows that fit. Repaint does nothing until the button strip and
// its cell width are set.
int Tpp() { return forms::Application::Get().TwipsPerPixel(); }
std::int32_t Arrotonda(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
gfx::Color Colore(std::int32_t c) { return static_cast<gfx::Color>(c); }

// A guard against a garbage index making the store allocate without end; real rows
// (stored or virtual) stay far below it.
constexpr std::int32_t kIndiceMassimo = 10'000'000;

[[noreturn]] void FuoriIntervallo() { throw VbError(9, "ListaZEL2001", "Subscript out of range"); }

std::string TrimDestra(const std::string& s) {
    const auto fine = s.find_last_not_of(' ');
    return fine == std::string::npos ? std::string() : s.substr(0, fine + 1);
}

}  // namespace

ListaZEL2001::ListaZEL2001() : forms::UserControl("ListaZEL2001") {
    SetAutoRedraw(true);
    SetFontName("Arial");
    SetFontSize(9);
    SetFontTransparent(true);
    SetBounds(gfx::Rect::FromXYWH(0, 0, 4800 / Tpp(), 3600 / Tpp()));
    m_colori.sfondo = 0xFFFFFF;
    m_colori.testo_highlight = 0xFFFFFF;
    SetBackColor(Colore(m_colori.sfondo));
    m_scrollbar = std::make_shared<controls::ScrollbarZel2001>();
    m_scrollbar->SetName("ScrollbarZelV");
    AddChild(m_scrollbar);
    RunStep("UserControl_Initialize", [&] {
        m_scrollbar->SetOrientamento(1);
        m_scrollbar->SetVisible(false);
    });
    m_scrollbar->UserScroll = [this](std::int32_t value) {
        if (!ScrollbarZelV_UserScroll(value)) return;
    };
    RegistraMembri(*this);
}

ListaZEL2001::~ListaZEL2001() {
    // The linked text box outlives the list: its key hook becomes a pass-through.
    if (m_aggancio_attivo) *m_aggancio_attivo = false;
}

// ---- Store -------------------------------------------------------------------------

DatoItemLista& ListaZEL2001::Slot(std::int32_t index) {
    if (index < 1 || index > kIndiceMassimo) FuoriIntervallo();
    // Writing row 5 of an empty store makes slots 1 to 5, but does not change m_num_item.
    if (m_items.size() < static_cast<std::size_t>(index)) m_items.resize(static_cast<std::size_t>(index));
    return m_items[static_cast<std::size_t>(index) - 1];
}

DatoItemLista ListaZEL2001::Leggi(std::int32_t index) const {
    if (index < 1) FuoriIntervallo();
    // Reading does not grow the store: a row past its end reads as a blank one in state 0.
    if (static_cast<std::size_t>(index) > m_items.size()) return {};
    return m_items[static_cast<std::size_t>(index) - 1];
}

void ListaZEL2001::ScriviStato(std::int32_t index, std::int32_t stato) {
    Slot(index).stato = stato;
    // Pressing a row makes it the current one without releasing another. In virtual mode slot 3
    // with m_v_primo 41 records 43 as pressed; a disabled press, state 5, moves nothing here.
    if (stato == 2) {
        m_corrente = index;
        if (m_virtual_mode) m_v_premuto = m_v_primo + index - 1;
    }
}

void ListaZEL2001::SetNumItem(std::int32_t n) { m_num_item = std::max(0, n); }

std::int32_t ListaZEL2001::StatoItem(std::int32_t Index) {
    // The qualified name is needed because the member Leggi hides the namespace's helper; inside
    // the lambda the member is meant.
    return lists::Leggi("StatoItem", [&] { return Leggi(Index).stato; }, std::int32_t{0});
}
void ListaZEL2001::SetStatoItem(std::int32_t Index, std::int32_t stato) {
    RunStep("StatoItem", [&] { ScriviStato(Index, stato); });
}
std::string ListaZEL2001::testo(std::int32_t Index) {
    return lists::Leggi("testo", [&] { return Leggi(Index).testo; }, std::string());
}
std::string ListaZEL2001::CDCollegati(std::int32_t Index) {
    return lists::Leggi("CDCollegati", [&] { return Leggi(Index).CDCollegati; }, std::string());
}
double ListaZEL2001::ItemDataNumerico(std::int32_t Index) {
    return lists::Leggi("ItemDataNumerico", [&] { return Leggi(Index).ItemDataNumerico; }, 0.0);
}
std::string ListaZEL2001::ItemDataStringa(std::int32_t Index) {
    return lists::Leggi("ItemDataStringa", [&] { return Leggi(Index).ItemDataStringa; }, std::string());
}

void ListaZEL2001::ModificaDatoItem(std::int32_t Index, std::int32_t stato, const std::string& testo,
                                    std::int16_t IndiceIconaAggiuntiva, const std::string& CDCollegati,
                                    double ItemDataNumerico, const std::string& ItemDataStringa) {
    RunStep("ModificaDatoItem", [&] {
        // An index out of range throws here, before any field is written. The reference survives
        // ScriviStato, which asks for the same slot again and so cannot grow the store.
        DatoItemLista& slot = Slot(Index);
        ScriviStato(Index, stato);
        slot.testo = testo;
        slot.CDCollegati = CDCollegati;
        slot.IndiceIconaAggiuntiva = IndiceIconaAggiuntiva;
        slot.ItemDataNumerico = ItemDataNumerico;
        slot.ItemDataStringa = ItemDataStringa;
    });
}

// The row is stored before the count grows, so a row that cannot be stored is not
// counted either.
void ListaZEL2001::AggiungiDatoItem(std::int32_t stato, const std::string& testo, std::int16_t IndiceIconaAggiuntiva,
                                    const std::string& CDCollegati, double ItemDataNumerico,
                                    const std::string& ItemDataStringa) {
    RunStep("AggiungiDatoItem", [&] {
        // SetNumItem can bring the count this high without storing a row, and adding 1 would then
        // be undefined.
        if (m_num_item == INT32_MAX) throw VbError(6, "ListaZEL2001", "Overflow");
        const std::int32_t index = m_num_item + 1;
        Slot(index);
        ModificaDatoItem(index, stato, testo, IndiceIconaAggiuntiva, CDCollegati, ItemDataNumerico, ItemDataStringa);
        m_num_item = index;
    });
}

void ListaZEL2001::Clear() {
    RunSteps("Clear", {
        [&] {
            FineHover(true);
            m_primo = 1;
            m_corrente = 1;
            m_v_corrente = 1;
            m_num_item = 0;
            m_v_totali = 0;
            m_v_primo = 0;
            m_v_premuto = 0;
        },
        [&] { m_scrollbar->SetVisible(false); },
        [&] {
            SetFillColor(Colore(m_colori.sfondo));
            SetFillStyle(forms::vbFSSolid);
        },
        [&] {
            // The slots stay, with their numeric and string data. State 3 makes a slot that is
            // counted again before it is written show as disabled.
            for (DatoItemLista& slot : m_items) {
                slot.testo.clear();
                slot.CDCollegati.clear();
                slot.stato = 3;
                slot.IndiceIconaAggiuntiva = 0;
            }
        },
        [&] {
            IgnoraErrori([&] {
                Line(0, 0, ScaleWidth(), ScaleHeight(), Colore(m_colori.sfondo), forms::LineKind::FilledBox);
            });
        },
    });
}

void ListaZEL2001::SvuotaInModoMemorizzato() {
    {
        // Drops the hold when the block ends, even by an exception, so Clear below runs with
        // drawing on. While it is held, a Repaint still sets the top row and the scroll bar.
        struct Trattieni {
            bool& attivo;
            ~Trattieni() { attivo = false; }
        } trattieni{m_disegno_trattenuto};
        m_disegno_trattenuto = true;
        SetVirtualMode(false);
    }
    Clear();
}

// ---- Properties --------------------------------------------------------------------

void ListaZEL2001::SetAbilitaHilightSuMouseMove(bool on) {
    m_hilight = on;
    if (!on) FineHover(true);
}

void ListaZEL2001::SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip) {
    Imposta(m_striscia_pulsanti, std::move(strip));
}

void ListaZEL2001::SetPictureBoxContenenteIconeAggiuntive(std::shared_ptr<forms::PictureBox> strip) {
    Imposta(m_striscia_icone, std::move(strip));
}

std::int32_t ListaZEL2001::AltezzaPulsanti() const { return m_cella_h * Tpp(); }
std::int32_t ListaZEL2001::LarghezzaPulsanti() const { return m_cella_w * Tpp(); }
std::int32_t ListaZEL2001::BordoScrollbar() const { return Tpp(); }

std::int32_t ListaZEL2001::AltezzaItem() {
    return lists::Leggi("AltezzaItem", [&] {
        // 0 stands for not yet measured; later calls reuse the height. The sample has tall letters
        // and descenders. With cells of 300 twips and text of 210 a row is 300 high.
        if (m_altezza_testo_item == 0) m_altezza_testo_item = Arrotonda(TextHeight("QqLlg"));
        return std::max(AltezzaPulsanti(), m_altezza_testo_item);
    }, std::int32_t{0});
}

std::int32_t ListaZEL2001::RigheCheStanno() {
    const std::int32_t h = AltezzaItem();
    // The division drops a partly visible row: 3700 twips over rows of 300 hold 12. A height of 0
    // is kept out of the divisor.
    return h > 0 ? Arrotonda(ScaleHeight()) / h : 0;
}

std::int32_t ListaZEL2001::NumItemVisualizzabili() {
    std::int32_t n = RigheCheStanno();
    // This query also writes: in virtual mode it sets the count to the rows that fit, so a caller
    // needing the old count must read it first.
    if (m_virtual_mode) m_num_item = n;
    else n = std::min(n, m_num_item);
    return n;
}

std::int32_t ListaZEL2001::RigheConRecord(std::int32_t righe) const {
    if (!m_virtual_mode) return righe;
    // With 25 records and record 21 on top, 25 - 21 + 1 leaves 5 rows to show, even if 12 fit. A
    // top past the end gives 0.
    const std::int64_t rimasti = static_cast<std::int64_t>(m_v_totali) - std::max(m_v_primo, 1) + 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rimasti, 0, righe));
}

std::int32_t ListaZEL2001::MaxAltezza(std::int32_t lNumItemVisibili) {
    return lists::Leggi("MaxAltezza", [&] {
        const std::int64_t n = lNumItemVisibili == -1 ? m_num_item : lNumItemVisibili;
        // The product is taken in 64 bits, since 8,000,000 rows of 300 twips make 2,400,000,000,
        // beyond a signed 32-bit value.
        const std::int64_t h = n * AltezzaItem();
        if (h > INT32_MAX || h < INT32_MIN) throw VbError(6, "ListaZEL2001", "Overflow");
        return static_cast<std::int32_t>(h);
    }, std::int32_t{0});
}

std::int32_t ListaZEL2001::MaxLarghezza() {
    return lists::Leggi("MaxLarghezza", [&] {
        std::int32_t massimo = 0;
        for (std::int32_t i = 1; i <= m_num_item; ++i) {
            const DatoItemLista item = Leggi(i);
            std::int32_t w = Arrotonda(TextWidth(item.testo) + 4 * Tpp());
            if (item.IndiceIconaAggiuntiva >= 0) w += LarghezzaPulsanti();
            massimo = std::max(massimo, w);
        }
        return massimo;
    }, std::int32_t{0});
}

std::int32_t ListaZEL2001::AltezzaTestoSingoloItem(std::int32_t lIndex) {
    return lists::Leggi("AltezzaTestoSingoloItem", [&] { return Arrotonda(TextHeight(Leggi(lIndex).testo)); },
                        std::int32_t{0});
}

void ListaZEL2001::Refresh() { Repaint(); }

// ---- Painting ----------------------------------------------------------------------

void ListaZEL2001::AggiornaSuperficie() {
    // The base class is named because the list's own Refresh calls Repaint, which ends here and
    // would recurse without end.
    IgnoraErrori([&] { forms::UserControl::Refresh(); });
}

void ListaZEL2001::ApplicaBold(bool bold) {
    if (Font().bold != bold) SetFontBold(bold);
}

void ListaZEL2001::Repaint(bool seconda_volta) {
    RunStep("Repaint", [&]() -> Flow {
        if (!m_striscia_pulsanti || m_cella_w < 1) return Flow::Exit;
        const bool disegna = !m_disegno_trattenuto;
        if (disegna) ++m_repaints;
        SetBackColor(Colore(m_colori.sfondo));
        if (!m_scrollbar->PicturePulsanti()) {
            m_scrollbar->SetOrientamento(1);
            m_scrollbar->SetMax(30);
            m_scrollbar->InizializzaIconePulsanti(m_striscia_pulsanti, 10, 10, 1, 2);
        }
        const std::int32_t h = AltezzaItem();
        // Read before NumItemVisualizzabili, which replaces m_num_item in virtual mode.
        const std::int32_t prima = m_num_item;
        const std::int32_t stanno = NumItemVisualizzabili();
        // Pulls the top back when rows have gone: of 20 rows with 12 fitting, top 15 would leave 6
        // on screen, so it becomes 20 - 12 + 1 = 9.
        if (prima - m_primo + 1 < stanno && m_primo > 1) {
            m_primo = std::max(1, m_num_item - NumItemVisualizzabili() + 1);
        }
        if (disegna) Cls();
        // Rows past the owner's last record are left blank: they would show whatever an
        // earlier, longer record set left in those slots.
        const std::int32_t limite = m_virtual_mode ? RigheConRecord(m_num_item) : m_num_item;
        std::int32_t k = 1;
        for (std::int32_t j = 1; k <= limite; ++j) {
            if (!m_virtual_mode && j > stanno) break;
            const std::int32_t index = m_primo + j - 1;
            if (index < 1) break;
            DisegnaItemDaIndiceEPosizioneY((k - 1) * h, index, false);
            ++k;
        }
        std::int32_t s = k > 1 ? k - 1 : 1;
        std::int32_t n = 0;
        if (!m_virtual_mode) {
            s = NumItemVisualizzabili();
            n = m_num_item;
        } else {
            s = std::max(1, m_num_item);
        }
        const bool serve = m_virtual_mode ? m_v_totali > m_num_item : n > s;
        controls::ScrollbarZel2001& sb = *m_scrollbar;
        if (serve) {
            if (!sb.Visible() || m_ridisponi) {
                if (!Parent()) return Flow::Exit;
                const double larghezza = ScaleWidth();
                IgnoraErrori([&] {
                    sb.SetAutoRefresh(false);
                    sb.Move(larghezza - sb.Width(), 0, sb.Width(), ScaleHeight());
                    // The bar's value is the last row in view, not the first: with 100 rows and 12
                    // fitting it runs from 12 to 100, and top row 1 gives 12 + 1 - 1 = 12, top row
                    // 89 gives 100.
                    sb.SetMin(s);
                    sb.SetMax(m_virtual_mode ? m_v_totali : m_num_item);
                    // One page per track click (stored lists included).
                    sb.SetLargeChange(s);
                    sb.SetValue(s + (m_virtual_mode ? m_v_primo : m_primo) - 1);
                    sb.SetAutoRefresh(true);
                    sb.Refresh();
                    sb.SetVisible(true);
                });
            } else {
                sb.SetValue(s + (m_virtual_mode ? m_v_primo : m_primo) - 1);
            }
            if (disegna) RiaggiornaBordoScrollbar();
        } else if (sb.Visible() || m_ridisponi) {
            sb.SetVisible(false);
            if (disegna) RiaggiornaBordoScrollbar();
            m_ridisponi = false;
            // RiaggiornaBordoScrollbar has filled the place of the hidden bar and wiped the row
            // ends there, so the rows are painted again. The flag stops that second pass from
            // starting a third.
            if (!seconda_volta) {
                Repaint(true);
                return Flow::Exit;
            }
        }
        if (disegna) AggiornaSuperficie();
        return Flow::Next;
    });
}

void ListaZEL2001::DisegnaItemDaIndiceEPosizioneY(std::int32_t y, std::int32_t index, bool bordo) {
    RunStep("DisegnaItemDaIndiceEPosizioneY", [&] {
        if (index < 1) return;
        const DatoItemLista item = Leggi(index);
        const int tpp = Tpp();
        const std::int32_t h = AltezzaItem();
        const AspettoRiga aspetto = AspettoRigaPerStato(item.stato, m_colori);
        if (m_disegno_trattenuto) {
            // What drawing the row would leave behind, and nothing else.
            if (aspetto.bold) ApplicaBold(*aspetto.bold);
            if ((item.stato == 2 || item.stato == 5) && m_virtual_mode) m_v_premuto = m_v_primo + index - 1;
            IgnoraErrori([&] { SetForeColor(Colore(aspetto.testo)); });
            return;
        }
        // Text is centred by its own height: 210 twips in a row of 300 starts 45 down. It stays at
        // the row's top if the measuring fails.
        std::int32_t y_testo = y;
        IgnoraErrori([&] { y_testo = y + (h - Arrotonda(TextHeight(item.testo))) / 2; });
        const std::int32_t cella_w = LarghezzaPulsanti();
        const std::int32_t cella_h = AltezzaPulsanti();
        if (aspetto.bold) ApplicaBold(*aspetto.bold);
        if ((item.stato == 2 || item.stato == 5) && m_virtual_mode) m_v_premuto = m_v_primo + index - 1;
        const double larghezza = ScaleWidth();
        IgnoraErrori([&] {
            // One pixel is taken off the end: a cell of 300 twips at y 0 ends at 285, the start of
            // its last pixel row.
            Line(0, y, larghezza, y + cella_h - tpp, Colore(aspetto.sfondo), forms::LineKind::FilledBox);
        });
        std::int32_t inizio = 0;
        if (m_striscia_icone && item.IndiceIconaAggiuntiva > 0) {
            IgnoraErrori([&] {
                if (!m_striscia_icone->GetPicture()) return;
                // The strip has a column per icon and a row per state: icon 3 in state 1, with
                // cells of 20 by 20 pixels at 15 twips, is cut from x 600, y 300.
                const double sx = static_cast<double>(item.IndiceIconaAggiuntiva - 1) * m_cella_w * tpp;
                const double sy = static_cast<double>(aspetto.riga_striscia) * m_cella_h * tpp;
                PaintPicture(m_striscia_icone->GetPicture(), 0, y, cella_w, cella_h, sx, sy, cella_w, cella_h);
            });
            inizio = cella_w;
        }
        if (aspetto.contorno) {
            IgnoraErrori([&] {
                // Both upright sides lie one pixel outside the text area: without an icon they
                // fall off the surface and leave two horizontal lines; with one, the left side
                // crosses the icon's last pixel column.
                Line(inizio - tpp, y, larghezza + tpp, y + cella_h - tpp, Colore(*aspetto.contorno),
                     forms::LineKind::Box);
            });
        }
        IgnoraErrori([&] {
            SetCurrentX(inizio + 2 * tpp);
            SetCurrentY(y_testo);
            SetForeColor(Colore(aspetto.testo));
            Print(item.testo, false);
        });
        // The row was filled across the full width, over the strip beside the bar. Repaint passes
        // false and clears that strip once after its last row.
        if (bordo && m_scrollbar->Visible()) RiaggiornaBordoScrollbar();
    });
}

void ListaZEL2001::DisegnaItemDaIndice(std::int32_t index, std::int32_t posizione) {
    RunStep("DisegnaItemDaIndice", [&] {
        if (posizione < 1) return;
        // posizione places the row and index picks the data: with row 9 on top, position 11 is the
        // third row, at y 600 for rows of 300. Rows out of view are not drawn.
        const std::int32_t riga = posizione - m_primo + 1;
        if (riga < 1 || riga > NumItemVisualizzabili()) return;
        DisegnaItemDaIndiceEPosizioneY((riga - 1) * AltezzaItem(), index, true);
    });
}

void ListaZEL2001::RiaggiornaBordoScrollbar() {
    IgnoraErrori([&] {
        const double x = ScaleWidth() - m_scrollbar->Width() - BordoScrollbar();
        Line(x, 0, ScaleWidth(), ScaleHeight(), Colore(m_colori.sfondo), forms::LineKind::FilledBox);
    });
}

// Measured with the boldness of the row's own state (not of the row painted last).
bool ListaZEL2001::IsTestoItemContenutoCompletamenteNelControllo(std::int32_t index) {
    return lists::Leggi("IsTestoItemContenutoCompletamenteNelControllo", [&] {
        const int tpp = Tpp();
        const std::int32_t icona = m_striscia_icone ? LarghezzaPulsanti() : 0;
        std::int32_t spazio = Arrotonda(ScaleWidth());
        if (m_scrollbar->Visible()) spazio -= m_scrollbar->Width() + 2 * tpp;
        if (index <= -1) return true;
        const DatoItemLista item = Leggi(index);
        const std::string t = TrimDestra(item.testo);
        const bool bold = AspettoRigaPerStato(item.stato, m_colori).bold.value_or(Font().bold);
        // The last text and boldness measured are remembered, so repeated questions about one row
        // skip the measuring. The font's own boldness is put back for the next row painted.
        if (t != m_testo_misurato || bold != m_bold_misurato) {
            const bool prima = Font().bold;
            ApplicaBold(bold);
            m_larghezza_misurata = Arrotonda(TextWidth(t));
            ApplicaBold(prima);
            m_testo_misurato = t;
            m_bold_misurato = bold;
        }
        // At 4800 wide with a bar of 240 and 15 twips per pixel, 4530 is left; an icon of 300 and
        // the 30 before the text let a text of up to 4200 fit.
        return m_larghezza_misurata + icona + 2 * tpp <= spazio;
    }, true);
}

}  // namespace vek::lists
