// Registering the disc's private fonts.
#include "startup/FontPrivati.h"

#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/system/Drives.h"
#include "platform/system/Files.h"
#include "startup/ModGloMoravent.h"

#include <vector>

namespace vek {

// Registers the files of one folder as fonts and counts the successes. The argument is changed in
// place: blank text, even spaces alone, becomes the program's folder. A folder that cannot be
// listed answers 0.
int CFG_InstallFonts(std::string& cartella) {
    if (cartella.find_first_not_of(' ') == std::string::npos) cartella = PathProgramma();
    cartella = NormalizzaPath(cartella);
    std::vector<std::string> nomi;
    try {
        nomi = system::Dir(cartella);
    } catch (const VbError&) {
        return 0;
    }
    int registrati = 0;
    for (const std::string& nome : nomi) {
        const std::string sorgente = cartella + nome;
        if (!IsFile(sorgente)) break;  // the listing went stale: stop, as the old loop did
        try {
            const std::string file = system::ResolvePath(sorgente).string();
            // Dropped first, so that a repeated call does not add a second registration.
            gfx::RemoveFontResource(file);
            // Counts files, not fonts: a result of 3 still adds 1.
            if (gfx::AddFontResource(file) > 0) ++registrati;
        } catch (const VbError&) {
        }
    }
    return registrati;
}

void CFG_RemoveFonts() {}

}  // namespace vek
