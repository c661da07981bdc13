// The etched frame.
#include "common/ModGrafica.h"

#include "common/FailureProtocol.h"
#include "common/VbFunctions.h"
#include "platform/forms/Application.h"

namespace vek {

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
