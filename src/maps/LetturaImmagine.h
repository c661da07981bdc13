// A picture file of the program read and decoded off the UI thread, as the engines read
// their media (platform/player/FileRead.h), and kept in the pictures' cache once it
// arrives; a picture the cache already holds for the file as it is now needs no read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/forms/Control.h"
#include "platform/player/FileRead.h"

namespace vek::maps {

// What a read brings: the picture, or the error its load raises (those of
// gfx::LoadPicture: 53 for a missing file, 57 for a failed read, 481 for a picture that
// cannot be decoded).
struct ImmagineLetta {
    forms::Picture immagine;
    std::optional<VbError> errore;
    // The picture scaled down (gfx::ScaleFiltered) on the reading thread, one copy for each
    // size asked for that is smaller than it.
    struct Ridotta {
        gfx::Size dimensione;
        forms::Picture copia;
    };
    std::vector<Ridotta> ridotte;
};

// Asked on the reading thread, once the picture has decoded, with its size in pixels: the
// sizes in pixels it will be shown at scaled down, for copies made there. It runs after
// the read may have been given up, so it touches only what it holds.
using DimensioniRidotte = std::function<std::vector<gfx::Size>(gfx::Size immagine)>;

// The picture the cache holds for the file at `percorso` (a path of this machine) as it
// is now; null when it holds none.
forms::Picture ImmagineGiaLetta(const std::string& percorso);

// Starts reading the file at `percorso` for the control `chi`; `arrivo` gets what the read
// brought, on the UI thread, as an event of `chi` (player::FileRead), while the read returned
// is held (letting it go gives the read up). With `ridotte` the copies at the sizes it answers
// come with the picture.
std::unique_ptr<player::FileRead> LeggiImmagine(const forms::Control& chi, const std::string& percorso,
                                                std::function<void(ImmagineLetta&&)> arrivo,
                                                DimensioniRidotte ridotte = {});

}  // namespace vek::maps
