// The environment opener. Until the environments' windows exist it answers through the
// failure protocol with the not-yet-available error.
#include "shell/ModAmbienti.h"

#include <utility>

#include "platform/base/VbError.h"

namespace vek {

namespace {
std::function<bool(const RichiestaAmbiente&)>& Apertore() {
    static std::function<bool(const RichiestaAmbiente&)> apertore;
    return apertore;
}
}  // namespace

void SetApertoreAmbienti(std::function<bool(const RichiestaAmbiente&)> apertore) {
    Apertore() = std::move(apertore);
}

bool AMBIENTE_ApriAmbiente(std::int32_t eAmbiente, const std::string& sCodice, bool aggiungi_history,
                           std::int32_t eSottoAmbiente, forms::Form* finestra_chiamante,
                           const std::string& /*non_usato*/, const std::string& sPrefisso,
                           const std::string& sStringaHilight) {
    if (Apertore()) {
        return Apertore()(RichiestaAmbiente{eAmbiente, sCodice, aggiungi_history, eSottoAmbiente,
                                            finestra_chiamante, sPrefisso, sStringaHilight});
    }
    return false;
}

}  // namespace vek
