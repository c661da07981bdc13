// The scripted Flash engine of the tests.
#include "FakeFlashPlayer.h"

#include <algorithm>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"

namespace vek::testsupport {

// Logs a call before it can fail, so a refused call still shows in the list, and throws before the
// caller has changed any state. SetMovie clears the playback state and leaves the load to
// FakeOpen, which runs it at once or at EndOpen. The load sets the frame count that the frame and
// play members then work within.
void FakeFlashPlayer::Called(const std::string& member, const std::string& text) const {
    calls.push_back(text);
    if (refused.count(member)) throw VbError(refusal_error, "FlashPlayer", member + " refused");
}

void FakeFlashPlayer::SetMovie(const std::string& path) {
    Called("Movie", "Movie=" + path);
    m_movie = path;
    m_frame = 0;
    m_total = 0;
    m_playing = false;
    // Needed even for an empty path, which returns before BeginOpen: a held load of the former
    // movie would otherwise end later and set its own count.
    DropOpen();
    if (path.empty()) return;
    BeginOpen([this, path] {
        auto it = frames_by_file.find(path);
        m_total = it == frames_by_file.end() ? 0 : it->second;
        m_playing = m_total > 0;
        if (ready_state) {
            // A player destroyed before the posted call runs then gets no event.
            std::weak_ptr<Control> self = weak_from_this();
            const int state = *ready_state;
            forms::Application::Get().Post([self, state] {
                if (auto me = std::static_pointer_cast<FakeFlashPlayer>(self.lock()); me && me->OnReadyStateChange) {
                    me->OnReadyStateChange(state);
                }
            });
        }
        if (OpenEnded) OpenEnded();
    });
}

void FakeFlashPlayer::SetLoop(bool loop) {
    Called("Loop", std::string("Loop=") + (loop ? "1" : "0"));
    m_loop = loop;
}

int FakeFlashPlayer::FrameNum() const {
    Called("FrameNum", "FrameNum");
    return m_frame;
}

void FakeFlashPlayer::SetFrameNum(int frame) {
    Called("FrameNum", "FrameNum=" + std::to_string(frame));
    // With 3 frames, 7 becomes 2 and -1 becomes 0. With no frames the upper bound would be -1,
    // below the lower one, which clamp does not allow.
    m_frame = m_total > 0 ? std::clamp(frame, 0, m_total - 1) : 0;
}

int FakeFlashPlayer::TotalFrames() const {
    Called("TotalFrames", "TotalFrames");
    return m_total;
}

void FakeFlashPlayer::Play() {
    Called("Play", "Play");
    m_playing = m_total > 0;
}

void FakeFlashPlayer::Stop() {
    Called("Stop", "Stop");
    m_playing = false;
}

void FakeFlashPlayer::StopPlay() {
    Called("StopPlay", "StopPlay");
    m_playing = false;
}

void FakeFlashPlayer::GotoFrame(int frame) {
    Called("GotoFrame", "GotoFrame " + std::to_string(frame));
    m_frame = m_total > 0 ? std::clamp(frame, 0, m_total - 1) : 0;
}

void FakeFlashPlayer::AdvanceFrames(int frames) {
    for (int i = 0; i < frames && m_playing; ++i) {
        // With 3 frames, 3 steps from frame 1 show 2, 0, 1 when looping; otherwise 2, and the
        // second step halts there.
        if (m_frame + 1 < m_total) ++m_frame;
        else if (m_loop) m_frame = 0;
        else m_playing = false;
    }
}

void FakeFlashPlayer::RaiseReadyState(int state) {
    if (OnReadyStateChange) OnReadyStateChange(state);
}

}  // namespace vek::testsupport
