// A scripted stand-in for the video engine: tests say which files open and with what
// size and length, which members refuse, and move the position by hand. It records
// every member called, in order, as "SizeMode=1", "Engine=0", "FileName=path",
// "Command=4", "Position", "Length", "SeekTarget=500", "Option72=1"; getters record too.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FakeOpen.h"
#include "platform/base/VbError.h"
#include "platform/player/VideoPlayer.h"

namespace vek::testsupport {

class FakeVideoPlayer : public player::VideoPlayer, public FakeOpen {
public:
    struct Clip {
        int width = 320;
        int height = 240;
        std::int64_t length_ms = 3000;
    };

    // The script. An open ends at once unless hold_opens (FakeOpen.h); a file not named
    // ends its open failed, RaiseOpenError then raising open_error.
    std::map<std::string, Clip> clips;  // files not named fail to open with open_error
    int open_error = 321;
    std::set<std::string> refused;      // members ("Command=7", "Position"...) that raise refusal_error
    int refusal_error = 5;

    // What happened.
    mutable std::vector<std::string> calls;
    int signals = 0;

    // Plays on by `ms` as the real engine would: Signal every 100 ms of playing, and
    // once at the end, where the position equals the length and the playing stops.
    // Nothing while halted.
    void PlayFor(std::int64_t ms);
    // Puts the position anywhere (the end included) without a Signal.
    void SetPositionForTest(std::int64_t ms) { m_position = ms; }
    void RaiseSignal();
    bool IsOpen() const { return m_open; }

    int SizeMode() const override { return m_size_mode; }
    void SetSizeMode(int mode) override;
    int Engine() const override { return m_engine; }
    void SetEngine(int engine) override;
    std::string FileName() const override { return m_file; }
    void SetFileName(const std::string& path) override;
    int LastCommand() const override { return m_command; }
    void SetCommand(int command) override;
    std::int64_t Position() const override;
    std::int64_t Length() const override;
    std::int64_t SeekTarget() const override { return m_seek_target; }
    void SetSeekTarget(std::int64_t ms) override;
    forms::Variant Option(int number) const override;
    void SetOption(int number, const forms::Variant& value) override;
    int VideoWidth() const override { return m_open ? m_clip.width : 0; }
    int VideoHeight() const override { return m_open ? m_clip.height : 0; }
    bool Playing() const override { return m_playing; }
    bool Opening() const override { return OpenHeld(); }
    void RaiseOpenError() override;

private:
    void Called(const std::string& member) const;

    int m_size_mode = kFillRectangle;
    int m_engine = 0;
    std::string m_file;
    int m_command = 0;
    std::int64_t m_seek_target = 0;
    std::map<int, forms::Variant> m_options;
    bool m_open = false;
    bool m_playing = false;
    Clip m_clip;
    std::int64_t m_position = 0;
    std::int64_t m_since_signal = 0;
    std::optional<VbError> m_open_error;
};

}  // namespace vek::testsupport
