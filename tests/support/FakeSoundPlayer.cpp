// The scripted sound engine of the tests.
#include "FakeSoundPlayer.h"

#include <algorithm>

#include "platform/base/VbError.h"

namespace vek::testsupport {

// Logs a call before it can fail, so a refused call is recorded but changes nothing. Open clears
// the former sound and returns kOpening, while the real answer goes to OpenEnded, at once or at
// EndOpen. Play needs an open that succeeded, and AdvanceFrames moves the position by hand and
// raises the events of playing.
void FakeSoundPlayer::Called(const std::string& member, const std::string& text) const {
    calls.push_back(text);
    if (refused.count(member)) throw VbError(refusal_error, "SoundPlayer", member + " refused");
}

int FakeSoundPlayer::Open(const std::string& file, const std::string& second) {
    Called("Open", "Open " + file + "|" + second);
    m_open = m_playing = m_paused = false;
    m_file.clear();
    m_length = m_frame = 0;
    DropOpen();
    // Returned directly: OpenEnded is not raised, the open is not counted and no scripted answer
    // is used up.
    if (file.empty() && second.empty()) return kNotDecoded;
    ++opens;
    auto it = frames_by_file.find(file);
    int answer = it == frames_by_file.end() ? kNotDecoded : kOpened;
    // Taken when Open is called, not when it ends, so a dropped open has used its answer. A
    // scripted kOpened for an unlisted file opens it with length 0.
    if (!open_answers.empty()) {
        answer = open_answers.front();
        open_answers.pop_front();
    }
    // The answer comes with the open's end, as the real engine's does.
    BeginOpen([this, file, answer, length = it == frames_by_file.end() ? 0 : it->second] {
        if (answer == kOpened) {
            m_open = true;
            m_file = file;
            m_length = length;
        }
        if (OpenEnded) OpenEnded(answer);
    });
    return kOpening;
}

int FakeSoundPlayer::Play() {
    Called("Play", "Play");
    int answer = m_open ? kOpened : kNotOpen;
    if (!play_answers.empty()) {
        answer = play_answers.front();
        play_answers.pop_front();
    }
    // A scripted kOpened with nothing open is returned but starts nothing.
    if (answer == kOpened && m_open) {
        m_playing = true;
        m_paused = false;
    }
    return answer;
}

void FakeSoundPlayer::Pause() {
    Called("Pause", "Pause");
    if (m_playing) m_paused = true;
}

void FakeSoundPlayer::GotoFrame(std::int32_t frame) {
    Called("GotoFrame", "GotoFrame " + std::to_string(frame));
    if (m_open) m_frame = std::clamp(frame, 0, m_length);
}

void FakeSoundPlayer::Stop() {
    Called("Stop", "Stop");
    DropOpen();
    m_playing = m_paused = false;
    m_frame = 0;
}

void FakeSoundPlayer::Close() {
    Called("Close", "Close");
    DropOpen();
    m_open = m_playing = m_paused = false;
    m_file.clear();
    m_length = m_frame = 0;
}

std::int32_t FakeSoundPlayer::Length() const {
    Called("Length", "Length");
    return m_length;
}

void FakeSoundPlayer::RaiseActFrame(std::int32_t frame) {
    if (ActFrame) ActFrame(frame);
}

void FakeSoundPlayer::RaiseThreadEnded() {
    if (ThreadEnded) ThreadEnded();
}

void FakeSoundPlayer::AdvanceFrames(std::int32_t frames) {
    if (!m_playing || m_paused) return;
    m_frame = std::min(m_frame + std::max(frames, 0), m_length);
    // Copied, and the sound closed, before the events, since a handler may open another one. With
    // length 10, 5 steps from frame 8 raise ActFrame(10), then ThreadEnded.
    const std::int32_t frame = m_frame;
    const bool ended = frame >= m_length;
    if (ended) {
        m_open = m_playing = m_paused = false;
        m_file.clear();
        m_length = 0;
    }
    RaiseActFrame(frame);
    if (ended) RaiseThreadEnded();
}

}  // namespace vek::testsupport
