// The activation handed on from the main window to the window on top.
#include "shell/FinestraInCima.h"

#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

void AttivaLaFinestraInCima(const forms::Form& principale) {
    forms::Application& app = forms::Application::Get();
    if (app.ActiveForm() != &principale) return;
    const std::vector<forms::Form*> z = app.ZOrder();
    for (auto it = z.rbegin(); it != z.rend() && *it != &principale; ++it) {
        if (!app.AcceptsInput(**it)) continue;
        app.Activate(**it);
        return;
    }
}

}  // namespace vek
