// Forms: loading, showing, modal loops, unloading, owners and embedding.
#include "platform/forms/Form.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/forms/detail/Blit.h"
#include "platform/forms/detail/Painter.h"

namespace vek::forms {
namespace {

std::uint64_t g_next_load_serial = 1;
std::uint64_t g_next_shown_serial = 1;

// Forms placed inside `root`'s tree by SetParentWindow.
void CollectEmbedded(const Control& root, std::vector<Form*>& out) {
    for (const auto& child : root.Children()) {
        if (auto* f = dynamic_cast<Form*>(child.get())) out.push_back(f);
        else CollectEmbedded(*child, out);
    }
}

}  // namespace

Form::Form(std::string class_name) : Canvas(class_name) {
    SetName(std::move(class_name));
    m_visible = false;
    m_bounds = gfx::Rect::FromXYWH(0, 0, 320, 240);
    SetBackColor(vbButtonFace);
    SetForeColor(vbWindowText);
}

Form::~Form() = default;

PumpGuardForm::PumpGuardForm(std::string class_name) : Form(std::move(class_name)) { m_runs_work_below = true; }

void Form::Load() {
    if (m_loaded) return;
    std::shared_ptr<Control> self = weak_from_this().lock();
    if (!self) {
        std::fprintf(stderr, "vek2002: form %s was not created with std::make_shared\n", Name().c_str());
        std::abort();
    }
    m_loaded = true;
    m_load_serial = g_next_load_serial++;
    if (!m_initialized) {
        m_initialized = true;
        if (Initialize) Initialize();
    }
    if (IsTopLevel()) m_surface = gfx::Bitmap(Bounds().Width(), Bounds().Height(), gfx::ResolveColor(BackColor()));
    m_dirty.Reset({0, 0, Bounds().Width(), Bounds().Height()});
    Application::Get().FormLoaded(std::static_pointer_cast<Form>(self));
    Design();
    Wire();
    if (OnLoad) OnLoad();
}

void Form::Show(Modal modal, Form* owner) {
    if (modal == Modal::Yes) {
        ShowModal(owner);
        return;
    }
    Load();
    if (!m_loaded) return;
    if (owner && owner != this) SetOwner(owner);
    if (!m_modal) m_modal_level = Application::Get().LevelOfWhatRuns();
    ShowCore(true);
}

int Form::ShowModal(Form* owner) {
    Load();
    if (!m_loaded) return 0;
    if (m_visible && IsTopLevel()) {
        throw VbError(400, Name(), "Form already displayed; can't show modally");
    }
    std::shared_ptr<Control> protector = shared_from_this();
    if (owner && owner != this) SetOwner(owner);
    m_modal = true;
    m_modal_result = 0;
    m_modal_level = Application::Get().ModalDepth() + 1;
    struct EndOfLoop {
        Form& form;
        ~EndOfLoop() {
            form.m_modal = false;
            form.m_modal_level = 0;
        }
    } end{*this};
    return Application::Get().RunModal(*this);
}

int Form::ShowQuestion(Form* owner) {
    m_question = true;
    struct Asked {
        bool& question;
        ~Asked() { question = false; }
    } asked{m_question};
    return ShowModal(owner);
}

void Form::LetThrough(std::initializer_list<const Timer*> timers) {
    m_let_through.clear();
    for (const Timer* timer : timers) {
        if (timer) m_let_through.push_back(timer->weak_from_this());
    }
}

bool Form::LetsThrough(const Timer& timer) const {
    return std::any_of(m_let_through.begin(), m_let_through.end(),
                       [&](const std::weak_ptr<const Control>& t) { return t.lock().get() == &timer; });
}

void Form::ShowNoActivate() {
    Load();
    if (!m_loaded) return;
    if (!m_modal) m_modal_level = Application::Get().LevelOfWhatRuns();
    ShowCore(false);
}

void Form::ShowCore(bool activate) {
    if (!IsTopLevel()) {
        Control::SetVisible(true);
        return;
    }
    bool was_visible = m_visible;
    if (!was_visible) {
        Application::Get().FormShowing();
        m_shown_serial = g_next_shown_serial++;
        m_shown_pump_depth = Application::Get().PumpDepth();
        m_up_without_activation = !activate;
    } else if (activate) {
        m_up_without_activation = false;
    }
    if (activate) {
        Form* active = Application::Get().ActiveForm();
        if (active != this) m_active_as_shown = active ? active->weak_from_this() : std::weak_ptr<Control>();
    }
    m_visible = true;
    if (m_surface.Width() != Bounds().Width() || m_surface.Height() != Bounds().Height()) {
        m_surface = gfx::Bitmap(Bounds().Width(), Bounds().Height(), gfx::ResolveColor(BackColor()));
    }
    if (!was_visible) {
        AddDirty({0, 0, Bounds().Width(), Bounds().Height()});
        RaiseResize();
    }
    Application::Get().FormShown(*this, activate);
}

void Form::Hide() {
    if (!m_visible) return;
    if (!IsTopLevel()) {
        Control::SetVisible(false);
        return;
    }
    m_visible = false;
    Application::Get().FormHidden(*this);
}

void Form::SetVisible(bool visible) {
    if (visible) Show();
    else Hide();
}

void Form::SetEnabled(bool enabled) { Control::SetEnabled(enabled); }

bool Form::Unload(int unload_mode) {
    if (!m_loaded) return true;
    std::shared_ptr<Control> protector = shared_from_this();
    int cancel = 0;
    if (QueryUnload) QueryUnload(cancel, unload_mode);
    if (cancel) return false;
    cancel = 0;
    if (OnUnload) OnUnload(cancel);
    if (cancel) return false;
    if (!m_loaded) return true;  // a handler unloaded it already

    // Forms put inside this one go back to the screen, hidden, still loaded.
    std::vector<Form*> embedded;
    CollectEmbedded(*this, embedded);
    for (Form* f : embedded) {
        std::shared_ptr<Control> keep = f->shared_from_this();
        f->SetParentWindow(nullptr);
        f->Hide();
    }
    if (!IsTopLevel()) SetParentWindow(nullptr);
    m_unloading = true;
    Hide();
    m_unloading = false;

    ReleaseWindow();
    Application::Get().FormUnloaded(*this);
    return true;
}

void Form::ReleaseWindow() {
    Application& app = Application::Get();
    std::vector<std::shared_ptr<Control>> children = std::move(MutableChildren());
    MutableChildren().clear();
    for (auto& child : children) app.ReleaseControl(std::move(child));
    m_active_control.reset();
    m_default_button.reset();
    m_cancel_button.reset();
    m_surface = gfx::Bitmap();
    m_dirty.Clear();
    ResetImage();
    // The window is gone: a form loaded again starts enabled, as its design made it, and
    // owned by nobody until a showing gives it an owner.
    m_enabled = true;
    m_owner.reset();
    m_loaded = false;
    m_modal = false;
}

void Form::ForgetWindow() {
    // Put back on the screen first, so no form keeps a pointer into a host that goes.
    if (!IsTopLevel()) m_parent = nullptr;
    m_visible = false;
    if (m_loaded) ReleaseWindow();
}

void Form::Done(int answer) {
    m_modal_result = answer;
    Hide();
}

void Form::CameForward() { m_forward_serial = g_next_shown_serial++; }

void Form::ZOrder(int position) {
    if (!IsTopLevel()) {
        Control::ZOrder(position);
        return;
    }
    if (!m_loaded) return;
    if (position == vbSendToBack) Application::Get().SendToBack(*this);
    else Application::Get().BringToFront(*this);
}

void Form::Refresh() {
    Invalidate();
    if (m_loaded) Application::Get().PaintNow();
}

void Form::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Invalidate();
}

void Form::SetOwner(Form* owner) {
    if (owner == this) return;
    m_owner = owner ? owner->weak_from_this() : std::weak_ptr<Control>();
    if (!m_loaded || !IsTopLevel()) return;
    // A new owner raises the window only when it stands above it, for an owned window is
    // never under its owner; otherwise the window keeps its place (showing it raises it), so
    // a window handed to another owner stays under those opened after it.
    const std::vector<Form*> z = Application::Get().ZOrder();
    const auto self = std::find(z.begin(), z.end(), this);
    const auto above = std::find(z.begin(), z.end(), owner);
    if (self == z.end() || (owner && above != z.end() && above > self)) Application::Get().BringToFront(*this);
}

void Form::SetTopMost(bool on) {
    m_top_most = on;
    if (m_loaded && IsTopLevel()) Application::Get().BringToFront(*this);
}

void Form::SetFloating(bool on) {
    m_floating = on;
    if (m_loaded && IsTopLevel()) Application::Get().BringToFront(*this);
}

void Form::SetWindowState(int state) {
    if (state == m_window_state) return;
    if (state == 2) {
        m_normal_bounds = Bounds();
        gfx::Size screen = Application::Get().ScreenSize();
        m_window_state = state;
        SetBounds({0, 0, screen.cx, screen.cy});
    } else {
        int old = m_window_state;
        m_window_state = state;
        if (old == 2 && !m_normal_bounds.IsEmpty()) SetBounds(m_normal_bounds);
        if (m_loaded && m_visible) Application::Get().InvalidateScreen(Bounds());
    }
}

bool Form::IsActive() const { return Application::IsInitialized() && Application::Get().ActiveForm() == this; }

std::vector<Control*> Form::Controls() const {
    std::vector<Control*> all;
    ForEachControl([&](Control& c) { all.push_back(&c); });
    return all;
}

Control& Form::ControlByName(std::string_view name, int index) const {
    if (Control* c = FindControl(name, index)) return *c;
    throw VbError(vberr::kObjectDoesNotSupport, std::string(name), "Object doesn't support this property or method");
}

void Form::AddDirty(const gfx::Rect& form_rect) {
    if (!m_loaded) return;
    gfx::Rect r = form_rect.Intersect({0, 0, Bounds().Width(), Bounds().Height()});
    m_dirty.Add(r);
}

void Form::PaintPending() { PaintPendingWithin({0, 0, Bounds().Width(), Bounds().Height()}); }

void Form::PaintPendingWithin(const gfx::Rect& form_rect) {
    if (m_dirty.IsEmpty() || !m_loaded || !IsTopLevel()) return;
    gfx::Rect within = form_rect;
    if (m_surface.Width() != Bounds().Width() || m_surface.Height() != Bounds().Height()) {
        m_surface = gfx::Bitmap(Bounds().Width(), Bounds().Height(), gfx::ResolveColor(BackColor()));
        within = {0, 0, Bounds().Width(), Bounds().Height()};
        m_dirty.Reset(within);
    }
    const std::vector<gfx::Rect> parts = m_dirty.Within(within);
    if (parts.empty()) return;
    m_dirty.Remove(within);
    if (m_surface.IsEmpty()) return;
    // Each waiting rectangle on its own, so what lies between them and was painted
    // already is not painted again.
    gfx::Dc dc(m_surface);
    for (const gfx::Rect& part : parts) {
        detail::PaintTree(*this, dc, {0, 0}, part);
        Application::Get().InvalidateScreen(part.Offset(Bounds().left, Bounds().top));
    }
}

bool Form::ShiftPainted(const gfx::Rect& area, int dx, int dy) {
    if (!m_loaded || !IsTopLevel() || !Visible() || RedrawLocked() || !Application::IsInitialized()) return false;
    if (m_surface.Width() != Bounds().Width() || m_surface.Height() != Bounds().Height()) return false;
    const gfx::Rect a = area.Intersect(m_surface.Bounds());
    if (a.IsEmpty() || m_dirty.Intersects(a)) return false;
    const gfx::Rect kept = a.Intersect(a.Offset(dx, dy));
    // What the shift uncovers, as one rectangle: a band along one side.
    gfx::Rect uncovered;
    for (const gfx::Rect& part : gfx::RectMinus(a, kept)) uncovered = uncovered.IsEmpty() ? part : uncovered.Union(part);
    if (kept.IsEmpty() || uncovered == a) return false;
    detail::ShiftPixels(m_surface, kept, dx, dy);
    AddDirty(uncovered);
    Application::Get().InvalidateScreen(kept.Offset(Bounds().left, Bounds().top));
    return true;
}

void Form::SetParentWindow(Control* host) {
    std::shared_ptr<Control> self = shared_from_this();
    Application& app = Application::Get();
    if (host) {
        if (Parent() == host) return;
        bool was_visible = m_visible;
        if (IsTopLevel() && m_loaded) {
            if (m_visible) {
                m_visible = false;
                app.FormHidden(*this);
            }
        }
        host->AddChild(self);
        app.TopLevelChanged(*this);
        m_visible = was_visible;
        m_surface = gfx::Bitmap();
        Invalidate();
        return;
    }
    if (IsTopLevel()) return;
    bool was_visible = m_visible;
    Parent()->RemoveChild(*this);
    m_visible = false;
    if (m_loaded) {
        m_surface = gfx::Bitmap(Bounds().Width(), Bounds().Height(), gfx::ResolveColor(BackColor()));
        m_dirty.Reset({0, 0, Bounds().Width(), Bounds().Height()});
        app.TopLevelChanged(*this);
        if (was_visible) ShowCore(false);
    }
}

void Form::SizeChanged() {
    if (IsTopLevel() && m_loaded) {
        m_surface = gfx::Bitmap(Bounds().Width(), Bounds().Height(), gfx::ResolveColor(BackColor()));
        m_dirty.Reset({0, 0, Bounds().Width(), Bounds().Height()});
    }
    if (m_loaded) Canvas::SizeChanged();
}

void Form::KeyDownEvent(ControlEvent& e) { Canvas::KeyDownEvent(e); }

bool Form::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Caption")) { out = m_caption; return true; }
    if (SameName(n, "KeyPreview")) { out = m_key_preview; return true; }
    if (SameName(n, "WindowState")) { out = std::int64_t{m_window_state}; return true; }
    if (SameName(n, "Name")) { out = Name(); return true; }
    return Canvas::GetProperty(n, out);
}

bool Form::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Caption")) { SetCaption(CStr(v)); return true; }
    if (SameName(n, "KeyPreview")) { m_key_preview = CBool(v); return true; }
    if (SameName(n, "WindowState")) { SetWindowState(static_cast<int>(CLng(v))); return true; }
    return Canvas::SetProperty(n, v);
}

}  // namespace vek::forms
