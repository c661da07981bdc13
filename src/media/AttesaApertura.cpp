// The rest of a player's road, run when its engine's open ends.
#include "media/AttesaApertura.h"

#include <memory>
#include <utility>

namespace vek {

Step PassoEsitoApertura(std::function<void()> esito, bool& aperto, bool& di_nuovo) {
    auto volte = std::make_shared<int>(0);
    return [esito = std::move(esito), &aperto, &di_nuovo, volte] {
        if ((*volte)++ > 0) {
            di_nuovo = true;
            return Flow::Exit;
        }
        esito();
        aperto = true;
        return Flow::Next;
    };
}

Avanti AttesaApertura::Avvia(std::string_view routine, const std::function<void()>& apri, std::function<Avanti()> poi) {
    m_poi = std::move(poi);
    const std::shared_ptr<bool> risposta = std::make_shared<bool>(true);
    m_risposta = risposta;
    bool avviata = false;
    const auto passo = [&] {
        apri();
        avviata = true;
    };
    if (routine.empty()) IgnoraErrori(passo);
    else RunStep(routine, passo);
    // What waited ran within the hand-over, and the player may be gone.
    if (!*risposta) return false;
    // The open was never handed over: nothing will tell its end.
    return avviata || Fine();
}

Avanti AttesaApertura::Fine() {
    std::function<Avanti()> poi = std::exchange(m_poi, nullptr);
    const std::shared_ptr<bool> risposta = std::exchange(m_risposta, nullptr);
    const bool avanti = !poi || poi();
    if (risposta) *risposta = avanti;
    return avanti;
}

}  // namespace vek
