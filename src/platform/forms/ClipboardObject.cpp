// The Clipboard object.
#include "platform/forms/ClipboardObject.h"

#include "platform/display/Clipboard.h"
#include "platform/forms/Application.h"

namespace vek::forms {
namespace {

// Passes every call on to the display backend's clipboard, looked up afresh each time, so no
// clipboard content is held here.
display::Clipboard& Store() { return Application::Get().Backend().GetClipboard(); }

}  // namespace

void ClipboardObject::Clear() { Store().Clear(); }
void ClipboardObject::SetText(const std::string& text, int format) { Store().SetText(text, format); }
std::string ClipboardObject::GetText(int format) { return Store().GetText(format); }

void ClipboardObject::SetData(const Picture& picture) {
    // A null picture leaves the clipboard as it was; only Clear empties it.
    if (picture) Store().SetPicture(*picture);
}

Picture ClipboardObject::GetData() {
    std::optional<gfx::Bitmap> picture = Store().GetPicture();
    return picture ? MakePicture(std::move(*picture)) : nullptr;
}

bool ClipboardObject::GetFormat(int format) { return Store().HasFormat(format); }

ClipboardObject& Clipboard() {
    // Built at the first call and shared by all callers afterwards.
    static ClipboardObject clipboard;
    return clipboard;
}

}  // namespace vek::forms
