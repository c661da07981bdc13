// An engine's open under way and the way back from its thread.
#include "platform/player/detail/EngineOpen.h"

#include <atomic>
#include <mutex>

#include "platform/forms/Application.h"

namespace vek::player::detail {

namespace {
std::atomic<std::uint64_t> g_numbers{0};
}  // namespace

struct EngineOpen::Way {
    const forms::Application* app = nullptr;
    std::mutex mutex;  // a post and the giving up never cross
    std::atomic<bool> cut{false};

    void Post(const std::shared_ptr<Way>& self, std::function<void()> end) {
        std::lock_guard lock(mutex);
        if (cut) return;
        forms::Application::PostIfRunning(app, [self, end = std::move(end)] {
            if (!self->cut) end();
        });
    }
};

EngineOpen::EngineOpen() : m_number(++g_numbers), m_way(std::make_shared<Way>()) {
    m_way->app = &forms::Application::Get();
}

EngineOpen::~EngineOpen() {
    std::lock_guard lock(m_way->mutex);
    m_way->cut = true;
}

EngineOpen::Post EngineOpen::Poster() const {
    return [way = m_way](std::function<void()> end) { way->Post(way, std::move(end)); };
}

void RaiseOnce(std::optional<VbError>& error) {
    if (!error) return;
    const VbError raised = std::move(*error);
    error.reset();
    throw raised;
}

bool ProgramEnding() {
    return forms::Application::IsInitialized() && forms::Application::Get().QuitRequested();
}

}  // namespace vek::player::detail
