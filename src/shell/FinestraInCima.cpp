// The activation handed on from the main window to the window on top.
#include "shell/FinestraInCima.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

void AttivaLaFinestraInCima(const forms::Form& principale) {
    forms::Application& app = forms::Application::Get();
    if (app.ActiveForm() != &principale) return;
    if (forms::Form* cima = app.WindowOnTop(); cima != nullptr && cima != &principale) app.Activate(*cima);
}

}  // namespace vek
