// The failure protocol: an operation runs as a list of steps; a step that throws VbError is
// reported through GestisciErrore under the operation's name, and the answer decides:
// retry runs that step again, continue goes on with the next step, anything else leaves the
// program through EsciDalProgramma. No other exception is caught here.
//
//   RunSteps("AMBIENTE_ApriAmbiente", {
//       [&] { db = ApriDatabase(nome); },
//       [&] { if (!db) return Flow::Exit; CaricaTabelle(*db); return Flow::Next; },
//   });
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/Avanti.h"
#include "platform/base/VbError.h"

namespace vek {

// What a step asks of the steps after it: go on, or leave the operation (the old Exit Sub).
// Whoever is handed one reads it (the type is [[nodiscard]]): a road that ran the loop may
// answer its caller a Flow, as it would an Avanti.
enum class [[nodiscard]] Flow { Next, Exit };

// The answer of a list of steps: a Flow its caller may leave unread, because steps that run no
// pass of the loop leave early only their own operation. Where a step does run one,
// scripts/check-flow-calls refuses the unread answer.
class StepsFlow {
public:
    constexpr StepsFlow(Flow flow) : m_flow(flow) {}  // NOLINT: implicit, as the Flow it carries
    constexpr operator Flow() const { return m_flow; }  // NOLINT: read as a Flow

private:
    Flow m_flow;
};

// A step's answer from a road's that ran the loop: the steps after it run only while the road
// may go on.
constexpr Flow Prosegue(Avanti avanti) { return avanti ? Flow::Next : Flow::Exit; }

// One statement, or a few that fail and retry together. Accepts a callable returning void
// (always Next), Flow (or the StepsFlow of steps inside it), or a road's Avanti (Next while it
// may go on).
class Step {
public:
    template <class F>
        requires std::invocable<F&>
    Step(F f) {  // NOLINT: implicit, so lambdas read as a list of statements
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, Flow> ||
                      std::is_same_v<std::invoke_result_t<F&>, StepsFlow>) {
            m_fn = std::move(f);
        } else if constexpr (std::is_same_v<std::invoke_result_t<F&>, Avanti>) {
            m_fn = [f = std::move(f)]() mutable { return Prosegue(f()); };
        } else {
            // Any other answer would be dropped here unseen.
            static_assert(std::is_void_v<std::invoke_result_t<F&>>, "a step answers nothing, a Flow or an Avanti");
            m_fn = [f = std::move(f)]() mutable {
                f();
                return Flow::Next;
            };
        }
    }
    [[nodiscard]] Flow operator()() const { return m_fn(); }

private:
    std::function<Flow()> m_fn;
};

// Runs the steps in order under the protocol. Answers Flow::Exit when a step asked to leave
// the operation, Flow::Next when every step has run (or was passed over after a failure).
StepsFlow RunSteps(std::string_view routine, std::initializer_list<Step> steps);

// Runs one step under the protocol.
StepsFlow RunStep(std::string_view routine, const Step& step);

// Runs `f` with failures ignored: a VbError it throws is dropped and the caller goes on.
// For the few places where the program deliberately passes over failures.
template <class F>
void IgnoraErrori(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const VbError&) {
    }
}

}  // namespace vek
