// The base of the program's own drawn controls: a windowed drawing surface (see Canvas)
// that holds constituent controls and keeps its designed properties in a PropertyBag.
// When sited in a container it raises Initialize, then ReadProperties with the stored
// bag it was given (or InitProperties when it has none), then Resize.
// The control is its own Extender: Left, Top, Visible, Move and Parent are its own.
#pragma once

#include <optional>
#include <set>

#include "platform/forms/Canvas.h"
#include "platform/forms/PropertyBag.h"

namespace vek::forms {

class UserControl : public Canvas {
public:
    explicit UserControl(std::string class_name);
    ~UserControl() override;

    // The designed properties to read when sited (what a form file held).
    void SetStoredProperties(PropertyBag bag) { m_stored = std::move(bag); }
    // Asks the control to write its properties, as a container saves them.
    PropertyBag SaveProperties();
    // Marks a property as changed by the user of the control; the container then knows
    // to save it.
    void PropertyChanged(const std::string& name);
    bool WasPropertyChanged(const std::string& name) const { return m_changed.count(name) != 0; }
    const std::set<std::string, NameLess>& ChangedProperties() const { return m_changed; }
    void ClearChangedProperties() { m_changed.clear(); }

    // Run time, not design time.
    bool AmbientUserMode() const { return true; }
    UserControl& Extender() { return *this; }
    bool CanGetFocus() const { return m_can_get_focus; }
    void SetCanGetFocus(bool on) { m_can_get_focus = on; }
    bool CanFocus() const override { return m_can_get_focus; }
    int ClientInset() const override { return BorderStyle() == 1 ? 1 : 0; }
    void CopyFrom(const Control& other) override;

    std::function<void()> Terminate;

protected:
    virtual void InitializeEvent() {}
    virtual void InitProperties() {}
    virtual void ReadProperties(PropertyBag& /*bag*/) {}
    virtual void WriteProperties(PropertyBag& /*bag*/) {}
    void Sited() override;
    void PaintBorder(gfx::Dc& dc) override;

private:
    std::optional<PropertyBag> m_stored;
    std::set<std::string, NameLess> m_changed;
    bool m_sited_once = false;
    bool m_can_get_focus = true;
};

}  // namespace vek::forms
