// The base control: tree, geometry, state, dispatch and members by name.
#include "platform/forms/Control.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/detail/Painter.h"

namespace vek::forms {
namespace {

// Holds the tree of controls under a form and the behaviour they share. A parent owns its children
// by shared_ptr, and each child points back with a plain pointer that must be cleared when the
// link ends. Bounds are kept in pixels of the container's client area and converted to its units
// when read or set. A change marks a rectangle, which is clipped on its way up to the form that
// collects it. Dispatch passes events to virtual handlers, whose base versions call the public
// callbacks; access by name tries registered members before built-in ones.
std::unordered_map<Hwnd, Control*>& HandleTable() {
    static std::unordered_map<Hwnd, Control*> table;
    return table;
}
// Handles are counted up in steps of 4 from here: 0x1000, 0x1004, 0x1008. They are keys of the
// table above, not windows of the system.
Hwnd g_next_hwnd = 0x1000;

// Being noreturn, it lets GetMember and CallMethod end with this call and no return value.
[[noreturn]] void NoSuchMember(std::string_view name) {
    throw VbError(vberr::kObjectDoesNotSupport, std::string(name), "Object doesn't support this property or method");
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. std::lround would give -3 for the
// second, so the two aren't interchangeable at negative positions.
int RoundPx(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

// An empty path gives a null picture, meaning none, without touching the disk.
Picture LoadPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    return std::make_shared<const gfx::Bitmap>(gfx::LoadPicture(path));
}

Picture MakePicture(gfx::Bitmap bitmap) { return std::make_shared<const gfx::Bitmap>(std::move(bitmap)); }

// The returned pointer owns nothing; take shared_from_this to keep the control beyond the current
// call.
Control* FromHwnd(Hwnd hwnd) {
    auto it = HandleTable().find(hwnd);
    // A released control's window is gone, though its memory waits for the outermost level.
    return it == HandleTable().end() || it->second->Released() ? nullptr : it->second;
}

Control::Control(std::string type_name) : m_type_name(std::move(type_name)) {
    m_hwnd = g_next_hwnd;
    g_next_hwnd += 4;
    HandleTable()[m_hwnd] = this;
}

Control::~Control() {
    HandleTable().erase(m_hwnd);
    // A child may outlive its parent when someone else holds it, and its back pointer would then
    // dangle. The test leaves alone a child that has another parent by now.
    for (auto& child : m_children) {
        if (child->m_parent == this) child->m_parent = nullptr;
    }
}

// The search starts at the control itself, so a form returns itself, and a control on a nested
// form gets the inner one.
Form* Control::ParentForm() const {
    for (const Control* c = this; c; c = c->m_parent) {
        if (auto* f = dynamic_cast<const Form*>(c)) return const_cast<Form*>(f);
    }
    return nullptr;
}

Control* Control::Root() {
    Control* c = this;
    while (c->m_parent) c = c->m_parent;
    return c;
}

// Takes the child from its former parent first, so it is in one list at a time; adding it again to
// the same parent moves it to the end, which is the front. The parent pointer is set before Sited
// so that the hook can reach the form. Null and the control itself are ignored.
void Control::AddChild(std::shared_ptr<Control> child) {
    if (!child || child.get() == this) return;
    if (child->m_parent) child->m_parent->RemoveChild(*child);
    child->m_parent = this;
    m_children.push_back(child);
    child->Sited();
    if (child->m_visible) child->Invalidate();
}

namespace detail {
void RegisterBuiltInClasses(std::map<std::string, Control::Factory, NameLess>& table);
}

namespace {
std::map<std::string, Control::Factory, NameLess>& ClassTable() {
    // Built on first use, so a class can be registered from a static initialiser in another source
    // file, whichever runs first. The built-in classes go in before the table is handed out.
    static std::map<std::string, Control::Factory, NameLess> table = [] {
        std::map<std::string, Control::Factory, NameLess> t;
        detail::RegisterBuiltInClasses(t);
        return t;
    }();
    return table;
}
}  // namespace

// Registering an id again replaces its factory, which also allows a built-in class to be replaced.
void Control::RegisterClass(const std::string& class_id, Factory factory) { ClassTable()[class_id] = std::move(factory); }

// An unknown class raises 711 before anything is created. The name is set before AddChild, so
// Sited already sees it.
std::shared_ptr<Control> Control::AddByClass(const std::string& class_id, std::string name) {
    auto it = ClassTable().find(class_id);
    if (it == ClassTable().end()) throw VbError(711, class_id, "Invalid class string");
    std::shared_ptr<Control> child = it->second();
    child->SetName(std::move(name));
    AddChild(child);
    return child;
}

void Control::RemoveChild(Control& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == m_children.end()) return;
    // The list may hold the last reference, and the child is still used after the erase.
    std::shared_ptr<Control> keep = *it;
    // Must come before the unlinking: the way to the form goes through the parent pointer.
    child.Invalidate();
    m_children.erase(it);
    child.m_parent = nullptr;
    if (Application::IsInitialized()) Application::Get().ControlRemoved(child);
}

void Control::SetContainer(Control& container) {
    if (&container == m_parent) return;
    // Holds the control while it is in neither list. It must already be owned by a shared_ptr, or
    // shared_from_this throws. The pixel bounds stay the same numbers, now counted from the new
    // container.
    auto self = shared_from_this();
    if (m_parent) m_parent->RemoveChild(*this);
    container.AddChild(self);
}

// Sets the flag from the top down, then runs the Detached hooks from the bottom up. From the flag
// on, Dispatch refuses events and FromHwnd no longer finds the control.
void Control::DetachTree() {
    m_released = true;
    for (auto& child : m_children) child->DetachTree();
    Detached();
}

// Searches depth first: a child, then everything inside it, then its next sibling. A negative
// index accepts a control of that name with whatever index. Nested forms are skipped with their
// contents.
Control* Control::FindControl(std::string_view name, int index) const {
    for (const auto& child : m_children) {
        if (dynamic_cast<Form*>(child.get())) continue;
        if (SameName(child->m_name, name) && (index < 0 || child->m_index == index)) return child.get();
        if (Control* found = child->FindControl(name, index)) return found;
    }
    return nullptr;
}

void Control::ForEachControl(const std::function<void(Control&)>& fn) const {
    for (const auto& child : m_children) {
        if (dynamic_cast<Form*>(child.get())) continue;
        // Keeps the control alive through fn and the walk into its children. The loop runs over
        // the live list, so fn must not add, remove or reorder children of a container being
        // walked.
        std::shared_ptr<Control> keep = child;
        fn(*keep);
        keep->ForEachControl(fn);
    }
}

double Control::UnitsPerPixelX() const {
    // 15 twips is a pixel at 96 dots per inch, used until the application exists.
    return Application::IsInitialized() ? Application::Get().TwipsPerPixel() : 15;
}
double Control::UnitsPerPixelY() const { return UnitsPerPixelX(); }

// With 15 units a pixel and origin 0, 157 units give 10 pixels and 158 give 11.
int Control::ToPixelsX(double units) const { return RoundPx((units - OriginX()) / UnitsPerPixelX()); }
int Control::ToPixelsY(double units) const { return RoundPx((units - OriginY()) / UnitsPerPixelY()); }

namespace {
// The units a control's position is measured in: its container's, or screen twips.
struct Frame {
    double upp_x, upp_y, org_x, org_y;
};
Frame FrameOf(const Control* parent) {
    if (parent) return {parent->UnitsPerPixelX(), parent->UnitsPerPixelY(), parent->OriginX(), parent->OriginY()};
    double t = Application::IsInitialized() ? Application::Get().TwipsPerPixel() : 15;
    return {t, t, 0, 0};
}
}  // namespace

// Reads back the pixel position, not the number that was set: at 15 twips a pixel, Left = 100 is
// stored as 7 pixels and reads as 105.
int Control::Left() const {
    Frame f = FrameOf(m_parent);
    return static_cast<int>(std::lround(m_bounds.left * f.upp_x + f.org_x));
}
int Control::Top() const {
    Frame f = FrameOf(m_parent);
    return static_cast<int>(std::lround(m_bounds.top * f.upp_y + f.org_y));
}
// Sizes use the scale alone; the origin counts for positions only.
int Control::Width() const { return static_cast<int>(std::lround(m_bounds.Width() * FrameOf(m_parent).upp_x)); }
int Control::Height() const { return static_cast<int>(std::lround(m_bounds.Height() * FrameOf(m_parent).upp_y)); }

void Control::SetLeft(double v) { Move(v); }
void Control::SetTop(double v) { Move(Left(), v); }
void Control::SetWidth(double v) { Move(Left(), Top(), v); }
void Control::SetHeight(double v) { Move(Left(), Top(), Width(), v); }

// Arguments left out keep their present pixel values without a conversion. The size is checked
// before SetBounds, so a refused move changes nothing.
void Control::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height) {
    Frame f = FrameOf(m_parent);
    gfx::Rect r = m_bounds;
    int x = RoundPx((left - f.org_x) / f.upp_x);
    int y = top ? RoundPx((*top - f.org_y) / f.upp_y) : r.top;
    int w = width ? RoundPx(*width / f.upp_x) : r.Width();
    int h = height ? RoundPx(*height / f.upp_y) : r.Height();
    // Negative sizes raise 380 in the old toolkit.
    if (w < 0 || h < 0) throw VbError(vberr::kInvalidPropertyValue, m_name, "Invalid property value");
    SetBounds({x, y, x + w, y + h});
}

// Scrolls by shifting pixels already painted, when the control fills its container's view before
// and after the move. A canvas 1000 wide in a view 300 wide, going from -100 to -120, shifts by
// -20. On success only the bounds change; otherwise SetBounds repaints as usual.
void Control::MoveKeepingPixels(double left, std::optional<double> top) {
    const Frame f = FrameOf(m_parent);
    const gfx::Rect old = m_bounds;
    const gfx::Rect moved = gfx::Rect::FromXYWH(RoundPx((left - f.org_x) / f.upp_x),
                                                top ? RoundPx((*top - f.org_y) / f.upp_y) : old.top, old.Width(),
                                                old.Height());
    gfx::Rect area;
    Form* form = ShownClientCovered(old, moved, area);
    if (!form || !form->ShiftPainted(area, moved.left - old.left, moved.top - old.top)) {
        SetBounds(moved);
        return;
    }
    m_bounds = moved;
}

// Returns the form, and in `area` the visible part of the container in form pixels, if the control
// covers the whole client area at both places and nothing painted later lies over it. Null means
// the pixels can't be reused, and `area` may then be unset.
Form* Control::ShownClientCovered(const gfx::Rect& from, const gfx::Rect& to, gfx::Rect& area) const {
    if (!m_parent || !m_visible || from == to) return nullptr;
    const int inset = m_parent->ClientInset();
    const gfx::Rect client{0, 0, m_parent->m_bounds.Width() - 2 * inset, m_parent->m_bounds.Height() - 2 * inset};
    if (client.IsEmpty() || from.Intersect(client) != client || to.Intersect(client) != client) return nullptr;
    // Anything painted after `c` inside its container, over `r` (the container's pixels).
    auto covered_later = [](const Control& c, const gfx::Rect& r) {
        const Control& up = *c.m_parent;
        const int in = up.ClientInset();
        bool after = false;
        for (const Control* s : detail::PaintOrder(up)) {
            if (s == &c) {
                // Siblings count only once the control itself has been met, since those painted
                // earlier lie behind it. Bounds are relative to the client area, hence the offset
                // by the inset.
                after = true;
            } else if (after && s->m_visible && !s->m_bounds.Offset(in, in).Intersect(r).IsEmpty()) {
                return true;
            }
        }
        return false;
    };
    gfx::Rect r = client.Offset(inset, inset);
    if (covered_later(*this, r)) return nullptr;
    const Control* c = m_parent;
    // Climbs to the top, turning r into each ancestor's pixels and clipping it to that client
    // area. Overlap is tested again at each level, because a sibling of an ancestor can cover the
    // view too.
    while (!r.IsEmpty()) {
        if (!c->m_visible) return nullptr;
        const Control* up = c->m_parent;
        if (!up) {
            Form* form = dynamic_cast<Form*>(const_cast<Control*>(c));
            area = r;
            return form;
        }
        const int in = up->ClientInset();
        r = r.Offset(c->m_bounds.left + in, c->m_bounds.top + in)
                .Intersect({in, in, up->m_bounds.Width() - in, up->m_bounds.Height() - in});
        if (covered_later(*c, r)) return nullptr;
        c = up;
    }
    return nullptr;
}

void Control::SetBounds(const gfx::Rect& bounds) {
    if (bounds == m_bounds) return;
    gfx::Rect old = m_bounds;
    bool resized = old.Width() != bounds.Width() || old.Height() != bounds.Height();
    if (m_parent) {
        // The old place has to be marked through the parent, while the new one is marked by
        // Invalidate below. Both are needed, or the control would leave its former image behind.
        if (m_visible) m_parent->Invalidate(old.Offset(m_parent->ClientInset(), m_parent->ClientInset()));
        m_bounds = bounds;
    } else {
        m_bounds = bounds;
        if (auto* form = dynamic_cast<Form*>(this); form && Application::IsInitialized()) {
            // Without a parent the bounds are already screen pixels.
            gfx::Rect old_screen = old;
            Application::Get().FormMovedOrResized(*form, old_screen);
        }
    }
    // The new bounds are in place when SizeChanged runs, and the parent hears of the change last.
    if (resized) SizeChanged();
    Invalidate();
    if (m_parent) m_parent->ChildLayoutChanged(*this);
}

// Adds each ancestor's position and inset: a control at 10, in a frame at 20 with inset 2, on a
// form at 100 with inset 0, lies at 10 + 22 + 100 = 132.
gfx::Point Control::ScreenOrigin() const {
    gfx::Point p{m_bounds.left, m_bounds.top};
    for (const Control* c = m_parent; c; c = c->m_parent) {
        p.x += c->m_bounds.left + c->ClientInset();
        p.y += c->m_bounds.top + c->ClientInset();
    }
    return p;
}

gfx::Rect Control::ScreenRect() const {
    gfx::Point p = ScreenOrigin();
    return gfx::Rect::FromXYWH(p.x, p.y, m_bounds.Width(), m_bounds.Height());
}

void Control::SetVisible(bool visible) {
    if (m_visible == visible) return;
    // Marks the area while the control still counts as visible, because FormAndRect gives up on a
    // hidden one. For the same reason showing marks it after the flag is set.
    if (!visible) Invalidate();
    m_visible = visible;
    if (visible) Invalidate();
    if (!visible && Application::IsInitialized()) Application::Get().ControlRemoved(*this);
    if (m_parent) m_parent->ChildLayoutChanged(*this);
}

// True only if the control and all its ancestors are visible and the topmost is a loaded form.
bool Control::IsShown() const {
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_visible) return false;
        if (!c->m_parent) {
            auto* form = dynamic_cast<const Form*>(c);
            return form && form->IsLoaded();
        }
    }
    return false;
}

// Changes this control's own flag alone. Children keep theirs and learn of a disabled container
// through IsEnabledInTree.
void Control::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Invalidate();
    if (!enabled && Application::IsInitialized()) Application::Get().ControlRemoved(*this);
}

bool Control::IsEnabledInTree() const {
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_enabled) return false;
    }
    return true;
}

void Control::SetBackColor(gfx::Color c) {
    if (m_back_color == c) return;
    m_back_color = c;
    Invalidate();
}

void Control::SetForeColor(gfx::Color c) {
    if (m_fore_color == c) return;
    m_fore_color = c;
    Invalidate();
}

void Control::SetFont(const gfx::Font& font) {
    if (m_font == font) return;
    m_font = font;
    // The hook runs with the new font in place and before the repaint is asked for.
    FontChanged();
    Invalidate();
}
void Control::SetFontName(const std::string& name) { auto f = m_font; f.name = name; SetFont(f); }
void Control::SetFontSize(double points) { auto f = m_font; f.size = points; SetFont(f); }
void Control::SetFontBold(bool bold) { auto f = m_font; f.bold = bold; SetFont(f); }
void Control::SetFontItalic(bool italic) { auto f = m_font; f.italic = italic; SetFont(f); }
void Control::SetFontUnderline(bool underline) { auto f = m_font; f.underline = underline; SetFont(f); }

void Control::SetMousePointer(int pointer) {
    m_mouse_pointer = pointer;
    if (Application::IsInitialized()) Application::Get().UpdateCursor();
}

void Control::SetMouseIcon(Picture icon, std::optional<gfx::Point> hotspot) {
    m_mouse_icon = std::move(icon);
    // Without a hotspot the centre is taken, (16, 16) for a 32 by 32 icon; without an icon it is
    // (0, 0).
    m_mouse_icon_hotspot = hotspot ? *hotspot
                                   : (m_mouse_icon ? gfx::Point{m_mouse_icon->Width() / 2, m_mouse_icon->Height() / 2}
                                                   : gfx::Point{});
    if (Application::IsInitialized()) Application::Get().UpdateCursor();
}

// The front of the list is the back of the z-order and the end is the front. This only reorders;
// ZOrder adds the repaint.
void Control::Reinsert(int position) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    std::shared_ptr<Control> keep = *it;
    siblings.erase(it);
    if (position == vbSendToBack) siblings.insert(siblings.begin(), keep);
    else siblings.push_back(keep);
}

void Control::ZOrder(int position) {
    Reinsert(position);
    Invalidate();
}

void Control::Invalidate() { Invalidate({0, 0, m_bounds.Width(), m_bounds.Height()}); }

void Control::Invalidate(const gfx::Rect& local) {
    gfx::Rect r = local;
    if (Form* form = FormAndRect(r)) form->AddDirty(r);
}

// Turns r from this control's pixels into the form's, clipping it at each level. A control 50 wide
// at 90 in a container 100 wide keeps 90 to 100. Null means nothing can be seen: a hidden
// ancestor, an empty rest, or a top that isn't a form. Use r only when a form is returned.
Form* Control::FormAndRect(gfx::Rect& r) const {
    r = r.Intersect({0, 0, m_bounds.Width(), m_bounds.Height()});
    const Control* c = this;
    while (!r.IsEmpty()) {
        if (!c->m_visible) return nullptr;
        const Control* parent = c->m_parent;
        if (!parent) return dynamic_cast<Form*>(const_cast<Control*>(c));
        int inset = parent->ClientInset();
        r = r.Offset(c->m_bounds.left + inset, c->m_bounds.top + inset);
        r = r.Intersect({0, 0, parent->m_bounds.Width(), parent->m_bounds.Height()});
        c = parent;
    }
    return nullptr;
}

// Paints this control now, and nothing else that waits to be painted.
void Control::Refresh() {
    gfx::Rect r{0, 0, m_bounds.Width(), m_bounds.Height()};
    Form* form = FormAndRect(r);
    if (!form) return;
    form->AddDirty(r);
    if (Application::IsInitialized()) Application::Get().PaintNow(*form, r);
}

void Control::SetFocus() {
    if (!CanTakeFocus()) {
        throw VbError(5, m_name, "Invalid procedure call or argument");
    }
    Application::Get().SetFocusTo(*this);
}

bool Control::HasFocus() const {
    return Application::IsInitialized() && Application::Get().FocusedControl() == this;
}

bool Control::Dispatch(ControlEvent& e) {
    // Keep this control alive while its handlers run: one may unload its form.
    std::shared_ptr<Control> protector = weak_from_this().lock();
    // The result tells whether a handler was run, not whether it did something with the event.
    if (m_released) return false;
    using T = ControlEvent::Type;
    // Losing the focus or the mouse must still reach a control that has just been hidden or
    // disabled, so that it can finish its state. MouseEnter counts as input and is refused.
    bool is_input = e.type != T::GotFocus && e.type != T::LostFocus && e.type != T::MouseLeave;
    if (is_input && (!m_visible || !IsEnabledInTree())) return false;
    switch (e.type) {
        case T::MouseDown: MouseDownEvent(e); break;
        case T::MouseMove: MouseMoveEvent(e); break;
        case T::MouseUp: MouseUpEvent(e); break;
        case T::Click: ClickEvent(e); break;
        case T::DblClick: DblClickEvent(e); break;
        case T::MouseWheel: MouseWheelEvent(e); break;
        case T::KeyDown: KeyDownEvent(e); break;
        case T::KeyPress: KeyPressEvent(e); break;
        case T::KeyUp: KeyUpEvent(e); break;
        case T::GotFocus:
        case T::LostFocus: FocusEvent(e); break;
        case T::MouseEnter:
        case T::MouseLeave: HoverEvent(e); break;
    }
    return true;
}

// The base handlers convert pixels to the control's own units and call the callback if one is set.
// An override that doesn't call its base keeps the event from the program's callback.
void Control::MouseDownEvent(ControlEvent& e) {
    if (MouseDown) MouseDown(e.button, e.shift, ToUnitsX(e.pos.x), ToUnitsY(e.pos.y));
}
void Control::MouseMoveEvent(ControlEvent& e) {
    if (MouseMove) MouseMove(e.button, e.shift, ToUnitsX(e.pos.x), ToUnitsY(e.pos.y));
}
void Control::MouseUpEvent(ControlEvent& e) {
    if (MouseUp) MouseUp(e.button, e.shift, ToUnitsX(e.pos.x), ToUnitsY(e.pos.y));
}
void Control::ClickEvent(ControlEvent&) {
    if (Click) Click();
}
void Control::DblClickEvent(ControlEvent&) {
    if (DblClick) DblClick();
}
void Control::MouseWheelEvent(ControlEvent& e) {
    if (MouseWheel) MouseWheel(e.wheel, e.shift);
}
void Control::KeyDownEvent(ControlEvent& e) {
    if (KeyDown) KeyDown(e.key, e.shift);
}
void Control::KeyPressEvent(ControlEvent& e) {
    if (KeyPress) KeyPress(e.key);
}
void Control::KeyUpEvent(ControlEvent& e) {
    if (KeyUp) KeyUp(e.key, e.shift);
}
void Control::FocusEvent(ControlEvent& e) {
    if (e.type == ControlEvent::Type::GotFocus) {
        if (GotFocus) GotFocus();
    } else if (LostFocus) {
        LostFocus();
    }
}
void Control::HoverEvent(ControlEvent& e) {
    if (e.type == ControlEvent::Type::MouseEnter) {
        if (MouseEnter) MouseEnter();
    } else if (MouseLeave) {
        MouseLeave();
    }
}

void Control::PaintEvent(gfx::Dc&) {}

// Visibility, index, parent, children, callbacks and registered members aren't copied. Fields are
// assigned directly, so none of the setters' repaints or hooks run.
void Control::CopyFrom(const Control& o) {
    m_bounds = o.m_bounds;
    m_back_color = o.m_back_color;
    m_fore_color = o.m_fore_color;
    m_font = o.m_font;
    m_enabled = o.m_enabled;
    m_tag = o.m_tag;
    m_tooltip = o.m_tooltip;
    m_mouse_pointer = o.m_mouse_pointer;
    m_mouse_icon = o.m_mouse_icon;
    m_mouse_icon_hotspot = o.m_mouse_icon_hotspot;
    m_name = o.m_name;
}

// A name has one entry with separate slots for getter, setter and method. Registering a property
// leaves a method of that name in place, and the reverse.
void Control::RegisterProperty(std::string name, Getter get, Setter set) {
    auto& m = m_members[std::move(name)];
    m.get = std::move(get);
    m.set = std::move(set);
}

void Control::RegisterMethod(std::string name, Method method) { m_members[std::move(name)].call = std::move(method); }

bool Control::HasMember(std::string_view name) {
    if (m_members.count(std::string(name))) return true;
    Variant v;
    try {
        return GetProperty(name, v);
    } catch (const VbError&) {
        // An error means the name is known but can't be read now, like Index on a control outside
        // an array.
        return true;
    }
}

// A registered getter wins over a registered method, which is called without arguments; then come
// the built-in properties and last a contained control.
Variant Control::GetMember(std::string_view name) {
    auto it = m_members.find(std::string(name));
    if (it != m_members.end()) {
        if (it->second.get) return it->second.get();
        if (it->second.call) {
            VariantList none;
            return it->second.call(none);
        }
    }
    Variant out;
    if (GetProperty(name, out)) return out;
    // A contained control by name, as late binding reaches `form.SomeControl`.
    if (Control* c = FindControl(name)) return c->shared_from_this();
    NoSuchMember(name);
}

void Control::SetMember(std::string_view name, const Variant& value) {
    auto it = m_members.find(std::string(name));
    // A registered property without a setter falls through to the built-in ones, and raises the
    // error if none takes the name.
    if (it != m_members.end() && it->second.set) {
        it->second.set(value);
        return;
    }
    if (SetProperty(name, value)) return;
    NoSuchMember(name);
}

Variant Control::CallMethod(std::string_view name, VariantList args) {
    auto it = m_members.find(std::string(name));
    if (it != m_members.end()) {
        if (it->second.call) return it->second.call(args);
        // Late binding can't tell a property read from a call without arguments, so both are
        // served here and again at the end.
        if (args.empty() && it->second.get) return it->second.get();
    }
    // Move needs at least the left position; missing later arguments stay empty and keep their
    // present values.
    if (SameName(name, "Move") && HasGeometry() && !args.empty()) {
        Move(CDbl(args[0]), args.size() > 1 ? std::optional<double>(CDbl(args[1])) : std::nullopt,
             args.size() > 2 ? std::optional<double>(CDbl(args[2])) : std::nullopt,
             args.size() > 3 ? std::optional<double>(CDbl(args[3])) : std::nullopt);
        return {};
    }
    if (SameName(name, "Refresh") && HasGeometry()) {
        Refresh();
        return {};
    }
    if (SameName(name, "ZOrder") && HasVisible()) {
        ZOrder(args.empty() ? 0 : static_cast<int>(CLng(args[0])));
        return {};
    }
    if (SameName(name, "SetFocus") && CanFocus()) {
        SetFocus();
        return {};
    }
    if (args.empty()) {
        Variant out;
        if (GetProperty(name, out)) return out;
    }
    NoSuchMember(name);
}

// False means the name is unknown here, which lets the caller go on searching. Overrides test
// their own names first and then call this one.
bool Control::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Name")) { out = m_name; return true; }
    if (SameName(n, "Tag")) { out = m_tag; return true; }
    if (SameName(n, "Index")) {
        if (m_index < 0) throw VbError(343, m_name, "Object not an array");
        out = std::int64_t{m_index};
        return true;
    }
    if (SameName(n, "hWnd") && IsWindowed()) { out = std::int64_t{m_hwnd}; return true; }
    if (HasEnabled() && SameName(n, "Enabled")) { out = m_enabled; return true; }
    if (HasVisible() && SameName(n, "Visible")) { out = m_visible; return true; }
    if (HasGeometry()) {
        if (SameName(n, "Left")) { out = std::int64_t{Left()}; return true; }
        if (SameName(n, "Top")) { out = std::int64_t{Top()}; return true; }
        if (SameName(n, "Width")) { out = std::int64_t{Width()}; return true; }
        if (SameName(n, "Height")) { out = std::int64_t{Height()}; return true; }
        // The cast through 32 signed bits makes system colours negative: 0x8000000F is returned as
        // -2147483633, not 2147483663. SetProperty's cast turns it back.
        if (SameName(n, "BackColor")) { out = static_cast<std::int64_t>(static_cast<std::int32_t>(m_back_color)); return true; }
        if (SameName(n, "ForeColor")) { out = static_cast<std::int64_t>(static_cast<std::int32_t>(m_fore_color)); return true; }
        if (SameName(n, "MousePointer")) { out = std::int64_t{m_mouse_pointer}; return true; }
        if (SameName(n, "ToolTipText")) { out = m_tooltip; return true; }
        if (SameName(n, "Container") || SameName(n, "Parent")) {
            Control* p = SameName(n, "Parent") ? static_cast<Control*>(ParentForm()) : m_parent;
            // ParentForm of a form is the form itself, which is no parent, so the name is reported
            // as unknown.
            if (p == this) p = nullptr;
            if (!p) return false;
            out = p->shared_from_this();
            return true;
        }
    }
    return false;
}

// Name, Index, hWnd, Container and Parent aren't accepted here, which makes them read-only by name
// in the base control. The others mostly go through their setters, so repaints and notifications
// happen as in direct use.
bool Control::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Tag")) { m_tag = CStr(v); return true; }
    if (HasEnabled() && SameName(n, "Enabled")) { SetEnabled(CBool(v)); return true; }
    if (HasVisible() && SameName(n, "Visible")) { SetVisible(CBool(v)); return true; }
    if (HasGeometry()) {
        if (SameName(n, "Left")) { SetLeft(CDbl(v)); return true; }
        if (SameName(n, "Top")) { SetTop(CDbl(v)); return true; }
        if (SameName(n, "Width")) { SetWidth(CDbl(v)); return true; }
        if (SameName(n, "Height")) { SetHeight(CDbl(v)); return true; }
        if (SameName(n, "BackColor")) { SetBackColor(static_cast<gfx::Color>(CLng(v))); return true; }
        if (SameName(n, "ForeColor")) { SetForeColor(static_cast<gfx::Color>(CLng(v))); return true; }
        if (SameName(n, "MousePointer")) { SetMousePointer(static_cast<int>(CLng(v))); return true; }
        if (SameName(n, "ToolTipText")) { m_tooltip = CStr(v); return true; }
    }
    return false;
}

}  // namespace vek::forms
