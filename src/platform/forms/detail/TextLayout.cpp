// Line breaking and small UTF-8 helpers.
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms::detail {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Breaks a word wider than the line into pieces that fit: each piece ends just after the
// last path separator that fits, or, with none, at the last character that fits (one
// character at least, so every piece moves on). The last piece is left in `word`.
void BreakLongWord(std::string& word, int width, const MeasureFn& measure, std::vector<std::string>& out) {
    while (measure(word) > width) {
        std::size_t fits = 0;       // bytes of the longest prefix that fits
        std::size_t separator = 0;  // bytes up to and with the last separator in it
        for (std::size_t k = 0; k < word.size();) {
            std::size_t n = 1;
            while (k + n < word.size() && IsContinuation(static_cast<unsigned char>(word[k + n]))) ++n;
            if (fits > 0 && measure(std::string_view(word).substr(0, k + n)) > width) break;
            fits = k + n;
            if (IsPathSeparator(word[k])) separator = fits;
            k += n;
        }
        const std::size_t cut = separator > 0 && separator < word.size() ? separator : fits;
        if (cut >= word.size()) break;
        out.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
}

void WrapLine(std::string_view line, int width, const MeasureFn& measure, std::vector<std::string>& out) {
    if (width < 0 || measure(line) <= width) {
        out.emplace_back(line);
        return;
    }
    std::string current;
    std::size_t i = 0;
    while (i < line.size()) {
        // The next word with the spaces before it.
        std::size_t j = i;
        while (j < line.size() && line[j] == ' ') ++j;
        while (j < line.size() && line[j] != ' ') ++j;
        std::string_view word = line.substr(i, j - i);
        i = j;
        std::string candidate = current + std::string(word);
        if (current.empty() || measure(candidate) <= width) {
            current = std::move(candidate);
        } else {
            // The word starts the next line, without the spaces before it.
            out.push_back(current);
            current = std::string(word.substr(std::min(word.find_first_not_of(' '), word.size())));
        }
        // A word wider than a whole line (a path, say) is broken rather than cut off.
        BreakLongWord(current, width, measure, out);
    }
    out.push_back(current);
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width, const MeasureFn& measure) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            WrapLine(text.substr(start, i - start), width, measure, out);
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    return out;
}

std::string StripMnemonic(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

std::size_t Utf8Offset(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    while (i < text.size() && chars > 0) {
        ++i;
        while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
        --chars;
    }
    return i;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    }
    return n;
}

std::string Utf8Encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace vek::forms::detail
