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

// The file to load once it exists; nothing when the user chose to go on without it.
std::optional<std::string> FileDaCaricare(std::string_view percorso) {
    const FileImmagine scelto = ScegliFileImmagine(percorso, gBaseDir, gDirBmpComuni);
    if (IsFile(scelto.percorso)) return scelto.percorso;
    if (!scelto.su_disco) {
        OffriUscita(scelto.percorso);
        return std::nullopt;
    }
    // The current disc is out of its drive: the insert-disc window asks for it until it is
    // back (giving up ends the program). Without that window nobody can ask: the offer to
    // leave follows.
    for (;;) {
        if (IsFile(scelto.percorso)) return scelto.percorso;
        if (IsCDInserito(gNumeroCDCorrente)) break;
        const std::optional<EsitoCambioCD> tornato = RichiediDiscoCorrente();
        if (!tornato) break;
        // Given up, or the program is ending: the picture cannot be loaded either way.
        if (*tornato != EsitoCambioCD::Pronto) EsciDalProgramma(true, false);
    }
    if (IsFile(scelto.percorso)) return scelto.percorso;
    OffriUscita(scelto.percorso);
    return std::nullopt;
}

forms::Picture Carica(const std::string& file) {
    forms::Picture picture;
    RunStep(kNomeApri, [&] { picture = forms::LoadPicture(system::ResolvePath(file).string()); });
    return picture;
}

}  // namespace

void ApriImmagine(forms::Control& destinazione, std::string_view percorso) {
    const std::optional<std::string> file = FileDaCaricare(percorso);
    if (!file) return;
    auto* superficie = dynamic_cast<forms::Canvas*>(&destinazione);
    auto* immagine = dynamic_cast<forms::Image*>(&destinazione);
    // A picture box, a window or an image control; the drawn controls are not picture holders.
    const bool supportato = immagine || dynamic_cast<forms::PictureBox*>(&destinazione) ||
                            dynamic_cast<forms::Form*>(&destinazione);
    if (!supportato) {
        Presenter().MsgBox("Tipo di controllo immagine non supportato", vbOKOnly | vbCritical,
                           std::string(kTitoloProdotto) + " - Sub ApriImmagine");
        return;
    }
    forms::Picture picture = Carica(*file);
    if (!picture) return;
    RunStep(kNomeApri, [&] {
        if (immagine) {
            immagine->SetPicture(picture);
        } else {
            superficie->SetPicture(picture);
        }
    });
}

forms::Picture ApriImmagine(std::string_view percorso) {
    const std::optional<std::string> file = FileDaCaricare(percorso);
    return file ? Carica(*file) : forms::Picture{};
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
