#include "mediawindows/SpreadZEL2001.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "mediawindows/GeometriaSpreadZEL.h"
#include "mediawindows/RegoleSpreadZEL.h"
#include "platform/base/Reporter.h"
#include "platform/base/ScrollSteps.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "platform/grid/GridTextWidths.h"
#include "platform/system/Files.h"

namespace vek {

namespace {

constexpr int kCellaPulsante = 10;         // arrow icons: 10 x 10 pixel cells of the strip
constexpr int kMargineMessaggio = 8 * 15;  // twips around the text of a failed load
constexpr int kRighePerScatto = 3;         // rows a wheel notch scrolls, as the system's default
// The largest table file read: the workbook stream at its cap, with as much again for the
// rest of the compound file.
constexpr std::size_t kMaxByteFileTabella = 2 * grid::kMaxStreamBytes;

int Tondo(double twips) { return static_cast<int>(std::lround(twips)); }

// Fills `area` less every rectangle of `coperti` (what children paint over whole) with
// `colore`.
void RiempiAttorno(gfx::Dc& dc, const gfx::Rect& area, std::initializer_list<gfx::Rect> coperti, gfx::Color colore) {
    std::vector<gfx::Rect> parti{area}, resto;
    for (const gfx::Rect& coperto : coperti) {
        resto.clear();
        for (const gfx::Rect& parte : parti) {
            for (const gfx::Rect& pezzo : gfx::RectMinus(parte, coperto)) resto.push_back(pezzo);
        }
        parti.swap(resto);
    }
    for (const gfx::Rect& parte : parti) dc.FillRect(parte, colore);
}

// The picture box holding the grid: its window colour shows only where the grid does not
// cover it, so a scroll repaints the table once.
class SfondoSpread : public forms::PictureBox {
public:
    const grid::Grid* griglia = nullptr;
    void PaintEvent(gfx::Dc& dc) override {
        const gfx::Size size = ClientSize();
        const gfx::Rect area = gfx::Rect::FromXYWH(0, 0, size.cx, size.cy);
        const gfx::Rect coperto = griglia != nullptr && griglia->Visible() ? griglia->Bounds() : gfx::Rect{};
        RiempiAttorno(dc, area, {coperto}, gfx::ResolveColor(BackColor()));
    }
};

}  // namespace

SpreadZEL2001::SpreadZEL2001() : forms::UserControl("SpreadZEL2001") {
    SetCanGetFocus(false);
    auto sfondo = std::make_shared<SfondoSpread>();
    m_sfondo = sfondo;
    m_sfondo->SetName("PicSfondoSpread");
    m_sfondo->SetBorderStyle(0);
    m_sfondo->SetBackColor(forms::vbWindowBackground);
    m_sfondo->SetForeColor(forms::vbWindowText);
    AddChild(m_sfondo);
    m_griglia = grid::MakeGrid();
    m_griglia->SetName("vaSpread1");
    m_griglia->SetVisible(false);
    // A new control holds no table.
    m_griglia->Load(grid::Sheet{});
    m_sfondo->AddChild(m_griglia);
    sfondo->griglia = m_griglia.get();
    m_messaggio = std::make_shared<forms::Label>();
    m_messaggio->SetName("LblErroreTabella");
    m_messaggio->SetVisible(false);
    m_messaggio->SetBackStyle(0);
    m_messaggio->SetForeColor(forms::vbWindowText);
    m_messaggio->SetWordWrap(true);
    m_messaggio->SetAlignment(2);
    m_sfondo->AddChild(m_messaggio);
    m_scroll_v = std::make_shared<controls::ScrollbarZel2001>();
    m_scroll_v->SetName("ScrollbarZelV");
    AddChild(m_scroll_v);
    m_scroll_h = std::make_shared<controls::ScrollbarZel2001>();
    m_scroll_h->SetName("ScrollbarZelH");
    m_scroll_h->SetVisible(false);
    AddChild(m_scroll_h);
    RunStep("UserControl_Initialize", [&] {
        m_scroll_h->SetOrientamento(0);
        m_scroll_v->SetOrientamento(1);
    });
    m_scroll_h->UserScroll = [this](std::int32_t v) { ScrollbarZelH_UserScroll(v); };
    m_scroll_v->UserScroll = [this](std::int32_t v) { ScrollbarZelV_UserScroll(v); };
    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
}

void SpreadZEL2001::SetBackColor(std::int32_t colore) { forms::Control::SetBackColor(static_cast<gfx::Color>(colore)); }

void SpreadZEL2001::SetColoreCD(std::int32_t colore) {
    m_colore_cd = colore;
    RunSteps("ColoreCD", {
        [&] { m_scroll_v->SetColoreCD(colore); },
        [&] { m_scroll_h->SetColoreCD(colore); },
    });
}

void SpreadZEL2001::SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip) {
    m_pulsanti = std::move(strip);
    if (!m_pulsanti) return;
    RunSteps("PictureBoxContenentePulsanti", {
        [&] { m_scroll_v->InizializzaIconePulsanti(m_pulsanti, kCellaPulsante, kCellaPulsante, 1, 2); },
        [&] { m_scroll_h->InizializzaIconePulsanti(m_pulsanti, kCellaPulsante, kCellaPulsante, 3, 4); },
    });
}

void SpreadZEL2001::Move(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) {
    forms::Control::Move(left, top, width, height);
}

// ---- Loading -------------------------------------------------------------------------

void SpreadZEL2001::ApriFile(const std::string& nome_file, std::function<void(bool)> poi) {
    // A table still being read is given up: the last asked for is the one shown.
    m_lettura.reset();
    RunSteps("ApriFile", {
        [&] { RaiseResize(); },
    });
    LeggiFileExcell97InSpreadConGestioneErrore(nome_file, [poi = std::move(poi)](std::int32_t codice) {
        if (poi) poi(codice == kTabellaCaricata);
    });
}

void SpreadZEL2001::LeggiFileExcell97InSpreadConGestioneErrore(const std::string& nome_file,
                                                               std::function<void(std::int32_t)> poi) {
    RunSteps("LeggiFileExcell97InSpreadConGestioneErrore", {
        [&] { m_griglia->SetVisible(false); },
    });
    ApriFileExcel97(nome_file, [this, nome_file, poi = std::move(poi)](std::int32_t codice) {
        RunSteps("LeggiFileExcell97InSpreadConGestioneErrore", {
            [&] {
                m_codice = codice;
                if (codice != kTabellaCaricata) {
                    MostraErrore(codice, nome_file);
                    return Flow::Exit;
                }
                m_messaggio->SetVisible(false);
                m_griglia->Change([](grid::GridModel& m) {
                    m.ScrollBarsWhenNeeded = true;
                    m.GrayAreaColor = 0xFFFFFF;
                });
                m_griglia->SetVisible(true);
                return Flow::Next;
            },
            // A grid that cannot take the focus now (hidden while it loads) is left as it is.
            [&] {
                if (m_griglia->CanTakeFocus()) IgnoraErrori([&] { m_griglia->SetFocus(); });
            },
            [&] { ResizeVekScrollSpread(); },
        });
        poi(codice);
    });
}

namespace {

// What a table's read brings: the read's result and, for a workbook read, the grid's state
// made from its first sheet with the settings of every table, and laid out.
struct TabellaLetta {
    grid::ReadResult result = grid::ReadResult::Unreadable;
    grid::GridModel modello;
    std::optional<grid::GridLayout> disposizione;
    bool prima_colonna_misurata = true;
};

}  // namespace

void SpreadZEL2001::ApriFileExcel97(const std::string& nome_file, std::function<void(std::int32_t)> poi) {
    using Outcome = player::FileRead::Outcome;
    // The sheet is read, and the grid's state made and laid out, on the reading thread; a
    // sheet damaged part-way keeps what was read before the damage. What cannot be read
    // whole is no workbook, as a file the reader cannot open is, or (a failed read, a file
    // over the cap) one it cannot read.
    auto leggi = [larghezze = grid::Grid::TextWidths()](const std::uint8_t* data, std::size_t size, Outcome esito) {
        TabellaLetta letta;
        if (esito == Outcome::Whole) {
            NullReporter reporter;
            grid::Workbook libro = grid::ReadWorkbookBytes({data, size}, reporter, grid::Numbering::FromOne);
            letta.result = libro.result;
            if (libro.result == grid::ReadResult::Read) {
                letta.prima_colonna_misurata = PreparaTabella(letta.modello, std::move(libro.sheet), larghezze);
                letta.disposizione.emplace(letta.modello, larghezze.ZeroWidth());
            }
            return letta;
        }
        letta.result = esito == Outcome::Failed || esito == Outcome::TooLarge ? grid::ReadResult::Unreadable
                                                                              : grid::ReadResult::NotAWorkbook;
        return letta;
    };
    // The rest runs when the table has come (after the answer, when a question waits over
    // the control's window), while this read is the control's: the read goes with the
    // control, so the control is there when it arrives.
    m_lettura = player::FileRead::Then<TabellaLetta>(
        *this, nome_file, kMaxByteFileTabella, leggi, [this, nome_file, poi = std::move(poi)](TabellaLetta&& letta) {
            m_lettura.reset();
            std::int32_t codice = kTabellaCaricata;
            RunSteps("ApriFileExcel97", {
                [&] {
                    // The file system is asked whether the file is there only when the read
                    // failed: one it read is there, unless its name hides it.
                    const bool e_file = letta.result == grid::ReadResult::Read ? !system::IsHiddenName(nome_file)
                                                                               : IsFile(nome_file);
                    if (!e_file) {
                        codice = kTabellaMancante;
                        return Flow::Exit;
                    }
                    codice = CodiceLetturaDaRisultato(letta.result);
                    if (codice == kTabellaCaricata) {
                        m_griglia->Adopt(std::move(letta.modello), std::move(*letta.disposizione));
                    }
                    return Flow::Next;
                },
                [&] {
                    if (codice != kTabellaCaricata) return;
                    grid::Grid& griglia = *m_griglia;
                    if (!letta.prima_colonna_misurata) {
                        griglia.Change([&](grid::GridModel& m) { RestringiPrimaColonna(m, griglia.MaxTextColWidth(1)); });
                    }
                    m_scroll_v->SetVisible(true);
                    m_scroll_h->SetVisible(false);
                },
            });
            poi(codice);
        });
}

void SpreadZEL2001::MostraErrore(std::int32_t codice, const std::string& nome_file) {
    // Nothing of an earlier table stays behind.
    m_griglia->SetVisible(false);
    m_griglia->Load(grid::Sheet{});
    m_scroll_h->SetVisible(false);
    m_scroll_v->SetVisible(false);
    m_messaggio->SetCaption(StringaDiErroreLetturaFileExcel97(codice, nome_file));
    m_messaggio->SetVisible(true);
    PosizionaMessaggio();
}

void SpreadZEL2001::PosizionaMessaggio() {
    const int larghezza = std::max(m_sfondo->Width() - 2 * kMargineMessaggio, 0);
    m_messaggio->SetAutoSize(false);
    m_messaggio->Move(kMargineMessaggio, 0, larghezza, 0);
    m_messaggio->SetAutoSize(true);
    m_messaggio->Move(kMargineMessaggio, std::max((m_sfondo->Height() - m_messaggio->Height()) / 2, 0));
}

void SpreadZEL2001::AggiornaResize() {
    RunSteps("AggiornaResize", {
        [&] { m_griglia->SetVisible(m_codice == kTabellaCaricata); },
        [&] { ResizeVekScrollSpread(); },
    });
}

// ---- Layout and scrolling ------------------------------------------------------------

void SpreadZEL2001::PaintEvent(gfx::Dc& dc) {
    // The control's own colour shows beside and below the picture box where no scroll bar
    // paints: the corner between the bars.
    const gfx::Size size = ClientSize();
    const auto dipinta = [](const controls::ScrollbarZel2001& barra) {
        return barra.Visible() && barra.PaintsWholeRect() ? barra.Bounds() : gfx::Rect{};
    };
    RiempiAttorno(dc, gfx::Rect::FromXYWH(0, 0, size.cx, size.cy),
                  {m_sfondo->Bounds(), dipinta(*m_scroll_h), dipinta(*m_scroll_v)}, gfx::ResolveColor(BackColor()));
}

bool SpreadZEL2001::PaintsWholeRect() const {
    return ClientInset() == 0 && m_sfondo->Visible() && m_sfondo->ClientInset() == 0;
}

void SpreadZEL2001::Detached() {
    // The window closed: a table still being read is given up.
    m_lettura.reset();
    forms::UserControl::Detached();
}

void SpreadZEL2001::RaiseResize() {
    RunSteps("UserControl_Resize", {
        [&] {
            const int larghezza = Tondo(ScaleWidth()), altezza = Tondo(ScaleHeight());
            const int spessore_h = m_scroll_h->Height(), spessore_v = m_scroll_v->Width();
            m_scroll_h->Move(0, std::max(altezza - spessore_h, 0), larghezza, spessore_h);
            m_scroll_v->Move(std::max(larghezza - spessore_v, 0), 0, spessore_v, altezza);
        },
        [&] { ResizeVekScrollSpread(); },
    });
    forms::UserControl::RaiseResize();
}

void SpreadZEL2001::ResizeVekScrollSpread() {
    RunSteps("ResizeVekScrollSpread", {
        [&] {
            const int tpp_x = forms::Screen().TwipsPerPixelX(), tpp_y = forms::Screen().TwipsPerPixelY();
            const int larghezza = Tondo(ScaleWidth()), altezza = Tondo(ScaleHeight());
            if (m_codice != kTabellaCaricata) {
                // No table: the area shows the window colour, and the message when a load failed.
                m_scroll_h->SetVisible(false);
                m_scroll_v->SetVisible(false);
                m_sfondo->Move(0, 0, larghezza, altezza);
                if (m_messaggio->Visible()) PosizionaMessaggio();
                m_larghezza_area_visibile = larghezza;
                m_altezza_area_visibile = altezza;
                return;
            }
            // The grid takes the size of its whole content.
            m_griglia->Change([](grid::GridModel& m) { m.AutoSize = false; });
            m_griglia->Move(0, 0);
            m_griglia->Change([](grid::GridModel& m) { m.AutoSize = true; });
            m_griglia->Change([](grid::GridModel& m) { m.AutoSize = false; });
            IngressoGeometriaSpread in;
            in.larghezza = larghezza;
            in.altezza = altezza;
            in.spessore_h = m_scroll_h->Height();
            in.spessore_v = m_scroll_v->Width();
            in.griglia_larghezza = m_griglia->Bounds().Width() * tpp_x;
            in.griglia_altezza = m_griglia->Bounds().Height() * tpp_y;
            in.tpp_x = tpp_x;
            in.tpp_y = tpp_y;
            const GeometriaSpread g = CalcolaGeometriaSpread(in);
            m_sfondo->Move(0, 0, g.area_larghezza, g.area_altezza);
            m_scroll_h->SetVisible(g.barra_h);
            m_scroll_v->SetVisible(g.barra_v);
            m_scroll_h->Move(0, g.barra_h_top, g.barra_h_larghezza, in.spessore_h);
            m_scroll_v->Move(g.barra_v_left, 0, in.spessore_v, g.barra_v_altezza);
            m_griglia->Move(g.griglia_left, g.griglia_top);
            struct Barra {
                controls::ScrollbarZel2001& barra;
                bool visibile;
                const RangeBarra& range;
            };
            for (const Barra& b : {Barra{*m_scroll_h, g.barra_h, g.range_h}, Barra{*m_scroll_v, g.barra_v, g.range_v}}) {
                if (!b.visibile) continue;
                b.barra.SetMin(0);
                b.barra.SetMax(b.range.max);
                b.barra.SetSmallChange(b.range.small_change);
                b.barra.SetLargeChange(b.range.large_change);
                b.barra.SetValue(0);
            }
            m_larghezza_area_visibile = g.area_larghezza;
            m_altezza_area_visibile = g.area_altezza;
        },
    });
}

// The grid lies in the picture box from its top, so the vertical bar's value (pixels) is
// the grid row edge at the view's top: a notch goes three row edges on or back from there.
void SpreadZEL2001::MouseWheelEvent(forms::ControlEvent& e) {
    RunStep("UserControl_MouseWheel", [&] {
        controls::ScrollbarZel2001& barra = *m_scroll_v;
        if (m_codice != kTabellaCaricata || !barra.Visible() || e.wheel == 0) return;
        const grid::GridLayout& righe = m_griglia->Layout();
        const std::size_t bordi = static_cast<std::size_t>(m_griglia->MaxRows()) + 1;
        const int valore = StepAlongEdges(bordi, [&righe](std::size_t i) { return righe.RowTop(static_cast<int>(i) + 1); },
                                          barra.Value(), -kRighePerScatto * e.wheel);
        barra.SetValue(valore);
        ScrollbarZelV_UserScroll(barra.Value());
    });
    forms::UserControl::MouseWheelEvent(e);
}

void SpreadZEL2001::ScrollbarZelH_UserScroll(std::int32_t valore) {
    RunStep("ScrollbarZelH_UserScroll", [&] {
        const PosizioneScorrimento p =
            PosizionePerValore(valore, forms::Screen().TwipsPerPixelX(), m_larghezza_area_visibile);
        m_sfondo->Move(p.inizio, m_sfondo->Top(), p.estensione, m_sfondo->Height());
    });
}

void SpreadZEL2001::ScrollbarZelV_UserScroll(std::int32_t valore) {
    RunStep("ScrollbarZelV_UserScroll", [&] {
        const PosizioneScorrimento p =
            PosizionePerValore(valore, forms::Screen().TwipsPerPixelY(), m_altezza_area_visibile);
        m_sfondo->Move(m_sfondo->Left(), p.inizio, m_sfondo->Width(), p.estensione);
    });
}

}  // namespace vek
