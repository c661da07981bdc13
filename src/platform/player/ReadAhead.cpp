// Files read ahead, kept until taken.
#include "platform/player/ReadAhead.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/base/FileIdentity.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player {

// What was made of a file, and the file it was read from.
struct Kept {
    std::shared_ptr<const void> made;
    FileIdentity read;  // looked at just before the file was opened
};

// What the reading threads and the UI thread share: each thread holds it as long as it runs.
struct ReadAhead::Shared {
    std::mutex mutex;
    std::map<std::string, Kept> made;  // by path, once its read ended
    std::size_t left = 0;
    std::unique_ptr<OpenUnderWay> counted;  // until every read has ended, or all was given up
    std::vector<std::unique_ptr<detail::MediaRead>> reads;  // the UI thread's
};

ReadAhead::ReadAhead(const std::vector<std::string>& paths, std::size_t max_bytes, Make make)
    : m(std::make_shared<Shared>()) {
    if (paths.empty()) return;
    m->counted = std::make_unique<OpenUnderWay>();
    m->left = paths.size();
    const detail::ReaderOpener through = detail::FilesReadThrough();
    for (const std::string& path : paths) {
        // Written by the opening and read at the read's end, both on the reading thread.
        auto read = std::make_shared<FileIdentity>();
        detail::ReaderOpener open = [through, read](const std::string& p) {
            // Looked at before the file is opened: a file changed later, even while it is
            // read, is no longer the file looked at.
            *read = FileIdentity::At(p);
            return through ? through(p) : detail::OpenFileReader(p);
        };
        m->reads.push_back(std::make_unique<detail::MediaRead>(
            std::move(open), path, max_bytes,
            [shared = std::weak_ptr<Shared>(m), path, make, read](const std::uint8_t* data, std::size_t size,
                                                                  detail::MediaRead::State state) {
                using State = detail::MediaRead::State;
                if (state == State::Reading) return;
                std::shared_ptr<const void> made;
                if (state == State::Whole) made = make(data, size);
                const std::shared_ptr<Shared> alive = shared.lock();
                if (!alive) return;
                std::unique_ptr<OpenUnderWay> ended;
                {
                    std::lock_guard lock(alive->mutex);
                    if (made) alive->made[path] = Kept{std::move(made), *read};
                    if (alive->left > 0 && --alive->left == 0) ended = std::move(alive->counted);
                }
            },
            detail::MediaRead::BytesAtEnd::GivenBack));
    }
}

ReadAhead::~ReadAhead() {
    // Each read stops after the chunk it reads; the open under way ends with the giving up.
    std::unique_ptr<OpenUnderWay> given_up;
    std::lock_guard lock(m->mutex);
    m->reads.clear();
    given_up = std::move(m->counted);
}

std::shared_ptr<const void> ReadAhead::Made(const std::string& path) const {
    Kept kept;
    {
        std::lock_guard lock(m->mutex);
        const auto it = m->made.find(path);
        if (it == m->made.end()) return nullptr;
        kept = it->second;
    }
    // A file replaced at its path since it was read (renamed over, or written to) is read
    // again by whoever wants it: what was made of the old one is not the file there now.
    if (!kept.read.StillIn(FileIdentity::At(path))) return nullptr;
    return kept.made;
}

}  // namespace vek::player
