// The rich-text engine behind every text pane: a document of formatted text, pictures and
// link numbers, read and written as RTF, with a caret and a selection, laid out to a
// width, painted and hit-tested on a gfx::Dc, copied and printed. The views of the
// program place it and call it; it knows nothing of windows.
//
// Positions count characters from 0: a paragraph break counts two (CR LF), a picture or
// icon one. Text crosses the interface as UTF-8; RTF is ASCII with \'hh in Windows-1252.
// Lengths and scroll positions are in twips (15 per screen pixel), font sizes in points.
// Link numbers: 0 and -2147483648 mean no link; text links are numbered below 1000.
// Errors: LoadFile raises VbError 53 for a missing file and 57 for one it cannot read (a
// failed read, no regular file, one past 64 MB); SetObjectInsert raises 15000 for an
// object or picture it refuses. Bad RTF never raises: what can be read is kept.
// Threading: the UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Reporter.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"

namespace vek::forms {
class Printer;
}
namespace vek::display {
class Clipboard;
}

namespace vek::richtext {

enum class Alignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

// The format code under which formatted text is exchanged: RTF, the only one.
inline constexpr int kFormatRtf = 31;

// The printer page the engine prints into. PageDc() draws on the current page, with its
// origin at the page's top-left corner (device pixels of 15 twips); NewPage() moves on.
class PageTarget {
public:
    virtual ~PageTarget() = default;
    virtual gfx::Dc& PageDc() = 0;
    virtual void NewPage() = 0;
    // The pixel of the page where the region's twips are counted from.
    virtual gfx::Point TwipsOrigin() { return {0, 0}; }
};

// Where a copy goes: the same content as plain text and as RTF.
class ClipboardTarget {
public:
    virtual ~ClipboardTarget() = default;
    virtual void SetText(const std::string& utf8) = 0;
    virtual void SetRtf(const std::string& rtf) = 0;
};

class RichTextEngine {
public:
    RichTextEngine();
    ~RichTextEngine();
    RichTextEngine(const RichTextEngine&) = delete;
    RichTextEngine& operator=(const RichTextEngine&) = delete;

    // ---- The whole document.
    int TextLength() const;
    std::string Text() const;  // the whole plain text, paragraph breaks as CR LF
    // The same text as characters, one per position (a picture is its own character):
    // valid until the next change of the document.
    std::u32string_view Characters() const;
    void Clear();
    // The whole document as RTF. Writing replaces it and leaves the caret at 0.
    std::string FText() const;
    void SetFText(std::string_view rtf);
    // The selection as RTF (the same as SelRTF; kept under the name the copy code uses).
    std::string SelFText() const;
    void SetSelFText(std::string_view rtf);
    // The exchange format: only 31 (RTF) exists; other values are kept and change nothing.
    int SelFType() const { return m_sel_ftype; }
    void SetSelFType(int type) { m_sel_ftype = type; }
    int DocumentFormat() const { return m_document_format; }
    void SetDocumentFormat(int format) { m_document_format = format; }

    // ---- Loading. Both add the document at the end of the text (Clear() first to
    // replace it). With Stream::Yes the RTF passes buffer by buffer through ATXGet before
    // it is read: the handler gets flag 1 with each buffer, then flag 0 with an empty
    // buffer at the end, and is called again with flag 0 for as long as it answers 1.
    enum class Stream { No, Yes };
    void LoadFile(const std::string& path, Stream stream = Stream::Yes);
    void LoadString(std::string_view rtf, Stream stream = Stream::No);
    int LoadState() const { return m_loading ? 1 : 0; }  // 0 whenever no load runs
    std::function<void(int& flag, std::string& buffer)> ATXGet;
    // Damage met in the RTF goes here (default: dropped).
    void SetReporter(Reporter* reporter);

    // ---- Caret and selection.
    int SelStart() const;
    void SetSelStart(int pos);  // empties the selection and scrolls the caret into view
    int SelLength() const;
    void SetSelLength(int length);
    // Reading gives the plain text; writing replaces the selection by plain text (CR LF
    // is a paragraph break), which is then selected.
    std::string SelText() const;
    void SetSelText(std::string_view utf8);
    // Reading gives the selection as an RTF document; writing replaces the selection by
    // an RTF document or fragment, whose text is then selected.
    std::string SelRTF() const;
    void SetSelRTF(std::string_view rtf);
    // Paragraphs and offsets in them (from 0) of the selection's ends.
    int SelParagraphStart() const;
    void SetSelParagraphStart(int paragraph);  // keeps the offset where the paragraph allows
    int SelOffsetStart() const;
    int SelParagraphEnd() const;
    int SelOffsetEnd() const;
    // The word holding `pos` (a run of characters without blanks, tabs, breaks or
    // pictures; Ctrl+Left and Ctrl+Right step by the same words): start and length;
    // length 0 when there is none.
    std::pair<int, int> WordAt(int pos) const;
    void SelectWord(int pos);

    // ---- Formatting of the selection. Reading answers the format at the selection's
    // start; writing on an empty selection sets what typing there will take.
    std::string SelFontName() const;
    void SetSelFontName(const std::string& name);
    double SelFontSize() const;
    void SetSelFontSize(double points);
    bool SelBold() const;
    void SetSelBold(bool on);
    bool SelItalic() const;
    void SetSelItalic(bool on);
    gfx::Color SelColor() const;  // 0 (black) for text in the automatic colour
    void SetSelColor(gfx::Color color);
    int SelUnderline() const;     // 0 or the code MAKE_UNDERLINE gives
    void SetSelUnderline(int code);
    double SelVerticalOffset() const;  // points, up positive
    void SetSelVerticalOffset(double points);
    Alignment SelAlignment() const;
    void SetSelAlignment(Alignment alignment);  // on every paragraph the selection touches
    void SetSelAlignment(int alignment) { SetSelAlignment(static_cast<Alignment>(alignment & 3)); }
    // The line-wrap switch: lines break at the formatting width when on.
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool on);
    static int MAKE_UNDERLINE(int style, int, int) { return style != 0 ? 1 : 0; }

    // ---- Links.
    int SelLink() const;  // link number at the selection's start
    void SetSelLink(int number);
    int LinkAtPosition(int pos) const;
    int LinkAtPoint(gfx::Point pixel) const;  // 0 when no linked character is under it
    int LinkNumber() const { return m_click_link; }  // under the last click
    int NextFreeLink() const;  // one more than the highest text link below 1000 ever given

    // ---- Objects. "atxpic:<file>", "<class>*<file>" (Pbrush, MSPaint, stdpicture or no
    // class) insert the picture in the file at the selection, replacing it; the picture is
    // then selected. A file that is missing or no picture raises VbError 15000.
    void SetObjectInsert(std::string_view name);

    // ---- Search. Forward from the caret; selects the match and answers its position,
    // or -1. `match_case` off compares without letter case; `whole_word` wants the match
    // between non-letters.
    int find_phrase(std::string_view text, bool match_case = true, bool whole_word = false);

    // ---- The engine window and its layout (twips).
    void Move(int left, int top, int width, int height);
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The width at which lines break. Reading back answers the width the text really
    // needs, which is larger when something does not fit.
    void SetFormattingWidth(int twips);
    int FormattingWidth() const;
    void ApplyFormattingWidth();  // the width takes effect now (it also does lazily)
    // The margins inside the formatting width, used for printing.
    void SetMargins(int left_twips, int right_twips);
    int DocumentHeight() const;
    // What a view needs first: painting lays lines out only as far as the view shows, and
    // these two answer from what is laid out so far. The height is exact once the layout
    // is complete and estimated before (beyond the view's bottom whenever the text goes
    // on below it); the width needed is the widest line laid out so far. CompleteLayout
    // lays out the rest (a host calls it when idle); every edit starts over.
    int ViewDocumentHeight() const;
    int ViewFormattingWidth() const;
    bool LayoutComplete() const;
    void CompleteLayout();
    int ScrollTop() const;
    void SetScrollTop(int twips);
    // Scrolls the view by whole lines, as a wheel does: `lines` > 0 toward the end, < 0
    // toward the start, counted from the line at the view's top; the view stops at either
    // end of the text. The caret and the selection stay where they are.
    void LineScroll(int lines);
    int ScrollLeft() const { return m_scroll_left; }
    void SetScrollLeft(int twips);
    gfx::Color BackColor() const { return m_back_color; }
    void SetBackColor(gfx::Color color);
    // -1 draws normally, 2 suspends drawing (Changed is not raised), 0 as left by a load.
    int RedrawMode() const { return m_redraw_mode; }
    void SetRedrawMode(int mode);
    bool HasFocus() const { return m_focus; }
    void SetFocus(bool focus);
    // Raised after a change that shows, unless drawing is suspended.
    std::function<void()> Changed;

    // ---- Painting and input (pixels; points are relative to the engine window).
    // Paints the visible part, the selection and the caret into the engine's rectangle.
    void Paint(gfx::Dc& dc);
    int PositionFromPoint(gfx::Point pixel) const;
    gfx::Point PointFromPosition(int pos) const;  // top of the caret line, engine window
    // A click places the caret (Shift extends the selection) and records the link under
    // it; dragging with the button held extends the selection; a double click selects
    // the word under the point.
    void MouseDown(gfx::Point pixel, int shift);
    void MouseMove(gfx::Point pixel, int buttons);
    void MouseUp(gfx::Point pixel);
    void DblClick(gfx::Point pixel);
    // Caret keys (old virtual-key codes 33..40) with Shift (1) and Ctrl (2): answers
    // true when the key was one of them.
    bool KeyDown(int key, int shift);

    // ---- Copy and print.
    // The selection as RTF and as plain text, in which the characters of a symbol font
    // (Wingdings, Symbol) are the Unicode characters they show.
    void Copy(ClipboardTarget& clipboard) const;
    void Copy(display::Clipboard& clipboard) const;  // the same, onto the program's clipboard
    // The page heading and footer texts, entry 0; the page events read them.
    std::string HeaderText(int index) const;
    void SetHeaderText(int index, const std::string& text);
    std::string FooterText(int index) const;
    void SetFooterText(int index, const std::string& text);
    // Prints the whole document into the region [left, right) x [top, bottom) of each
    // page (twips from the page's corner), starting on the current page. For every page
    // it raises PrintThisPage before drawing and PrintEndPage(page, from 0) after, both
    // while that page is current, then starts a new page if text remains. Answers the
    // number of pages used.
    int PrintRegion(PageTarget& target, int left, int top, int right, int bottom);
    // The same on the printer object, the region in twips of its printable area.
    int PrintRegion(forms::Printer& printer, int left, int top, int right, int bottom);
    std::function<void(int page)> PrintEndPage;
    std::function<void()> PrintThisPage;

    // Memory held by the document and its layout (benchmarks).
    std::size_t MemoryBytes() const;

    struct Impl;

private:
    void Notify();
    std::unique_ptr<Impl> m_impl;
    int m_sel_ftype = kFormatRtf;
    int m_document_format = kFormatRtf;
    bool m_loading = false;
    bool m_word_wrap = true;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_scroll_left = 0;
    gfx::Color m_back_color = gfx::Rgb(255, 255, 255);
    int m_redraw_mode = -1;
    bool m_focus = false;
    int m_click_link = 0;
};

}  // namespace vek::richtext
