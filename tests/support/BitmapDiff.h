// Where two pictures of the same size first differ, for a test's failure message.
#pragma once

#include <sstream>
#include <string>

#include "platform/gfx/Gfx.h"

namespace vek::testsupport {

// "first difference at (x, y)", or empty when every pixel is the same.
inline std::string FirstDifference(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                std::ostringstream s;
                s << "first difference at (" << x << ", " << y << ")";
                return s.str();
            }
    return {};
}

}  // namespace vek::testsupport
