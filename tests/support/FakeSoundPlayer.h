// A scripted stand-in for the sound engine: tests say which files open and how long
// they are, which answers Open and Play give first (busy 640s, refusals), which members
// raise errors, and raise ActFrame and ThreadEnded by hand. It records every member
// called, in order, as "Open path|second", "Play", "Pause", "GotoFrame 5", "Stop",
// "Close", "Length".
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FakeOpen.h"
#include "platform/player/SoundPlayer.h"

namespace vek::testsupport {

class FakeSoundPlayer : public player::SoundPlayer, public FakeOpen {
public:
    // The script.
    std::map<std::string, std::int32_t> frames_by_file;  // files named open with that length;
                                                          // others answer 1
    std::deque<int> open_answers;  // given first, one per Open of a name (0 opens the file)
    std::deque<int> play_answers;  // given first, one per Play (0 plays when a file is open)
    std::set<std::string> refused; // members that raise refusal_error
    int refusal_error = 5;

    // What happened.
    mutable std::vector<std::string> calls;  // Length records too
    int opens = 0;                           // Open calls with a name, whatever they answered

    // The state the calls left.
    const std::string& OpenFile() const { return m_file; }
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    std::int32_t Frame() const { return m_frame; }

    // Events, raised now.
    void RaiseActFrame(std::int32_t frame);
    void RaiseThreadEnded();
    // Plays on by `frames` (ActFrame with the new frame) while playing; at the length the
    // sound ends as the real engine's does: ActFrame(length), the file closed, ThreadEnded.
    void AdvanceFrames(std::int32_t frames);

    int Open(const std::string& file, const std::string& second) override;
    int Play() override;
    void Pause() override;
    void GotoFrame(std::int32_t frame) override;
    void Stop() override;
    void Close() override;
    std::int32_t Length() const override;
    bool Opening() const override { return OpenHeld(); }

private:
    void Called(const std::string& member, const std::string& text) const;

    std::string m_file;
    std::int32_t m_length = 0;
    std::int32_t m_frame = 0;
    bool m_open = false;
    bool m_playing = false;
    bool m_paused = false;
};

}  // namespace vek::testsupport
