// The sound track's packets between the video's reader and the sound's decoder.
#include "platform/player/video/detail/AvSoundFeed.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <stdexcept>

#include "platform/player/SoundOut.h"
#include "platform/player/detail/AvSoundDecoder.h"
#include "platform/player/detail/ThreadName.h"
#include "platform/player/detail/WorkerFailure.h"

namespace vek::player::detail {

AvSoundFeed::AvSoundFeed(const AVCodecParameters& parameters) : m_parameters(avcodec_parameters_alloc()) {
    if (!m_parameters || avcodec_parameters_copy(m_parameters, &parameters) < 0) {
        // No destructor runs for a constructor that throws, so a copy that was allocated but not
        // filled is freed here.
        avcodec_parameters_free(&m_parameters);
        throw std::bad_alloc();
    }
}

AvSoundFeed::~AvSoundFeed() { avcodec_parameters_free(&m_parameters); }

// Starts a new reading: the new number turns away takers of the one before, and Push and End do
// nothing until Follow adopts it, so packets read before a seek cannot land in the new queue. A
// dropped feed stays dropped.
void AvSoundFeed::Restart() {
    {
        std::lock_guard lock(m_mutex);
        ++m_reading;
        m_queue.clear();
        m_queued_bytes = 0;
        m_queued_frames = 0;
        m_ended = false;
        m_untouched = false;
    }
    m_changed.notify_all();  // a taker of the reading before stops
}

std::uint64_t AvSoundFeed::Reading() const {
    std::lock_guard lock(m_mutex);
    return m_reading;
}

void AvSoundFeed::Follow() {
    std::lock_guard lock(m_mutex);
    m_reader_reading = m_reading;
}

void AvSoundFeed::Push(Packet packet) {
    {
        std::lock_guard lock(m_mutex);
        if (m_reader_reading != m_reading || m_ended || m_dropped) return;
        // The packet that would pass the limit is left out, but those already queued are still
        // handed out before Take answers End.
        if (m_queued_bytes + packet.bytes.size() > kMostBytes) {
            // The sound lies too far ahead of the pictures to hold: it ends here.
            m_ended = true;
        } else {
            m_queued_bytes += packet.bytes.size();
            m_queued_frames += packet.length;
            m_queue.push_back(std::move(packet));
        }
    }
    m_changed.notify_all();
}

void AvSoundFeed::End() {
    {
        std::lock_guard lock(m_mutex);
        // A late end from the reading before must not cut the new one short.
        if (m_reader_reading != m_reading) return;
        m_ended = true;
    }
    m_changed.notify_all();
}

// The caller holds m_mutex. Either limit alone stops the wanting, yet Push still accepts packets
// beyond both, up to kMostBytes.
bool AvSoundFeed::WantsLocked() const {
    return !m_ended && !m_dropped && m_queued_bytes < kAheadBytes && m_queued_frames < kAheadFrames;
}

bool AvSoundFeed::Wants() const {
    std::lock_guard lock(m_mutex);
    return WantsLocked();
}

void AvSoundFeed::SetWake(std::function<void()> wake) {
    // Take calls the wake under this same mutex, so once SetWake returns, the wake it replaced is
    // no longer running. A wake must therefore not call SetWake itself.
    std::lock_guard lock(m_wake_mutex);
    m_wake = std::move(wake);
}

// Waits for a packet or a reason to give up. A stop or a changed reading wins over packets still
// queued, and the end is told only once the queue is empty.
AvSoundFeed::Took AvSoundFeed::Take(std::uint64_t reading, const std::atomic<bool>& stop, Packet& out) {
    bool wanting = false;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return stop || m_reading != reading || !m_queue.empty() || m_ended; });
        if (stop || m_reading != reading) return Took::Other;
        if (m_queue.empty()) return Took::End;
        PopLocked(out);
        wanting = WantsLocked();
    }
    // Called with m_mutex released, so that the wake can ask Wants without locking up.
    if (wanting) {
        std::lock_guard lock(m_wake_mutex);
        if (m_wake) m_wake();
    }
    return Took::Packet;
}

// Never waits: Other means here either a changed reading or a queue that is empty for now. It does
// not call the wake.
AvSoundFeed::Took AvSoundFeed::TryTake(std::uint64_t reading, Packet& out) {
    std::lock_guard lock(m_mutex);
    if (m_reading != reading || (m_queue.empty() && !m_ended)) return Took::Other;
    if (m_queue.empty()) return Took::End;
    PopLocked(out);
    return Took::Packet;
}

void AvSoundFeed::PopLocked(Packet& out) {
    out = std::move(m_queue.front());
    m_queue.pop_front();
    // The sizes come from `out`, since the packet has left the queue by now.
    m_queued_bytes -= out.bytes.size();
    m_queued_frames -= out.length;
    m_untouched = false;
}

// The stop flag belongs to the caller, who sets it before this call; takers are only woken to look
// at it again.
void AvSoundFeed::Interrupt() {
    { std::lock_guard lock(m_mutex); }  // a taker between its test and its wait sees the flag
    m_changed.notify_all();
}

bool AvSoundFeed::Untouched() const {
    std::lock_guard lock(m_mutex);
    return m_untouched;
}

void AvSoundFeed::Drop() {
    {
        std::lock_guard lock(m_mutex);
        m_dropped = true;
        m_untouched = false;
        m_queue.clear();
        m_queued_bytes = 0;
        m_queued_frames = 0;
    }
    m_changed.notify_all();
}

// ---- AvSoundFeedDecoder

AvSoundFeedDecoder::AvSoundFeedDecoder(std::shared_ptr<AvSoundFeed> feed, std::shared_ptr<SoundStream> stream,
                                       std::int64_t from_ms, std::function<bool()> still_wanted)
    : m_feed(std::move(feed)), m_stream(std::move(stream)), m_reading(m_feed->Reading()) {
    // A decoding that fails ends the sound where it stands; the pictures play on.
    m_thread = std::thread([this, from_ms, report = DamagedMediumReport("FXVid"), still_wanted = std::move(still_wanted)] {
        NameThisThread(kSoundThreadName);
        RunWorkerBody([&] { Run(from_ms); }, [&](const std::string& what) {
            m_stream->EndOfData();
            report.Post(DamagedMediumText("the video's sound", what), still_wanted);
        });
    });
}

AvSoundFeedDecoder::~AvSoundFeedDecoder() {
    // The order matters: the flag is set before Interrupt wakes a waiting Take, and Abort makes
    // Write answer false, so the thread leaves either place and the join returns. The stream stays
    // aborted, which is why the clock reopens it before the next decoder.
    m_stop = true;
    m_feed->Interrupt();
    m_stream->Abort();
    m_thread.join();
}

void AvSoundFeedDecoder::Run(std::int64_t from_ms) {
    auto decoder = AvSoundDecoder::ForStream(m_feed->Parameters());
    if (!decoder) {
        m_stream->EndOfData();
        return;
    }
    // Positions are counted in frames from here on: at a rate of 44100, 1500 ms would be frame
    // 66150.
    const std::int64_t from = std::max<std::int64_t>(from_ms, 0) * kSoundRate / 1000;
    std::int64_t skip = 0;  // frames still to leave out before the one due at `from`
    bool placed = false;
    std::vector<float> out;
    // Leaves out what is still to skip and queues the rest; false once the stream is aborted.
    auto write = [&]() {
        const std::size_t frames = out.size() / kSoundChannels;
        const std::size_t dropped = static_cast<std::size_t>(std::min<std::int64_t>(skip, static_cast<std::int64_t>(frames)));
        skip -= static_cast<std::int64_t>(dropped);
        // With nothing left to write, the abort is still asked for, so that a long skip can be
        // stopped.
        if (dropped == frames) return !m_stream->Aborted();
        return m_stream->Write(out.data() + dropped * kSoundChannels, frames - dropped);
    };
    AvSoundFeed::Packet packet;
    for (;;) {
        const AvSoundFeed::Took took = m_feed->Take(m_reading, m_stop, packet);
        // The sound has not ended here, only this decoder's part in it, so the stream is not told
        // of an end.
        if (took == AvSoundFeed::Took::Other) return;
        if (took == AvSoundFeed::Took::End) break;
        out.clear();
        if (!decoder->Decode(packet.bytes.data(), packet.bytes.size(), out) && out.empty()) {
            // A packet that gives nothing is replaced by silence of its length: the clock counts
            // the samples played, and a gap would shift all later sound against the pictures.
            out.assign(static_cast<std::size_t>(packet.length) * kSoundChannels, 0.0f);
        }
        if (!placed) {
            // The first packet tells where the reading's sound starts; one without a time
            // is taken to start at `from`.
            placed = true;
            // The stream's first sample must stand for `from`. With `from` at 66150, a packet at
            // 65000 gives -1150, so 1150 frames are skipped, over several packets if need be; one
            // at 76150 gives 10000, filled with silence in writes of 4096, 4096 and 1808.
            const std::int64_t offset = packet.at ? *packet.at - from : 0;
            if (offset < 0) skip = -offset;
            const std::vector<float> quiet(4096 * kSoundChannels, 0.0f);
            for (std::int64_t left = offset; left > 0; left -= 4096) {
                if (!m_stream->Write(quiet.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, 4096)))) return;
            }
        }
        if (!write()) return;
    }
    // The last packet's frames are already written and must not go out twice; what the decoder
    // still held back follows, under the same skip.
    out.clear();
    decoder->Drain(out);
    if (!write()) return;
    m_stream->EndOfData();
}

}  // namespace vek::player::detail
