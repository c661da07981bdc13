// Files read through gates, for the cases about a movie's loads and their reading
// threads: a file's read waits at its gate (before its first byte, or once it was read
// and made, as its reader goes) until the test lets it go, and tells when its last byte
// was given. The gates' state is held by every reader, so a reading thread that outlives
// the test still finds it. No gate waits on the clock: each holds until it is opened.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "support/PassThroughReader.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player::test {

class GatedFiles {
public:
    enum class Gate {
        None,
        Reading,  // before the file's first byte
        Ended,    // once the file was read and made, and its read's end told
    };

    // Holds the files named in `held` (by file name; all when empty) at `gate`.
    explicit GatedFiles(Gate gate, std::set<std::string> held = {}) : m(std::make_shared<State>()) {
        m->gate = gate;
        m->held = std::move(held);
    }

    detail::ReaderOpener Opener() const {
        return [m = m](const std::string& path) -> std::unique_ptr<detail::ByteReader> {
            auto file = detail::OpenFileReader(path);
            if (!file) return nullptr;
            return std::make_unique<Reader>(std::move(file), std::filesystem::path(path).filename().string(), m);
        };
    }
    // Lets the read of `name` go on; of every file.
    void Open(const std::string& name) { m->Open(name); }
    void OpenAll() { m->Open(""); }
    // Waits until `count` reads wait at their gates at once.
    void WaitHeld(int count) {
        std::unique_lock lock(m->mutex);
        m->changed.wait(lock, [&] { return m->waiting >= count; });
    }
    // Waits until the last byte of `name` was given.
    void WaitRead(const std::string& name) {
        std::unique_lock lock(m->mutex);
        m->changed.wait(lock, [&] { return m->read.count(name) > 0; });
    }

private:
    struct State {
        Gate gate = Gate::None;
        std::set<std::string> held;
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> opened;
        bool all_open = false;
        int waiting = 0;
        std::set<std::string> read;

        void Open(const std::string& name) {
            {
                std::lock_guard lock(mutex);
                if (name.empty()) all_open = true;
                opened.insert(name);
            }
            changed.notify_all();
        }
        void Pass(Gate at, const std::string& name) {
            if (at != gate || (!held.empty() && held.count(name) == 0)) return;
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [&] { return all_open || opened.count(name) > 0; });
            --waiting;
        }
        void Given(const std::string& name) {
            {
                std::lock_guard lock(mutex);
                read.insert(name);
            }
            changed.notify_all();
        }
    };

    class Reader : public vek::test::PassThroughReader {
    public:
        Reader(std::unique_ptr<detail::ByteReader> file, std::string name, std::shared_ptr<State> state)
            : PassThroughReader(std::move(file)), m_name(std::move(name)), m_state(std::move(state)) {}
        ~Reader() override { m_state->Pass(Gate::Ended, m_name); }
        long Read(std::uint8_t* into, std::size_t size) override {
            if (At() == 0) m_state->Pass(Gate::Reading, m_name);
            const long n = PassThroughReader::Read(into, size);
            if (n > 0 && ReadToTheEnd()) m_state->Given(m_name);
            return n;
        }

    private:
        std::string m_name;
        std::shared_ptr<State> m_state;
    };

    std::shared_ptr<State> m;
};

}  // namespace vek::player::test
