// The rich-text view of every text pane: the article window, the standard atlas's text
// pane and the caption panes of the media, dictionary and chronology windows. It hosts one
// rich-text engine (`alltext`) and two drawn scroll bars that take the place of the
// engine's own scrolling, loads RTF files and strings through the load filter (text size
// and small capitals), keeps the table of the media icons placed in an article and turns
// the engine's clicks into link events.
//
// Link numbers: 0 and -2147483648 mean none; 1000 + i is the media icon at index i of the
// icon table; any other number n is a text link, reported as n - 1.
//
// Colours: the view's own four colours are held as doubles and read back as 32-bit RGB.
// The forms base already has BackColor and ForeColor (the control's own surface, which
// shows in the corner between the two scroll bars), so in C++ the text's colours are
// BackColorTesto (the engine's background, applied at every repaint) and ForeColorTesto
// (kept for the host, never applied); by name ("BackColor", "ForeColor") late binding
// reaches these, as the hosts' set-up does. Sizes are twips of the control.
// Failures of the operations are reported through the failure protocol under the
// operation's name, except SelectMediaIcon's bad index, which raises VbError 9 to the
// caller, and the write of a bad RTF string, which is silent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "articles/VekTextInput.h"
#include "common/Avanti.h"
#include "common/ControlloDisegnato.h"
#include "platform/forms/UserControl.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek {

namespace controls {
class ScrollbarZel2001;
}
namespace forms {
class PictureBox;
}

// One media icon of the text.
struct DatoMediaBookmark {
    std::int32_t lBookmark = 0;                  // character offset of the icon's one character
    std::int32_t IndiceArrayStrutturaLemma = 0;  // the host's number for it, handed back by ClickSuLink
};

// Colours of a media icon: marked, and not marked.
inline constexpr std::int32_t kColoreIconaMediaSegnata = 255;
inline constexpr std::int32_t kColoreIconaMediaNormale = 0xFFFFFF;

class VekTextCtrl : public forms::UserControl, public ControlloDisegnato {
public:
    VekTextCtrl();
    ~VekTextCtrl() override;

    static constexpr const char* kTipoControllo = "VekTextZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // ---- Colours (see the top of this file).
    std::int32_t BackColorTesto() const;
    void SetBackColorTesto(double colore);
    std::int32_t ColoreCD() const;
    // Paints the control's own background at once, passes the colour to both scroll bars.
    void SetColoreCD(double colore);
    std::int32_t ForeColorTesto() const;
    void SetForeColorTesto(double colore);
    std::int32_t ForeColorHiLight() const;
    void SetForeColorHiLight(double colore);

    bool AutoRefresh() const override;
    void SetAutoRefresh(bool on) override;
    forms::PictureBox* PictureBoxContenentePulsanti() const;
    void SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip);

    // ---- Media icons.
    void AddMediaBookmark(std::int32_t lBookmark, std::int32_t IndiceArrayStrutturaLemma);
    std::int32_t MaxIndexMediaBookmark() const;
    const std::vector<DatoMediaBookmark>& MediaBookmarks() const;
    // Marks icon `MediaClicked` red (the one marked before goes back to white) and, when
    // asked, raises ClickSuLink(its host number, "M"), whose handler may run the loop: the
    // answer says whether the caller may go on. An index outside the table raises VbError 9.
    Avanti SelectMediaIcon(std::int32_t MediaClicked, bool bScatenaEventoClickSuLink = true);
    // Character offset of the icon now marked, -1 when none.
    std::int32_t IconaSegnata() const;

    // ---- Loading and layout.
    void Refresh() override;
    void ForzaResize();
    // Loads an RTF file through the load filter; `bMerge` adds it after the text shown.
    // The icon table is emptied either way.
    void LeggiFileRTF(const std::string& sNomeFile, bool bMergeConTestoPrecedente = false);
    // Justifies the whole text and lays it out to the view's width, without repainting.
    void FormattaTesto();
    // Replaces the text by an RTF document (not filtered); bad RTF is silent.
    void SetTestoRTF(const std::string& rtf);
    // Lays out the engine and the bars; the caret goes to the start of the text, and the
    // line at the view's top stays there.
    void ResizeAtx(bool bForzaScrollbarOrizzontale = false);
    // Repaints now: arrow icons, scroll bars from the engine, the engine's background.
    void Repaint();
    // Sets the scroll bars from the engine; true when the vertical one appeared or went.
    bool AggiornaStatoScrollbar();
    controls::ScrollbarZel2001& ScrollbarZelV();
    controls::ScrollbarZel2001& ScrollbarZelH();
    richtext::RichTextEngine& alltext();
    const richtext::RichTextEngine& alltext() const;

    // ---- Drawn control: the text's background (white, or the disc's first background
    // when asked) and text colour; AutoRefresh stays as it is meanwhile.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override;
    bool SpegniAutoRefreshDuranteColori() const override { return false; }

    void PaintEvent(gfx::Dc& dc) override;
    // The wheel scrolls the text three lines a notch, wherever the pointer is over the view.
    bool TakesWheel() const override { return true; }

    // ---- Events.
    std::function<void(const std::string& TestoSelezionato)> DoppioClick;
    std::function<void(std::int32_t TagDelLink, const std::string& TipoLink)> ClickSuLink;
    std::function<void(int Button, int Shift, float x, float Y)> MouseMoveTesto;
    std::function<void()> ClickTesto;

    struct Impl;

protected:
    void RaiseResize() override;
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void MouseUpEvent(forms::ControlEvent& e) override;
    void ClickEvent(forms::ControlEvent& e) override;
    void DblClickEvent(forms::ControlEvent& e) override;
    void MouseWheelEvent(forms::ControlEvent& e) override;
    void KeyDownEvent(forms::ControlEvent& e) override;
    void FocusEvent(forms::ControlEvent& e) override;

private:
    void ATX321_ATXGet(int& flag, std::string& buffer);
    // A click on the text, and the event it raises for a link or a media icon; the answer
    // says whether the caller may go on.
    Avanti ATX321_Click();
    void ATX321_DblClick(gfx::Point punto);
    void UserControl_Resize();
    // Lays out the engine and the bars (ResizeAtx, without keeping the place shown).
    void DisponiAtx(bool bForzaScrollbarOrizzontale);
    void AllineaScrollVerticale();
    void LarghezzaDiImpaginazione();
    void DopoCaricamento();
    void PianificaCompletamentoImpaginazione();
    void CompletaImpaginazione();
    void AzzeraCaricamento();
    std::unique_ptr<Impl> m;
};

}  // namespace vek
