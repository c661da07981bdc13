// The ComboBox control and its dropped list.
#include "platform/forms/ComboBox.h"

#include <algorithm>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek::forms {

namespace {
// Keeps a list of strings with one chosen index, and shows the list in a separate top-level window
// while it is dropped. DropDown builds that window and stores it in m_drop, whose being set is the
// test for an open list; CloseUp empties it and unloads the window. A press on an entry goes to
// Pick, which closes the list, asks for the focus and calls SetListIndex, where Click is raised.
// The window refers to its box only weakly, so its methods lock that reference and check it before
// use.
constexpr int kKeyF4 = 115;
}  // namespace

// The dropped list: a borderless top-level window under the box, one line per entry,
// the entry under the pointer highlighted. A press on an entry picks it.
class ComboDropList : public Form {
public:
    // The box must already be owned by a shared_ptr; otherwise weak_from_this is empty and the
    // window finds no owner.
    explicit ComboDropList(ComboBox& owner) : Form("ComboDropList"), m_owner(owner.weak_from_this()) {}

    void Place() {
        auto owner = Owned();
        if (!owner) return;
        const int n = std::min(owner->ListCount(), ComboBox::kMaxVisibili);
        // An empty list still gets one row, and the 2 is the frame's top and bottom line. Three
        // entries of 15 pixels make 47.
        const int h = std::max(1, n) * owner->ItemHeight() + 2;
        const gfx::Rect r = owner->ScreenRect();
        const int tpp = Application::Get().TwipsPerPixel();
        // ScreenRect is in pixels while Move takes twips, hence the factor.
        Move(static_cast<double>(r.left) * tpp, static_cast<double>(r.bottom) * tpp,
             static_cast<double>(r.Width()) * tpp, static_cast<double>(h) * tpp);
        m_hot = owner->ListIndex();
    }

    void PaintEvent(gfx::Dc& dc) override {
        const int w = Bounds().Width(), h = Bounds().Height();
        dc.FillRect({0, 0, w, h}, gfx::ResolveColor(vbWindowBackground));
        dc.FrameRect({0, 0, w, h}, gfx::ResolveColor(vbWindowFrame));
        auto owner = Owned();
        if (!owner) return;
        dc.SetFont(owner->Font());
        const int ih = owner->ItemHeight();
        // m_first is the entry on the top row. Rows start at y = 1, below the frame, and ItemAt
        // must undo the same arithmetic.
        for (int i = m_first; i < owner->ListCount() && i < m_first + ComboBox::kMaxVisibili; ++i) {
            const int y = 1 + (i - m_first) * ih;
            const bool hot = i == m_hot;
            if (hot) dc.FillRect({1, y, w - 1, y + ih}, gfx::ResolveColor(vbHighlight));
            dc.TextOut(3, y + 1, owner->List(i), gfx::ResolveColor(hot ? vbHighlightText : vbWindowText));
        }
    }

    int ItemAt(gfx::Point local) const {
        auto owner = Owned();
        if (!owner || local.x < 0 || local.x >= Bounds().Width()) return -1;
        const int row = (local.y - 1) / owner->ItemHeight();
        // At y = 0 the division truncates -1 / height to row 0, so the frame line has to be
        // rejected by its own test.
        if (local.y < 1 || row >= ComboBox::kMaxVisibili) return -1;
        const int i = m_first + row;
        return i < owner->ListCount() ? i : -1;
    }

protected:
    void MouseMoveEvent(ControlEvent& e) override {
        int i = ItemAt(e.pos);
        // Off the entries the last highlight stays, and moving within one entry causes no repaint.
        if (i >= 0 && i != m_hot) {
            m_hot = i;
            Invalidate();
        }
    }
    void MouseDownEvent(ControlEvent& e) override {
        if (e.button != vbLeftButton) return;
        int i = ItemAt(e.pos);
        // The locked pointer keeps the box alive during the call. Both calls unload this very
        // window, so its members must not be used afterwards.
        if (auto owner = Owned()) {
            if (i >= 0) owner->Pick(i);
            else owner->CloseUp();
        }
    }
    void MouseWheelEvent(ControlEvent& e) override {
        auto owner = Owned();
        if (!owner) return;
        // The furthest first row, where the last entry sits on the bottom row; 0 when all entries
        // fit.
        const int last = std::max(0, owner->ListCount() - ComboBox::kMaxVisibili);
        m_first = std::clamp(m_first + (e.wheel > 0 ? -1 : 1), 0, last);
        Invalidate();
    }

private:
    // The cast needs no check, since the constructor accepts only a ComboBox.
    std::shared_ptr<ComboBox> Owned() const { return std::static_pointer_cast<ComboBox>(m_owner.lock()); }
    std::weak_ptr<Control> m_owner;
    int m_first = 0;
    int m_hot = -1;
};

ComboBox::ComboBox() : Control("ComboBox") {
    SetBounds(gfx::Rect::FromXYWH(0, 0, 121, 21));
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
}

ComboBox::~ComboBox() {
    // Never from the application's own shutdown, which drops every form itself.
    if (m_drop && m_drop->IsLoaded() && Application::IsInitialized()) m_drop->Unload();
}

void ComboBox::AddItem(const std::string& item, int index) {
    // An index equal to ListCount is allowed and appends, just as -1 does.
    if (index < -1 || index > ListCount()) throw VbError(vberr::kInvalidProcedureCall, Name(), "Invalid procedure call or argument");
    if (index == -1) {
        m_items.push_back(item);
    } else {
        m_items.insert(m_items.begin() + index, item);
        // Keeps the same entry chosen, without a Click: with entry 2 chosen, inserting at 2 moves
        // the choice to 3.
        if (m_list_index >= index) ++m_list_index;
    }
    Invalidate();
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) throw VbError(vberr::kInvalidProcedureCall, Name(), "Invalid procedure call or argument");
    m_items.erase(m_items.begin() + index);
    // Removing the chosen entry leaves none chosen, and removing an earlier one shifts the index:
    // with 4 chosen, removing 1 gives 3. Neither raises Click.
    if (m_list_index == index) m_list_index = -1;
    else if (m_list_index > index) --m_list_index;
    Invalidate();
}

void ComboBox::Clear() {
    // The dropped window reads the entries from this box, so it goes before they do.
    CloseUp();
    m_items.clear();
    m_list_index = -1;
    Invalidate();
}

const std::string& ComboBox::List(int index) const {
    if (index < 0 || index >= ListCount()) throw VbError(381, Name(), "Invalid property array index");
    return m_items[index];
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) throw VbError(vberr::kInvalidPropertyValue, Name(), "Invalid property value");
    // Picking the entry that is already chosen raises no Click.
    if (index == m_list_index) return;
    m_list_index = index;
    Invalidate();
    if (Click) Click();
}

std::string ComboBox::Text() const { return m_list_index >= 0 ? m_items[m_list_index] : std::string(); }

int ComboBox::ItemHeight() const {
    // A one-pixel bitmap is enough to get a drawing context that can measure the font. The 2 added
    // below leaves room around text drawn one pixel down its row.
    gfx::Bitmap scratch(1, 1);
    gfx::Dc dc(scratch);
    dc.SetFont(Font());
    return dc.Metrics().height + 2;
}

int ComboBox::ButtonWidth() const { return std::min(17, Bounds().Width()); }

void ComboBox::DropDown() {
    if (m_drop || !IsShown()) return;
    auto drop = std::make_shared<ComboDropList>(*this);
    drop->Load();
    drop->SetBorderStyle(0);
    drop->SetShowInTaskbar(false);
    drop->SetTopMost(true);
    drop->Place();
    // Set before the window is shown, so a call back into DropDown meanwhile finds the list open
    // and does not build a second one.
    m_drop = drop;
    drop->ShowNoActivate();
    Invalidate();
}

void ComboBox::CloseUp() {
    if (!m_drop) return;
    // m_drop is emptied before Unload, so a nested CloseUp returns at once, while the local
    // pointer keeps the window alive until Unload is done.
    std::shared_ptr<Form> drop = std::move(m_drop);
    m_drop.reset();
    if (drop->IsLoaded()) drop->Unload();
    Invalidate();
}

int ComboBox::ItemAt(gfx::Point screen_px) const {
    if (!m_drop) return -1;
    const gfx::Point o = m_drop->ScreenOrigin();
    return static_cast<ComboDropList&>(*m_drop).ItemAt({screen_px.x - o.x, screen_px.y - o.y});
}

void ComboBox::Pick(int index) {
    // Closing, focusing and Click can all run other code; this reference keeps the box alive until
    // the end.
    std::shared_ptr<Control> keep = shared_from_this();
    CloseUp();
    // The dropped list never takes the activation: the box keeps the focus, or has it back.
    try {
        // A VbError from SetFocus is dropped, so the choice below is still made.
        if (IsShown() && IsEnabledInTree()) SetFocus();
    } catch (const VbError&) {
    }
    // Comes last, so a Click handler finds the list already closed.
    SetListIndex(index);
}

void ComboBox::MouseDownEvent(ControlEvent& e) {
    if (e.button == vbLeftButton) {
        if (m_drop) CloseUp();
        else DropDown();
    }
    Control::MouseDownEvent(e);
}

void ComboBox::ClickEvent(ControlEvent&) {
    // A mouse click only drops the list; Click is the choice changing.
}

void ComboBox::KeyDownEvent(ControlEvent& e) {
    Control::KeyDownEvent(e);
    // Counted after the base call, so changes made to the list during it are seen.
    const int n = ListCount();
    switch (e.key) {
        case vbKeyDown:
            // Alt+Down opens the list without moving the choice; plain Down goes on to share the
            // step with Right.
            if (e.shift & vbAltMask) { DropDown(); break; }
            [[fallthrough]];
        case vbKeyRight:
            // With nothing chosen, -1 + 1 picks the first entry. At the last entry the index stays
            // put and SetListIndex does nothing.
            if (n > 0) SetListIndex(std::min(m_list_index + 1, n - 1));
            break;
        case vbKeyUp:
        case vbKeyLeft:
            if (n > 0) SetListIndex(std::max(m_list_index - 1, 0));
            break;
        case vbKeyHome:
            if (n > 0) SetListIndex(0);
            break;
        case vbKeyEnd:
            if (n > 0) SetListIndex(n - 1);
            break;
        case kKeyF4:
            if (m_drop) CloseUp();
            else DropDown();
            break;
        case vbKeyReturn:
        case vbKeyEscape:
            // The arrow keys have already changed ListIndex, so Escape closes the list without
            // restoring the earlier choice.
            CloseUp();
            break;
        default:
            break;
    }
}

void ComboBox::FocusEvent(ControlEvent& e) {
    Control::FocusEvent(e);
    if (e.type == ControlEvent::Type::LostFocus && m_drop) {
        // Later, so that a press on the dropped list still picks.
        std::weak_ptr<Control> self = weak_from_this();
        // The weak reference lets the box be destroyed before the posted call runs. A box that has
        // regained the focus by then keeps its list.
        Application::Get().Post([self] {
            if (auto c = std::static_pointer_cast<ComboBox>(self.lock())) {
                if (!c->HasFocus()) c->CloseUp();
            }
        });
    }
    Invalidate();
}

void ComboBox::Detached() {
    CloseUp();
    Control::Detached();
}

void ComboBox::PaintEvent(gfx::Dc& dc) {
    const int w = Bounds().Width(), h = Bounds().Height();
    const bool enabled = IsEnabledInTree();
    dc.FillRect({0, 0, w, h}, gfx::ResolveColor(enabled ? BackColor() : vbButtonFace));
    // Sunken edge.
    const gfx::Color shadow = gfx::ResolveColor(vbButtonShadow), dark = gfx::ResolveColor(vb3DDKShadow);
    const gfx::Color light = gfx::ResolveColor(vb3DHighlight), face = gfx::ResolveColor(vbButtonFace);
    dc.FillRect({0, 0, w - 1, 1}, shadow);
    dc.FillRect({0, 0, 1, h - 1}, shadow);
    dc.FillRect({1, 1, w - 2, 2}, dark);
    dc.FillRect({1, 1, 2, h - 2}, dark);
    dc.FillRect({0, h - 1, w, h}, light);
    dc.FillRect({w - 1, 0, w, h}, light);
    dc.FillRect({1, h - 2, w - 1, h - 1}, face);
    dc.FillRect({w - 2, 1, w - 1, h - 1}, face);
    // The drop button, with its arrow.
    const int bw = ButtonWidth();
    // Sits inside the two-pixel edge: at width 121 with a 17-pixel button it spans x from 102 up
    // to 119.
    const gfx::Rect b{w - 2 - bw, 2, w - 2, h - 2};
    dc.FillRect(b, face);
    if (m_drop) {
        dc.FrameRect(b, shadow);
    } else {
        dc.FillRect({b.left, b.top, b.right - 1, b.top + 1}, light);
        dc.FillRect({b.left, b.top, b.left + 1, b.bottom - 1}, light);
        dc.FillRect({b.left, b.bottom - 1, b.right, b.bottom}, dark);
        dc.FillRect({b.right - 1, b.top, b.right, b.bottom}, dark);
    }
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2 - 1;
    const gfx::Color arrow = gfx::ResolveColor(enabled ? vbButtonText : vbGrayText);
    // Rows of 7, 5, 3 and 1 pixels centred on cx form an arrow pointing down.
    for (int k = 0; k < 4; ++k) dc.FillRect({cx - 3 + k, cy + k, cx + 4 - k, cy + k + 1}, arrow);
    // The chosen entry; highlighted while the box has the focus.
    dc.SetFont(Font());
    const gfx::Rect t{3, 3, b.left - 1, h - 3};
    const std::string text = Text();
    const gfx::Size ts = dc.MeasureText(text);
    gfx::Color fore = gfx::ResolveColor(enabled ? ForeColor() : vbGrayText);
    if (HasFocus() && enabled) {
        dc.FillRect(t, gfx::ResolveColor(vbHighlight));
        fore = gfx::ResolveColor(vbHighlightText);
    }
    dc.TextOut(t.left + 1, (h - ts.cy) / 2, text, fore);
}

void ComboBox::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    // Only the entries are taken over; the choice and any dropped window are not.
    if (auto* o = dynamic_cast<const ComboBox*>(&other)) m_items = o->m_items;
}

bool ComboBox::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "ListIndex")) { out = std::int64_t{m_list_index}; return true; }
    if (SameName(n, "ListCount")) { out = std::int64_t{ListCount()}; return true; }
    if (SameName(n, "Text")) { out = Text(); return true; }
    if (SameName(n, "Style")) { out = std::int64_t{vbComboDropdownList}; return true; }
    return Control::GetProperty(n, out);
}

bool ComboBox::SetProperty(std::string_view n, const Variant& v) {
    // ListIndex is the one property written here; ListCount, Text and Style can be read above, but
    // writing them is left to the base.
    if (SameName(n, "ListIndex")) { SetListIndex(static_cast<int>(CLng(v))); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
