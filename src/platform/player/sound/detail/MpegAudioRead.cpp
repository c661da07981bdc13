// The MPEG audio file's reading thread and its growing frame index.
#include "platform/player/sound/detail/MpegAudioRead.h"

#include <algorithm>
#include <chrono>

namespace vek::player::detail {

namespace {
// A decoder waiting for a frame asks whether to give up this often.
constexpr auto kGiveUpPoll = std::chrono::milliseconds(10);
}  // namespace

MpegAudioRead::MpegAudioRead(ReaderOpener open, const std::string& path, std::function<void()> failed)
    : m_on_failure(std::move(failed)),
      m_read(std::make_unique<MediaRead>(std::move(open), path, kSoundMaxBytes,
                                         [this](const std::uint8_t* data, std::size_t filled, MediaRead::State state) {
                                             Arrived(data, filled, state);
                                         })) {}

MpegAudioRead::~MpegAudioRead() { m_read.reset(); }

void MpegAudioRead::Arrived(const std::uint8_t* data, std::size_t filled, MediaRead::State state) {
    bool report = false;
    {
        std::lock_guard lock(m_mutex);
        const bool whole = state == MediaRead::State::Whole;
        if (data && (state == MediaRead::State::Reading || whole)) {
            m_index.Take(data, filled, whole, m_packets, kSoundMaxPackets);
            m_filled = filled;
        }
        if (state != MediaRead::State::Reading) m_ended = true;
        m_failed = state == MediaRead::State::Failed;
        // Before the source is given, the open itself answers for the failure.
        report = m_failed && m_head_given;
    }
    m_arrived.notify_all();
    if (report && m_on_failure) m_on_failure();
}

std::shared_ptr<const SoundSource> MpegAudioRead::WaitHead(const std::function<bool()>& give_up) {
    m_read->PumpUntil([&] {
        if (give_up && give_up()) return true;
        std::lock_guard lock(m_mutex);
        return m_packets.size() >= kHeadFrames || m_ended;
    });
    auto bytes = m_read->Bytes();
    const std::size_t file_size = m_read->FileSize();
    std::lock_guard lock(m_mutex);
    if (!m_index.First() || m_packets.empty() || !bytes) return nullptr;
    auto source = std::make_shared<SoundSource>(MpegSourceOf(*m_index.First(), m_index.Channels()));
    source->packets.assign(m_packets.begin(), m_packets.begin() + std::min(m_packets.size(), kHeadFrames));
    source->bytes = bytes;
    source->arriving = shared_from_this();
    m_estimate = EstimatedMpegFrames(bytes->data(), m_filled, m_index.FirstOffset(), *m_index.First(), file_size);
    m_head_given = true;
    // A read that failed already, after the first frames: the sound plays what was read,
    // and the failure is told now.
    if (m_failed && m_on_failure) m_on_failure();
    return source;
}

std::size_t MpegAudioRead::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_ended ? m_packets.size() : std::max(m_packets.size(), m_estimate);
}

std::optional<SoundSource::Packet> MpegAudioRead::WaitFor(std::size_t index, const std::function<bool()>& give_up) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (index < m_packets.size()) return m_packets[index];
        if (m_ended || give_up()) return std::nullopt;
        m_arrived.wait_for(lock, kGiveUpPoll);
    }
}

void MpegAudioRead::Wake() {
    { std::lock_guard lock(m_mutex); }  // a waiter between its look and its wait sees the wake
    m_arrived.notify_all();
}

}  // namespace vek::player::detail
