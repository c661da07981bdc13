// Reading what a movie loads, with the path check that keeps it inside its folder.
#include "platform/player/flash/SwfLoader.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

#include "platform/base/HexDigit.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/detail/SwfParse.h"

namespace vek::player {

namespace {

namespace fs = std::filesystem;

// "http:", "file:", "mailto:", "C:": a scheme or a drive letter before any slash.
bool HasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::size_t slash = url.find_first_of("/\\");
    if (slash != std::string::npos && slash < colon) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Whether `inner` lies within `outer`, component by component (both canonical).
bool Within(const fs::path& outer, const fs::path& inner) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out.push_back(' ');
        } else if (s[i] == '%' && i + 2 < s.size() && text::HexDigitValue(s[i + 1]) >= 0 && text::HexDigitValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(text::HexDigitValue(s[i + 1]) * 16 + text::HexDigitValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// A movie of one frame that shows `image` with its top left corner at the origin.
std::shared_ptr<const SwfMovie> PictureMovie(SwfImage image) {
    constexpr int kImage = 1, kShape = 2;
    auto movie = std::make_shared<SwfMovie>();
    movie->version = 6;
    movie->xmax = image.width * 20.0;
    movie->ymax = image.height * 20.0;
    SwfShape shape;
    shape.xmax = movie->xmax;
    shape.ymax = movie->ymax;
    SwfFill fill;
    fill.kind = SwfFill::Kind::Bitmap;
    fill.bitmap_id = kImage;
    fill.repeat = false;
    fill.matrix = SwfMatrix{20, 0, 0, 20, 0, 0};  // a picture's pixel is 20 twips
    shape.fills.push_back(fill);
    SwfShapeRecord style;
    style.kind = SwfShapeRecord::Kind::Style;
    style.fill1 = 1;
    style.move_to = std::make_pair(0.0, 0.0);
    shape.records.push_back(style);
    const std::pair<double, double> corners[] = {{shape.xmax, 0}, {shape.xmax, shape.ymax}, {0, shape.ymax}, {0, 0}};
    double x = 0, y = 0;
    for (const auto& [cx, cy] : corners) {
        SwfShapeRecord edge;
        edge.cx = (x + cx) / 2;
        edge.cy = (y + cy) / 2;
        edge.x = x = cx;
        edge.y = y = cy;
        shape.records.push_back(edge);
    }
    movie->characters[kImage] = std::make_shared<const SwfCharacter>(std::move(image));
    movie->characters[kShape] = std::make_shared<const SwfCharacter>(std::move(shape));
    SwfFrame frame;
    SwfPlace place;
    place.depth = 1;
    place.character = kShape;
    place.matrix = SwfMatrix{};
    frame.places.push_back(place);
    movie->frames.push_back(std::move(frame));
    movie->header_frames = 1;
    return movie;
}

// A loaded movie's reading takes its room from its share of the movie's account.
class HeldRoom : public SwfRoom {
public:
    explicit HeldRoom(detail::SwfHeld& held) : m_held(held) {}
    bool Take(std::size_t bytes) override { return m_held.TryTake(bytes, kSwfMaxMemory); }
    void Give(std::size_t bytes) override { m_held.Set(m_held.Bytes() - bytes); }

private:
    detail::SwfHeld& m_held;
};

}  // namespace

std::variant<fs::path, std::string> SwfResolveBeside(const fs::path& folder, const std::string& given) {
    std::string url = given.substr(0, given.find_first_of("?#"));
    if (url.empty()) return std::string("nessun file");
    if (url.find("://") != std::string::npos || HasScheme(url)) return std::string("un indirizzo di rete o un disco");
    if (url[0] == '/' || url[0] == '\\') return std::string("un percorso assoluto");
    for (auto& c : url) {
        if (c == '\\') c = '/';  // the discs' movies name their files the Windows way
    }
    std::error_code ec;
    const fs::path base = fs::canonical(folder, ec);
    if (ec) return std::string("la cartella del filmato non si legge");
    // Canonical resolves "..", "." and every symbolic link, so what it answers is where
    // the file really lies.
    const fs::path file = fs::canonical(base / fs::path(url), ec);
    if (ec) return std::string("il file non c'è");
    if (!Within(base, file)) return std::string("fuori dalla cartella del filmato");
    if (!fs::is_regular_file(file, ec)) return std::string("non è un file");
    return file;
}

std::string SwfTooLargeWhy() {
    return "supererebbe i " + std::to_string(kSwfMaxMemory >> 20) + " MB di memoria del filmato";
}

SwfLoadedMovie SwfReadLoadedMovie(const std::uint8_t* b, std::size_t size, detail::SwfHeld& held) {
    SwfLoadedMovie out;
    auto too_large = [&] {
        out.movie.reset();
        out.too_large = true;
        out.why = SwfTooLargeWhy();
        held.Set(0);
        return out;
    };
    auto refused = [&](std::string why) {
        out.movie.reset();
        out.why = std::move(why);
        held.Set(0);
        return out;
    };
    // Once the movie is made, the share holds exactly what it holds.
    auto settle = [&](std::size_t bytes) {
        if (bytes <= held.Bytes()) {
            held.Set(bytes);
            return true;
        }
        return held.TryTake(bytes - held.Bytes(), kSwfMaxMemory);
    };
    constexpr std::size_t kPixelBytes = sizeof(std::uint32_t);
    if (size >= 8 && (b[0] == 'F' || b[0] == 'C') && b[1] == 'W' && b[2] == 'S') {
        NullReporter reporter;
        HeldRoom room(held);
        auto movie = ReadSwf(b, size, reporter, &room);
        if (movie->over_room) return too_large();
        if (movie->frames.empty()) return refused("un filmato senza fotogrammi");
        out.bytes = SwfMovieBytes(*movie);
        if (!settle(out.bytes)) return too_large();
        out.movie = std::move(movie);
        return out;
    }
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        // The picture's size is read before it is decoded: a picture too large costs
        // nothing. Decoding holds the picture and, meanwhile, the decoder's own work.
        const auto declared = detail::JpegSize(b, size);
        if (declared && !held.TryTake(2 * kPixelBytes * static_cast<std::size_t>(declared->first) *
                                          static_cast<std::size_t>(declared->second),
                                      kSwfMaxMemory)) {
            return too_large();
        }
        try {
            bool over = false;
            auto image = detail::DecodeOpaqueJpeg(b, size, [&](int w, int h) {
                if (w <= 0 || h <= 0 || w > kSwfMaxPicture || h > kSwfMaxPicture) return false;
                over = !settle(2 * kPixelBytes * static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                return !over;
            });
            if (!image) return over ? too_large() : refused("un'immagine vuota o troppo grande");
            out.movie = PictureMovie(std::move(*image));
            out.bytes = SwfMovieBytes(*out.movie);
            if (!settle(out.bytes)) return too_large();
            return out;
        } catch (const VbError&) {
            return refused("un'immagine che non si decodifica");
        }
    }
    return refused("né un filmato né un'immagine JPEG");
}

std::size_t SwfVariablesBytes(const std::string& text) {
    // A pair: its two texts' places, each text's own block when it is too long to stay in
    // place, and the allocator's share; the texts are no longer than the file.
    constexpr std::size_t kPairBytes = sizeof(std::pair<std::string, std::string>) + 2 * 16;
    const std::size_t pairs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) + 1;
    return pairs * kPairBytes + 2 * text.size();
}

std::vector<std::pair<std::string, std::string>> SwfParseVariables(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('&', at);
        if (end == std::string::npos) end = text.size();
        // Files written by hand end their lines; the line ends belong to no name. They are
        // stepped over, not erased one by one, so a file of line ends is read once.
        std::size_t start = at;
        while (start < end && (text[start] == '\r' || text[start] == '\n')) ++start;
        const std::string_view pair = std::string_view(text).substr(start, end - start);
        if (const std::size_t eq = pair.find('='); eq != std::string::npos && eq > 0) {
            out.emplace_back(Unescape(pair.substr(0, eq)), Unescape(pair.substr(eq + 1)));
        }
        at = end + 1;
    }
    return out;
}

}  // namespace vek::player
