// The scripted video engine.
#include "FakeVideoPlayer.h"

#include <algorithm>

#include "platform/base/VbError.h"

namespace vek::testsupport {

// Plays a video engine from memory. A setter passes through Called before it touches any state, so
// a refused member is recorded yet changes nothing. The open command hands its ending to
// BeginOpen, which takes the clip from the script or stores an error for RaiseOpenError, then
// raises OpenEnded. Later commands work on the clip that open left, and PlayFor moves its position
// on, raising Signal on the way.
void FakeVideoPlayer::Called(const std::string& member) const {
    calls.push_back(member);
    if (refused.count(member)) throw VbError(refusal_error, "FXVid", "Refused: " + member);
}

void FakeVideoPlayer::SetSizeMode(int mode) {
    Called("SizeMode=" + std::to_string(mode));
    m_size_mode = mode;
}

void FakeVideoPlayer::SetEngine(int engine) {
    Called("Engine=" + std::to_string(engine));
    m_engine = engine;
}

void FakeVideoPlayer::SetFileName(const std::string& path) {
    Called("FileName=" + path);
    m_file = path;
}

void FakeVideoPlayer::SetSeekTarget(std::int64_t ms) {
    Called("SeekTarget=" + std::to_string(ms));
    m_seek_target = ms;
}

forms::Variant FakeVideoPlayer::Option(int number) const {
    Called("Option" + std::to_string(number));
    auto it = m_options.find(number);
    return it == m_options.end() ? forms::Variant{} : it->second;
}

void FakeVideoPlayer::SetOption(int number, const forms::Variant& value) {
    Called("Option" + std::to_string(number) + "=" + forms::CStr(value));
    m_options[number] = value;
}

// Not recorded: the open's failure belongs to the open ("Command=4").
void FakeVideoPlayer::RaiseOpenError() {
    if (!m_open_error) return;
    // Copied out before the reset, so one failed open raises its error once and a second call
    // returns quietly.
    const VbError error = *m_open_error;
    m_open_error.reset();
    throw error;
}

std::int64_t FakeVideoPlayer::Position() const {
    Called("Position");
    return m_open ? m_position : 0;
}

std::int64_t FakeVideoPlayer::Length() const {
    Called("Length");
    return m_open ? m_clip.length_ms : 0;
}

void FakeVideoPlayer::SetCommand(int command) {
    Called("Command=" + std::to_string(command));
    m_command = command;
    if (command == kOpen) {
        m_open = false;
        m_playing = false;
        m_position = 0;
        m_open_error.reset();
        // The path is captured by value: a FileName set while the open is held does not change
        // which clip it ends with.
        BeginOpen([this, file = m_file] {
            auto it = clips.find(file);
            if (it == clips.end()) {
                m_open_error = VbError(open_error, "FXVid", "Cannot open " + file);
            } else {
                m_clip = it->second;
                m_open = true;
                if (m_size_mode == kNaturalSize) {
                    const gfx::Rect b = Bounds();
                    SetBounds(gfx::Rect::FromXYWH(b.left, b.top, m_clip.width, m_clip.height));
                }
            }
            if (OpenEnded) OpenEnded();
        });
        return;
    }
    // Ahead of the m_open check below, because a held open has left m_open false.
    if (command == kStop || command == kClose) DropOpen();
    if (command == kClose) {
        m_open = false;
        m_playing = false;
        m_position = 0;
        return;
    }
    if (!m_open) return;
    switch (command) {
        case kPause:
        case kStop: m_playing = false; break;
        case kPlay:
            if (m_position < m_clip.length_ms) {
                m_playing = true;
                m_since_signal = 0;
            }
            break;
        case kRewind: m_position = 0; break;
        // With a clip of 3000 ms, a target of 5000 lands on 3000, from where Play does nothing
        // until the position moves back.
        case kSeek: m_position = std::clamp<std::int64_t>(m_seek_target, 0, m_clip.length_ms); break;
        default: break;
    }
}

void FakeVideoPlayer::PlayFor(std::int64_t ms) {
    while (ms > 0 && m_playing) {
        // The step stops at whichever comes first: the time asked for, the next signal or the
        // clip's end.
        const std::int64_t step = std::min({ms, kSignalEveryMs - m_since_signal, m_clip.length_ms - m_position});
        ms -= step;
        m_position += step;
        m_since_signal += step;
        if (m_position >= m_clip.length_ms) {
            // Cleared before the signal, so its handler already sees the playing ended; returning
            // here keeps an end that falls on a signal's time from signalling twice.
            m_playing = false;
            RaiseSignal();
            return;
        }
        if (m_since_signal >= kSignalEveryMs) {
            m_since_signal = 0;
            RaiseSignal();
        }
    }
}

void FakeVideoPlayer::RaiseSignal() {
    ++signals;
    if (Signal) Signal();
}

}  // namespace vek::testsupport
