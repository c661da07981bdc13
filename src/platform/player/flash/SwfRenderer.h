// Draws a movie's clips with cairo into a bitmap: the stage scaled to fit the bitmap
// with its aspect kept and centred, the rest in the movie's background colour. Drawing
// is smoothed. Work per frame is capped, so a hostile movie cannot hang it, and is bounded
// at any scale: what lies far past the bitmap is not drawn point by point. An object whose
// matrix has no inverse (a scale of 0, an infinite turn), or a text larger than the font
// engine takes, draws nothing and leaves every other object drawn. Also the pointer's hit
// test, on the shapes themselves.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/player/flash/SwfClip.h"

namespace vek::player {

class SwfRenderer {
public:
    explicit SwfRenderer(std::shared_ptr<const SwfMovie> movie);

    // Stage twips to bitmap pixels for a bitmap of `size`; nullopt when the stage is empty.
    std::optional<SwfMatrix> FitMatrix(gfx::Size size) const;
    // Draws the main timeline `root` and everything in it (null: the background only).
    void Draw(gfx::Bitmap& target, const SwfClip* root) const;
    // Draws the levels' roots, the lowest first, over the background.
    void Draw(gfx::Bitmap& target, const std::vector<const SwfClip*>& levels) const;

private:
    std::shared_ptr<const SwfMovie> m_movie;
};

// The topmost object under a stage point (twips) that takes the pointer: a button, by
// its hit area, or a clip for which `takes` answers true, by what it shows.
std::shared_ptr<SwfObject> SwfHitTest(const SwfMovie& movie, const std::shared_ptr<SwfClip>& root, double x, double y,
                                      const std::function<bool(const SwfClip&)>& takes);

}  // namespace vek::player
