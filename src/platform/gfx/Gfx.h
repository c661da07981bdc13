// Drawing layer: 32-bit bitmaps, device contexts that draw into them (or into a printed
// page), regions, pictures in files and fonts. It follows the pixel rules of the old
// Windows toolkit, which the program's drawing relies on: a line leaves out its end
// point, box corners are inclusive, text is drawn without antialiasing (every glyph
// pixel is exactly the fore colour), reading a pixel outside answers -1.
//
// Units: device pixels (one pixel = 15 twips on screen). A printed page offers the same
// device context on a 96-dpi grid of logical pixels; the PDF underneath is vector.
// Errors: a failure throws vek::VbError (481 for a picture that cannot be decoded,
// 53 for a missing file); nothing else leaves this layer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::gfx {

// Colours as the old toolkit writes them: 0x00BBGGRR, so Rgb(255, 0, 0) == 0x0000FF.
// Values with the high bit set name system colours (0x80000000 | index); they resolve
// through a fixed table with ResolveColor.
using Color = std::uint32_t;
constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
Color ResolveColor(Color c);  // system colour -> plain colour; plain colours unchanged

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as in the old toolkit's RECT.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    static Rect FromXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Intersect(const Rect& o) const;
    Rect Union(const Rect& o) const;  // bounding box; an empty side is ignored
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// `rect` less `hole`, as at most four rectangles that do not overlap: the band above the
// hole, the parts left and right of it, and the band below.
std::vector<Rect> RectMinus(const Rect& rect, const Rect& hole);

// A 32-bit picture in memory. Pixels are stored 0x00RRGGBB per uint32 (cairo's RGB24),
// rows of Width() pixels without padding. A value type: copying copies the pixels.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = Rgb(0, 0, 0));
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }
    // -1 (as Color 0xFFFFFFFF) outside the bitmap.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);  // ignored outside
    void Fill(Color c);
    std::uint32_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    std::uint32_t* Data() { return m_pixels.data(); }
    const std::uint32_t* Data() const { return m_pixels.data(); }
    int StrideBytes() const { return m_width * 4; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// Raster operations of BitBlt that the program uses.
enum class Rop {
    Copy,        // dst = src
    And,         // dst = dst & src
    Paint,       // dst = dst | src
    Invert,      // dst = ~dst (source ignored)
    Xor,         // dst = dst ^ src
    NotSrcCopy,  // dst = ~src
};

enum class PenStyle { Solid, Dot, Dash };
enum class FillMode { Alternate, Winding };

struct Font {
    std::string name = "MS Sans Serif";  // a Windows face name; fontconfig maps it
    double size = 8.25;                   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    friend bool operator==(const Font&, const Font&) = default;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;            // ascent + descent
    int internal_leading = 0;
    int external_leading = 0;
    int average_char_width = 0;
};

// Whether the polygon region of `pts` (as Region::FromPolygon builds it) holds `p`,
// answered without building the region: the same edge rule, the same rows.
bool PolygonContains(const std::vector<Point>& pts, Point p, FillMode mode = FillMode::Alternate);

// A region: rectangles and polygons, combined; tests points.
class Region {
public:
    enum class Combine { And, Or, Xor, Diff, Copy };
    Region();
    ~Region();
    Region(const Region&);
    Region& operator=(const Region&);
    Region(Region&&) noexcept;
    Region& operator=(Region&&) noexcept;
    static Region FromRect(const Rect& r);
    static Region FromPolygon(const std::vector<Point>& pts, FillMode mode = FillMode::Alternate);
    void CombineWith(const Region& other, Combine op);
    // GDI's edge rule: left and top edges inside, right and bottom outside.
    bool Contains(Point p) const;
    Rect Bounds() const;
    bool IsEmpty() const;
    void Offset(int dx, int dy);
    // The region as non-overlapping rectangles, top to bottom, left to right.
    std::vector<Rect> Rects() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class PdfDocument;

// A device context drawing into a Bitmap (which must outlive it) or into one page of
// a PdfDocument. Origin and clip are in device pixels; drawing outside the clip (and
// the target) is dropped.
class Dc {
public:
    explicit Dc(Bitmap& target);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    Bitmap* Target() const;       // null on a printed page
    Size TargetSize() const;

    void SetOrigin(Point origin);  // added to every coordinate drawn
    Point Origin() const;
    void SetClip(const Rect& clip);  // in coordinates after the origin is applied
    void ClearClip();
    std::optional<Rect> Clip() const;

    Color GetPixel(int x, int y) const;  // -1 outside or on a printed page
    void SetPixel(int x, int y, Color c);
    void FillRect(const Rect& r, Color c);
    void InvertRect(const Rect& r);
    // Inverts every other pixel of a frame `width` pixels thick inside r (the dotted XOR
    // outline of a drag); drawing the same frame twice restores what was there.
    void DrawFocusRect(const Rect& r, int width = 1);
    // Leaves out the end point (x2, y2). Styles apply to one-pixel pens (dots alternate
    // single pixels, dashes are 6 on, 2 off); a wider pen is solid with round ends.
    void Line(int x1, int y1, int x2, int y2, Color c, int width = 1, PenStyle style = PenStyle::Solid);
    // Outline with inclusive corners: (left, top) to (right - 1, bottom - 1). A wider pen
    // grows inwards; a styled one-pixel pen runs on around the corners.
    void FrameRect(const Rect& r, Color c, int width = 1, PenStyle style = PenStyle::Solid);
    void Polygon(const std::vector<Point>& pts, std::optional<Color> fill, std::optional<Color> border,
                 FillMode mode = FillMode::Alternate);
    void Ellipse(const Rect& r, std::optional<Color> fill, std::optional<Color> border);
    void FillRegion(const Region& rgn, Color c);

    void BitBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop rop = Rop::Copy);
    // Scales src_rect of src onto dst (nearest neighbour, as the old default mode).
    void StretchBlt(const Rect& dst, const Bitmap& src, const Rect& src_rect, Rop rop = Rop::Copy);
    // Copies every source pixel that is not `key`.
    void TransparentBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Color key);
    // Copies the source pixels where the mask pixel is black (0), keeps dst where it is not.
    void MaskBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
                 const Bitmap& mask, int mx, int my);
    // Tiles src over r, starting at r's top-left corner.
    void Tile(const Rect& r, const Bitmap& src);

    void SetFont(const Font& f);
    const Font& GetFont() const;
    FontMetrics Metrics() const;
    // Text is UTF-8. (x, y) is the top-left corner of the text cell. With no
    // background the cell is not filled (transparent text).
    void TextOut(int x, int y, std::string_view text, Color fore, std::optional<Color> back = std::nullopt);
    Size MeasureText(std::string_view text) const;  // width of the advances, line height
    int CharAdvance(char32_t ch) const;              // cached per font

    struct Impl;  // the layer's own state; declared here so its drawing files can share it

private:
    friend class PdfDocument;
    explicit Dc(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// A printed document: pages drawn through Dc into a PDF file.
class PdfDocument {
public:
    // Page size in logical pixels (96 per inch).
    PdfDocument(const std::string& path, Size page_pixels);
    ~PdfDocument();
    Dc& Page();         // the current page's context (starts the first page on first use)
    void NewPage();
    void Finish();      // writes the file; further drawing is an error
    int PageCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The largest picture file read: a 32-bit BMP of the largest picture the decoders take
// (8192 x 8192), with room for its headers. A larger file could not be shown whatever it held.
inline constexpr std::size_t kMaxPictureFileBytes = 4u * 8192u * 8192u + (1u << 20);

// Pictures. Decoding refuses damaged or truncated data with VbError 481. LoadPicture
// raises VbError 53 for a missing file and 57 for one that cannot be read: a read that
// failed, a file that is not a regular one (a FIFO, a device), or one past
// kMaxPictureFileBytes.
Bitmap LoadPicture(const std::string& path);
Bitmap DecodePicture(const std::uint8_t* data, std::size_t size);
// Where a picture decoded into the caller's storage goes: asked once, with the picture's
// size, once its first row has decoded, for room for width x height pixels, row after
// row as a Bitmap holds them (0x00RRGGBB); a null answer stops the decoding.
using PixelPlace = std::function<std::uint32_t*(int width, int height)>;
// DecodePicture into storage `place` gives, with its errors; false when `place` stopped
// it. A JPEG decodes straight into it, the other formats into a Bitmap first.
bool DecodePictureInto(const std::uint8_t* data, std::size_t size, const PixelPlace& place);
// The picture scaled to width x height with cairo's "good" filter (a shrink averages the
// pixels it covers). An empty size gives an empty bitmap.
Bitmap ScaleFiltered(const Bitmap& src, int width, int height);
void SaveBmp(const Bitmap& bmp, const std::string& path);
void SaveJpeg(const Bitmap& bmp, const std::string& path);  // fixed quality
void SavePng(const Bitmap& bmp, const std::string& path);
std::vector<std::uint8_t> EncodePng(const Bitmap& bmp);
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bmp);

// Fonts. The program loads our fontconfig file once at start, which maps every Windows
// face it names to a stand-in installed on the machine.
void InitializeFonts(const std::string& config_file);
// Private font files registered for this run only. Answers the number of faces added (0 on failure).
int AddFontResource(const std::string& path);
bool RemoveFontResource(const std::string& path);

}  // namespace vek::gfx
