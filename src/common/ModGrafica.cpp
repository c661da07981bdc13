// The etched frame and the picture opener.
#include "common/ModGrafica.h"

#include <optional>
#include <string>

#include "common/ApriImmagine.h"
#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/PathHelpers.h"
#include "common/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/Image.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/system/Drives.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

constexpr std::string_view kNomeApri = "ApriImmagine";

// Offers to leave when a picture cannot be found: Yes ends the program, No (or a box
// closed without an answer) goes on without the picture.
void OffriUscita(const std::string& file) {
    const auto risposta = Presenter().MsgBox("Non trovo il file " + file + "\r\nEsco dal programma?",
                                             vbYesNo | vbInformation, kTitoloProdotto);
    if (risposta == vbYes) EsciDalProgramma(true, false);
}

// The file to load once it exists in `file`; nothing when the user chose to go on without
// it. Answers whether the caller may go on: asking for the disc runs the loop.
Avanti FileDaCaricare(std::string_view percorso, std::optional<std::string>& file) {
    file.reset();
    const FileImmagine scelto = ScegliFileImmagine(percorso, gBaseDir, gDirBmpComuni);
    const auto trovato = [&] {
        if (IsFile(scelto.percorso)) file = scelto.percorso;
        return file.has_value();
    };
    if (trovato()) return true;
    if (scelto.su_disco) {
        // The current disc is out of its drive: the insert-disc window asks for it until it
        // is back (giving up ends the program). Without that window nobody can ask: the
        // offer to leave follows.
        for (;;) {
            if (trovato()) return true;
            if (IsCDInserito(gNumeroCDCorrente)) break;
            const EsitoRichiestaDisco tornato = RichiediDiscoCorrente();
            if (tornato == EsitoRichiestaDisco::NessunaFinestra) break;
            // The program is ending: nothing is loaded, nothing offered.
            if (tornato == EsitoRichiestaDisco::Interrotto) return false;
            // Given up: the picture cannot be loaded.
            if (tornato == EsitoRichiestaDisco::Rifiutato) EsciDalProgramma(true, false);
        }
        if (trovato()) return true;
    }
    OffriUscita(scelto.percorso);
    return true;
}

forms::Picture Carica(const std::string& file) {
    forms::Picture picture;
    RunStep(kNomeApri, [&] { picture = forms::LoadPicture(system::ResolvePath(file).string()); });
    return picture;
}

}  // namespace

Avanti ApriImmagine(forms::Control& destinazione, std::string_view percorso) {
    std::optional<std::string> file;
    if (!FileDaCaricare(percorso, file)) return false;
    if (!file) return true;
    auto* superficie = dynamic_cast<forms::Canvas*>(&destinazione);
    auto* immagine = dynamic_cast<forms::Image*>(&destinazione);
    // A picture box, a window or an image control; the drawn controls are not picture holders.
    const bool supportato = immagine || dynamic_cast<forms::PictureBox*>(&destinazione) ||
                            dynamic_cast<forms::Form*>(&destinazione);
    if (!supportato) {
        Presenter().MsgBox("Tipo di controllo immagine non supportato", vbOKOnly | vbCritical,
                           std::string(kTitoloProdotto) + " - Sub ApriImmagine");
        return true;
    }
    forms::Picture picture = Carica(*file);
    if (!picture) return true;
    RunStep(kNomeApri, [&] {
        if (immagine) {
            immagine->SetPicture(picture);
        } else {
            superficie->SetPicture(picture);
        }
    });
    return true;
}

Avanti ApriImmagine(std::string_view percorso, forms::Picture& picture) {
    picture = forms::Picture{};
    std::optional<std::string> file;
    if (!FileDaCaricare(percorso, file)) return false;
    if (file) picture = Carica(*file);
    return true;
}

void DisegnaBordoControllo(forms::Canvas& target, bool pulisci) {
    if (pulisci) IgnoraErrori([&] { target.Cls(); });
    IgnoraErrori([&] { target.SetAutoRedraw(true); });

    const gfx::Color chiaro = gfx::Rgb(kGrigioChiaroBordo, kGrigioChiaroBordo, kGrigioChiaroBordo);
    const gfx::Color scuro = gfx::Rgb(kGrigioScuroBordo, kGrigioScuroBordo, kGrigioScuroBordo);
    std::int32_t px = 0, py = 0, w = 0, h = 0;
    RunSteps("DisegnaBordoControllo", {
        [&] {
            px = forms::Application::Get().TwipsPerPixel();
            py = px;
            // The last pixel column and row, in the target's scale.
            w = vb::CLng(target.ScaleWidth() - px);
            h = vb::CLng(target.ScaleHeight() - py);
        },
        [&] { target.Line(0, 0, w, 0, chiaro); },                 // top, outer
        [&] { target.Line(px, py, w - px, py, scuro); },          // top, inner
        [&] { target.Line(0, 0, 0, h, chiaro); },                 // left, outer
        [&] { target.Line(px, py, px, h - py, scuro); },          // left, inner
        [&] { target.Line(0, h, w, h, scuro); },                  // bottom, outer
        [&] { target.Line(px, h - py, w - px, h - py, chiaro); },  // bottom, inner
        [&] { target.Line(w, 0, w, h, scuro); },                  // right, outer
        [&] { target.Line(w - px, py, w - px, h - py, chiaro); },  // right, inner
    });
}

}  // namespace vek
