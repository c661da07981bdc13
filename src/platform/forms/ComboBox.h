// The ComboBox control in its drop-down list style: a box showing the chosen entry, with
// a button that drops the list of entries below it. Only entries of the list can be
// chosen. ListIndex is the chosen entry (-1 none); Click fires whenever it changes, by the
// user or by code. Keys while it has the focus: Up/Left and Down/Right choose the entry
// before or after, Home and End the first and last, F4 or Alt+Down drops the list, and
// Enter or Escape closes it.
//
// The dropped list is a small top-level window of its own, shown without taking the
// activation; it closes when an entry is picked, when the box is pressed again, and when
// the box loses the focus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"

namespace vek::forms {

class Form;

inline constexpr int vbComboDropdownList = 2;

class ComboBox : public Control {
public:
    ComboBox();
    ~ComboBox() override;

    // Entries. AddItem appends, or inserts before `index`; a bad index raises VbError 5.
    void AddItem(const std::string& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(m_items.size()); }
    const std::string& List(int index) const;  // VbError 381 outside 0 .. ListCount - 1
    int ListIndex() const { return m_list_index; }
    // -1 chooses nothing; any other value outside the list raises VbError 380.
    void SetListIndex(int index);
    // The chosen entry's text, "" when none.
    std::string Text() const;

    // The dropped list.
    bool DroppedDown() const { return m_drop != nullptr; }
    void DropDown();
    void CloseUp();
    // The entry drawn at a point of the dropped list (screen pixels), -1 when none.
    int ItemAt(gfx::Point screen_px) const;
    // The entries' height in pixels, and the most shown at once.
    int ItemHeight() const;
    static constexpr int kMaxVisibili = 8;

    bool CanFocus() const override { return true; }
    bool WantsDoubleClicks() const override { return false; }
    void PaintEvent(gfx::Dc& dc) override;
    bool PaintsFocus() const override { return true; }
    void CopyFrom(const Control& other) override;

protected:
    void MouseDownEvent(ControlEvent& e) override;
    void ClickEvent(ControlEvent& e) override;
    void KeyDownEvent(ControlEvent& e) override;
    void FocusEvent(ControlEvent& e) override;
    void Detached() override;
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;

private:
    friend class ComboDropList;
    void Pick(int index);
    int ButtonWidth() const;

    std::vector<std::string> m_items;
    int m_list_index = -1;
    std::shared_ptr<Form> m_drop;
};

}  // namespace vek::forms
