// A file read whole on a thread of its own, its end handed to the UI thread.
#include "platform/player/FileRead.h"

#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Control.h"
#include "platform/player/detail/EngineOpen.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player {

namespace {

// What every FileRead reads through; null: the files themselves.
detail::ReaderOpener& Opener() {
    static detail::ReaderOpener open;
    return open;
}

FileRead::Outcome OutcomeOf(detail::MediaRead::State state) {
    using State = detail::MediaRead::State;
    switch (state) {
        case State::Whole: return FileRead::Outcome::Whole;
        case State::Missing: return FileRead::Outcome::Missing;
        case State::Unopenable: return FileRead::Outcome::Unopenable;
        case State::Empty: return FileRead::Outcome::Empty;
        case State::TooLarge: return FileRead::Outcome::TooLarge;
        default: return FileRead::Outcome::Failed;
    }
}

}  // namespace

struct FileRead::Impl {
    std::unique_ptr<detail::EngineOpen> open;   // held until the end has come back
    std::unique_ptr<detail::MediaRead> reading;
    std::weak_ptr<const forms::Control> asker;
    Arrive arrive;
    // Goes with the FileRead: an end waiting for a question's answer comes only while it is there.
    std::shared_ptr<const bool> held = std::make_shared<const bool>(true);

    // The read's end, on the UI thread while the open is held (EngineOpen.h).
    void Arrived(std::shared_ptr<void> made) {
        // Counted until the end has come back; whoever holds the FileRead may let it go in
        // the handing over, so nothing of it is touched after.
        const std::unique_ptr<detail::EngineOpen> counted = std::move(open);
        reading.reset();
        Arrive to = std::move(arrive);
        const std::shared_ptr<const forms::Control> by = asker.lock();
        if (detail::ProgramEnding() || !to || !by) return;
        forms::Application::Get().RaiseFor(
            *by, [still = std::weak_ptr<const bool>(held), to = std::move(to), made = std::move(made)]() mutable {
                if (still.expired() || detail::ProgramEnding()) return;
                to(std::move(made));
            });
    }
};

FileRead::FileRead(const forms::Control& asker, const std::string& path, std::size_t max_bytes, Make make,
                   Arrive arrive)
    : m(std::make_unique<Impl>()) {
    m->asker = asker.weak_from_this();
    m->arrive = std::move(arrive);
    m->open = std::make_unique<detail::EngineOpen>();
    Impl* impl = m.get();
    m->reading = detail::ReadWholeThen<std::shared_ptr<void>>(
        Opener(), path, max_bytes,
        [make = std::move(make)](const std::uint8_t* data, std::size_t filled, detail::MediaRead::State state) {
            const Outcome outcome = OutcomeOf(state);
            return make(outcome == Outcome::Whole ? data : nullptr, outcome == Outcome::Whole ? filled : 0, outcome);
        },
        m->open->Poster(),
        // Runs only while the open is held, and the open goes with the Impl: `impl` is there.
        [impl](std::shared_ptr<void>&& made) { impl->Arrived(std::move(made)); });
}

FileRead::~FileRead() = default;

namespace detail {
void ReadFilesThrough(ReaderOpener open) { Opener() = std::move(open); }
ReaderOpener FilesReadThrough() { return Opener(); }
}  // namespace detail

}  // namespace vek::player
