// What a player still has to do once its engine's open ends. The engines open without
// waiting and tell their end (OpenEnded) from the loop; the player leaves here the rest of
// its road, which then runs once, unless another open, a stop or the player's going
// dropped it first. One waits at a time: the last asked for is the one the player wants.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "common/FailureProtocol.h"

namespace vek {

// The first step of what waits: `esito` raises the open's failure (the engine's
// RaiseOpenError) under the protocol. Going on past the failure leaves `aperto` false;
// trying again asks for the open anew: `di_nuovo` turns true and the steps after this one
// do not run (the caller opens again).
Step PassoEsitoApertura(std::function<void()> esito, bool& aperto, bool& di_nuovo);

class AttesaApertura {
public:
    // Starts an open: `poi` waits, then `apri` hands the engine its file. When `apri`
    // fails and the failure protocol goes on past it (under `routine`; an empty routine
    // passes the failure over silently), the engine opens nothing and `poi` runs at once,
    // as the steps after a failed one do. `poi` answers whether the player may go on, and
    // so does Avvia: false once `poi` ran within it (also when the engine told the open's
    // end before handing it back) and answered so.
    Avanti Avvia(std::string_view routine, const std::function<void()>& apri,
                             std::function<Avanti()> poi);
    // What waits is dropped, and a Play kept: the player stopped, closed or went.
    void Annulla() {
        m_poi = nullptr;
        m_play = false;
    }
    bool InCorso() const { return static_cast<bool>(m_poi); }
    // A Play pressed while the file opens is kept for the open's end.
    void TieniPlay() { m_play = true; }
    // True once, for a Play kept, when no open is under way any more (another open begun
    // meanwhile keeps it for its own end).
    bool PrendiPlay() {
        if (!m_play || InCorso()) return false;
        m_play = false;
        return true;
    }
    // The engine told its open's end: what waits runs (once). Answers what it answers (true
    // when nothing waited).
    Avanti Fine();

private:
    std::function<Avanti()> m_poi;
    // Where an Avvia under way takes the answer of a `poi` run within it. Shared, so that
    // neither side touches this object once the player may have gone.
    std::shared_ptr<bool> m_risposta;
    bool m_play = false;
};

}  // namespace vek
