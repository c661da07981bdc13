// A task posted again at each pass of the loop that closes a host window at a chosen pass:
// the tables that try a road with its host closed at every pass share it.
#pragma once

#include <functional>
#include <memory>

#include "common/CodaUnload.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek::test {

// How the host goes: its own Unload, or its ✕, which queues its unload for the main
// window's timer; on a real clock that timer runs at the next pass a pump makes 10 ms on,
// here at the pass after.
enum class ChiusuraAlPasso { Unload, Croce };

// Counts the passes from the first at which the host is loaded; at pass `k` (never when 0)
// it closes the host, and posts itself no more once the host is gone. With `k` 0 it only
// counts, whatever the closing.
struct Contapassi {
    std::function<forms::Form*()> ospite;
    int k = 0;
    ChiusuraAlPasso chiusura = ChiusuraAlPasso::Unload;
    int passi = 0;
    bool fermo = false;
};

inline void Posta(const std::shared_ptr<Contapassi>& c) {
    forms::Application::Get().Post([c] {
        if (c->fermo) return;
        forms::Form* ospite = c->ospite();
        const bool caricato = ospite != nullptr && ospite->IsLoaded();
        if (caricato || c->passi > 0) ++c->passi;
        if (c->k > 0 && c->passi == c->k && caricato) {
            if (c->chiusura == ChiusuraAlPasso::Unload) {
                ospite->Unload();
                c->fermo = true;
                return;
            }
            UnloadFormPerBacoSP4(*ospite);
        } else if (c->k > 0 && c->passi == c->k + 1 && c->chiusura == ChiusuraAlPasso::Croce) {
            bool principale_scaricata = false;
            SvuotaCodaDiUnload(principale_scaricata);
            c->fermo = true;
            return;
        }
        Posta(c);
    });
}

}  // namespace vek::test
