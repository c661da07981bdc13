// Loading a shared bitmap by bare name.
#include "common/BitmapCondivise.h"

#include <string>

#include "common/MessagePresenter.h"
#include "common/PathHelpers.h"
#include "platform/system/Drives.h"
#include "startup/ModGloMoravent.h"

namespace vek {

// Completes a bare file name to a path and loads the picture from it; a missing file is reported
// to the user and gives an empty picture instead.
forms::Picture CaricaBitmapCondivisa(std::string_view nome_file) {
    const std::string percorso = RitornaPathNameCompletoDaNomeFile(nome_file);
    if (!IsFile(percorso)) {
        Presenter().MsgBox("Non trovato file <" + percorso + ">", vbOKOnly, "");
        return {};
    }
    return forms::LoadPicture(system::ResolvePath(percorso).string());
}

}  // namespace vek
