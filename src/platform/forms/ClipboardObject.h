// The program's Clipboard object: the old toolkit's members over the display layer's
// clipboard (the X11 selection owner on a display, in memory otherwise).
#pragma once

#include <string>

#include "platform/forms/Control.h"

namespace vek::forms {

inline constexpr int vbCFText = 1;
inline constexpr int vbCFBitmap = 2;
inline constexpr int vbCFDIB = 8;
inline constexpr int vbCFRTF = 0xBF01;

class ClipboardObject {
public:
    void Clear();
    // vbCFText or vbCFRTF; any other format raises VbError 461.
    void SetText(const std::string& text, int format = vbCFText);
    std::string GetText(int format = vbCFText);
    void SetData(const Picture& picture);
    Picture GetData();  // null when the clipboard holds no picture
    bool GetFormat(int format);
};

ClipboardObject& Clipboard();

}  // namespace vek::forms
