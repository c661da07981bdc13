// The toolkit's own control classes, creatable by class name.
#include <map>

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"

namespace vek::forms::detail {
namespace {

// Fills a caller's table with one factory per built-in control class, keyed by class name.
// Register stores a capture-free lambda for each type, so an entry holds no state and no control
// exists until its factory is called.
template <class T>
void Register(std::map<std::string, Control::Factory, NameLess>& table, const char* class_id) {
    // Assigning through operator[] replaces any entry whose key NameLess treats as equal, so the
    // later registration wins.
    table[class_id] = [] { return std::make_shared<T>(); };
}

}  // namespace

void RegisterBuiltInClasses(std::map<std::string, Control::Factory, NameLess>& table) {
    Register<Label>(table, "VB.Label");
    Register<PictureBox>(table, "VB.PictureBox");
    Register<Image>(table, "VB.Image");
    Register<Shape>(table, "VB.Shape");
    Register<LineControl>(table, "VB.Line");
    Register<TextBox>(table, "VB.TextBox");
    Register<Timer>(table, "VB.Timer");
    Register<CommandButton>(table, "VB.CommandButton");
    Register<Frame>(table, "VB.Frame");
    Register<CheckBox>(table, "VB.CheckBox");
    Register<ComboBox>(table, "VB.ComboBox");
}

}  // namespace vek::forms::detail
