// The real Flash engine: our reader, the playback with its clips and actions, and the
// cairo renderer behind the FlashPlayer control, frames advanced by a forms Timer at
// the movie's rate. A movie's file is read and parsed on a thread of its own, which posts
// the load's end (platform/player/detail/MediaRead.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/player/FlashPlayer.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/detail/EngineOpen.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "platform/player/flash/SwfSounds.h"

namespace vek::player {

namespace {

std::function<void(const std::string&)>& LogSink() {
    static std::function<void(const std::string&)> sink = [](const std::string& line) {
        std::fprintf(stderr, "vek_player: %s\n", line.c_str());
    };
    return sink;
}

class SwfFlashPlayer : public FlashPlayer {
public:
    explicit SwfFlashPlayer(detail::ReaderOpener open) : m_open(std::move(open)) {
        m_timer->Tick = [this] { OnTick(); };
        m_timer->SetRunsUnderAQuestion(true);
        m_playback.OnLog = [](const std::string& line) {
            if (LogSink()) LogSink()(line);
        };
        m_playback.OnFSCommand = [this](const std::string& command, const std::string& args) {
            // Posted: the host may unload the movie in its handler, which must not happen
            // while the movie's actions run.
            std::weak_ptr<Control> self = weak_from_this();
            forms::Application::Get().Post([self, command, args] {
                auto me = std::static_pointer_cast<SwfFlashPlayer>(self.lock());
                if (me && me->OnFSCommand) me->OnFSCommand(command, args);
            });
        };
        m_playback.SetClock([this] { return static_cast<double>(forms::Application::Get().NowMs() - m_loaded_at); });
        m_playback.SetOpener(m_open);
    }
    ~SwfFlashPlayer() override { m_sounds.reset(); }

    std::string Movie() const override { return m_path; }
    void SetMovie(const std::string& path) override {
        m_path = path;
        ++m_movies_asked;
        GiveUpOpen();  // a load still under way is given up
        // The movie shown leaves the screen, its sounds and its timer stop.
        m_sounds.reset();
        m_playback.Unload();
        m_renderer.reset();
        Changed();
        if (path.empty()) return;
        m_opening = std::make_unique<detail::EngineOpen>();
        m_reading = ReadMovie(path, m_opening->Poster(), m_opening->Number());
    }
    bool Opening() const override { return m_opening != nullptr; }
    bool Loop() const override { return m_playback.Loop(); }
    void SetLoop(bool loop) override { m_playback.SetLoop(loop); }
    int FrameNum() const override { return m_playback.Frame(); }
    void SetFrameNum(int frame) override { GotoFrame(frame); }
    int TotalFrames() const override { return m_playback.TotalFrames(); }
    bool Playing() const override { return m_playback.Playing(); }
    void Play() override {
        m_playback.SetPlaying(true);
        Changed();
    }
    void Stop() override {
        m_playback.SetPlaying(false);
        Changed();
    }
    void StopPlay() override { Stop(); }
    void GotoFrame(int frame) override {
        m_playback.Goto(frame);
        Changed();
    }

    void PaintEvent(gfx::Dc& dc) override {
        const gfx::Size size{Bounds().Width(), Bounds().Height()};
        if (!m_renderer || m_playback.TotalFrames() == 0) {
            dc.FillRect({0, 0, size.cx, size.cy}, BackColor());
            return;
        }
        if (m_dirty || m_cache.Width() != size.cx || m_cache.Height() != size.cy) {
            if (m_cache.Width() != size.cx || m_cache.Height() != size.cy) m_cache = gfx::Bitmap(size.cx, size.cy);
            m_renderer->Draw(m_cache, m_playback.Levels());
            m_dirty = false;
        }
        dc.BitBlt(0, 0, size.cx, size.cy, m_cache, 0, 0);
    }

protected:
    void MouseMoveEvent(forms::ControlEvent& e) override {
        if (auto p = StagePoint(e.pos)) m_playback.PointerMove(p->first, p->second);
        Changed();
        FlashPlayer::MouseMoveEvent(e);
    }
    void MouseDownEvent(forms::ControlEvent& e) override {
        if (auto p = StagePoint(e.pos)) m_playback.PointerMove(p->first, p->second);
        if (e.button & forms::vbLeftButton) m_playback.PointerDown();
        Changed();
        FlashPlayer::MouseDownEvent(e);
    }
    void MouseUpEvent(forms::ControlEvent& e) override {
        if (auto p = StagePoint(e.pos)) m_playback.PointerMove(p->first, p->second);
        if (e.button & forms::vbLeftButton) m_playback.PointerUp();
        Changed();
        FlashPlayer::MouseUpEvent(e);
    }
    void HoverEvent(forms::ControlEvent& e) override {
        if (e.type == forms::ControlEvent::Type::MouseLeave) {
            m_playback.PointerLeave();
            Changed();
        }
        FlashPlayer::HoverEvent(e);
    }
    // Keys: a key's press waits for the character it types (KeyPress comes after
    // KeyDown), so scripts read both; a key that types none goes on at the next event.
    void KeyDownEvent(forms::ControlEvent& e) override {
        FlushKey();
        m_pending_key = e.key;
        FlashPlayer::KeyDownEvent(e);
    }
    void KeyPressEvent(forms::ControlEvent& e) override {
        if (m_pending_key) m_playback.KeyPress(std::exchange(m_pending_key, 0), e.key);
        Changed();
        FlashPlayer::KeyPressEvent(e);
    }
    void KeyUpEvent(forms::ControlEvent& e) override {
        FlushKey();
        m_playback.KeyRelease(e.key);
        Changed();
        FlashPlayer::KeyUpEvent(e);
    }
    void Detached() override {
        m_timer->SetEnabled(false);
        m_sited = false;
        if (m_sounds) m_sounds->StopAll();
    }
    void Sited() override {
        m_sited = true;
        Changed();
    }

private:
    struct Loaded {
        std::shared_ptr<const SwfMovie> movie;
        std::unique_ptr<SwfSounds> sounds;
    };

    // Reads and parses the movie, and readies its sounds, on a thread of the read's, and
    // posts the result as the load's end (`number`). A file that cannot be read gives a
    // movie of no frames.
    std::unique_ptr<detail::MediaRead> ReadMovie(const std::string& path, detail::EngineOpen::Post post,
                                                 std::uint64_t number) {
        return detail::ReadWholeThen<Loaded>(
            m_open, path, kSwfMaxInflated,
            [](const std::uint8_t* data, std::size_t filled, detail::MediaRead::State state) {
                Loaded loaded;
                NullReporter reporter;
                if (state == detail::MediaRead::State::Whole) loaded.movie = ReadSwf(data, filled, reporter);
                if (!loaded.movie) loaded.movie = std::make_shared<SwfMovie>();
                loaded.sounds = std::make_unique<SwfSounds>(loaded.movie);
                return loaded;
            },
            std::move(post),
            [self = weak_from_this(), number](Loaded&& loaded) {
                if (auto me = std::static_pointer_cast<SwfFlashPlayer>(self.lock())) me->EndOpen(number, std::move(loaded));
            });
    }

    // The movie of load `number` is read and parsed: it is shown, the load's end told,
    // and its ready state posted.
    void EndOpen(std::uint64_t number, Loaded loaded) {
        if (!m_opening || m_opening->Number() != number) return;
        if (detail::ProgramEnding()) return GiveUpOpen();
        // Held until the end has been told; a load the handler asks for is its own.
        const std::unique_ptr<detail::EngineOpen> open = std::move(m_opening);
        m_reading.reset();
        const std::shared_ptr<const SwfMovie>& movie = loaded.movie;
        m_renderer = std::make_unique<SwfRenderer>(movie);
        m_sounds = std::move(loaded.sounds);
        m_sounds->SetGain([this](const void* owner) { return m_playback.GainOf(owner); });
        m_loaded_at = forms::Application::Get().NowMs();
        m_playback.Load(movie, "file://" + m_path);
        const double rate = std::clamp(movie->frame_rate, 0.1, 120.0);
        m_timer->SetInterval(std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 1, 65535));
        Changed();
        // The ready state is posted first, so that it comes at the first pump after the
        // end; it is dropped when the movie asked for has changed by then (the end's
        // handler asked for another, or for none), which has its own.
        std::weak_ptr<Control> self = weak_from_this();
        forms::Application::Get().Post([self, asked = m_movies_asked] {
            auto me = std::static_pointer_cast<SwfFlashPlayer>(self.lock());
            if (me && me->m_movies_asked == asked && me->OnReadyStateChange) me->OnReadyStateChange(kReadyStateComplete);
        });
        const std::shared_ptr<Control> keep = weak_from_this().lock();  // the handler may let the engine go
        forms::Application::Get().RaiseFor(*this, [this] { if (OpenEnded) OpenEnded(); });
    }

    // A load under way is given up at once: its read stops, and nothing of it arrives.
    void GiveUpOpen() {
        m_opening.reset();
        m_reading.reset();
    }

    void FlushKey() {
        if (!m_pending_key) return;
        const int code = std::exchange(m_pending_key, 0);
        m_playback.KeyPress(code, AsciiOf(code));
        Changed();
    }
    // The characters of the keys that type control characters.
    static int AsciiOf(int code) {
        constexpr int kTyped[] = {8, 9, 13, 27};
        constexpr int kDelete = 46, kDeleteAscii = 127;
        if (code == kDelete) return kDeleteAscii;
        return std::find(std::begin(kTyped), std::end(kTyped), code) != std::end(kTyped) ? code : 0;
    }

    void OnTick() {
        FlushKey();
        m_playback.SetViewSize(Bounds().Width(), Bounds().Height());
        m_playback.Advance();
        Changed();
    }

    // After anything that may have changed the movie: repaint when something shown
    // changed, keep the timer running while a movie is loaded (its clips play whatever
    // the main timeline does), and let the sounds follow the clips.
    void Changed() {
        if (m_playback.TakeChanged() || !m_renderer) {
            m_dirty = true;
            Invalidate();
        }
        const bool run = m_sited && m_playback.TotalFrames() > 0;
        if (run != m_timer->Enabled()) m_timer->SetEnabled(run);
        const int pointer = m_playback.PointerShown() ? forms::vbDefault : forms::vbCustom;
        if (pointer != MousePointer()) {
            // Hidden: a picture of one pixel at the hot spot stands for no pointer.
            if (pointer == forms::vbCustom) SetMouseIcon(forms::MakePicture(gfx::Bitmap(1, 1)), gfx::Point{0, 0});
            SetMousePointer(pointer);
        }
        if (!m_sounds) return;
        if (m_playback.TakeStopSounds()) m_sounds->StopEvents();
        m_sounds->Update(m_playback.TakeSoundStarts(), m_playback.Streams(), m_sited);
        // Ends heard now may start more sounds: the next change takes them.
        if (auto ended = m_sounds->TakeEnded(); !ended.empty()) m_playback.SoundsEnded(ended);
    }

    // A point of the control (pixels) on the stage (twips).
    std::optional<std::pair<double, double>> StagePoint(gfx::Point pos) const {
        if (!m_renderer || m_playback.TotalFrames() == 0) return std::nullopt;
        const auto fit = m_renderer->FitMatrix({Bounds().Width(), Bounds().Height()});
        if (!fit) return std::nullopt;
        return std::make_pair((pos.x + 0.5 - fit->tx) / fit->a, (pos.y + 0.5 - fit->ty) / fit->d);
    }

    detail::ReaderOpener m_open;
    std::unique_ptr<detail::EngineOpen> m_opening;  // the load under way, if any
    std::uint64_t m_movies_asked = 0;                // counts the settings of Movie
    std::unique_ptr<detail::MediaRead> m_reading;   // its read
    std::shared_ptr<forms::Timer> m_timer = std::make_shared<forms::Timer>();
    std::string m_path;
    SwfPlayback m_playback;
    std::unique_ptr<SwfRenderer> m_renderer;
    std::unique_ptr<SwfSounds> m_sounds;
    bool m_sited = true;
    gfx::Bitmap m_cache;
    bool m_dirty = true;
    std::int64_t m_loaded_at = 0;
    int m_pending_key = 0;
};

}  // namespace

std::shared_ptr<FlashPlayer> MakeFlashPlayer() { return std::make_shared<SwfFlashPlayer>(nullptr); }

namespace detail {
std::shared_ptr<FlashPlayer> MakeFlashPlayerOver(ReaderOpener open) {
    return std::make_shared<SwfFlashPlayer>(std::move(open));
}
}  // namespace detail

void SetFlashLog(std::function<void(const std::string& line)> sink) { LogSink() = std::move(sink); }

}  // namespace vek::player
