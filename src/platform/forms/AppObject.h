// The App and Screen objects of the old toolkit: the program's name, title, folder and
// whether another copy runs (PrevInstance, through a lock file in $VEK2002_LOCK_DIR);
// the screen's size in twips, twips per pixel, the pointer forced over every window and
// the active form.
#pragma once

#include <string>

namespace vek::forms {

class Form;
class Control;

class AppObject {
public:
    AppObject();
    ~AppObject();
    const std::string& Path() const { return m_path; }  // the program folder, no trailing "\"
    void SetPath(std::string path) { m_path = std::move(path); }
    const std::string& EXEName() const { return m_exe_name; }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // Takes the single-instance lock (at start). Answers false when another running
    // copy holds it, which is what PrevInstance then reports.
    bool ClaimInstance();
    bool PrevInstance() const { return m_prev_instance; }
    void ReleaseInstance();

private:
    std::string m_path;
    std::string m_exe_name = "Vek2002";
    std::string m_title = "Vek2002";
    bool m_prev_instance = false;
    int m_lock_fd = -1;
};

class ScreenObject {
public:
    int Width() const;   // twips
    int Height() const;  // twips
    int TwipsPerPixelX() const;
    int TwipsPerPixelY() const;
    int MousePointer() const;
    void SetMousePointer(int pointer);
    Form* ActiveForm() const;
    Control* ActiveControl() const;
};

AppObject& App();
ScreenObject& Screen();

}  // namespace vek::forms
