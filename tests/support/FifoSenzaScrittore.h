// A FIFO that nobody writes to, put where a file is expected. Opening it for reading, or
// reading it, waits for a writer for ever; a test of code that must not wait runs that code
// through Ritorna, and code that still waits past the guard (Attese.h) is let go (the FIFO
// opened for writing and closed again: the open returns and the read finds its end), so the
// case fails with its own message instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Attese.h"

namespace vek::test {

class FifoSenzaScrittore {
public:
    explicit FifoSenzaScrittore(std::filesystem::path percorso) : m_percorso(std::move(percorso)) {
        if (::mkfifo(m_percorso.c_str(), 0600) != 0) throw std::runtime_error("no FIFO at " + m_percorso.string());
    }
    const std::filesystem::path& Percorso() const { return m_percorso; }

    // Runs `lettura` on this thread; false when it was still waiting at the guard and had to
    // be let go.
    bool Ritorna(const std::function<void()>& lettura) {
        std::mutex mutex;
        std::condition_variable finita;
        bool fatta = false;
        bool lasciata = false;
        std::thread guardia([&] {
            std::unique_lock lock(mutex);
            if (finita.wait_for(lock, kGuardiaAttesa, [&] { return fatta; })) return;
            lasciata = true;
            // Each turn lets a waiting reader go, until the code under test returns.
            while (!fatta) {
                lock.unlock();
                const int fd = ::open(m_percorso.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
                lock.lock();
                finita.wait_for(lock, std::chrono::milliseconds(100), [&] { return fatta; });
            }
        });
        lettura();
        {
            std::lock_guard lock(mutex);
            fatta = true;
        }
        finita.notify_all();
        guardia.join();
        return !lasciata;
    }

private:
    std::filesystem::path m_percorso;
};

}  // namespace vek::test
