// A scripted panorama engine for the tests of the panorama window: it keeps what it is
// told without reading any movie, answers the status and movie size it is scripted
// with, logs every member call in order, and raises the events a test asks for.
#pragma once

#include <string>
#include <vector>

#include "FakeOpen.h"
#include "platform/player/PanoramaPlayer.h"

namespace vek::testsupport {

class FakePanoramaPlayer : public player::PanoramaPlayer, public FakeOpen {
public:
    // The script.
    int status = 0;
    int movie_width = 0;   // what MovieWidth answers once a file is set
    int movie_height = 0;
    // What happened, e.g. "File=C:\a.mov", "FieldOfView=62", "Switch13=0", "Close", "Release".
    std::vector<std::string> calls;

    void Fire(int type, int hot_spot) {
        if (OnQtvrEvent) OnQtvrEvent(type, hot_spot, 0, 0.0f);
    }

    int Status() const override {
        const_cast<FakePanoramaPlayer*>(this)->calls.push_back("Status");
        return status;
    }
    std::string File() const override { return m_file; }
    void SetFile(const std::string& path) override {
        m_file = path;
        calls.push_back("File=" + path);
        DropOpen();
        if (path.empty()) return;
        BeginOpen([this] {
            if (OpenEnded) OpenEnded();
        });
    }
    bool Opening() const override { return OpenHeld(); }
    float FieldOfView() const override { return m_fov; }
    void SetFieldOfView(float v) override { Log("FieldOfView", m_fov = v); }
    float Pan() const override { return m_pan; }
    void SetPan(float v) override { Log("Pan", m_pan = v); }
    float Tilt() const override { return m_tilt; }
    void SetTilt(float v) override { Log("Tilt", m_tilt = v); }
    float Scale() const override { return m_scale; }
    void SetScale(float v) override { Log("Scale", m_scale = v); }
    int MovieWidth() const override { return m_file.empty() ? 0 : movie_width; }
    int MovieHeight() const override { return m_file.empty() ? 0 : movie_height; }
    void SetDisplaySwitch(DisplaySwitch which, bool on) override {
        calls.push_back("Switch" + std::to_string(static_cast<int>(which)) + "=" + (on ? "1" : "0"));
    }
    void CloseMovie() override { calls.push_back("Close"); }
    void ReleaseMovie() override { calls.push_back("Release"); }

private:
    void Log(const char* name, float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        calls.push_back(std::string(name) + "=" + s);
    }

    std::string m_file;
    float m_fov = 0, m_pan = 0, m_tilt = 0, m_scale = 1;
};

}  // namespace vek::testsupport
