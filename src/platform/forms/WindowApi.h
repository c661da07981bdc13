// Window functions the program called on the old system, answered by the forms layer
// for its own windows: window handles are those of Control::hWnd, points are screen
// pixels. A handle that names no window answers 0 / false and changes nothing.
#pragma once

#include <cstdint>

#include "platform/forms/Control.h"

namespace vek::forms::win {

inline constexpr Hwnd HWND_TOPMOST = -1;
inline constexpr Hwnd HWND_NOTOPMOST = -2;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_SWAPBUTTON = 23;

gfx::Point GetCursorPos();
// 0x8000 set while the key or mouse button (1 left, 2 right, 4 middle) is down.
std::int16_t GetAsyncKeyState(int key_code);
std::int16_t GetKeyState(int key_code);
int GetSystemMetrics(int index);
gfx::Color GetSysColor(int index);

// The deepest enabled, visible window under the point (labels and images are not
// windows); 0 over the desktop.
Hwnd WindowFromPoint(gfx::Point screen);
bool IsWindow(Hwnd hwnd);
bool IsWindowVisible(Hwnd hwnd);
Hwnd GetParent(Hwnd hwnd);
// Client pixels of `hwnd` to screen pixels and back.
gfx::Point ClientToScreen(Hwnd hwnd, gfx::Point client);
gfx::Point ScreenToClient(Hwnd hwnd, gfx::Point screen);
// Puts form `child` inside window `parent` (0: back on the screen); answers the old parent.
Hwnd SetParent(Hwnd child, Hwnd parent);
bool ShowWindow(Hwnd hwnd, int command);
// Only the z-order part: HWND_TOPMOST, HWND_NOTOPMOST, or 0 for the top.
bool SetWindowPos(Hwnd hwnd, Hwnd insert_after);
bool BringWindowToTop(Hwnd hwnd);
bool SetForegroundWindow(Hwnd hwnd);
// Freezes what one window shows until called again with 0.
bool LockWindowUpdate(Hwnd hwnd);
// Toggles a dotted outline over everything (drawing it twice removes it).
void DrawFocusRect(const gfx::Rect& screen_rect);

}  // namespace vek::forms::win
