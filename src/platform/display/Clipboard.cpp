// The old toolkit's format-numbered text calls, and the in-memory clipboard.
#include "platform/display/Clipboard.h"

#include "platform/base/VbError.h"

namespace vek::display {

namespace {

// Marked noreturn so that a caller such as GetText(int) may end on this call without a return
// value.
[[noreturn]] void FormatMismatch() {
    throw VbError(kClipboardFormatMismatch, "Clipboard", "Specified format doesn't match format of data");
}

// The overrides of the one-argument SetText and GetText would hide the base's forms that take a
// format; the using lines keep both callable on this type.
class MemoryClipboard final : public Clipboard {
public:
    using Clipboard::GetText;
    using Clipboard::SetText;

    void Clear() override {
        m_text.reset();
        m_rtf.reset();
        m_picture.reset();
    }
    void SetText(const std::string& text) override { m_text = text; }
    // An absent text and an empty one look the same here; only HasFormat tells them apart.
    std::string GetText() override { return m_text.value_or(std::string()); }
    void SetRtf(const std::string& rtf) override { m_rtf = rtf; }
    std::string GetRtf() override { return m_rtf.value_or(std::string()); }
    void SetPicture(const gfx::Bitmap& picture) override { m_picture = picture; }
    std::optional<gfx::Bitmap> GetPicture() override { return m_picture; }
    // Both picture numbers, 2 and 8, answer from the one picture held. An unknown number gives
    // false, where GetData would throw.
    bool HasFormat(int format) override {
        switch (format) {
            case cf::kText: return m_text.has_value();
            case cf::kRtf: return m_rtf.has_value();
            case cf::kBitmap:
            case cf::kDib: return m_picture.has_value();
            default: return false;
        }
    }

private:
    // Absent and empty differ: an empty text set by the program is still a format held.
    std::optional<std::string> m_text;
    std::optional<std::string> m_rtf;
    std::optional<gfx::Bitmap> m_picture;
};

}  // namespace

// Not virtual: it picks the virtual setter by number, so every implementation shares this check. A
// picture format throws before anything held is changed.
void Clipboard::SetText(const std::string& text, int format) {
    if (format == cf::kText) {
        SetText(text);
    } else if (format == cf::kRtf) {
        SetRtf(text);
    } else {
        FormatMismatch();
    }
}

std::string Clipboard::GetText(int format) {
    if (format == cf::kText) return GetText();
    if (format == cf::kRtf) return GetRtf();
    FormatMismatch();
}

void Clipboard::SetData(const gfx::Bitmap& picture, int format) {
    // Checked first, so a refused format leaves the picture already held in place.
    if (format != cf::kBitmap && format != cf::kDib) FormatMismatch();
    SetPicture(picture);
}

std::optional<gfx::Bitmap> Clipboard::GetData(int format) {
    if (format != cf::kBitmap && format != cf::kDib) FormatMismatch();
    return GetPicture();
}

std::unique_ptr<Clipboard> MakeMemoryClipboard() { return std::make_unique<MemoryClipboard>(); }

}  // namespace vek::display
