// User controls.
#include "platform/forms/UserControl.h"

namespace vek::forms {

// Runs a drawn control's start-up when it is sited and carries its designed properties between
// instances in a PropertyBag.
UserControl::UserControl(std::string class_name) : Canvas(std::move(class_name)) {
    SetBackColor(vbButtonFace);
    SetForeColor(vbButtonText);
}

UserControl::~UserControl() {
    // The derived parts are already destroyed here, so the handler must not use them.
    if (Terminate) Terminate();
}

void UserControl::Sited() {
    // Siting again must not initialize twice or overwrite current properties with the stored ones.
    if (m_sited_once) return;
    m_sited_once = true;
    InitializeEvent();
    if (m_stored) {
        // ReadProperties takes a bag it may change, so it gets a copy.
        PropertyBag bag = *m_stored;
        ReadProperties(bag);
    } else {
        InitProperties();
    }
    RaiseResize();
}

PropertyBag UserControl::SaveProperties() {
    PropertyBag bag;
    WriteProperties(bag);
    return bag;
}

void UserControl::PropertyChanged(const std::string& name) { m_changed.insert(name); }

void UserControl::CopyFrom(const Control& other) {
    Canvas::CopyFrom(other);
    if (auto* o = dynamic_cast<const UserControl*>(&other)) {
        // A new element of a control array reads what element 0 would write.
        m_stored = const_cast<UserControl*>(o)->SaveProperties();
        m_can_get_focus = o->m_can_get_focus;
    }
}

void UserControl::PaintBorder(gfx::Dc& dc) {
    if (BorderStyle() != 1) return;
    dc.FrameRect({0, 0, Bounds().Width(), Bounds().Height()}, gfx::ResolveColor(vbWindowFrame));
}

}  // namespace vek::forms
