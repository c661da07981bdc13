// The clipboard behind the program's Clipboard object: plain text, rich text (RTF) and
// one picture, offered together. Two implementations: an in-memory one (tests, machines
// with no display) and an X11 selection owner inside this process, which other programs
// paste from and which reads what other programs copied.
//
// Semantics of the old toolkit: Clear empties the clipboard; SetText and SetPicture add
// or replace one format and keep the others, so a rich text and its plain form can be
// offered together (Clear, SetText(rtf, kRtf), SetText(plain)). Reading a format that is
// not there answers an empty text or no picture, never an error.
//
// Text is UTF-8 inside the program. Threading: every call from the UI thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Gfx.h"

namespace vek::display {

// Format numbers of the old toolkit (vbCFText, vbCFBitmap, vbCFDIB, vbCFRTF).
namespace cf {
inline constexpr int kText = 1;
inline constexpr int kBitmap = 2;
inline constexpr int kDib = 8;
inline constexpr int kRtf = 0xBF01;
}  // namespace cf

// Raised by SetText/GetText for a format that is not a text format.
inline constexpr int kClipboardFormatMismatch = 461;

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void Clear() = 0;
    virtual void SetText(const std::string& text) = 0;  // plain text, UTF-8
    virtual std::string GetText() = 0;                   // "" when there is none
    virtual void SetRtf(const std::string& rtf) = 0;     // an RTF document, as bytes
    virtual std::string GetRtf() = 0;                    // "" when there is none
    virtual void SetPicture(const gfx::Bitmap& picture) = 0;
    virtual std::optional<gfx::Bitmap> GetPicture() = 0;
    // cf::kText, cf::kRtf, cf::kBitmap or cf::kDib (the last two both mean a picture).
    virtual bool HasFormat(int format) = 0;

    // The old toolkit's forms: SetText(text, format) and GetText(format) with format
    // cf::kText or cf::kRtf; any other format raises VbError 461.
    void SetText(const std::string& text, int format);
    std::string GetText(int format);
    // SetData/GetData take cf::kBitmap or cf::kDib (both the one picture); GetFormat is
    // HasFormat. Other formats raise VbError 461.
    void SetData(const gfx::Bitmap& picture, int format = cf::kBitmap);
    std::optional<gfx::Bitmap> GetData(int format = cf::kBitmap);
    bool GetFormat(int format) { return HasFormat(format); }

    // Servicing: an owner of an X selection must answer other programs' requests from
    // the program's event loop. The display backend polls ConnectionFd() for reading
    // (when it is >= 0) and calls ProcessEvents() when it is readable and on every pump;
    // ProcessEvents never blocks. The in-memory clipboard answers -1 and does nothing.
    virtual int ConnectionFd() const { return -1; }
    virtual void ProcessEvents() {}
};

std::unique_ptr<Clipboard> MakeMemoryClipboard();

struct X11ClipboardOptions {
    std::string display;        // "" = $DISPLAY
    int reply_timeout_ms = 1000;  // the longest wait for another program's next answer
    int transfer_timeout_ms = 10000;  // the longest one paste from another program may take
};

// The X11 selection owner of CLIPBOARD on its own connection to the display. Answers
// null when the display cannot be opened; the caller then uses MakeMemoryClipboard().
// What it owns is offered as TARGETS, UTF8_STRING/STRING/TEXT (plain text),
// "text/rtf" and "application/rtf" (rich text), "image/png" and "image/bmp" (the
// picture); large data goes out in INCR steps. Reading another program's clipboard
// waits at most the timeouts of `options` and answers nothing when they pass.
// When the program ends what it owns is gone, as with any X client.
std::unique_ptr<Clipboard> MakeX11Clipboard(const X11ClipboardOptions& options = {});

}  // namespace vek::display
