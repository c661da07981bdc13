// The printer object of the old toolkit: a document of pages drawn in twips (text at
// CurrentX/CurrentY, lines, boxes, pictures), written as a PDF and, at EndDoc, handed to
// the print command of the settings (`lp` by default) or written to a file.
//
// Geometry: paper A4, Width x Height = 11906 x 16838 twips in portrait (swapped in
// landscape). The printable area leaves an unprintable margin of 240 twips (16 pixels)
// on every side, so ScaleWidth x ScaleHeight = 11426 x 16358 twips in portrait.
// CurrentX, CurrentY and every position the drawing methods take are twips from the
// top-left corner of the printable area, the printer's fixed scale.
//
// The page's device context (PageDc) is the gfx Dc that controls paint with: 96-dpi
// logical pixels (15 twips each) whose (0, 0) is the corner of the paper; PageRect turns
// a twips rectangle of the printable area into those pixels, for callers that draw
// into a region (the rich-text engine): origin at the region's corner, clip the region
// itself (gfx clips in device pixels, the origin not applied). The origin, clip and font
// a caller leaves on it stay across pages; the printer's own drawing does not disturb
// them.
//
// Errors: with no printer configured, every member but the settings raises VbError 482
// ("Errore della stampante"); so does a document that cannot be written. A print command
// that cannot be started, fails or hangs loses nothing: EndDoc keeps the PDF in the user's
// documents folder and answers where; only when it cannot be kept there either does EndDoc
// raise 482 (the command's failure in the description).
// Orientation takes values 1 and 2 only (VbError 380 otherwise); a change while a
// document is open applies to the next document.
// Threading: the UI thread. EndDoc waits for the print command (at most two minutes). The
// command holds its printout's lock on descriptor 3 as long as it runs: when the program ends
// meanwhile, the printout stays for the command and goes once the command lets go of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/Canvas.h"
#include "platform/gfx/Gfx.h"

namespace vek::forms {

// What the program's settings say about printing.
struct PrinterSettings {
    // The print program and its arguments, separated by blanks ("double quotes" keep
    // blanks inside one argument). It runs without a shell, the PDF's path added as its
    // last argument.
    std::string command = "lp";
    // When not empty, EndDoc writes the PDF here instead of running the command.
    std::string output_file;
    bool configured = false;
};

inline constexpr int vbPRORPortrait = 1;
inline constexpr int vbPRORLandscape = 2;

class Printer {
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kPaperWidth = 11906;   // A4 portrait, twips
    static constexpr int kPaperHeight = 16838;
    static constexpr int kMargin = 240;          // unprintable, on every side

    explicit Printer(PrinterSettings settings = {});
    // An open document is ended and delivered, as the old toolkit did when the program
    // ended; a failure then is dropped.
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Takes effect for the next document.
    void SetSettings(PrinterSettings settings);
    const PrinterSettings& Settings() const { return m_settings; }

    // Paper and printable area, in twips.
    double Width();
    double Height();
    double ScaleWidth();
    double ScaleHeight();
    int Orientation();
    void SetOrientation(int orientation);

    double CurrentX();
    double CurrentY();
    void SetCurrentX(double x);
    void SetCurrentY(double y);

    std::string FontName();
    double FontSize();
    bool FontBold();
    bool FontItalic();
    bool FontUnderline();
    void SetFontName(const std::string& name);
    void SetFontSize(double points);
    void SetFontBold(bool on);
    void SetFontItalic(bool on);
    void SetFontUnderline(bool on);

    // Prints at CurrentX/CurrentY in black; lines split at CR LF (or a lone LF or CR).
    // With `newline` (the old Print without a trailing ";") CurrentX goes back to 0 and
    // CurrentY down one line; without it CurrentX moves past the text. Printing, even
    // an empty line, opens the page.
    void Print(std::string_view text = {}, bool newline = true);
    double TextWidth(std::string_view text);   // the widest line
    double TextHeight(std::string_view text);  // one line height per line
    // Line (x1, y1)-(x2, y2) [, colour][, B|BF]; CurrentX/CurrentY move to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<gfx::Color> color = std::nullopt,
              LineKind kind = LineKind::Line);
    // Sizes default to the picture's own at 15 twips per pixel. An empty picture
    // raises VbError 481.
    void PaintPicture(const gfx::Bitmap& picture, double x, double y, std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt);
    void PaintPicture(const Picture& picture, double x, double y, std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt);

    void NewPage();
    // Ends the document and delivers it; nothing happens when nothing was drawn. Answers
    // the path of the PDF kept in the user's documents folder when the print command could
    // not print it, nothing when it was printed or written to the output file.
    std::optional<std::string> EndDoc();
    // Drops the document: nothing is printed or written.
    void KillDoc();
    // The page being drawn, from 1.
    int Page();

    // The current page's device context (opens the document).
    gfx::Dc& PageDc();
    // A rectangle of the printable area in twips, as pixels of PageDc.
    gfx::Rect PageRect(double x, double y, double width, double height) const;

private:
    class Document;
    void Require() const;
    Document& EnsureDocument();
    // Runs `draw` on the page with the printer's own origin, clip and font.
    template <class Draw>
    void DrawOnPage(Draw draw);
    void ResetPosition();

    PrinterSettings m_settings;
    int m_orientation = vbPRORPortrait;
    double m_current_x = 0;
    double m_current_y = 0;
    gfx::Font m_font;
    std::unique_ptr<Document> m_document;
    gfx::Bitmap m_measure_target{1, 1};
    std::unique_ptr<gfx::Dc> m_measure;
};

// The program's one printer, unconfigured until the start-up code hands it the settings.
Printer& GetPrinter();

// Removes the printouts an earlier run left in the temporary folder when it could not remove
// them (killed, or its end cut short by a drive): this user's whose lock nobody holds, that is
// none being written by a running copy nor read by a print command still running. At the
// start.
void RemoveLeftPrintouts();

}  // namespace vek::forms
