// A scripted stand-in for the Flash engine: tests say how many frames each file has,
// which ready state a load reports, which members refuse, and move the frame by hand.
// It records every member called, in order, as "Movie=path", "Loop=1", "FrameNum",
// "FrameNum=0", "Play", "Stop", "StopPlay", "TotalFrames", "GotoFrame 5".
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakeOpen.h"
#include "platform/player/FlashPlayer.h"

namespace vek::testsupport {

class FakeFlashPlayer : public player::FlashPlayer, public FakeOpen {
public:
    // The script.
    std::map<std::string, int> frames_by_file;  // files not named load with 0 frames
    std::optional<int> ready_state = kReadyStateComplete;  // posted after each load; none when empty
    std::set<std::string> refused;                         // members that raise refusal_error
    int refusal_error = 5;

    // What happened.
    mutable std::vector<std::string> calls;  // getters record too

    // Moves the shown frame on by `frames` as playing would (wrapping when looping,
    // else halting on the last frame); does nothing while halted.
    void AdvanceFrames(int frames);
    // Raises OnReadyStateChange now.
    void RaiseReadyState(int state);

    std::string Movie() const override { return m_movie; }
    void SetMovie(const std::string& path) override;
    bool Loop() const override { return m_loop; }
    void SetLoop(bool loop) override;
    int FrameNum() const override;
    void SetFrameNum(int frame) override;
    int TotalFrames() const override;
    bool Playing() const override { return m_playing; }
    void Play() override;
    void Stop() override;
    void StopPlay() override;
    void GotoFrame(int frame) override;
    bool Opening() const override { return OpenHeld(); }

private:
    void Called(const std::string& member, const std::string& text) const;

    std::string m_movie;
    int m_total = 0;
    int m_frame = 0;
    bool m_loop = true;
    bool m_playing = false;
};

}  // namespace vek::testsupport
