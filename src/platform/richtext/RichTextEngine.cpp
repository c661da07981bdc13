// The engine's document, selection, formatting, links, search, objects and loading.
#include "platform/richtext/RichTextEngine.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/base/WholeFile.h"
#include "platform/display/Clipboard.h"
#include "platform/gfx/SymbolFonts.h"
#include "platform/richtext/detail/Codepage.h"
#include "platform/richtext/detail/EngineImpl.h"

namespace vek::richtext {

using detail::Document;
using detail::Format;
using detail::IsBreakChar;
using detail::IsObjectChar;
using detail::IsWordSeparator;

namespace {

constexpr std::size_t kStreamBuffer = 4096;
constexpr int kMaxDrainCalls = 64;
// The largest text file read: an article's RTF, pictures written in hexadecimal in it
// included, holds a few hundred kilobytes at most.
constexpr std::size_t kMaxRichTextFileBytes = 64u << 20;

// Over every format the document has known, so a number once given is not given again.
int HighestTextLink(const Document& doc) {
    int highest = 0;
    for (const Format& f : doc.formats)
        if (f.link > 0 && f.link < 1000) highest = std::max(highest, f.link);
    return highest;
}

// Plain text from outside must not name the engine's picture characters.
std::u32string SanitizedText(std::string_view utf8) {
    std::u32string chars = detail::Utf8ToU32(utf8);
    for (char32_t& c : chars)
        if (IsObjectChar(c)) c = U'\uFFFD';
    return chars;
}

// Plain text of a range: a picture shows as U+FFFC, the object replacement character.
std::string PlainText(std::u32string_view chars) {
    // Room for the longest encoding of every character, written through a pointer: most
    // of a text is ASCII, one byte each.
    std::string out(chars.size() * 4, '\0');
    char* p = out.data();
    for (char32_t c : chars) {
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        std::string encoded;
        detail::AppendUtf8(encoded, IsObjectChar(c) ? U'\uFFFC' : c);
        p = std::copy(encoded.begin(), encoded.end(), p);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- Impl helpers

std::uint32_t RichTextEngine::Impl::InsertionFormat() const {
    if (pending_format && sel_length == 0) return *pending_format;
    std::size_t p = std::min(sel_start, Len());
    std::uint32_t id;
    if (p > 0 && !IsBreakChar(doc.text[p - 1])) {
        id = doc.fmt[p - 1];
    } else if (p < Len()) {
        id = doc.fmt[p];
    } else if (p > 0) {
        id = doc.fmt[p - 1];
    } else {
        id = doc.end_format;
    }
    Format f = doc.formats[id];
    f.link = 0;  // typing next to a link does not extend it
    f.SetParagraph(doc.ParagraphFormat(p));
    return const_cast<Document&>(doc).Intern(f);
}

const Format& RichTextEngine::Impl::FormatAtSelection() const {
    if (sel_length == 0) return doc.formats[InsertionFormat()];
    return doc.At(sel_start);
}

void RichTextEngine::Impl::Edited() {
    layout_dirty = true;
}

void RichTextEngine::Impl::ReplaceSelection(const Document& fragment, std::optional<std::uint32_t> final_format) {
    const bool was_empty = sel_length == 0;
    doc.Erase(sel_start, sel_length);
    std::size_t inserted = doc.Insert(sel_start, fragment);
    sel_length = inserted;
    pending_format.reset();
    if (inserted == 0 && was_empty && final_format) pending_format = doc.ImportFormat(fragment, *final_format);
    Edited();
}

template <typename F>
void RichTextEngine::Impl::ChangeCharacters(F change) {
    if (sel_length == 0) {
        Format f = doc.formats[InsertionFormat()];
        change(f);
        pending_format = doc.Intern(f);
        return;
    }
    // A selection is mostly one run of one format: the last pair answers first, and the
    // memo (a cache only: interning the same format again gives the same id) is filled
    // from the second format on.
    std::unordered_map<std::uint32_t, std::uint32_t> memo;
    std::uint32_t last_old = 0;
    std::uint32_t last_new = 0;
    bool has_last = false;
    for (std::size_t i = sel_start; i < SelEnd(); ++i) {
        const std::uint32_t old_id = doc.fmt[i];
        if (!has_last || old_id != last_old) {
            auto it = memo.find(old_id);
            if (it != memo.end()) {
                last_new = it->second;
            } else {
                Format f = doc.formats[old_id];
                change(f);
                last_new = doc.Intern(f);
                if (has_last) memo.emplace(old_id, last_new);
            }
            last_old = old_id;
            has_last = true;
        }
        doc.fmt[i] = last_new;
    }
    Edited();
}

// ---------------------------------------------------------------- Construction

RichTextEngine::RichTextEngine() : m_impl(std::make_unique<Impl>()) {}
RichTextEngine::~RichTextEngine() = default;

void RichTextEngine::Notify() {
    if (m_redraw_mode != 2 && Changed) Changed();
}

void RichTextEngine::SetReporter(Reporter* reporter) {
    m_impl->reporter = reporter ? reporter : &m_impl->null_reporter;
}

// ---------------------------------------------------------------- Whole document

int RichTextEngine::TextLength() const { return static_cast<int>(m_impl->Len()); }

std::string RichTextEngine::Text() const { return PlainText(m_impl->doc.text); }

std::u32string_view RichTextEngine::Characters() const { return m_impl->doc.text; }

void RichTextEngine::Clear() {
    Impl& m = *m_impl;
    m.doc.Reset();
    m.fonts.Forget(&m.doc);
    m.sel_start = m.sel_length = 0;
    m.pending_format.reset();
    m.next_link = 1;
    m.scroll_top_px = 0;
    m.pending_visible.clear();
    m.Edited();
    Notify();
}

std::string RichTextEngine::FText() const { return detail::WriteRtf(m_impl->doc, 0, m_impl->Len()); }

void RichTextEngine::SetFText(std::string_view rtf) {
    Clear();
    LoadString(rtf, Stream::No);
}

std::string RichTextEngine::SelFText() const { return SelRTF(); }
void RichTextEngine::SetSelFText(std::string_view rtf) { SetSelRTF(rtf); }

// ---------------------------------------------------------------- Loading

void RichTextEngine::LoadString(std::string_view rtf, Stream stream) {
    Impl& m = *m_impl;
    std::string filtered;
    m_loading = true;
    if (stream == Stream::Yes && ATXGet) {
        filtered.reserve(rtf.size() + 256);
        for (std::size_t at = 0; at < rtf.size(); at += kStreamBuffer) {
            std::string buffer(rtf.substr(at, kStreamBuffer));
            int flag = 1;
            ATXGet(flag, buffer);
            filtered += buffer;
        }
        // The end: flag 0 with nothing, for as long as the handler has more to give.
        for (int call = 0; call < kMaxDrainCalls; ++call) {
            std::string buffer;
            int flag = 0;
            ATXGet(flag, buffer);
            filtered += buffer;
            if (flag == 0) break;
        }
        rtf = filtered;
    }
    m.ctx = detail::DefaultRtfContext();
    const bool empty = m.doc.Length() == 0;
    // Into an empty document the text is read straight into its buffers.
    detail::RtfResult result = detail::ReadRtf(rtf, m.ctx, *m.reporter, empty ? &m.doc : nullptr);
    if (empty) {
        m.doc = std::move(result.doc);
        m.fonts.Forget(&m.doc);
    } else {
        m.doc.Insert(m.doc.Length(), result.doc);
        m.doc.end_format = m.doc.ImportFormat(result.doc, result.doc.end_format);
    }
    m.next_link = std::max(m.next_link, HighestTextLink(m.doc) + 1);
    m.sel_start = std::min(m.sel_start, m.Len());
    m.sel_length = std::min(m.sel_length, m.Len() - m.sel_start);
    m.pending_format.reset();
    m.Edited();
    m_loading = false;
    Notify();
}

void RichTextEngine::LoadFile(const std::string& path, Stream stream) {
    std::string data;
    switch (ReadWholeFile(path, data, kMaxRichTextFileBytes)) {
        case WholeFile::Read: break;
        case WholeFile::NotOpened: throw VbError(vberr::kFileNotFound, "LoadFile", "File not found: " + path);
        case WholeFile::TooLarge:
            throw VbError(vberr::kDeviceIoError, "LoadFile", "Error reading file: " + path + " (file too large)");
        case WholeFile::Failed: throw VbError(vberr::kDeviceIoError, "LoadFile", "Error reading file: " + path);
    }
    LoadString(data, stream);
}

// ---------------------------------------------------------------- Selection

int RichTextEngine::SelStart() const { return static_cast<int>(m_impl->sel_start); }

void RichTextEngine::SetSelStart(int pos) {
    Impl& m = *m_impl;
    m.sel_start = static_cast<std::size_t>(std::clamp(pos, 0, TextLength()));
    m.sel_length = 0;
    m.anchor = m.sel_start;
    m.pending_format.reset();
    m.pending_visible.push_back(m.sel_start);
    if (m.pending_visible.size() > 2) m.pending_visible.erase(m.pending_visible.begin());
    Notify();
}

int RichTextEngine::SelLength() const { return static_cast<int>(m_impl->sel_length); }

void RichTextEngine::SetSelLength(int length) {
    Impl& m = *m_impl;
    m.sel_length = static_cast<std::size_t>(std::clamp(length, 0, TextLength() - SelStart()));
    if (m.sel_length) m.pending_format.reset();
    Notify();
}

std::string RichTextEngine::SelText() const {
    const Impl& m = *m_impl;
    // A copy of the selection alone: a view of the whole text would move the edit gap.
    return PlainText(m.doc.text.substr(m.sel_start, m.sel_length));
}

void RichTextEngine::SetSelText(std::string_view utf8) {
    Impl& m = *m_impl;
    std::uint32_t format = m.InsertionFormat();
    std::u32string chars = SanitizedText(utf8);
    m.doc.Erase(m.sel_start, m.sel_length);
    m.doc.InsertText(m.sel_start, chars, format);
    m.sel_length = chars.size();
    m.pending_format.reset();
    m.Edited();
    Notify();
}

std::string RichTextEngine::SelRTF() const {
    return detail::WriteRtf(m_impl->doc, m_impl->sel_start, m_impl->sel_length);
}

void RichTextEngine::SetSelRTF(std::string_view rtf) {
    Impl& m = *m_impl;
    const Format& start = m.doc.formats[m.InsertionFormat()];
    m.ctx.start = start;
    m.ctx.start_font = m.doc.fonts[start.font];
    m.ctx.start_tabs = m.doc.tab_sets[start.tabs];
    // A fragment's own tables serve the fragment only: later fragments keep resolving
    // their indices against the tables of the loaded document. A fragment that cannot
    // declare a table (neither word occurs in it) leaves them as they are, so it reads
    // them in place rather than from a copy.
    const bool own_tables =
        rtf.find("fonttbl") != std::string_view::npos || rtf.find("colortbl") != std::string_view::npos;
    std::optional<detail::RtfContext> copy;
    if (own_tables) copy = m.ctx;
    detail::RtfResult result = detail::ReadRtf(rtf, copy ? *copy : m.ctx, *m.reporter);
    std::uint32_t final_id = result.doc.Intern(result.final_format);
    m.ReplaceSelection(result.doc, final_id);
    m.next_link = std::max(m.next_link, HighestTextLink(result.doc) + 1);
    Notify();
}

int RichTextEngine::SelParagraphStart() const {
    const Impl& m = *m_impl;
    int paragraph = 0;
    for (std::size_t i = 0; i < m.sel_start && i < m.Len();) {
        std::size_t brk = m.doc.BreakLength(i);
        if (brk && i + brk <= m.sel_start) {
            ++paragraph;
            i += brk;
        } else {
            ++i;
        }
    }
    return paragraph;
}

int RichTextEngine::SelOffsetStart() const {
    return static_cast<int>(m_impl->sel_start - m_impl->doc.ParagraphStart(m_impl->sel_start));
}

int RichTextEngine::SelParagraphEnd() const {
    const Impl& m = *m_impl;
    int paragraph = 0;
    const std::size_t end = m.SelEnd();
    for (std::size_t i = 0; i < end && i < m.Len();) {
        std::size_t brk = m.doc.BreakLength(i);
        if (brk && i + brk <= end) {
            ++paragraph;
            i += brk;
        } else {
            ++i;
        }
    }
    return paragraph;
}

int RichTextEngine::SelOffsetEnd() const {
    const std::size_t end = m_impl->SelEnd();
    return static_cast<int>(end - m_impl->doc.ParagraphStart(end));
}

void RichTextEngine::SetSelParagraphStart(int paragraph) {
    const Impl& m = *m_impl;
    const int offset = SelOffsetStart();
    std::size_t p = 0;
    for (int k = 0; k < paragraph && p < m.Len(); ++k) {
        std::size_t end = m.doc.ParagraphEnd(p);
        if (end >= m.Len()) break;
        p = end + m.doc.BreakLength(end);
    }
    std::size_t end = m.doc.ParagraphEnd(p);
    SetSelStart(static_cast<int>(p + std::min<std::size_t>(static_cast<std::size_t>(offset), end - p)));
}

std::pair<int, int> RichTextEngine::WordAt(int pos) const {
    const auto& text = m_impl->doc.text;
    auto p = static_cast<std::size_t>(std::clamp(pos, 0, TextLength()));
    if (p >= text.size() || IsWordSeparator(text[p])) {
        if (p == 0 || IsWordSeparator(text[p - 1])) return {pos, 0};
        --p;
    }
    std::size_t start = p, end = p;
    while (start > 0 && !IsWordSeparator(text[start - 1])) --start;
    while (end < text.size() && !IsWordSeparator(text[end])) ++end;
    return {static_cast<int>(start), static_cast<int>(end - start)};
}

void RichTextEngine::SelectWord(int pos) {
    auto [start, length] = WordAt(pos);
    SetSelStart(start);
    SetSelLength(length);
}

// ---------------------------------------------------------------- Formatting

std::string RichTextEngine::SelFontName() const {
    return m_impl->doc.fonts[m_impl->FormatAtSelection().font];
}

void RichTextEngine::SetSelFontName(const std::string& name) {
    std::uint16_t id = m_impl->doc.FontId(name);
    m_impl->ChangeCharacters([id](Format& f) { f.font = id; });
    Notify();
}

double RichTextEngine::SelFontSize() const { return m_impl->FormatAtSelection().size / 2.0; }

void RichTextEngine::SetSelFontSize(double points) {
    auto half = static_cast<std::int16_t>(std::clamp(points * 2.0 + 0.5, 2.0, 2000.0));
    m_impl->ChangeCharacters([half](Format& f) { f.size = half; });
    Notify();
}

bool RichTextEngine::SelBold() const { return m_impl->FormatAtSelection().bold; }
void RichTextEngine::SetSelBold(bool on) {
    m_impl->ChangeCharacters([on](Format& f) { f.bold = on; });
    Notify();
}

bool RichTextEngine::SelItalic() const { return m_impl->FormatAtSelection().italic; }
void RichTextEngine::SetSelItalic(bool on) {
    m_impl->ChangeCharacters([on](Format& f) { f.italic = on; });
    Notify();
}

gfx::Color RichTextEngine::SelColor() const {
    gfx::Color c = m_impl->FormatAtSelection().color;
    return c == detail::kAutoColor ? 0 : c;
}

void RichTextEngine::SetSelColor(gfx::Color color) {
    m_impl->ChangeCharacters([color](Format& f) { f.color = color; });
    Notify();
}

int RichTextEngine::SelUnderline() const { return m_impl->FormatAtSelection().underline ? 1 : 0; }
void RichTextEngine::SetSelUnderline(int code) {
    m_impl->ChangeCharacters([code](Format& f) { f.underline = code != 0; });
    Notify();
}

double RichTextEngine::SelVerticalOffset() const { return m_impl->FormatAtSelection().offset / 2.0; }
void RichTextEngine::SetSelVerticalOffset(double points) {
    auto half = static_cast<std::int16_t>(std::clamp(points * 2.0, -2000.0, 2000.0));
    m_impl->ChangeCharacters([half](Format& f) { f.offset = half; });
    Notify();
}

Alignment RichTextEngine::SelAlignment() const {
    return static_cast<Alignment>(m_impl->doc.ParagraphFormat(m_impl->sel_start).align);
}

void RichTextEngine::SetSelAlignment(Alignment alignment) {
    Impl& m = *m_impl;
    auto align = static_cast<detail::Align>(alignment);
    std::unordered_map<std::uint32_t, std::uint32_t> memo;
    auto change = [&](std::uint32_t id) {
        auto it = memo.find(id);
        if (it == memo.end()) {
            Format f = m.doc.formats[id];
            f.align = align;
            it = memo.emplace(id, m.doc.Intern(f)).first;
        }
        return it->second;
    };
    const std::size_t last = m.sel_length ? m.SelEnd() - 1 : m.sel_start;
    std::size_t p = m.doc.ParagraphStart(m.sel_start);
    for (;;) {
        std::size_t pe = m.doc.ParagraphEnd(p);
        if (pe >= m.Len()) {
            m.doc.end_format = change(m.doc.end_format);
            break;
        }
        std::size_t brk = m.doc.BreakLength(pe);
        for (std::size_t k = pe; k < pe + brk; ++k) m.doc.fmt[k] = change(m.doc.fmt[k]);
        if (pe + brk > last) break;
        p = pe + brk;
    }
    m.pending_format.reset();
    m.Edited();
    Notify();
}

void RichTextEngine::SetWordWrap(bool on) {
    if (m_word_wrap != on) m_impl->layout_dirty = true;
    m_word_wrap = on;
    Notify();
}

// ---------------------------------------------------------------- Links

int RichTextEngine::SelLink() const { return LinkAtPosition(SelStart()); }

void RichTextEngine::SetSelLink(int number) {
    m_impl->ChangeCharacters([number](Format& f) { f.link = number; });
    if (number > 0 && number < 1000) m_impl->next_link = std::max(m_impl->next_link, number + 1);
    Notify();
}

int RichTextEngine::LinkAtPosition(int pos) const {
    if (pos < 0 || pos >= TextLength()) return 0;
    return m_impl->doc.At(static_cast<std::size_t>(pos)).link;
}

int RichTextEngine::NextFreeLink() const { return m_impl->next_link; }

// ---------------------------------------------------------------- Objects

void RichTextEngine::SetObjectInsert(std::string_view name) {
    auto refuse = [&name](const std::string& why) -> void {
        throw VbError(vberr::kRichTextRefused, "SetObjectInsert", why + ": " + std::string(name));
    };
    std::string file;
    if (name.substr(0, 7) == "atxpic:") {
        file = std::string(name.substr(7));
    } else if (auto star = name.find('*'); star != std::string_view::npos) {
        std::string cls(name.substr(0, star));
        for (char& c : cls) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!cls.empty() && cls != "pbrush" && cls != "mspaint" && cls != "stdpicture")
            refuse("Unknown object class");
        file = std::string(name.substr(star + 1));
    } else {
        refuse("Unknown object");
    }
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    switch (ReadWholeFile(file, *data, gfx::kMaxPictureFileBytes)) {
        case WholeFile::Read: break;
        case WholeFile::NotOpened: return refuse("Picture not found");
        case WholeFile::TooLarge:
        case WholeFile::Failed: return refuse("Picture not read");
    }
    detail::Picture pic;
    try {
        pic.bitmap = std::make_shared<gfx::Bitmap>(gfx::DecodePicture(data->data(), data->size()));
    } catch (const VbError&) {
        refuse("Not a picture");
    }
    if (data->size() >= 8 && (*data)[0] == 0x89 && (*data)[1] == 'P') {
        pic.blip = "png";
        pic.data = data;
    } else if (data->size() >= 2 && (*data)[0] == 0xFF && (*data)[1] == 0xD8) {
        pic.blip = "jpeg";
        pic.data = data;
    } else if (data->size() > 14 && (*data)[0] == 'B' && (*data)[1] == 'M') {
        pic.blip = "dib";
        pic.data = std::make_shared<std::vector<std::uint8_t>>(data->begin() + 14, data->end());
    } else {
        pic.blip = "bmp";  // written back as PNG
    }
    pic.width_twips = pic.bitmap->Width() * 15;
    pic.height_twips = pic.bitmap->Height() * 15;
    Impl& m = *m_impl;
    Document fragment;
    fragment.objects.push_back(std::move(pic));
    Format f = m.doc.formats[m.InsertionFormat()];
    f.font = fragment.FontId(m.doc.fonts[f.font]);
    f.tabs = 0;
    fragment.InsertText(0, std::u32string(1, detail::kObjectBase), fragment.Intern(f));
    m.ReplaceSelection(fragment, std::nullopt);
    Notify();
}

// ---------------------------------------------------------------- Search

int RichTextEngine::find_phrase(std::string_view text, bool match_case, bool whole_word) {
    Impl& m = *m_impl;
    std::u32string needle = detail::Utf8ToU32(text);
    if (needle.empty() || needle.size() > m.Len()) return -1;
    auto fold = [match_case](char32_t c) { return match_case ? c : detail::FoldForSearch(c); };
    for (char32_t& c : needle) c = fold(c);
    const auto& hay = m.doc.text;
    for (std::size_t p = m.sel_start; p + needle.size() <= hay.size(); ++p) {
        if (fold(hay[p]) != needle[0]) continue;
        std::size_t k = 1;
        while (k < needle.size() && fold(hay[p + k]) == needle[k]) ++k;
        if (k < needle.size()) continue;
        if (whole_word && ((p > 0 && detail::IsWordChar(hay[p - 1])) ||
                           (p + k < hay.size() && detail::IsWordChar(hay[p + k]))))
            continue;
        SetSelStart(static_cast<int>(p));
        SetSelLength(static_cast<int>(k));
        return static_cast<int>(p);
    }
    return -1;
}

// ---------------------------------------------------------------- Copy

void RichTextEngine::Copy(ClipboardTarget& clipboard) const {
    const Impl& m = *m_impl;
    // The plain text reads as the text looked: a symbol font's characters (a heading's
    // bullet, a media line's marker) become the Unicode characters they show, and a picture
    // font's (a media line's icon) are left out, having no text. The RTF keeps them as they
    // are, in their font.
    enum class Kind : signed char { Unknown, Text, Symbol, Picture };
    const std::u32string selected = m.doc.text.substr(m.sel_start, m.sel_length);
    std::u32string chars;
    chars.reserve(selected.size());
    std::vector<Kind> kind(m.doc.fonts.size(), Kind::Unknown);  // per font: not known yet
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const std::uint16_t font = m.doc.At(m.sel_start + i).font;
        if (font >= kind.size()) {
            chars.push_back(selected[i]);
            continue;
        }
        if (kind[font] == Kind::Unknown) {
            const std::string& face = m.doc.fonts[font];
            kind[font] = gfx::IsSymbolFont(face) ? Kind::Symbol : gfx::IsPictureFont(face) ? Kind::Picture : Kind::Text;
        }
        if (kind[font] == Kind::Picture && !IsBreakChar(selected[i])) continue;
        chars.push_back(kind[font] == Kind::Symbol ? gfx::SymbolFontToUnicode(m.doc.fonts[font], selected[i])
                                                   : selected[i]);
    }
    std::string text;
    for (char c : PlainText(chars)) {
        if (c == '\v') {
            text += "\r\n";
        } else {
            text.push_back(c);
        }
    }
    clipboard.SetText(text);
    clipboard.SetRtf(SelRTF());
}

void RichTextEngine::Copy(display::Clipboard& clipboard) const {
    struct Forward : ClipboardTarget {
        explicit Forward(display::Clipboard& c) : clipboard(c) {}
        void SetText(const std::string& text) override { clipboard.SetText(text); }
        void SetRtf(const std::string& rtf) override { clipboard.SetRtf(rtf); }
        display::Clipboard& clipboard;
    } forward(clipboard);
    Copy(forward);
}

std::string RichTextEngine::HeaderText(int index) const { return index == 0 ? m_impl->header_text : std::string(); }
void RichTextEngine::SetHeaderText(int index, const std::string& text) {
    if (index == 0) m_impl->header_text = text;
}
std::string RichTextEngine::FooterText(int index) const { return index == 0 ? m_impl->footer_text : std::string(); }
void RichTextEngine::SetFooterText(int index, const std::string& text) {
    if (index == 0) m_impl->footer_text = text;
}

std::size_t RichTextEngine::MemoryBytes() const {
    const Impl& m = *m_impl;
    return m.doc.MemoryBytes() + m.layout.lines.capacity() * sizeof(detail::LineBox) + sizeof(Impl);
}

}  // namespace vek::richtext
