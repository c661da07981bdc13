// The real Flash engine: our reader, the timeline logic and the cairo renderer behind
// the FlashPlayer control, frames advanced by a forms Timer at the movie's rate.
#include <algorithm>
#include <cmath>

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/player/FlashPlayer.h"
#include "platform/player/SwfPlayback.h"
#include "platform/player/SwfRenderer.h"
#include "platform/player/SwfSounds.h"

namespace vek::player {

namespace {

class SwfFlashPlayer : public FlashPlayer {
public:
    SwfFlashPlayer() {
        m_timer->Tick = [this] { OnTick(); };
    }
    ~SwfFlashPlayer() override { m_sounds.reset(); }

    std::string Movie() const override { return m_path; }
    void SetMovie(const std::string& path) override {
        m_path = path;
        m_buttons.clear();
        m_hover.reset();
        m_pressed.reset();
        m_sounds.reset();
        if (path.empty()) {
            m_playback.Unload();
            m_renderer.reset();
        } else {
            NullReporter reporter;
            auto movie = ReadSwfFile(path, reporter);
            m_renderer = std::make_unique<SwfRenderer>(movie);
            m_sounds = std::make_unique<SwfSounds>(movie);
            m_playback.Load(movie);
            const double rate = std::clamp(movie->frame_rate, 0.1, 120.0);
            m_timer->SetInterval(std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 1, 65535));
            std::weak_ptr<Control> self = weak_from_this();
            forms::Application::Get().Post([self] {
                auto me = std::static_pointer_cast<SwfFlashPlayer>(self.lock());
                if (me && me->OnReadyStateChange) me->OnReadyStateChange(kReadyStateComplete);
            });
        }
        Changed();
    }
    bool Loop() const override { return m_playback.Loop(); }
    void SetLoop(bool loop) override { m_playback.SetLoop(loop); }
    int FrameNum() const override { return m_playback.Frame(); }
    void SetFrameNum(int frame) override { GotoFrame(frame); }
    int TotalFrames() const override { return m_playback.TotalFrames(); }
    bool Playing() const override { return m_playback.Playing(); }
    void Play() override {
        const int before = m_playback.Frame();
        m_playback.SetPlaying(true);
        Changed(before);
    }
    void Stop() override {
        const int before = m_playback.Frame();
        m_playback.SetPlaying(false);
        Changed(before);
    }
    void StopPlay() override { Stop(); }
    void GotoFrame(int frame) override {
        const int before = m_playback.Frame();
        m_playback.Goto(frame);
        Changed(before);
    }

    void PaintEvent(gfx::Dc& dc) override {
        const gfx::Size size{Bounds().Width(), Bounds().Height()};
        if (!m_renderer || m_playback.TotalFrames() == 0) {
            dc.FillRect({0, 0, size.cx, size.cy}, BackColor());
            return;
        }
        if (m_dirty || m_cache.Width() != size.cx || m_cache.Height() != size.cy) {
            if (m_cache.Width() != size.cx || m_cache.Height() != size.cy) m_cache = gfx::Bitmap(size.cx, size.cy);
            m_renderer->Draw(m_cache, m_playback.List(), m_playback.Frame(), m_buttons);
            m_dirty = false;
        }
        dc.BitBlt(0, 0, size.cx, size.cy, m_cache, 0, 0);
    }

protected:
    void MouseMoveEvent(forms::ControlEvent& e) override {
        Hover(e.pos);
        FlashPlayer::MouseMoveEvent(e);
    }
    void MouseDownEvent(forms::ControlEvent& e) override {
        Hover(e.pos);
        if (e.button & forms::vbLeftButton) m_pressed = m_hover;
        UpdateButtons();
        FlashPlayer::MouseDownEvent(e);
    }
    void MouseUpEvent(forms::ControlEvent& e) override {
        Hover(e.pos);
        const auto released = m_pressed;
        m_pressed.reset();
        if (released && released == m_hover) Release(*released);
        UpdateButtons();
        FlashPlayer::MouseUpEvent(e);
    }
    void HoverEvent(forms::ControlEvent& e) override {
        if (e.type == forms::ControlEvent::Type::MouseLeave) {
            m_hover.reset();
            UpdateButtons();
        }
        FlashPlayer::HoverEvent(e);
    }
    void Detached() override {
        m_timer->SetEnabled(false);
        m_sited = false;
        if (m_sounds) m_sounds->StopAll();
    }
    void Sited() override {
        m_sited = true;
        Changed(m_playback.Frame());
    }

private:
    void OnTick() {
        const int before = m_playback.Frame();
        m_playback.Advance();
        if (m_playback.Frame() != before) {
            m_dirty = true;
            Invalidate();
        }
        if (!m_playback.Playing()) m_timer->SetEnabled(false);
        Sounds(before);
    }

    // After any change of movie, frame or state: repaint, and run the timer while playing.
    // `before` is the frame shown before it (-1 for a new movie).
    void Changed(int before = -1) {
        m_dirty = true;
        const bool run = m_playback.Playing();
        if (run != m_timer->Enabled()) m_timer->SetEnabled(run);
        Invalidate();
        Sounds(before);
    }

    // The movie's sounds follow the timeline.
    void Sounds(int before) {
        const auto entered = m_playback.TakeEntered();
        if (m_sounds) m_sounds->Update(entered, before, m_playback.Frame(), m_playback.Playing() && m_sited);
    }

    void Hover(gfx::Point pos) {
        m_hover.reset();
        if (!m_renderer || m_playback.TotalFrames() == 0) return;
        const auto fit = m_renderer->FitMatrix({Bounds().Width(), Bounds().Height()});
        if (!fit) return;
        const double x = (pos.x + 0.5 - fit->tx) / fit->a, y = (pos.y + 0.5 - fit->ty) / fit->d;
        m_hover = m_renderer->ButtonAt(m_playback.List(), x, y);
        UpdateButtons();
    }

    void UpdateButtons() {
        SwfButtonStates states;
        if (m_hover) states[*m_hover] = m_pressed == m_hover ? SwfButtonState::Down : SwfButtonState::Over;
        if (states != m_buttons) {
            m_buttons = std::move(states);
            m_dirty = true;
            Invalidate();
        }
    }

    void Release(int depth) {
        auto it = m_playback.List().find(depth);
        if (it == m_playback.List().end()) return;
        const SwfMovie* movie = m_playback.Movie();
        auto c = movie->characters.find(it->second.character);
        if (c == movie->characters.end()) return;
        if (const auto* button = std::get_if<SwfButton>(c->second.get())) {
            const auto actions = button->on_release;
            const int before = m_playback.Frame();
            m_playback.Run(actions);
            Changed(before);
        }
    }

    std::shared_ptr<forms::Timer> m_timer = std::make_shared<forms::Timer>();
    std::string m_path;
    SwfPlayback m_playback;
    std::unique_ptr<SwfRenderer> m_renderer;
    std::unique_ptr<SwfSounds> m_sounds;
    bool m_sited = true;
    SwfButtonStates m_buttons;
    std::optional<int> m_hover;
    std::optional<int> m_pressed;
    gfx::Bitmap m_cache;
    bool m_dirty = true;
};

}  // namespace

std::shared_ptr<FlashPlayer> MakeFlashPlayer() { return std::make_shared<SwfFlashPlayer>(); }

}  // namespace vek::player
