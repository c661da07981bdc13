// Pictures by bare file name.
#include "startup/BitmapDaFile.h"

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/PathHelpers.h"
#include "common/TextHelpers.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "platform/gfx/Gfx.h"
#include "platform/system/Drives.h"
#include "startup/GraficaAnticipata.h"
#include "startup/ModGloMoravent.h"

namespace vek {
namespace {

// Common road of the three loaders below. The answer is an empty picture both when the file is
// missing (after the message) and when the load fails inside RunStep, since `picture` is then
// never assigned; `routine` is the name the failure is reported under.
forms::Picture Carica(std::string_view routine, std::string_view nome_file) {
    const std::string percorso = RitornaPathNameCompletoDaNomeFile(nome_file);
    if (!IsFile(percorso)) {
        Presenter().MsgBox("Non trovato file <" + percorso + ">", vbOKOnly, "");
        return {};
    }
    if (const GraficaAnticipata* anticipata = GraficaAnticipata::Corrente()) {
        // An empty answer means nothing was read ahead for this path, and the normal read below
        // follows.
        if (forms::Picture letta = anticipata->Prendi(percorso)) return letta;
    }
    forms::Picture picture;
    RunStep(routine, [&] { picture = forms::LoadPicture(system::ResolvePath(percorso).string()); });
    return picture;
}

}  // namespace

forms::Picture RitornaBitmapDaFile(std::string_view nome_file) { return Carica("RitornaBitmapDaFile", nome_file); }

void ApriBitmap(forms::PictureBox& picture_box, std::string_view nome_file) {
    forms::Picture picture = Carica("ApriBitmap", nome_file);
    // Runs for an empty picture too: that is what clears the control when the file is missing.
    RunStep("ApriBitmap", [&] { picture_box.SetPicture(picture); });
}

void ApriImage(forms::Image& image, std::string_view nome_file) {
    forms::Picture picture = Carica("ApriImage", nome_file);
    RunStep("ApriImage", [&] { image.SetPicture(picture); });
}

std::string DaJpgABmp(const std::string& percorso) {
    // The length check keeps `size() - 3` from wrapping below zero. The last three characters
    // decide, without looking for a dot, and this answer comes before the existence check.
    if (percorso.size() >= 3) {
        std::string coda = percorso.substr(percorso.size() - 3);
        for (char& c : coda) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (coda == "BMP") return percorso;
    }
    if (!IsFile(percorso)) return "";
    const std::string destinazione = PathProgramma() + "\\ZLemmi\\tmp.bmp";
    // Filled only after SaveBmp has returned, so a failed load or save answers "" and not the path
    // of a stale conversion.
    std::string risultato;
    RunSteps("DaJpgABmp", {
        [&] {
            const forms::Picture picture = forms::LoadPicture(system::ResolvePath(percorso).string());
            if (!picture) return;
            gfx::SaveBmp(*picture, system::ResolvePath(destinazione).string());
            risultato = destinazione;
        },
    });
    return risultato;
}

}  // namespace vek
