// A picture file of the program read and decoded off the UI thread, as the engines read
// their media (platform/player/FileRead.h), and kept in the pictures' cache once it
// arrives; a picture the cache already holds for the file as it is now needs no read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/VbError.h"
#include "platform/forms/Control.h"
#include "platform/player/FileRead.h"

namespace vek::maps {

// The largest picture file read: a 32-bit BMP of the largest picture the decoders take
// (8192 x 8192), with room for its headers.
inline constexpr std::size_t kMaxByteFileImmagine = 4u * 8192u * 8192u + (1u << 20);

// What a read brings: the picture, or the error its load raises (those of
// gfx::LoadPicture: 53 for a missing file, 57 for a failed read, 481 for a picture that
// cannot be decoded).
struct ImmagineLetta {
    forms::Picture immagine;
    std::optional<VbError> errore;
};

// The picture the cache holds for the file at `percorso` (a path of this machine) as it
// is now; null when it holds none.
forms::Picture ImmagineGiaLetta(const std::string& percorso);

// Starts reading the file at `percorso`; `arrivo` gets what the read brought, on the UI
// thread, while the read returned is held (letting it go gives the read up).
std::unique_ptr<player::FileRead> LeggiImmagine(const std::string& percorso,
                                                std::function<void(ImmagineLetta&&)> arrivo);

}  // namespace vek::maps
