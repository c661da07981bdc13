// A task posted again at each pass of the loop that closes a host window at a chosen pass:
// the tables that try a road with its host closed at every pass share it, and the check that
// the program still answers afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "HeadlessDriver.h"
#include "common/CodaUnload.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "shell/FrmPrincipale.h"

namespace vek::test {

// How the host goes: its own Unload, or its ✕, which queues its unload for the main
// window's timer; on a real clock that timer runs at the next pass a pump makes 10 ms on,
// here at the pass after.
enum class ChiusuraAlPasso { Unload, Croce };
inline void PrintTo(ChiusuraAlPasso c, std::ostream* os) { *os << (c == ChiusuraAlPasso::Unload ? "Unload" : "Croce"); }

// Counts the passes from the first at which the host is loaded; at pass `k` (never when 0)
// it closes the host, and posts itself no more once the host is gone. With `k` 0 it only
// counts, whatever the closing.
struct Contapassi {
    std::function<forms::Form*()> ospite;
    int k = 0;
    ChiusuraAlPasso chiusura = ChiusuraAlPasso::Unload;
    // When set, what happens to the host at pass `k` in place of its closing (the disc change
    // reaching it, say); the counting ends there.
    std::function<void(forms::Form&)> al_passo;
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
            if (c->al_passo) {
                c->al_passo(*ospite);
                c->fermo = true;
                return;
            }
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

// The program answers: it is not held in a modal loop, the loop handles what is posted to it
// and the main window is there.
// A table's case name: the road's name and how its host goes.
template <class Strada>
std::string NomeDellaStrada(const ::testing::TestParamInfo<std::tuple<Strada, ChiusuraAlPasso>>& info) {
    const auto& [s, chiusura] = info.param;
    return std::string(s.nome) + (chiusura == ChiusuraAlPasso::Unload ? "_unload" : "_croce");
}

inline void ProgrammaRisponde(testsupport::HeadlessDriver& driver) {
    bool gestito = false;
    forms::Application::Get().Post([&gestito] { gestito = true; });
    driver.AdvanceClock(100);
    EXPECT_TRUE(gestito);
    EXPECT_EQ(forms::Application::Get().ModalDepth(), 0);
    EXPECT_TRUE(FrmPrincipale::Instance().IsLoaded());
}

}  // namespace vek::test
