// The rich-text view: creation, colours, the media icons and the loads.
#include "articles/VekTextCtrl.h"

#include "articles/VekTextCtrlStato.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/SollevaEvento.h"
#include "common/VbFunctions.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/PictureBox.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"

namespace vek {

namespace {

// Text size given to the load filter when gDimensioneTesto is zero or negative.
constexpr std::int32_t kDimensioneNormale = 20;

// Conversion happens on reading only, so the state keeps the double exactly as the host set it.
std::int32_t Colore32(double colore) { return vb::CLng(colore); }

}  // namespace

// Both axes read the same Application value, so a pixel counts as many twips across as down.
int TwipsX() { return forms::Application::Get().TwipsPerPixel(); }
int TwipsY() { return forms::Application::Get().TwipsPerPixel(); }

// The bars are created first because the handlers and colour setters registered below dereference
// them. The handlers capture a bare `this`, so they must not run once the view is gone.
VekTextCtrl::VekTextCtrl() : forms::UserControl("VekTextCtrl"), m(std::make_unique<Impl>()) {
    // The corner between the scroll bars shows the control's own background.
    SetBackColor(forms::vbTitleBarText);
    m->scroll_v = std::make_shared<controls::ScrollbarZel2001>();
    m->scroll_v->SetName("ScrollbarZelV");
    AddChild(m->scroll_v);
    m->scroll_h = std::make_shared<controls::ScrollbarZel2001>();
    m->scroll_h->SetName("ScrollbarZelH");
    AddChild(m->scroll_h);
    // Only the vertical bar is prepared here. Repaint gives both bars their orientation again when
    // it first hands them the arrow icons.
    RunStep("UserControl_Initialize", [&] {
        m->scroll_v->SetOrientamento(1);
        m->scroll_v->SetVisible(false);
    });
    // The bar's value is the document position of the view's bottom edge and its Min is the
    // engine's height, so the difference is the scroll top: with Min 3000, a value of 4500 scrolls
    // to 1500.
    m->scroll_v->UserScroll = [this](std::int32_t value) {
        RunStep("ScrollbarZelV_UserScroll", [&] { m->engine.SetScrollTop(value - m->scroll_v->Min()); });
    };
    // This bar's Min is 0, so its value is the scroll position as it stands.
    m->scroll_h->UserScroll = [this](std::int32_t value) {
        RunStep("ScrollbarZelH_UserScroll", [&] { m->engine.SetScrollLeft(value); });
    };
    m->engine.ATXGet = [this](int& flag, std::string& buffer) { ATX321_ATXGet(flag, buffer); };
    // What the engine changes shows at the next paint.
    m->engine.Changed = [this] { Invalidate(); };

    RegisterProperty("TipoControllo", [this] { return forms::Variant{TipoControllo()}; });
    RegisterProperty(
        "PictureBoxContenentePulsanti",
        [this] {
            // The getter returns a bare pointer, so shared_from_this is needed to give the Variant
            // a share in the strip. A strip that is unset or already destroyed reads as an empty
            // Variant.
            forms::PictureBox* p = PictureBoxContenentePulsanti();
            return p ? forms::Variant(p->shared_from_this()) : forms::Variant();
        },
        [this](const forms::Variant& v) {
            // A value that is no object, or an object that is no PictureBox, becomes null and so
            // detaches the strip.
            SetPictureBoxContenentePulsanti(
                forms::IsObject(v) ? std::dynamic_pointer_cast<forms::PictureBox>(forms::CObj(v)) : nullptr);
        });
    struct ColoreNome {
        const char* nome;
        std::int32_t (VekTextCtrl::*leggi)() const;
        void (VekTextCtrl::*scrivi)(double);
    };
    static constexpr ColoreNome kColori[] = {
        {"BackColor", &VekTextCtrl::BackColorTesto, &VekTextCtrl::SetBackColorTesto},
        {"ColoreCD", &VekTextCtrl::ColoreCD, &VekTextCtrl::SetColoreCD},
        {"ForeColor", &VekTextCtrl::ForeColorTesto, &VekTextCtrl::SetForeColorTesto},
        {"ForeColorHiLight", &VekTextCtrl::ForeColorHiLight, &VekTextCtrl::SetForeColorHiLight},
    };
    for (const ColoreNome& c : kColori) {
        // `c` is captured by copy, so the accessors stored in the registry do not depend on the
        // loop variable.
        RegisterProperty(
            c.nome, [this, c] { return forms::Variant{std::int64_t{(this->*c.leggi)()}}; },
            [this, c](const forms::Variant& v) { (this->*c.scrivi)(forms::CDbl(v)); });
    }
    RegisterProperty(
        "AutoRefresh", [this] { return forms::Variant{AutoRefresh()}; },
        [this](const forms::Variant& v) { SetAutoRefresh(forms::CBool(v)); });
    RegisterProperty("MaxIndexMediaBookmark", [this] { return forms::Variant{std::int64_t{MaxIndexMediaBookmark()}}; });
    RegisterMethod("Refresh", [this](forms::VariantList&) {
        Refresh();
        return forms::Variant{};
    });
}

// Defined where Impl is a complete type, which unique_ptr needs in order to delete it.
VekTextCtrl::~VekTextCtrl() {
    // The engine outlives nothing of ours: its handlers go first.
    m->engine.ATXGet = nullptr;
    m->engine.Changed = nullptr;
}

// ---- Colours -------------------------------------------------------------------------

std::int32_t VekTextCtrl::BackColorTesto() const { return Colore32(m->back_color); }
// Only the number is stored here; the engine receives it in Repaint. With AutoRefresh off the old
// background therefore stays until something else repaints.
void VekTextCtrl::SetBackColorTesto(double colore) {
    RunStep("BackColor", [&] {
        m->back_color = colore;
        if (m->auto_refresh) Repaint();
    });
}

std::int32_t VekTextCtrl::ColoreCD() const { return Colore32(m->colore_cd); }
void VekTextCtrl::SetColoreCD(double colore) {
    RunSteps("ColoreCD", {
        [&] {
            m->colore_cd = colore;
            SetBackColor(ColoreControllo(colore));
            // The qualified call skips this class's own Refresh, which would run Repaint even with
            // AutoRefresh off.
            forms::UserControl::Refresh();
        },
        [&] { m->scroll_v->SetColoreCD(Colore32(colore)); },
        [&] { m->scroll_h->SetColoreCD(Colore32(colore)); },
        [&] {
            if (m->auto_refresh) Repaint();
        },
    });
}

std::int32_t VekTextCtrl::ForeColorTesto() const { return Colore32(m->fore_color); }
void VekTextCtrl::SetForeColorTesto(double colore) {
    RunStep("ForeColor", [&] {
        m->fore_color = colore;
        if (m->auto_refresh) Repaint();
    });
}

std::int32_t VekTextCtrl::ForeColorHiLight() const { return Colore32(m->fore_color_hilight); }
void VekTextCtrl::SetForeColorHiLight(double colore) {
    RunStep("ForeColorHiLight", [&] {
        m->fore_color_hilight = colore;
        if (m->auto_refresh) Repaint();
    });
}

bool VekTextCtrl::AutoRefresh() const { return m->auto_refresh; }
// Switching it on does not repaint: changes made while it was off wait for the next Repaint.
void VekTextCtrl::SetAutoRefresh(bool on) { m->auto_refresh = on; }
// The temporary owner ends with this statement, so the pointer is good only while someone else
// keeps the strip alive.
forms::PictureBox* VekTextCtrl::PictureBoxContenentePulsanti() const { return m->pulsanti.lock().get(); }
void VekTextCtrl::SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip) {
    RunStep("PictureBoxContenentePulsanti", [&] {
        // Held weakly: the view does not keep the strip alive. Repaint skips a bar that already
        // has its button picture, so a strip set later does not replace icons already in place.
        m->pulsanti = strip;
        if (m->auto_refresh) Repaint();
    });
}

void VekTextCtrl::ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) {
    // 16777215 is 0xFFFFFF, white. Both steps use the public setters, so with AutoRefresh on each
    // one repaints.
    RunSteps(kRoutineColoriCD, {
        [&] { SetBackColorTesto(sfondo_colorato ? colori.ColoreSfondo1 : 16777215.0); },
        [&] { SetForeColorTesto(colori.ColoreTesto1); },
    });
}

// The disc change leaves the text view alone: the window's own set-up paints it.
ControlloDisegnato::RidisegnoCambioCD VekTextCtrl::RidisegnoDopoCambioCD() const {
    return RidisegnoCambioCD::Nessuno;
}

// ---- Media icons ---------------------------------------------------------------------

void VekTextCtrl::AddMediaBookmark(std::int32_t lBookmark, std::int32_t indice) {
    // The position in the table is the icon's index, which link number 1000 + i refers to, so the
    // order of the calls matters. Every load ends by emptying the table, so icons must be added
    // after it.
    m->icone.push_back(DatoMediaBookmark{lBookmark, indice});
}

// An empty table gives -1, which makes SelectMediaIcon refuse every index.
std::int32_t VekTextCtrl::MaxIndexMediaBookmark() const { return static_cast<std::int32_t>(m->icone.size()) - 1; }
const std::vector<DatoMediaBookmark>& VekTextCtrl::MediaBookmarks() const { return m->icone; }
std::int32_t VekTextCtrl::IconaSegnata() const { return m->icona_segnata; }

Avanti VekTextCtrl::SelectMediaIcon(std::int32_t MediaClicked, bool bScatena) {
    // Checked before anything changes, so a bad index leaves the colours and the marked icon as
    // they were.
    if (MediaClicked < 0 || MediaClicked > MaxIndexMediaBookmark()) {
        throw VbError(vberr::kSubscriptOutOfRange, "SelectMediaIcon", "Subscript out of range");
    }
    richtext::RichTextEngine& e = m->engine;
    // The engine colours through its selection, so the selection moves to the icon's one character
    // and is not put back.
    auto colora = [&e](std::int32_t offset, std::int32_t colore) {
        e.SetSelStart(offset);
        e.SetSelLength(1);
        e.SetSelColor(gfx::Color(colore));
    };
    // `icona_segnata` is a character offset, not a table index. The old icon is whitened before
    // the new one is coloured, so choosing the same icon twice leaves it red.
    if (m->icona_segnata >= 0) colora(m->icona_segnata, kColoreIconaMediaNormale);
    // A copy: the event's handler may load another text, which empties the table.
    const DatoMediaBookmark icona = m->icone[static_cast<std::size_t>(MediaClicked)];
    colora(icona.lBookmark, kColoreIconaMediaSegnata);
    // Set before the event, so a handler reads the new mark, and a load started by the handler can
    // reset it to -1 without being overwritten afterwards.
    m->icona_segnata = icona.lBookmark;
    Repaint();
    if (!bScatena) return true;
    return SollevaEvento(*this, ClickSuLink, icona.IndiceArrayStrutturaLemma, "M");
}

// ---- Loads ---------------------------------------------------------------------------

void VekTextCtrl::AzzeraCaricamento() {
    const std::int32_t dimensione = gDimensioneTesto > 0 ? gDimensioneTesto : kDimensioneNormale;
    m->filtro.Azzera(dimensione, IntestazioneRTFLemma.size());
    // If an earlier load stopped after the filter's tail but before the closing call, a flag left
    // true would end the next load at its first buffer.
    m->fine_consegnata = false;
    // The offset belongs to the text before the load; kept, it would make the next SelectMediaIcon
    // whiten an unrelated character.
    m->icona_segnata = -1;
}

// The engine hands each buffer of a streamed load here: flag 1 with a buffer, then flag
// 0 with nothing at the end. The end is answered with what the filter still holds and
// flag 1, so the engine asks once more; that call is answered with flag 0.
void VekTextCtrl::ATX321_ATXGet(int& flag, std::string& buffer) {
    // Tested before `flag`, because this call closes the load whatever the engine passes in.
    // Clearing the mark readies the callback for another load.
    if (m->fine_consegnata) {
        flag = 0;
        m->fine_consegnata = false;
        return;
    }
    if (flag != 0) {
        buffer = m->filtro.Filtra(buffer);
        return;
    }
    buffer = m->filtro.Fine();
    m->fine_consegnata = true;
    flag = 1;
}

void VekTextCtrl::LarghezzaDiImpaginazione() {
    // Uses the engine's current width, so the engine must be moved to its new size first. For
    // example, a width of 6000, a bar of 240 and 15 twips a pixel give 6000 - 240 - 75 = 5685.
    // DisponiAtx compares the width the engine really needs with this same figure to decide on the
    // horizontal bar.
    m->engine.SetFormattingWidth(m->engine.Width() - m->scroll_v->Width() - 5 * TwipsX());
    m->engine.SetWordWrap(true);
}

// Steps 8 to 12 of every load: caret at the start, lines at the view's width, drawing
// back on, the icon table emptied, a repaint.
void VekTextCtrl::DopoCaricamento() {
    richtext::RichTextEngine& e = m->engine;
    // Drawing is switched on before the final Refresh, so that the repaint can show the new text.
    RunSteps("DopoCaricamento", {
        [&] { e.SetSelStart(0); },
        [&] { LarghezzaDiImpaginazione(); },
        [&] { e.SetRedrawMode(-1); },
        [&] { m->icone.clear(); },
        [&] { Refresh(); },
    });
}

void VekTextCtrl::LeggiFileRTF(const std::string& sNomeFile, bool bMerge) {
    richtext::RichTextEngine& e = m->engine;
    RunSteps("LeggiFileRTF", {
        [&] { AzzeraCaricamento(); },
        [&] { e.SetRedrawMode(2); },
        [&] {
            if (!bMerge) e.Clear();
        },
        // The engine reads the file at once: there is no load state to wait for.
        [&] { e.LoadFile(sNomeFile, richtext::RichTextEngine::Stream::Yes); },
    });
    DopoCaricamento();
}

void VekTextCtrl::SetTestoRTF(const std::string& rtf) {
    richtext::RichTextEngine& e = m->engine;
    // The reset is needed although this text is not filtered, since it also forgets the marked
    // icon of the text being replaced.
    RunSteps("TestoRTF", {
        [&] { AzzeraCaricamento(); },
        [&] {
            e.SetRedrawMode(2);
            e.Clear();
        },
        // Not reported: the view goes on with whatever the engine then holds.
        [&] { IgnoraErrori([&] { e.SetFText(rtf); }); },
    });
    DopoCaricamento();
}

void VekTextCtrl::FormattaTesto() {
    richtext::RichTextEngine& e = m->engine;
    // Stays at -1, drawing on, if the mode cannot be read, so the last step still has a usable
    // value.
    int modo = -1;
    RunSteps("FormattaTesto", {
        [&] {
            // The mode found is saved and restored rather than forced on, so a caller that had
            // already suspended drawing keeps it suspended.
            modo = e.RedrawMode();
            e.SetRedrawMode(2);
        },
        [&] {
            // Alignment applies to the selection, so the whole text is selected, justified and
            // then deselected. The caret ends at the start and any earlier selection is lost.
            e.SetSelStart(0);
            e.SetSelLength(e.TextLength());
            e.SetSelAlignment(richtext::Alignment::Justify);
            e.SetSelLength(0);
        },
        [&] { LarghezzaDiImpaginazione(); },
        [&] { e.SetRedrawMode(modo); },
    });
}

// Gives direct access to the engine: calls made through it bypass the view's failure reporting and
// do not update the scroll bars by themselves.
richtext::RichTextEngine& VekTextCtrl::alltext() { return m->engine; }
const richtext::RichTextEngine& VekTextCtrl::alltext() const { return m->engine; }
controls::ScrollbarZel2001& VekTextCtrl::ScrollbarZelV() { return *m->scroll_v; }
controls::ScrollbarZel2001& VekTextCtrl::ScrollbarZelH() { return *m->scroll_h; }

}  // namespace vek
