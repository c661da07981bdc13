// The MPEG audio frame index and the decoding worker.
#include "platform/player/detail/SoundDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/player/detail/AvSoundDecoder.h"
#include "platform/player/detail/MpegAudioFrames.h"
#include "platform/player/detail/ThreadName.h"
#include "platform/player/detail/WorkerFailure.h"

namespace vek::player {

namespace {

std::atomic<void (*)(detail::WorkerStep, const SoundStream&)> g_observer{nullptr};

void Observe(detail::WorkerStep step, const SoundStream& stream) {
    if (auto* observer = g_observer.load()) observer(step, stream);
}

bool IsMpeg(SoundSource::Codec codec) {
    return codec == SoundSource::Codec::Mpeg1 || codec == SoundSource::Codec::Mpeg2 ||
           codec == SoundSource::Codec::Mpeg3;
}

// Packet `index` of `source`: one it lists, or one still being read, waited for until
// it is read or the stream is aborted; nullopt past the end.
std::optional<SoundSource::Packet> PacketAt(const SoundSource& source, std::size_t index, const SoundStream& stream) {
    if (index < source.packets.size()) return source.packets[index];
    if (!source.arriving) return std::nullopt;
    return source.arriving->WaitFor(index, [&stream] { return stream.Aborted(); });
}

// Decodes `packet` of `source`, appending what it gives to `out`.
bool DecodePacket(detail::AvSoundDecoder& decoder, const SoundSource& source, const SoundSource::Packet& packet,
                  std::vector<float>& out) {
    return decoder.Decode(source.bytes.get() + packet.offset, packet.size, out);
}

// Frames of the device's rate that one packet of `source` lasts.
std::size_t SilenceFrames(const SoundSource& source, const SoundSource::Packet& packet) {
    std::int64_t samples = source.samples_per_packet;
    if (samples == 0) {
        const std::int64_t size = static_cast<std::int64_t>(packet.size);
        samples = source.codec == SoundSource::Codec::PcmS16 ? size / (2 * source.channels)
                  : source.codec == SoundSource::Codec::PcmU8 ? size / source.channels
                                                              : size * 2 / source.channels;  // ADPCM, near enough
    }
    return static_cast<std::size_t>(samples * kSoundRate / std::max(source.rate, 1));
}

}  // namespace

std::shared_ptr<SoundSource> IndexMpegAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            std::size_t begin, std::size_t end) {
    if (!bytes) return nullptr;
    std::vector<SoundSource::Packet> packets;
    detail::MpegFrameIndex index(begin);
    index.Take(bytes->data(), std::min(end, bytes->size()), true, packets, kSoundMaxPackets);
    if (!index.First()) return nullptr;
    auto source = std::make_shared<SoundSource>(detail::MpegSourceOf(*index.First(), index.Channels()));
    source->packets = std::move(packets);
    source->bytes = FirstByteOf(std::move(bytes));
    return source;
}

bool DecodesAtStart(const SoundSource& source) {
    auto decoder = detail::AvSoundDecoder::ForSource(source);
    if (!decoder) return false;
    std::vector<float> out;
    const std::size_t count = std::min<std::size_t>(source.packets.size(), 8);
    for (std::size_t i = 0; i < count; ++i) DecodePacket(*decoder, source, source.packets[i], out);
    return !out.empty();
}

void detail::SetWorkerObserver(void (*observer)(WorkerStep, const SoundStream&)) { g_observer.store(observer); }

// A decoding that threw, reported once on the UI thread: by the thread's post, or when the
// worker is let go, whichever comes first. The thread ends the stream before it posts, so
// the sound's end may come first, and its handler may let the engine go before the post
// runs: the report then goes out as the end lets the worker go.
struct SoundWorker::Failure {
    Failure(std::string engine, std::function<bool()> wanted)
        : report(std::move(engine)), still_wanted(wanted ? std::move(wanted) : [] { return true; }) {}

    detail::DamagedMediumReport report;
    std::function<bool()> still_wanted;  // asked on the UI thread
    std::optional<std::string> text;     // the thread's, until it is joined
    std::shared_ptr<detail::FailureClaim> claim = std::make_shared<detail::FailureClaim>(detail::FailureClaim{true});
};

SoundWorker::SoundWorker(std::shared_ptr<const SoundSource> source, std::shared_ptr<SoundStream> stream,
                         std::size_t first_packet, int loops, std::string engine,
                         std::function<bool()> still_wanted)
    : m_source(std::move(source)),
      m_stream(std::move(stream)),
      m_failure(std::make_unique<Failure>(std::move(engine), std::move(still_wanted))) {
    // A decoding that fails ends the sound where it stands, as if its data ended there.
    m_thread = std::thread([this, first_packet, loops] {
        detail::NameThisThread(detail::kSoundThreadName);
        detail::RunWorkerBody([&] { Run(first_packet, loops); }, [this](const std::string& what) {
            m_stream->EndOfData();
            Failure& failure = *m_failure;
            failure.text = detail::DamagedMediumText("sound", what);
            Observe(detail::WorkerStep::Failed, *m_stream);
            failure.report.Post(*failure.text, [claim = failure.claim, wanted = failure.still_wanted] {
                return wanted() && claim->Claim();
            });
        });
    });
}

SoundWorker::~SoundWorker() {
    m_stream->Abort();
    // A wait for a packet still being read ends now, not at its next look.
    if (m_source->arriving) m_source->arriving->Wake();
    if (m_thread.joinable()) m_thread.join();
    const Failure& failure = *m_failure;
    try {
        if (failure.text && failure.still_wanted() && failure.claim->Claim()) failure.report.Post(*failure.text);
    } catch (...) {
        // Out of memory while telling: the sound has ended all the same.
    }
}

void SoundWorker::Run(std::size_t first_packet, int loops) {
    const SoundSource& source = *m_source;
    auto decoder = detail::AvSoundDecoder::ForSource(source);
    std::vector<float> out;
    // A source still being read has no count yet: its packets are waited for one by one.
    const std::size_t count = source.arriving ? SIZE_MAX : source.packets.size();
    for (int loop = 0; decoder && loop < std::max(loops, 1); ++loop) {
        const std::size_t start = loop == 0 ? std::min(first_packet, count) : 0;
        decoder->Flush();
        // MPEG layer III frames may borrow bits from the frames before: decode a few of
        // those first and drop what they give.
        if (IsMpeg(source.codec)) {
            for (std::size_t i = start - std::min<std::size_t>(start, 10); i < start; ++i) {
                out.clear();
                if (const auto packet = PacketAt(source, i, *m_stream)) DecodePacket(*decoder, source, *packet, out);
            }
        }
        for (std::size_t i = start; i < count; ++i) {
            const auto packet = PacketAt(source, i, *m_stream);
            if (!packet) break;
            Observe(detail::WorkerStep::Packet, *m_stream);
            out.clear();
            if (!DecodePacket(*decoder, source, *packet, out) && out.empty()) out.assign(SilenceFrames(source, *packet) * kSoundChannels, 0.0f);
            if (!out.empty() && !m_stream->Write(out.data(), out.size() / kSoundChannels)) return;
        }
    }
    out.clear();
    if (decoder) decoder->Drain(out);
    if (!out.empty() && !m_stream->Write(out.data(), out.size() / kSoundChannels)) return;
    m_stream->EndOfData();
}

}  // namespace vek::player
