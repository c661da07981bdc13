// Videos as drives and other programs give them, made by small writers of our own: an
// 8-bit AVI file whose palette changes while it plays, any AVI file's index and headers
// changed as other writers leave them, a QuickTime movie's track delayed by an empty
// edit, and a reader that keeps its caller waiting as a drive spinning up does.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/PassThroughReader.h"
#include "platform/player/detail/AvByteReader.h"
#include "player/SlowDrive.h"

namespace vek::player::test {

// An uncompressed 8-bit AVI file of `frames` frames, 10 a second, `width` x `height`
// pixels (the width a multiple of 4), every pixel of colour index 1 but those of the
// first row, of index 2. Index 1 is `colours[0]` at the start and becomes `colours[i]`
// before frame `changes[i - 1]` through a palette-change chunk of that one entry; index 2
// is `colours[0]` too, and the first change turns it white as well (a change of two
// entries, which the later ones keep). The stream's header says that its palette changes
// (when it does). The index lists the changes as real writers list them (taking no
// time), or, with ChangesListed::No, only the pictures. With Grouping::RecordsPadded each
// frame and the changes before it make a 'rec ' list (which the index lists too), padded
// with a JUNK chunk up to the next 2,048 bytes of the file, as videos made to be read from
// a CD-ROM drive have them.
using Rgb = std::array<std::uint8_t, 3>;
enum class ChangesListed { Yes, No };
enum class Grouping { None, RecordsPadded };
std::string PaletteChangingAvi(int width, int height, int frames, const std::vector<Rgb>& colours,
                               const std::vector<int>& changes, ChangesListed listed = ChangesListed::Yes,
                               Grouping grouping = Grouping::None);

// An AVI file (ours or another writer's) changed as other writers leave theirs: without
// its index (the idx1 chunk, and the main header's flags that speak of one); with an
// index that lists no palette change; with an index that lists only the first `pictures`
// pictures of stream 0 and what comes before them (a writer that stopped early); with
// stream headers that do not say that their palette changes.
std::string WithoutIndex(const std::string& avi);
std::string WithoutListedChanges(const std::string& avi);
std::string WithShortIndex(const std::string& avi, int pictures);
std::string WithoutChangesFlag(const std::string& avi);

// `movie` (a QuickTime movie whose movie atom comes last, as the ffmpeg program writes
// it) with an empty edit of `ms` put before the edits of its track number `track`
// (0 the first), which then starts that much later.
std::string WithEmptyEdit(std::string movie, int track, int ms);

// Reads through `file`, waiting at `stall` (if any) once, on the first read at or past
// byte `from`, as a drive does that spins up or retries a sector. It counts the reads that
// came there, the bytes it gave and the seeks that moved its place.
class StallingReader : public vek::test::PassThroughReader {
public:
    StallingReader(std::unique_ptr<detail::ByteReader> file, std::int64_t from, std::shared_ptr<Stall> stall)
        : PassThroughReader(std::move(file)), m_from(from), m_stall(std::move(stall)) {}
    long Read(std::uint8_t* into, std::size_t size) override;
    bool SeekTo(std::int64_t offset) override;

    std::atomic<int> stalled{0};
    std::atomic<std::int64_t> given{0};
    std::atomic<int> seeks{0};  // those that moved the place

private:
    std::int64_t m_from;
    std::shared_ptr<Stall> m_stall;
    bool m_waited = false;
};

// A reader whose every read fails, as a scratched disc's does.
class FailingReader : public detail::ByteReader {
public:
    long Read(std::uint8_t*, std::size_t) override { return -1; }
    bool SeekTo(std::int64_t) override { return true; }
    std::int64_t Size() const override { return 1 << 20; }
};

}  // namespace vek::player::test
