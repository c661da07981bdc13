// One open of an engine, from its start to its end told on the UI thread, or to its
// giving up. The engine holds it for that time: it counts as an open under way
// (OpensUnderWay.h), and it is the only way the open's thread reaches the engine. The
// thread posts the open's end through it (Application::PostIfRunning); that end runs on
// the UI thread only while the engine still holds the open. Letting it go (another open,
// a close, the engine's own end) gives the open up: nothing the thread posts after, nor
// anything it posted before that has not run yet, arrives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/base/VbError.h"
#include "platform/player/OpensUnderWay.h"

namespace vek::player::detail {

class EngineOpen {
public:
    // Posts `end` to the UI thread, where it runs while the open is still held. Any
    // thread; what `end` holds goes with it, on the UI thread or wherever it is dropped.
    using Post = std::function<void(std::function<void()> end)>;

    // UI thread.
    EngineOpen();
    ~EngineOpen();
    EngineOpen(const EngineOpen&) = delete;
    EngineOpen& operator=(const EngineOpen&) = delete;

    // This open's number, unlike any other open's.
    std::uint64_t Number() const { return m_number; }
    // The way the open's thread posts its end.
    Post Poster() const;

private:
    struct Way;
    OpenUnderWay m_counted;
    std::uint64_t m_number;
    std::shared_ptr<Way> m_way;
};

// Whether the program's end was asked: an open that ends then is given up instead.
bool ProgramEnding();

// Raises what an open ended with, once (RaiseOpenError): `error` is empty after.
void RaiseOnce(std::optional<VbError>& error);

}  // namespace vek::player::detail
