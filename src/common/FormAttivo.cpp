// The window activated last.
#include "common/FormAttivo.h"

namespace vek {

std::shared_ptr<forms::Form> gFormAttivo;

void ImpostaFormAttivo(forms::Form& finestra) {
    gFormAttivo = std::static_pointer_cast<forms::Form>(finestra.shared_from_this());
}

}  // namespace vek
