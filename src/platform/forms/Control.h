// The base of every window and control of the forms layer: identity (Name, Index,
// Tag, hWnd), place in the tree of containers, geometry, colours, font, pointer, the
// events the old toolkit raised and run-time access to members by name.
//
// Geometry: Left/Top/Width/Height are in the container's scale units (twips unless the
// container's ScaleMode says otherwise; a top-level form uses screen twips). Inside, a
// control keeps a pixel rectangle relative to its container's client area.
// Lifetime: controls are held by shared_ptr; a container owns its children. A control
// keeps itself alive while one of its events runs, so a handler may unload its form; what
// an unload takes away is released at once and freed only back at the outermost loop
// level (Application::ReleaseControl), so code holding it across a pump never finds it freed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Variant.h"
#include "platform/gfx/Gfx.h"

namespace vek::forms {

class Form;
class Application;

using Hwnd = std::int32_t;
using Picture = std::shared_ptr<const gfx::Bitmap>;  // null is "no picture" (handle 0)

// Loads a picture file (BMP, JPEG, GIF, PNG); an empty path gives no picture.
// Raises VbError 53 or 481 as gfx does.
Picture LoadPicture(const std::string& path);
Picture MakePicture(gfx::Bitmap bitmap);

// One raw event on its way to a control. Handlers may change `key` (KeyCode/KeyAscii).
struct ControlEvent {
    enum class Type {
        MouseDown, MouseMove, MouseUp, Click, DblClick, MouseWheel,
        KeyDown, KeyPress, KeyUp, GotFocus, LostFocus, MouseEnter, MouseLeave,
    };
    Type type = Type::MouseMove;
    int button = 0;     // mask 1/2/4
    int shift = 0;      // mask 1/2/4
    gfx::Point pos;     // pixels, relative to the control's top-left corner
    int key = 0;        // KeyCode or KeyAscii
    int wheel = 0;
};

class Control : public std::enable_shared_from_this<Control> {
public:
    explicit Control(std::string type_name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Identity.
    const std::string& TypeName() const { return m_type_name; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Index() const { return m_index; }  // -1 outside a control array
    void SetIndex(int index) { m_index = index; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    Hwnd hWnd() const { return m_hwnd; }
    // Labels, images, shapes, lines and timers have no window of their own: no hWnd
    // member by name, and WindowFromPoint looks through them.
    virtual bool IsWindowed() const { return true; }

    // Tree.
    Control* Parent() const { return m_parent; }  // the container; null at the top
    Form* ParentForm() const;                       // nearest form, this one included
    Control* Root();                                // the top of the tree
    const std::vector<std::shared_ptr<Control>>& Children() const { return m_children; }
    template <class T, class... Args>
    std::shared_ptr<T> Add(std::string name, Args&&... args) {
        auto child = std::make_shared<T>(std::forward<Args>(args)...);
        child->SetName(std::move(name));
        AddChild(child);
        return child;
    }
    void AddChild(std::shared_ptr<Control> child);  // on top of the siblings
    // Controls.Add by class name ("VB.Label", or a class a user control registered).
    // Raises VbError 711 for a class nobody registered.
    std::shared_ptr<Control> AddByClass(const std::string& class_id, std::string name);
    using Factory = std::function<std::shared_ptr<Control>()>;
    static void RegisterClass(const std::string& class_id, Factory factory);
    void RemoveChild(Control& child);
    // Moves this control into another container, keeping its pixel offset.
    void SetContainer(Control& container);
    // Depth-first search of the tree below this one (embedded forms excluded).
    Control* FindControl(std::string_view name, int index = -1) const;
    void ForEachControl(const std::function<void(Control&)>& fn) const;

    // Geometry in the container's units.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, std::optional<double> top = std::nullopt, std::optional<double> width = std::nullopt,
              std::optional<double> height = std::nullopt);
    // Pixels, relative to the container's client area.
    const gfx::Rect& Bounds() const { return m_bounds; }
    void SetBounds(const gfx::Rect& bounds);
    // Moves the control as Move(left, top) does. The caller vouches that the control
    // paints every pixel of its rectangle, the same wherever it stands. While it covers
    // its container's client area before and after, nothing else paints over that area
    // and nothing there waits to be painted, the pixels already painted move with it (as
    // the old toolkit keeps a moved window's bits) and only the strip it uncovers is
    // painted again; otherwise all it covered and covers is, as after Move.
    void MoveKeepingPixels(double left, std::optional<double> top = std::nullopt);
    gfx::Rect ScreenRect() const;      // where the control is on the screen, in pixels
    gfx::Point ScreenOrigin() const;   // screen pixel of its top-left corner

    // Units of this control's own coordinates (events, drawing, children).
    virtual double UnitsPerPixelX() const;
    virtual double UnitsPerPixelY() const;
    virtual double OriginX() const { return 0; }
    virtual double OriginY() const { return 0; }
    double ToUnitsX(int px) const { return px * UnitsPerPixelX() + OriginX(); }
    double ToUnitsY(int px) const { return px * UnitsPerPixelY() + OriginY(); }
    int ToPixelsX(double units) const;
    int ToPixelsY(double units) const;

    // State.
    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    bool IsShown() const;  // this and every container visible, and the form shown
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabledInTree() const;
    gfx::Color BackColor() const { return m_back_color; }
    void SetBackColor(gfx::Color c);
    gfx::Color ForeColor() const { return m_fore_color; }
    void SetForeColor(gfx::Color c);
    const gfx::Font& Font() const { return m_font; }
    void SetFont(const gfx::Font& font);
    void SetFontName(const std::string& name);
    void SetFontSize(double points);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    void SetFontUnderline(bool underline);
    int MousePointer() const { return m_mouse_pointer; }
    void SetMousePointer(int pointer);
    const Picture& MouseIcon() const { return m_mouse_icon; }
    gfx::Point MouseIconHotspot() const { return m_mouse_icon_hotspot; }
    // The hot spot defaults to the middle of the picture, as for an icon.
    void SetMouseIcon(Picture icon, std::optional<gfx::Point> hotspot = std::nullopt);
    const std::string& ToolTipText() const { return m_tooltip; }
    void SetToolTipText(std::string text) { m_tooltip = std::move(text); }

    // 0 brings the control in front of its siblings, 1 sends it behind them. Windowless
    // controls always lie below the windowed ones of the same container.
    virtual void ZOrder(int position = vbBringToFront);
    // Marks the control for repainting at the next pump.
    void Invalidate();
    void Invalidate(const gfx::Rect& local);
    // Paints what is pending and shows it on the screen now, with no pump.
    virtual void Refresh();
    // Raises VbError 5 when the control cannot take the focus (hidden, disabled, or a
    // kind that never takes it).
    void SetFocus();
    bool HasFocus() const;
    virtual bool CanFocus() const { return false; }
    // Whether SetFocus would succeed now: a kind that takes the focus, shown and enabled.
    bool CanTakeFocus() const { return CanFocus() && IsShown() && IsEnabledInTree(); }
    virtual bool ReceivesMouse() const { return true; }
    // A quick second press raises DblClick; kinds without that event see a second click.
    virtual bool WantsDoubleClicks() const { return true; }
    // Children and drawing sit inside this inset (a picture box's 3D border), in pixels.
    virtual int ClientInset() const { return 0; }
    // True when every paint covers every pixel of the control's rectangle, so its container
    // need not fill what lies under it first.
    virtual bool PaintsWholeRect() const { return false; }
    // True when the control's picture shows whether it has the focus, so a focus change
    // must repaint it.
    virtual bool PaintsFocus() const { return false; }
    // True when the control takes the mouse wheel: a wheel turned over a control that does
    // not goes to the nearest container that does.
    virtual bool TakesWheel() const { return static_cast<bool>(MouseWheel); }

    // Events. Coordinates are in this control's own units.
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
    std::function<void(int delta, int shift)> MouseWheel;  // notches, > 0 away from the user
    std::function<void(int& key_code, int shift)> KeyDown;
    std::function<void(int& key_ascii)> KeyPress;
    std::function<void(int& key_code, int shift)> KeyUp;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> MouseEnter;  // the pointer came over this control
    std::function<void()> MouseLeave;  // ... and left it

    // Routes one event; input is dropped while the control is disabled or hidden, and
    // every event once the control is released. Answers false when it was dropped.
    bool Dispatch(ControlEvent& event);
    // True once an unload took the control (or a container of it) out of its window: it
    // has stopped what it was doing, and nothing is drawn on it or delivered to it any
    // more. Its memory stays until the loop is back at its outermost level, so code still
    // holding it there finds it released rather than freed.
    bool Released() const { return m_released; }

    // Members by name, as late binding reaches them. Unknown names raise VbError 438.
    Variant GetMember(std::string_view name);
    void SetMember(std::string_view name, const Variant& value);
    Variant CallMethod(std::string_view name, VariantList args = {});
    bool HasMember(std::string_view name);
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;
    using Method = std::function<Variant(VariantList&)>;
    // A form's or user control's own public members, registered at construction.
    void RegisterProperty(std::string name, Getter get, Setter set = nullptr);
    void RegisterMethod(std::string name, Method method);

    // Copies the designed properties of `other` (a control array's element 0) into this.
    virtual void CopyFrom(const Control& other);

    // Paints this control only (not its children) into `dc`, whose origin is the
    // control's top-left pixel and whose clip is what may be touched.
    virtual void PaintEvent(gfx::Dc& dc);

protected:
    virtual void MouseDownEvent(ControlEvent& e);
    virtual void MouseMoveEvent(ControlEvent& e);
    virtual void MouseUpEvent(ControlEvent& e);
    virtual void ClickEvent(ControlEvent& e);
    virtual void DblClickEvent(ControlEvent& e);
    virtual void MouseWheelEvent(ControlEvent& e);
    virtual void KeyDownEvent(ControlEvent& e);
    virtual void KeyPressEvent(ControlEvent& e);
    virtual void KeyUpEvent(ControlEvent& e);
    virtual void FocusEvent(ControlEvent& e);
    virtual void HoverEvent(ControlEvent& e);

    // Built-in members by name; answer false when the name is not theirs.
    virtual bool GetProperty(std::string_view name, Variant& out);
    virtual bool SetProperty(std::string_view name, const Variant& value);
    // Which common members this kind has (a Timer has no Visible, a Line no Enabled).
    virtual bool HasGeometry() const { return true; }
    virtual bool HasEnabled() const { return true; }
    virtual bool HasVisible() const { return true; }

    // Called when the bounds changed size; canvases resize their image, forms raise Resize.
    virtual void SizeChanged() {}
    // Called on a container when one of its children moved, changed size, or was shown or
    // hidden (after the change).
    virtual void ChildLayoutChanged(Control& /*child*/) {}
    // Called after the font changed (labels fit their text again).
    virtual void FontChanged() {}
    // Called when the control left its tree (its form unloaded): timers stop.
    virtual void Detached() {}
    // Called once the control is in a container (user controls read their properties).
    virtual void Sited() {}

    void SetTypeName(std::string type_name) { m_type_name = std::move(type_name); }
    std::vector<std::shared_ptr<Control>>& MutableChildren() { return m_children; }

private:
    friend class Form;
    friend class Timer;
    friend class Application;
    // Marks the tree released and tells each control it left its window.
    void DetachTree();
    // The top-level form holding this control, with `r` (this control's pixels) turned
    // into that form's pixels and cut to what shows; null when nothing of it shows.
    Form* FormAndRect(gfx::Rect& r) const;
    // Where the move from `from` to `to` (this control's bounds, same size) shows on its
    // form, in form pixels: the container's client area as far as it shows and nothing
    // painted later covers it. Null when the move does not cover that area throughout.
    Form* ShownClientCovered(const gfx::Rect& from, const gfx::Rect& to, gfx::Rect& area) const;
    void Reinsert(int position);

    std::string m_type_name;
    std::string m_name;
    std::string m_tag;
    std::string m_tooltip;
    int m_index = -1;
    Hwnd m_hwnd = 0;
    Control* m_parent = nullptr;
    std::vector<std::shared_ptr<Control>> m_children;
    gfx::Rect m_bounds{0, 0, 100, 30};
    bool m_visible = true;
    bool m_enabled = true;
    bool m_released = false;
    gfx::Color m_back_color = vbButtonFace;
    gfx::Color m_fore_color = vbButtonText;
    gfx::Font m_font;
    int m_mouse_pointer = vbDefault;
    Picture m_mouse_icon;
    gfx::Point m_mouse_icon_hotspot;
    struct Member {
        Getter get;
        Setter set;
        Method call;
    };
    std::map<std::string, Member, NameLess> m_members;
};

// The control a window handle names, or null when it is gone.
Control* FromHwnd(Hwnd hwnd);

}  // namespace vek::forms
