// The real sound engine: MPEG audio files read and indexed frame by frame on a thread of
// their own (detail/MpegAudioRead.h), which posts the open's end once the first frames
// are read; decoded by a worker into a sound-out stream as the frames arrive, and a
// 100 ms forms Timer that reads the stream's clock.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/player/SoundPlayer.h"
#include "platform/player/detail/EngineOpen.h"
#include "platform/player/detail/SoundDecoder.h"
#include "platform/player/detail/WorkerFailure.h"
#include "platform/player/sound/detail/MpegAudioRead.h"

namespace vek::player {

namespace {

constexpr int kEventIntervalMs = 100;
constexpr const char* kEngine = "Mp3Play";  // the name a damaged sound is reported under

std::string FailedReadText() { return detail::DamagedMediumText("sound", "a file that cannot be read"); }

class Mp3SoundPlayer : public SoundPlayer {
public:
    explicit Mp3SoundPlayer(detail::ReaderOpener open) : m_open(std::move(open)) {
        m_timer->SetInterval(kEventIntervalMs);
        m_timer->Tick = [this] { OnTick(); };
        m_timer->SetRunsUnderAQuestion(true);
    }
    ~Mp3SoundPlayer() override {
        m_timer->Tick = nullptr;
        Release();
    }

    int Open(const std::string& file, const std::string& second) override {
        Close();
        if (file.empty() && second.empty()) return kNotDecoded;
        m_opening = std::make_unique<detail::EngineOpen>();
        // Not opened until this open answers that it did: till then a failed read is told
        // by the open's answer, not reported.
        m_failed_read = std::make_shared<detail::FailureClaim>();
        m_head = std::make_shared<detail::MpegAudioRead>(
            m_open, file,
            [post = m_opening->Poster(), self = weak_from_this(), number = m_opening->Number()] {
                post([self, number] {
                    if (auto me = std::static_pointer_cast<Mp3SoundPlayer>(self.lock())) me->EndOpen(number);
                });
            },
            ReportFailedRead(m_failed_read));
        return kOpening;
    }

    int Play() override {
        if (!m_source) return kNotOpen;
        ++m_generation;
        if (m_playing && m_paused) {
            m_stream->SetPaused(false);
            m_paused = false;
        } else if (!m_playing) {
            m_playing = true;
            m_paused = false;
            Start(m_base);
        }
        RunTimer(true);
        return kOpened;
    }

    void Pause() override {
        ++m_generation;
        if (!m_playing || m_paused) return;
        m_stream->SetPaused(true);
        m_paused = true;
        RunTimer(false);
    }

    void GotoFrame(std::int32_t frame) override {
        ++m_generation;
        if (!m_source) return;
        const std::int32_t to = std::clamp<std::int32_t>(frame, 0, Length());
        StopWorker();
        m_base = to;
        m_reported = -1;
        if (m_playing) Start(to);
    }

    void Stop() override {
        ++m_generation;
        GiveUpOpen();
        if (!m_source) return;
        StopWorker();
        m_base = 0;
        m_playing = m_paused = false;
        RunTimer(false);
    }

    void Close() override {
        ++m_generation;
        GiveUpOpen();
        Release();
        RunTimer(false);
    }

    std::int32_t Length() const override {
        if (!m_read) return 0;
        return static_cast<std::int32_t>(std::min<std::size_t>(m_read->Frames(), INT32_MAX));
    }
    bool Opening() const override { return m_opening != nullptr; }

protected:
    // The form unloaded: silent, and no more events.
    void Detached() override { Stop(); }
    void Sited() override { RunTimer(m_playing && !m_paused); }

private:
    // The first frames of open `number` are read (or its read ended before them): the
    // sound is judged, the device opened, and the open's answer told.
    void EndOpen(std::uint64_t number) {
        if (!m_opening || m_opening->Number() != number) return;
        if (detail::ProgramEnding()) return GiveUpOpen();
        // Held until the end has been told; what the handler opens next is its own.
        const std::unique_ptr<detail::EngineOpen> open = std::move(m_opening);
        std::shared_ptr<detail::MpegAudioRead> read = std::move(m_head);
        const int answer = Opened(std::move(read));
        forms::Application::Get().RaiseFor(*this, [this, answer] { if (OpenEnded) OpenEnded(answer); });
    }

    int Opened(std::shared_ptr<detail::MpegAudioRead> read) {
        std::shared_ptr<const SoundSource> source = read->Head();
        if (!source || !DecodesAtStart(*source)) return kNotDecoded;
        auto stream = SoundOut::Get().Open();
        if (!stream) return kBusy;
        m_failed_read->opened = true;
        m_read = std::move(read);
        m_source = std::move(source);
        m_stream = std::move(stream);
        m_base = 0;
        return kOpened;
    }

    // An open under way is given up at once: its read stops, and nothing of it arrives.
    void GiveUpOpen() {
        m_opening.reset();
        m_head.reset();
    }

    // What a read that fails after its first frames does: the sound plays what was read
    // and ends there, and the failure is reported once on the UI thread as a damaged
    // sound, unless the open answered that it opened nothing (`failed`, UI thread only),
    // or the engine was let go before the report came. The sound's end never comes first
    // (ReportAtTheEnd).
    std::function<void()> ReportFailedRead(std::shared_ptr<detail::FailureClaim> failed) {
        detail::DamagedMediumReport report(kEngine);
        return [report, failed, there = detail::StillThere(*this)] {
            report.Post(FailedReadText(), [failed, there] { return there() && failed->Claim(); });
        };
    }

    // The sound ended where its read failed. The reading thread lets the decoder see the
    // end before it posts the failure, so the end may come first: it reports the failure
    // itself then, before the program hears of the end (which may let the engine go), and
    // the thread's post, when it comes, finds it told.
    void ReportAtTheEnd(bool read_failed) {
        if (!read_failed || !m_failed_read || !m_failed_read->Claim()) return;
        detail::DamagedMediumReport(kEngine).Post(FailedReadText());
    }

    void Start(std::int32_t frame) {
        m_base = frame;
        m_reported = -1;
        m_stream->SetPaused(m_paused);
        m_worker = std::make_unique<SoundWorker>(m_source, m_stream, static_cast<std::size_t>(frame), 1, kEngine,
                                                 detail::StillThere(*this));
    }

    // Stops the worker and empties the stream: silent, and held.
    void StopWorker() {
        if (!m_stream) return;
        m_worker.reset();
        m_stream->SetPaused(true);
        m_stream->Flush();
        m_stream->Reopen();
    }

    void Release() {
        m_worker.reset();
        if (m_stream) SoundOut::Get().Close(m_stream);
        m_stream.reset();
        m_source.reset();
        m_read.reset();  // after the worker, which may wait for its frames
        m_base = 0;
        m_reported = -1;
        m_playing = m_paused = false;
    }

    void RunTimer(bool run) {
        if (!forms::Application::IsInitialized()) return;
        if (m_timer->Enabled() != run) m_timer->SetEnabled(run);
    }

    std::int32_t CurrentFrame() const {
        const std::int64_t consumed = m_stream->Consumed();
        const std::int64_t per = std::int64_t{kSoundRate} * m_source->samples_per_packet;
        const std::int64_t frame = m_base + (per > 0 ? consumed * m_source->rate / per : 0);
        return static_cast<std::int32_t>(std::min<std::int64_t>(frame, Length()));
    }

    void OnTick() {
        if (!m_source || !m_playing || m_paused) {
            RunTimer(false);
            return;
        }
        const auto generation = m_generation;
        const bool ended = m_stream->Drained() || m_stream->Failed();
        const std::int32_t frame = ended ? Length() : CurrentFrame();
        if (frame != m_reported) {
            m_reported = frame;
            // The events go to the program now, or once a question waiting over the
            // sound's window is answered.
            forms::Application::Get().RaiseFor(*this, [this, frame] { if (ActFrame) ActFrame(frame); });
            if (generation != m_generation) return;  // the handler changed what plays
        }
        if (!ended) return;
        const bool read_failed = m_read && m_read->Failed();
        Close();
        ReportAtTheEnd(read_failed);
        forms::Application::Get().RaiseFor(*this, [this] { if (ThreadEnded) ThreadEnded(); });
    }

    detail::ReaderOpener m_open;
    std::unique_ptr<detail::EngineOpen> m_opening;  // the open under way, if any
    std::shared_ptr<detail::MpegAudioRead> m_head;  // its read, until its first frames are judged
    std::shared_ptr<detail::FailureClaim> m_failed_read;  // the report of the last open's read, should it fail
    std::shared_ptr<forms::Timer> m_timer = std::make_shared<forms::Timer>();
    std::shared_ptr<detail::MpegAudioRead> m_read;  // the open file, read on a thread of its own
    std::shared_ptr<const SoundSource> m_source;
    std::shared_ptr<SoundStream> m_stream;
    std::unique_ptr<SoundWorker> m_worker;
    std::int32_t m_base = 0;       // the frame the stream's count starts from
    std::int32_t m_reported = -1;  // the last frame ActFrame gave
    bool m_playing = false;
    bool m_paused = false;
    std::uint64_t m_generation = 0;
};

}  // namespace

std::shared_ptr<SoundPlayer> MakeSoundPlayer() { return std::make_shared<Mp3SoundPlayer>(nullptr); }

namespace detail {
std::shared_ptr<SoundPlayer> MakeSoundPlayerOver(ReaderOpener open) {
    return std::make_shared<Mp3SoundPlayer>(std::move(open));
}
}  // namespace detail

}  // namespace vek::player
