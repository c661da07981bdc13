// The RTF writer: the document or a part of it as one complete RTF document in ASCII.
// Every format change restates the whole character format after \plain, so each run
// reads back alone; link numbers travel in the engine's own word \vklink, which other
// readers skip as an unknown word.
#include <algorithm>
#include <map>

#include "platform/base/VbError.h"
#include "platform/richtext/detail/Codepage.h"
#include "platform/richtext/detail/Rtf.h"

namespace vek::richtext::detail {

namespace {

void AppendHex(std::string& out, std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
}

// Characters written as they stand: printable ASCII but RTF's own three.
bool IsPlainAscii(char32_t c) { return c >= 0x20 && c < 0x7F && c != U'\\' && c != U'{' && c != U'}'; }

void AppendChar(std::string& out, char32_t c) {
    if (c == U'\\' || c == U'{' || c == U'}') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
    } else if (c == U'\t') {
        out += "\\tab ";
    } else if (c == U'\v') {
        out += "\\line ";
    } else if (c == U'\u00A0') {
        out += "\\~";
    } else if (c >= 0x20 && c < 0x7F) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
        // Other control characters have no RTF form and are dropped.
    } else if (auto byte = ByteOf1252(c)) {
        out += "\\'";
        AppendHex(out, *byte);
    } else {
        auto unicode = [&out](char32_t u) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))) + "?";
        };
        if (c > 0xFFFF) {
            char32_t v = c - 0x10000;
            unicode(0xD800 + (v >> 10));
            unicode(0xDC00 + (v & 0x3FF));
        } else {
            unicode(c);
        }
    }
}

struct Tables {
    std::map<std::uint16_t, int> fonts;     // document font id -> RTF index
    std::map<gfx::Color, int> colors;       // colour -> RTF index (from 1)
};

void AppendParagraph(std::string& out, const Document& doc, const Format& f) {
    out += "\\pard";
    switch (f.align) {
        case Align::Left: break;
        case Align::Right: out += "\\qr"; break;
        case Align::Center: out += "\\qc"; break;
        case Align::Justify: out += "\\qj"; break;
    }
    if (f.left_indent) out += "\\li" + std::to_string(f.left_indent);
    if (f.right_indent) out += "\\ri" + std::to_string(f.right_indent);
    if (f.first_indent) out += "\\fi" + std::to_string(f.first_indent);
    if (f.space_before) out += "\\sb" + std::to_string(f.space_before);
    if (f.space_after) out += "\\sa" + std::to_string(f.space_after);
    for (std::int32_t stop : doc.tab_sets[f.tabs]) out += "\\tx" + std::to_string(stop);
}

void AppendCharacter(std::string& out, const Tables& t, const Format& f) {
    out += "\\plain\\f" + std::to_string(t.fonts.at(f.font)) + "\\fs" + std::to_string(f.size);
    if (f.bold) out += "\\b";
    if (f.italic) out += "\\i";
    if (f.underline) out += "\\ul";
    if (f.strike) out += "\\strike";
    if (f.smallcaps) out += "\\scaps";
    if (f.caps) out += "\\caps";
    if (f.color != kAutoColor) out += "\\cf" + std::to_string(t.colors.at(f.color));
    if (f.offset > 0) out += "\\up" + std::to_string(f.offset);
    if (f.offset < 0) out += "\\dn" + std::to_string(-f.offset);
    if (f.link) out += "\\vklink" + std::to_string(f.link);
    out.push_back(' ');
}

void AppendPicture(std::string& out, const Picture& pic) {
    std::string blip = pic.blip;
    const std::vector<std::uint8_t>* data = pic.data.get();
    std::vector<std::uint8_t> encoded;
    if ((!data || data->empty() || blip == "bmp") && pic.bitmap) {
        try {
            encoded = gfx::EncodePng(*pic.bitmap);
            data = &encoded;
            blip = "png";
        } catch (const VbError&) {
            return;
        }
    }
    if (!data) return;
    out += "{\\pict";
    if (blip == "png") out += "\\pngblip";
    else if (blip == "jpeg") out += "\\jpegblip";
    else if (blip == "dib") out += "\\dibitmap0";
    else if (blip == "emf") out += "\\emfblip";
    else if (blip == "ddb") out += "\\wbitmap0";
    else out += "\\wmetafile8";
    if (pic.bitmap) {
        out += "\\picw" + std::to_string(pic.bitmap->Width()) + "\\pich" + std::to_string(pic.bitmap->Height());
    }
    out += "\\picwgoal" + std::to_string(pic.width_twips) + "\\pichgoal" + std::to_string(pic.height_twips);
    out += "\r\n";
    for (std::size_t i = 0; i < data->size(); ++i) {
        AppendHex(out, (*data)[i]);
        if (i % 64 == 63) out += "\r\n";
    }
    out += "}";
}

}  // namespace

std::string WriteRtf(const Document& doc, std::size_t pos, std::size_t count) {
    pos = std::min(pos, doc.Length());
    count = std::min(count, doc.Length() - pos);
    const std::size_t end = pos + count;

    Tables t;
    auto note = [&t](const Format& f) {
        t.fonts.emplace(f.font, 0);
        if (f.color != kAutoColor) t.colors.emplace(f.color, 0);
    };
    // A run of one format needs one look at the tables, not one per character.
    std::uint32_t noted = UINT32_MAX;
    for (std::size_t i = pos; i < end; ++i) {
        if (doc.fmt[i] == noted) continue;
        noted = doc.fmt[i];
        note(doc.formats[noted]);
    }
    const Format& first_para = doc.ParagraphFormat(pos);
    note(first_para);
    int index = 0;
    for (auto& [id, n] : t.fonts) n = index++;
    index = 1;
    for (auto& [c, n] : t.colors) n = index++;

    std::string out;
    out.reserve(count * 2 + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (auto& [id, n] : t.fonts) {
        out += "{\\f" + std::to_string(n);
        const std::string& name = doc.fonts[id];
        // Characters are stored as code points whatever the font, so every font is
        // written with the ANSI character set and reads back to the same characters.
        out += "\\fnil\\fcharset0 ";
        for (char32_t c : Utf8ToU32(name))
            if (c != U';' && c >= 0x20) AppendChar(out, c);
        out += ";}";
    }
    out += "}{\\colortbl;";
    for (auto& [c, n] : t.colors)
        out += "\\red" + std::to_string(gfx::RedOf(c)) + "\\green" + std::to_string(gfx::GreenOf(c)) + "\\blue" +
               std::to_string(gfx::BlueOf(c)) + ";";
    out += "}\r\n";

    bool paragraph_start = true;
    std::uint32_t current = UINT32_MAX;
    for (std::size_t i = pos; i < end;) {
        if (paragraph_start) {
            AppendParagraph(out, doc, doc.ParagraphFormat(i));
            current = UINT32_MAX;
            paragraph_start = false;
        }
        const char32_t c = doc.text[i];
        const std::size_t brk = IsBreakChar(c) ? doc.BreakLength(i) : 0;
        if (brk) {
            if (doc.fmt[i] != current) {
                AppendCharacter(out, t, doc.At(i));
                current = doc.fmt[i];
            }
            out += "\\par\r\n";
            i += std::min(brk, end - i);
            paragraph_start = true;
            continue;
        }
        if (doc.fmt[i] != current) {
            AppendCharacter(out, t, doc.At(i));
            current = doc.fmt[i];
        }
        if (IsPlainAscii(c)) {
            // A run of one format's plain characters goes out as it stands.
            std::size_t run = i + 1;
            while (run < end && doc.fmt[run] == current && IsPlainAscii(doc.text[run])) ++run;
            const std::size_t at = out.size();
            out.resize(at + (run - i));
            for (std::size_t k = i; k < run; ++k) out[at + (k - i)] = static_cast<char>(doc.text[k]);
            i = run;
            continue;
        }
        if (IsObjectChar(c)) {
            std::size_t obj = c - kObjectBase;
            if (obj < doc.objects.size()) AppendPicture(out, doc.objects[obj]);
        } else {
            AppendChar(out, c);
        }
        ++i;
    }
    // An empty last paragraph still carries its paragraph format.
    if (paragraph_start) AppendParagraph(out, doc, doc.ParagraphFormat(end));
    out += "}";
    return out;
}

}  // namespace vek::richtext::detail
