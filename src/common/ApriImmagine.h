// Where a picture of the program is read from: the shared bitmaps come from the
// installation folder whatever drive their path names; every other picture from the disc.
#pragma once

#include <string>
#include <string_view>

namespace vek {

struct FileImmagine {
    std::string percorso;  // the file to open
    bool su_disco = false; // a disc file: a missing one makes the program ask for the disc
};

// For `percorso` (a full Windows-form path): a picture of the common-bitmap folder
// (`dir_bmp_comuni`, "\Dati\Bmp\Comuni\", letter case ignored, sub-folders not counted)
// is read from that folder below the installation folder; a file whose name begins with
// "0_" from its own folder (without drive) below the installation folder; any other path
// is a disc file, read as it stands. The installation folder may come with or without its
// trailing backslash.
FileImmagine ScegliFileImmagine(std::string_view percorso, std::string_view base_dir,
                                std::string_view dir_bmp_comuni);

}  // namespace vek
