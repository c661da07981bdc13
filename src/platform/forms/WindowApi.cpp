// Window functions over the forms layer's own windows.
#include "platform/forms/WindowApi.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek::forms::win {
namespace {

// Answers window-handle calls from the forms layer's own state: a handle becomes a Control through
// FromHwnd, while questions about the pointer, keys, screen and activation go to
// Application::Get(). Calls that only make sense for a form go through FormOf, whose dynamic_cast
// gives null for any other control as well as for a handle that names nothing, so both take the
// same early return. Nothing is kept here between calls; changes are made through Form, Control
// and Application.
Form* FormOf(Hwnd hwnd) { return dynamic_cast<Form*>(FromHwnd(hwnd)); }

}  // namespace

gfx::Point GetCursorPos() { return Application::Get().PointerPos(); }

std::int16_t GetAsyncKeyState(int key_code) {
    // The cast keeps the bit pattern, and as a signed 16-bit value it is -32768, so a caller may
    // test either the bit or the sign.
    return Application::Get().IsKeyDown(key_code) ? static_cast<std::int16_t>(0x8000) : 0;
}

std::int16_t GetKeyState(int key_code) { return GetAsyncKeyState(key_code); }

int GetSystemMetrics(int index) {
    gfx::Size s = Application::Get().ScreenSize();
    switch (index) {
        case SM_CXSCREEN: return s.cx;
        case SM_CYSCREEN: return s.cy;
        // SM_SWAPBUTTON lands here with every other index; for it, 0 reads as buttons not swapped.
        default: return 0;
    }
}

// The high bit marks a system colour index rather than an RGB value, so index 5 is resolved as
// 0x80000005.
gfx::Color GetSysColor(int index) { return gfx::ResolveColor(0x80000000u | static_cast<gfx::Color>(index)); }

Hwnd WindowFromPoint(gfx::Point screen) {
    Control* c = Application::Get().WindowAt(screen);
    return c ? c->hWnd() : 0;
}

bool IsWindow(Hwnd hwnd) {
    Control* c = FromHwnd(hwnd);
    if (!c || !c->IsWindowed()) return false;
    // A control counts as a window only while the form at its root is loaded; with no form above
    // it the answer is false.
    auto* root = dynamic_cast<Form*>(c->Root());
    return root && root->IsLoaded();
}

bool IsWindowVisible(Hwnd hwnd) {
    Control* c = FromHwnd(hwnd);
    return c && c->IsShown();
}

Hwnd GetParent(Hwnd hwnd) {
    Control* c = FromHwnd(hwnd);
    if (!c) return 0;
    // A top-level form answers its owner instead of a parent; a form placed inside another window
    // goes on to Parent like any control.
    if (auto* f = dynamic_cast<Form*>(c); f && f->IsTopLevel()) return f->Owner() ? f->Owner()->hWnd() : 0;
    return c->Parent() ? c->Parent()->hWnd() : 0;
}

gfx::Point ClientToScreen(Hwnd hwnd, gfx::Point client) {
    Control* c = FromHwnd(hwnd);
    if (!c) return client;
    gfx::Point o = c->ScreenOrigin();
    int inset = c->ClientInset();
    // With origin (100, 50) and inset 2, client (10, 10) is screen (112, 62). ScreenToClient
    // subtracts the same terms, so the two must change together.
    return {client.x + o.x + inset, client.y + o.y + inset};
}

gfx::Point ScreenToClient(Hwnd hwnd, gfx::Point screen) {
    Control* c = FromHwnd(hwnd);
    if (!c) return screen;
    gfx::Point o = c->ScreenOrigin();
    int inset = c->ClientInset();
    return {screen.x - o.x - inset, screen.y - o.y - inset};
}

Hwnd SetParent(Hwnd child, Hwnd parent) {
    Form* form = FormOf(child);
    if (!form) return 0;
    // Read before the move, since afterwards the old parent can no longer be asked for.
    Hwnd old = form->IsTopLevel() ? 0 : form->Parent()->hWnd();
    Control* host = parent ? FromHwnd(parent) : nullptr;
    // Without this check an unknown parent would pass as a null host, which means back on the
    // screen.
    if (parent && !host) return 0;
    form->SetParentWindow(host);
    return old;
}

bool ShowWindow(Hwnd hwnd, int command) {
    Control* c = FromHwnd(hwnd);
    if (!c) return false;
    // Taken before the switch: the answer is the earlier visibility, not whether the command
    // worked.
    bool was_visible = c->Visible();
    auto* form = dynamic_cast<Form*>(c);
    switch (command) {
        case SW_HIDE:
            if (form) form->Hide();
            else c->SetVisible(false);
            break;
        case SW_SHOWNOACTIVATE:
            if (form) form->ShowNoActivate();
            else c->SetVisible(true);
            break;
        case SW_SHOWMAXIMIZED:
            if (form) {
                // The state is set first, so the form is already in it when Show runs.
                form->SetWindowState(2);
                form->Show();
            } else {
                c->SetVisible(true);
            }
            break;
        case SW_RESTORE:
            if (form) {
                form->SetWindowState(0);
                form->Show();
            } else {
                c->SetVisible(true);
            }
            break;
        default:
            // SW_SHOWNORMAL, SW_SHOW and unlisted commands come here and set no window state.
            if (form) form->Show();
            else c->SetVisible(true);
            break;
    }
    return was_visible;
}

bool SetWindowPos(Hwnd hwnd, Hwnd insert_after) {
    Form* form = FormOf(hwnd);
    if (!form) return false;
    if (insert_after == HWND_TOPMOST) form->SetTopMost(true);
    else if (insert_after == HWND_NOTOPMOST) form->SetTopMost(false);
    else form->ZOrder(vbBringToFront);
    return true;
}

bool BringWindowToTop(Hwnd hwnd) {
    Form* form = FormOf(hwnd);
    if (!form || !form->IsLoaded()) return false;
    form->ZOrder(vbBringToFront);
    return true;
}

bool SetForegroundWindow(Hwnd hwnd) {
    Form* form = FormOf(hwnd);
    // A form inside another window is refused too, as only top-level forms are activated here.
    if (!form || !form->IsLoaded() || !form->Visible() || !form->IsTopLevel()) return false;
    Application::Get().Activate(*form);
    return true;
}

bool LockWindowUpdate(Hwnd hwnd) {
    Control* c = hwnd ? FromHwnd(hwnd) : nullptr;
    // A null control lifts the freeze, so an unknown handle must stop here or it would unfreeze
    // the screen.
    if (hwnd && !c) return false;
    Application::Get().LockWindowUpdate(c);
    return true;
}

void DrawFocusRect(const gfx::Rect& screen_rect) { Application::Get().DrawFocusRect(screen_rect); }

}  // namespace vek::forms::win
