// The real video engine: FFmpeg opens a video on a thread of its own, which posts the
// open's end, then reads and decodes on a worker per open video; a forms Timer on the UI
// thread takes the frame due at the media clock's position, raises Signal and finds the
// end. A video's own sound, handed on by the same reading, plays through sound out,
// decoded by a worker of its own, and is then the media clock.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/player/SoundOut.h"
#include "platform/player/VideoPlayer.h"
#include "platform/player/detail/EngineOpen.h"
#include "platform/player/detail/WorkerFailure.h"
#include "platform/player/video/detail/AvSoundClock.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoWorker.h"

namespace vek::player {

namespace {

// While the decoder is behind on the real clock (or a picture is still awaited while
// held) the presentation looks again this often; the worker's post comes sooner.
constexpr int kPollMs = 10;

// What tells a file on disk from the same path rewritten: its size and its time.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    stamp.written = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return stamp;
}

class FfmpegVideoPlayer : public VideoPlayer {
public:
    FfmpegVideoPlayer(detail::VideoSourceOpener opener, MediaClockFactory clocks)
        : m_opener(std::move(opener)), m_clocks(std::move(clocks)), m_sound_clock(!m_clocks) {
        if (!m_opener) {
            m_opener = [](const std::string& path, detail::StopFlag stop) {
                return detail::AvVideoFile::Open(path, std::move(stop));
            };
        }
        if (!m_clocks) m_clocks = [] { return MakeFormsMediaClock(); };
        SetBackColor(gfx::Rgb(0, 0, 0));
        m_timer->Tick = [this] { OnTick(); };
        m_timer->SetRunsUnderAQuestion(true);
    }
    ~FfmpegVideoPlayer() override {
        m_clock.reset();  // the sound's decoder first: it takes from the worker's reading
        m_worker.reset();
        m_kept.reset();
    }

    int SizeMode() const override { return m_size_mode; }
    void SetSizeMode(int mode) override { m_size_mode = mode; }
    int Engine() const override { return m_engine; }
    void SetEngine(int engine) override { m_engine = engine; }
    std::string FileName() const override { return m_file; }
    void SetFileName(const std::string& path) override { m_file = path; }
    int LastCommand() const override { return m_last_command; }

    void SetCommand(int command) override {
        m_last_command = command;
        if (command == kOpen) {
            Open();
            return;
        }
        if (command == kStop) StopOpening();
        if (command == kClose) {
            Close(Keep::IfUntouched, ShownPicture::Stays);
            return;
        }
        if (!m_worker) return;  // nothing open, or the open failed
        switch (command) {
            case kPause:
            case kStop: Halt(); break;
            case kPlay: Play(); break;
            case kRewind: SeekTo(0); break;
            case kSeek: SeekTo(m_seek_target); break;
            default: break;
        }
    }

    std::int64_t Position() const override {
        if (!m_worker || !m_clock) return 0;
        if (m_at_end) return Length();
        return std::clamp<std::int64_t>(m_clock->PositionMs(), 0, Length());
    }
    std::int64_t Length() const override { return m_worker ? m_worker->Info().length_ms : 0; }
    std::int64_t SeekTarget() const override { return m_seek_target; }
    void SetSeekTarget(std::int64_t ms) override { m_seek_target = ms; }
    forms::Variant Option(int number) const override {
        auto it = m_options.find(number);
        return it == m_options.end() ? forms::Variant{} : it->second;
    }
    void SetOption(int number, const forms::Variant& value) override { m_options[number] = value; }
    int VideoWidth() const override { return m_worker ? m_worker->Info().width : 0; }
    int VideoHeight() const override { return m_worker ? m_worker->Info().height : 0; }
    bool Playing() const override { return m_playing; }

    // The back colour, the frame or the frame scaled to the rectangle: every pixel.
    bool PaintsWholeRect() const override { return true; }
    void PaintEvent(gfx::Dc& dc) override {
        const int w = Bounds().Width(), h = Bounds().Height();
        if (!m_picture) {
            dc.FillRect({0, 0, w, h}, BackColor());
            return;
        }
        if (m_picture->Width() == w && m_picture->Height() == h) {
            dc.BitBlt(0, 0, w, h, *m_picture, 0, 0);
            return;
        }
        if (m_scaled_from != m_picture || m_scaled.Width() != w || m_scaled.Height() != h) {
            // The scaler writes every pixel: a picture of the same size is filled again.
            if (m_scaled.Width() != w || m_scaled.Height() != h) m_scaled = gfx::Bitmap(w, h);
            m_scaler.Scale(detail::VideoFrame{0, m_picture, m_decoded}, m_scaled);
            m_scaled_from = m_picture;
        }
        dc.BitBlt(0, 0, w, h, m_scaled, 0, 0);
    }

protected:
    // Out of its window (the form unloaded): the video closes at once, an open under way is
    // given up, and a video kept for a next open goes too; the host may hold the engine long
    // after, and a kept video would hold its file and its decoding thread as long.
    void Detached() override {
        Close(Keep::No);
        m_kept.reset();
    }
    void Sited() override {
        if (m_worker && (m_playing || m_need_picture)) Update();
    }

private:
    enum class Keep { No, IfUntouched };
    // Whether the picture on show stays there once the video is closed.
    enum class ShownPicture { Goes, Stays };

    // Starts opening m_file on a thread of its own; its end comes posted (EndOpen). A
    // video kept from the last open needs no read: its open ends here.
    void Open() {
        Close(Keep::IfUntouched);
        m_open_error.reset();
        if (std::unique_ptr<detail::AvVideoWorker> kept = TakeKept(m_file)) {
            Opened(std::move(kept), m_file);
            RaiseOpenEnded();
            return;
        }
        auto open = std::make_unique<detail::EngineOpen>();
        m_opening_path = m_file;
        m_reading = std::make_unique<detail::AvVideoOpening>(
            m_opener, m_file, [post = open->Poster(), self = weak_from_this(), number = open->Number()] {
                post([self, number] {
                    if (auto me = std::static_pointer_cast<FfmpegVideoPlayer>(self.lock())) me->EndOpen(number);
                });
            });
        m_opening = std::move(open);
    }
    bool Opening() const override { return m_opening != nullptr; }
    void RaiseOpenError() override { detail::RaiseOnce(m_open_error); }

    // Open `number` has read what its first frame needs, or failed: the video is ready
    // to play (or the failure waits for RaiseOpenError), and the open's end is told.
    void EndOpen(std::uint64_t number) {
        if (!m_opening || m_opening->Number() != number) return;
        if (detail::ProgramEnding()) return StopOpening();
        // Held until the end has been told; an open the handler makes is its own.
        const std::unique_ptr<detail::EngineOpen> open = std::move(m_opening);
        const std::unique_ptr<detail::AvVideoOpening> opening = std::move(m_reading);
        const std::string path = m_opening_path;
        std::unique_ptr<detail::VideoSource> file;
        std::shared_ptr<std::atomic<bool>> abort;
        try {
            file = opening->Take(&abort);
            if (!file) m_open_error = VbError(detail::AvVideoFile::kBadVideo, "FXVid", "Invalid file format: " + path);
        } catch (const VbError& e) {
            m_open_error = e;
        } catch (const std::exception& e) {
            // Whatever else the open met (memory, say): not a video that plays.
            m_open_error = VbError(detail::AvVideoFile::kBadVideo, "FXVid", detail::DamagedMediumText(path, e.what()));
        }
        if (file) Opened(MakeWorker(std::move(file), std::move(abort), path), path);
        else Invalidate();
        RaiseOpenEnded();
    }

    // The worker that reads and decodes an opened source, reporting to this engine.
    std::unique_ptr<detail::AvVideoWorker> MakeWorker(std::unique_ptr<detail::VideoSource> file,
                                                      std::shared_ptr<std::atomic<bool>> abort, const std::string& path) {
        forms::Application* app = &forms::Application::Get();
        std::weak_ptr<Control> self = weak_from_this();
        return std::make_unique<detail::AvVideoWorker>(
            std::move(file),
            [app, self] {
                app->PostFromAnyThread([self] {
                    if (auto me = std::static_pointer_cast<FfmpegVideoPlayer>(self.lock())) me->FrameArrived();
                });
            },
            [report = detail::DamagedMediumReport("FXVid"), self, path](const std::string& what) {
                report.Post(detail::DamagedMediumText(path, what), [self] {
                    auto me = std::static_pointer_cast<FfmpegVideoPlayer>(self.lock());
                    return me && me->EndDamaged();
                });
            },
            std::move(abort));
    }

    // `worker` plays the video opened from `path`: held at its start, its first picture
    // on the way.
    void Opened(std::unique_ptr<detail::AvVideoWorker> worker, const std::string& path) {
        m_worker = std::move(worker);
        m_open_path = path;
        m_untouched = true;
        std::shared_ptr<detail::AvSoundFeed> sound = m_worker->SoundFeed();
        // A video with sound takes its time from the sound the device plays; without
        // (or when the device refuses) from the forms clock. A clock the host gave
        // rules alone, and the sound stays silent.
        std::shared_ptr<SoundStream> stream = sound && m_sound_clock ? SoundOut::Get().Open() : nullptr;
        if (sound && !stream) sound->Drop();  // nobody plays it: the reading keeps none of it
        m_clock = stream ? detail::MakeSoundMediaClock(std::move(sound), std::move(stream), detail::StillThere(*this))
                         : m_clocks();
        m_clock->Hold(0);
        ++m_serial;
        if (m_size_mode == kNaturalSize) {
            const gfx::Rect b = Bounds();
            SetBounds(gfx::Rect::FromXYWH(b.left, b.top, m_worker->Info().width, m_worker->Info().height));
        }
        m_need_picture = true;
        Update();
    }

    // An open under way is given up at once: its thread ends at its next read, on its
    // own, and nothing of it arrives.
    void StopOpening() {
        m_opening.reset();
        m_reading.reset();
    }

    // With Keep::IfUntouched a video closed as it was opened (never played nor moved) is
    // kept, decoder and all, for an open of the same unchanged file that comes next; the
    // host often opens a video only to learn its size and then opens it again to play.
    // A video closed by its command leaves its last picture on the screen, as it stood
    // (a medium stopped by another window's shows what it showed), until the next open.
    void Close(Keep keep, ShownPicture picture = ShownPicture::Goes) {
        StopOpening();
        ++m_serial;
        m_timer->SetEnabled(false);
        m_clock.reset();  // the sound's decoder first: it takes from the worker's reading
        if (m_worker) {
            m_kept.reset();
            if (keep == Keep::IfUntouched && m_untouched) {
                std::optional<FileStamp> stamp = StampOf(m_open_path);
                if (stamp && m_worker->RestoreOpening()) m_kept = Kept{m_open_path, *stamp, std::move(m_worker)};
            }
            m_worker.reset();
        }
        m_untouched = false;
        m_playing = false;
        m_at_end = false;
        m_need_picture = false;
        if (picture == ShownPicture::Stays) return;
        if (m_picture) Invalidate();
        m_picture.reset();
        m_decoded.reset();
        m_scaled_from.reset();
    }

    // The kept video when it is of `path` and the file has not changed since.
    std::unique_ptr<detail::AvVideoWorker> TakeKept(const std::string& path) {
        std::optional<Kept> kept = std::move(m_kept);
        m_kept.reset();
        if (!kept || kept->path != path || StampOf(path) != kept->stamp || kept->worker->Failed()) return nullptr;
        return std::move(kept->worker);
    }

    void Play() {
        if (m_playing || m_at_end) return;
        ++m_serial;
        m_untouched = false;
        m_clock->Start(Position());
        m_playing = true;
        m_last_signal = forms::Application::Get().NowMs();
        Update();
    }

    void Halt() {
        if (!m_playing) return;
        ++m_serial;
        m_clock->Hold(Position());
        m_playing = false;
        Update();
    }

    void SeekTo(std::int64_t ms) {
        ++m_serial;
        m_untouched = false;
        const std::int64_t to = std::clamp<std::int64_t>(ms, 0, Length());
        m_worker->Seek(to);
        m_at_end = false;
        if (m_playing) m_clock->Start(to);
        else m_clock->Hold(to);
        m_need_picture = true;
        Update();
    }

    // Shows what is due now and sets the timer for what comes next.
    void Update() {
        const std::int64_t pos = Position();
        detail::AvVideoWorker::Due due;
        if (!Present(pos, due)) return;
        ScheduleAfter(pos, due);
    }

    bool Present(std::int64_t pos, detail::AvVideoWorker::Due& due) {
        const bool exact = forms::Application::Get().GetClock().IsVirtual();
        due = m_worker->Take(pos, exact ? std::optional(std::chrono::milliseconds(kLateDecoderMs)) : std::nullopt);
        if (due.timed_out) {
            Fail();
            return false;
        }
        if (due.ended && due.data_ends_at && pos >= *due.data_ends_at) Damaged(*due.data_ends_at);
        if (due.frame) {
            Show(*due.frame);
        } else if (m_need_picture && due.next_pts) {
            // Opened or moved to before its first frame is due (a track that starts later):
            // that frame stands for the video meanwhile, held or playing, never the picture
            // shown before the move.
            auto next = m_worker->Take(*due.next_pts, std::nullopt);
            if (next.frame) Show(*next.frame);
            due.next_pts = next.next_pts;
            due.ended = next.ended;
        }
        if (due.ended) m_need_picture = false;
        return true;
    }

    void Show(const detail::VideoFrame& frame) {
        m_picture = frame.picture;
        m_decoded = frame.decoded;
        m_need_picture = false;
        Invalidate();
    }

    void ScheduleAfter(std::int64_t pos, const detail::AvVideoWorker::Due& due) {
        std::int64_t wait = std::numeric_limits<std::int64_t>::max();
        if (m_playing) {
            const std::int64_t since = forms::Application::Get().NowMs() - m_last_signal;
            wait = std::min(Length() - pos, kSignalEveryMs - since);
            if (due.next_pts) wait = std::min(wait, *due.next_pts - pos);
            else if (!due.ended) wait = std::min<std::int64_t>(wait, kPollMs);
        } else if (m_need_picture && !due.ended) {
            wait = kPollMs;
        }
        if (wait == std::numeric_limits<std::int64_t>::max()) {
            m_timer->SetEnabled(false);
            return;
        }
        m_timer->SetInterval(static_cast<int>(std::clamp<std::int64_t>(wait, 1, 65535)));
        m_timer->SetEnabled(true);
    }

    void OnTick() {
        if (!m_worker) {
            m_timer->SetEnabled(false);
            return;
        }
        std::shared_ptr<Control> keep = shared_from_this();
        const std::int64_t pos = Position();
        detail::AvVideoWorker::Due due;
        if (!Present(pos, due)) return;
        if (m_playing) {
            const std::int64_t now = forms::Application::Get().NowMs();
            if (pos >= Length()) {
                ++m_serial;
                m_playing = false;
                m_at_end = true;
                m_clock->Hold(Length());
                m_timer->SetEnabled(false);
                m_last_signal = now;
                RaiseSignal();
                return;
            }
            if (now - m_last_signal >= kSignalEveryMs) {
                m_last_signal = now;
                const std::uint64_t serial = m_serial;
                RaiseSignal();
                // The next one counts from the handler's end, so that no handler sees two
                // Signals closer than that on a real clock.
                m_last_signal = forms::Application::Get().NowMs();
                if (serial != m_serial || !m_worker) return;  // the handler moved things on
            }
        }
        ScheduleAfter(pos, due);
    }

    // The worker queued a frame the presentation had found missing.
    void FrameArrived() {
        if (m_worker && (m_playing || m_need_picture) && !m_timer->IsRunning()) Update();
    }

    // The worker's decoding failed: the video it plays is closed as a failed one, once.
    // Answers false when that worker no longer plays here (closed, or replaced meanwhile).
    bool EndDamaged() {
        if (!m_worker || !m_worker->Failed()) return false;
        Fail();
        return true;
    }

    // The decoder fell too far behind on the virtual clock: the video is given up.
    void Fail() {
        Close(Keep::No);
        RaiseSignal();
    }

    // The data of a cut file ran out at `at`: the video ends, and is reported once as
    // damaged.
    [[noreturn]] void Damaged(std::int64_t at) {
        const std::string path = m_open_path;
        const std::int64_t length = Length();
        Fail();
        throw VbError(detail::kDamagedMedium, "FXVid",
                      detail::DamagedMediumText(path, "its data ends at " + std::to_string(at) + " ms of " +
                                                          std::to_string(length)));
    }

    // The events go to the program now, or once a question waiting over the video's window
    // is answered.
    void RaiseOpenEnded() {
        forms::Application::Get().RaiseFor(*this, [this] { if (OpenEnded) OpenEnded(); });
    }
    void RaiseSignal() {
        forms::Application::Get().RaiseFor(*this, [this] { if (Signal) Signal(); });
    }

    detail::VideoSourceOpener m_opener;
    MediaClockFactory m_clocks;
    bool m_sound_clock;  // no clock was given: a video's own sound is its clock
    std::shared_ptr<forms::Timer> m_timer = std::make_shared<forms::Timer>();
    int m_size_mode = kFillRectangle;
    int m_engine = 0;
    std::string m_file;
    int m_last_command = 0;
    std::int64_t m_seek_target = 0;
    std::map<int, forms::Variant> m_options;

    std::unique_ptr<detail::EngineOpen> m_opening;       // the open under way, if any
    std::unique_ptr<detail::AvVideoOpening> m_reading;  // its thread
    std::string m_opening_path;                         // the file it opens
    std::optional<VbError> m_open_error;                // what the last open ended with, until raised
    std::unique_ptr<detail::AvVideoWorker> m_worker;  // while a video is open
    std::string m_open_path;                          // the file it was opened from
    bool m_untouched = false;  // open, and neither played nor moved since
    struct Kept {
        std::string path;
        FileStamp stamp;
        std::unique_ptr<detail::AvVideoWorker> worker;
    };
    std::optional<Kept> m_kept;  // a closed video, for an open of the same file next
    std::unique_ptr<MediaClock> m_clock;
    bool m_playing = false;
    bool m_at_end = false;
    bool m_need_picture = false;  // after an open or a seek, until its picture is shown
    std::int64_t m_last_signal = 0;
    std::uint64_t m_serial = 0;  // counts changes of state made by commands

    std::shared_ptr<const gfx::Bitmap> m_picture;
    std::shared_ptr<const detail::DecodedPicture> m_decoded;  // what m_picture came from
    std::shared_ptr<const gfx::Bitmap> m_scaled_from;
    gfx::Bitmap m_scaled;
    detail::AvScaler m_scaler;
};

}  // namespace

std::shared_ptr<VideoPlayer> MakeVideoPlayer(MediaClockFactory clocks) {
    return std::make_shared<FfmpegVideoPlayer>(nullptr, std::move(clocks));
}

namespace detail {
std::shared_ptr<VideoPlayer> MakeVideoPlayerOver(VideoSourceOpener opener, MediaClockFactory clocks) {
    return std::make_shared<FfmpegVideoPlayer>(std::move(opener), std::move(clocks));
}
}  // namespace detail

}  // namespace vek::player
