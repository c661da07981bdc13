// Draws a movie's display list with cairo into a bitmap: the stage scaled to fit the
// bitmap with its aspect kept and centred, the rest in the movie's background colour.
// Drawing is smoothed. Work per frame is capped, so a hostile movie cannot hang it.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/gfx/Gfx.h"
#include "platform/player/SwfDisplayList.h"

namespace vek::player {

// A button's state as the pointer makes it.
enum class SwfButtonState { Up = 0, Over = 1, Down = 2 };
using SwfButtonStates = std::map<int, SwfButtonState>;  // by depth on the main timeline

class SwfRenderer {
public:
    explicit SwfRenderer(std::shared_ptr<const SwfMovie> movie);

    // Stage twips to bitmap pixels for a bitmap of `size`; nullopt when the stage is empty.
    std::optional<SwfMatrix> FitMatrix(gfx::Size size) const;
    void Draw(gfx::Bitmap& target, const SwfDisplayList& list, int frame, const SwfButtonStates& buttons) const;

    // The button of the main timeline's list under a stage point (twips), by depth.
    std::optional<int> ButtonAt(const SwfDisplayList& list, double x, double y) const;

private:
    std::shared_ptr<const SwfMovie> m_movie;
};

}  // namespace vek::player
