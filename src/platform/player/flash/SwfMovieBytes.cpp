// What a movie read into memory holds, character by character and frame by frame.
#include <type_traits>

#include "platform/player/flash/SwfMovie.h"

namespace vek::player {

namespace {

// A map's or a vector's own share of each element beyond the element itself.
constexpr std::size_t kNodeBytes = 64;

// The size of a struct covers only its own members, so the records, lines, fills and each fill's
// gradient stops are added by element count. Two fills of three stops each add two SwfFill and six
// SwfGradientStop.
std::size_t ShapeBytes(const SwfShape& shape) {
    std::size_t bytes = sizeof(SwfShape) + shape.records.size() * sizeof(SwfShapeRecord) +
                        shape.lines.size() * sizeof(SwfLine) + shape.fills.size() * sizeof(SwfFill);
    for (const auto& fill : shape.fills) bytes += fill.stops.size() * sizeof(SwfGradientStop);
    return bytes;
}

// Code without bytes still costs its 64 of bookkeeping; code with 100 bytes costs 164.
std::size_t CodeBytes(const SwfActionCode& code) { return kNodeBytes + (code.bytes ? code.bytes->size() : 0); }

std::size_t TimelineBytes(const SwfTimeline& timeline) {
    std::size_t bytes = sizeof(SwfTimeline) + timeline.frames.size() * sizeof(SwfFrame);
    for (const auto& frame : timeline.frames) {
        bytes += frame.label.size() + frame.places.size() * sizeof(SwfPlace) + frame.starts.size() * sizeof(SwfSoundStart);
        for (const auto& place : frame.places) {
            bytes += place.clip_actions.size() * sizeof(SwfClipAction) + (place.name ? place.name->size() : 0);
            for (const auto& action : place.clip_actions) bytes += CodeBytes(action.code);
        }
        for (const auto& code : frame.actions) bytes += CodeBytes(code);
        // Only the code is counted here; the sprite key is left to the fixed share in CodeBytes.
        for (const auto& [sprite, code] : frame.init_actions) bytes += CodeBytes(code);
        for (const auto& block : frame.stream_data) bytes += kNodeBytes + block.size();
        bytes += frame.stream_samples.size() * sizeof(int);
    }
    return bytes;
}

// The visitor for std::visit below. Each alternative of SwfCharacter has to be callable here, so a
// new kind of character without a fitting overload stops the build.
struct CharacterBytes {
    std::size_t operator()(const SwfShape& shape) const { return ShapeBytes(shape); }
    std::size_t operator()(const SwfMorph& morph) const { return ShapeBytes(morph.start) + ShapeBytes(morph.end); }
    // Four bytes a pixel: 5000 values make 20000 bytes. The caller has already counted the
    // SwfCharacter itself.
    std::size_t operator()(const SwfImage& image) const { return image.argb.size() * sizeof(std::uint32_t); }
    std::size_t operator()(const SwfFont& font) const {
        std::size_t bytes = font.name.size() + font.codes.size() * sizeof(char32_t) + font.advances.size() * sizeof(double);
        for (const auto& glyph : font.glyphs) bytes += ShapeBytes(glyph);
        return bytes;
    }
    std::size_t operator()(const SwfText& text) const {
        std::size_t bytes = text.runs.size() * sizeof(SwfGlyphRun);
        // sizeof does not evaluate its operand, so glyphs[0] is never read and an empty run is
        // fine.
        for (const auto& run : text.runs) bytes += run.glyphs.size() * sizeof(run.glyphs[0]);
        return bytes;
    }
    std::size_t operator()(const SwfEditText& edit) const { return edit.text.size() + edit.source.size() + edit.variable.size(); }
    // A sprite is counted as a timeline of its own. The characters it places are not followed from
    // here, since the loop over the movie's characters counts them.
    std::size_t operator()(const SwfSprite& sprite) const { return TimelineBytes(sprite); }
    std::size_t operator()(const SwfButton& button) const {
        std::size_t bytes = button.records.size() * sizeof(SwfButtonRecord) + button.actions.size() * sizeof(SwfButtonAction);
        for (const auto& action : button.actions) bytes += CodeBytes(action.code);
        return bytes;
    }
    std::size_t operator()(const SwfSound& sound) const { return sound.data.size(); }
};

}  // namespace

// The movie is itself the main timeline, so its own frames go through TimelineBytes before the
// character and export tables are added.
std::size_t SwfMovieBytes(const SwfMovie& movie) {
    std::size_t bytes = sizeof(SwfMovie) + TimelineBytes(movie);
    for (const auto& [id, character] : movie.characters) {
        bytes += kNodeBytes + sizeof(SwfCharacter);
        // An entry with a null character keeps its share of the map but has no contents to visit.
        if (character) bytes += std::visit(CharacterBytes{}, *character);
    }
    for (const auto& [name, id] : movie.exports) bytes += kNodeBytes + name.size();
    return bytes;
}

}  // namespace vek::player
