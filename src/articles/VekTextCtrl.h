// The rich-text view of every text pane: the article window, the standard atlas's text
// pane and the caption panes of the media, dictionary and chronology windows. It hosts one
// rich-text engine (`alltext`) and two drawn scroll bars that take the place of the
// engine's own scrolling, loads RTF files and strings through the load filter (text size
// and small capitals), keeps the table of the media icons placed in an article and turns
// the engine's clicks into link events.
//
// Link numbers: 0 and -2147483648 mean none; 1000 + i is the media icon at index i of the
// icon table; any other number n is a text link, reported as n - 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ControlloDisegnato.h"
#include "platform/forms/UserControl.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek {

class ScrollbarZel2001;
namespace forms {
class PictureBox;
}

// One media icon of the text.
struct DatoMediaBookmark {
    std::int32_t lBookmark = 0;                  // character offset of the icon's one character
    std::int32_t IndiceArrayStrutturaLemma = 0;  // the host's number for it, handed back by ClickSuLink
};

inline constexpr std::int32_t kLinkNessuno = 0;
inline constexpr std::int32_t kLinkNessunoMin = -2147483647 - 1;
inline constexpr std::int32_t kPrimoLinkMedia = 1000;
// Colours of a media icon: marked, and not marked.
inline constexpr std::int32_t kColoreIconaMediaSegnata = 255;
inline constexpr std::int32_t kColoreIconaMediaNormale = 0xFFFFFF;

class VekTextCtrl : public forms::UserControl, public ControlloDisegnato {
public:
    VekTextCtrl();
    ~VekTextCtrl() override;

    static constexpr const char* kTipoControllo = "VekTextZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // ---- Colours: BackColor, ColoreCD, ForeColor, ForeColorHiLight (see the .cpp).

    bool AutoRefresh() const override;
    void SetAutoRefresh(bool on) override;
    forms::PictureBox* PictureBoxContenentePulsanti() const;
    void SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip);

    // ---- Media icons.
    void AddMediaBookmark(std::int32_t lBookmark, std::int32_t IndiceArrayStrutturaLemma);
    std::int32_t MaxIndexMediaBookmark() const;
    const std::vector<DatoMediaBookmark>& MediaBookmarks() const;
    // Marks icon `MediaClicked` red (the one marked before goes back to white) and, when
    // asked, raises ClickSuLink(its host number, "M"). An index outside the table raises
    // VbError 9.
    void SelectMediaIcon(std::int32_t MediaClicked, bool bScatenaEventoClickSuLink = true);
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
    void ResizeAtx(bool bForzaScrollbarOrizzontale = false);
    richtext::RichTextEngine& alltext();
    const richtext::RichTextEngine& alltext() const;

    // ---- Drawn control.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override;

    // ---- Events.
    std::function<void(const std::string& TestoSelezionato)> DoppioClick;
    std::function<void(std::int32_t TagDelLink, const std::string& TipoLink)> ClickSuLink;
    std::function<void(int Button, int Shift, float x, float Y)> MouseMoveTesto;
    std::function<void()> ClickTesto;

    struct Impl;

protected:
    void RaiseResize() override;

private:
    std::unique_ptr<Impl> m;
};

}  // namespace vek
