// The MPEG audio file's reading thread and its growing frame index.
#include "platform/player/sound/detail/MpegAudioRead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/player/detail/MpegAudioFrames.h"

namespace vek::player::detail {

namespace {
// A decoder waiting for a frame asks whether to give up this often.
constexpr auto kGiveUpPoll = std::chrono::milliseconds(10);

std::atomic<void (*)()> g_end_observer{nullptr};
}  // namespace

void SetReadEndObserver(void (*observer)()) { g_end_observer.store(observer); }

struct MpegAudioRead::Index {
    std::mutex mutex;
    std::condition_variable arrived;
    // Guarded by mutex:
    MpegFrameIndex index;
    std::vector<SoundSource::Packet> packets;
    std::size_t filled = 0;
    std::size_t estimate = 0;
    bool ended = false;
    bool failed = false;      // the read failed on the way
    bool head_told = false;   // head_read was called
    bool head_given = false;  // Head gave the source
    std::function<void()> head_read;
    std::function<void()> on_failure;

    // The reading thread's news: the frames read so far, and the read's end.
    void Arrived(const std::uint8_t* data, std::size_t count, MediaRead::State state) {
        bool report = false, head = false;
        {
            std::lock_guard lock(mutex);
            const bool whole = state == MediaRead::State::Whole;
            if (data && (state == MediaRead::State::Reading || whole)) {
                index.Take(data, count, whole, packets, kSoundMaxPackets);
                filled = count;
            }
            if (state != MediaRead::State::Reading) ended = true;
            failed = state == MediaRead::State::Failed;
            // Before the source is given, the open itself answers for the failure.
            report = failed && head_given;
            head = !head_told && (packets.size() >= kHeadFrames || ended);
            head_told = head_told || head;
        }
        arrived.notify_all();
        if (state != MediaRead::State::Reading) {
            if (auto* observer = g_end_observer.load()) observer();
        }
        if (head && head_read) head_read();
        if (report && on_failure) on_failure();
    }
};

MpegAudioRead::MpegAudioRead(ReaderOpener open, const std::string& path, std::function<void()> head_read,
                             std::function<void()> failed)
    : m_index(std::make_shared<Index>()) {
    m_index->head_read = std::move(head_read);
    m_index->on_failure = std::move(failed);
    // The thread holds the index, never this read: it may outlive it.
    m_read = std::make_unique<MediaRead>(std::move(open), path, kSoundMaxBytes,
                                         [index = m_index](const std::uint8_t* data, std::size_t filled,
                                                           MediaRead::State state) { index->Arrived(data, filled, state); });
}

MpegAudioRead::~MpegAudioRead() { m_read->Stop(); }

std::shared_ptr<const SoundSource> MpegAudioRead::Head() {
    auto bytes = m_read->Bytes();
    const std::size_t file_size = m_read->FileSize();
    Index& in = *m_index;
    std::function<void()> report;
    std::shared_ptr<SoundSource> source;
    {
        std::lock_guard lock(in.mutex);
        if (!in.index.First() || in.packets.empty() || !bytes) return nullptr;
        source = std::make_shared<SoundSource>(MpegSourceOf(*in.index.First(), in.index.Channels()));
        source->packets.assign(in.packets.begin(), in.packets.begin() + std::min(in.packets.size(), kHeadFrames));
        source->bytes = bytes;
        source->arriving = shared_from_this();
        in.estimate = EstimatedMpegFrames(bytes.get(), in.filled, in.index.FirstOffset(), *in.index.First(), file_size);
        in.head_given = true;
        // A read that failed already, after the first frames: the sound plays what was
        // read, and the failure is told now.
        if (in.failed) report = in.on_failure;
    }
    if (report) report();
    return source;
}

bool MpegAudioRead::Failed() const {
    std::lock_guard lock(m_index->mutex);
    return m_index->failed;
}

std::size_t MpegAudioRead::Frames() const {
    std::lock_guard lock(m_index->mutex);
    return m_index->ended ? m_index->packets.size() : std::max(m_index->packets.size(), m_index->estimate);
}

std::optional<SoundSource::Packet> MpegAudioRead::WaitFor(std::size_t index, const std::function<bool()>& give_up) {
    std::unique_lock lock(m_index->mutex);
    for (;;) {
        if (index < m_index->packets.size()) return m_index->packets[index];
        if (m_index->ended || give_up()) return std::nullopt;
        m_index->arrived.wait_for(lock, kGiveUpPoll);
    }
}

void MpegAudioRead::Wake() {
    { std::lock_guard lock(m_index->mutex); }  // a waiter between its look and its wait sees the wake
    m_index->arrived.notify_all();
}

}  // namespace vek::player::detail
