// Line breaking and small UTF-8 helpers.
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms::detail {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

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
        std::string candidate = current + std::string(word);
        if (measure(candidate) <= width || current.empty()) {
            if (current.empty() && measure(candidate) > width) {
                // A word wider than the line: break it between characters.
                std::string piece;
                std::string_view w = word;
                std::size_t k = 0;
                while (k < w.size() && w[k] == ' ') ++k;
                for (; k < w.size();) {
                    std::size_t n = 1;
                    while (k + n < w.size() && IsContinuation(static_cast<unsigned char>(w[k + n]))) ++n;
                    std::string next = piece + std::string(w.substr(k, n));
                    if (!piece.empty() && measure(next) > width) {
                        out.push_back(piece);
                        piece = std::string(w.substr(k, n));
                    } else {
                        piece = next;
                    }
                    k += n;
                }
                current = piece;
            } else {
                current = candidate;
            }
        } else {
            out.push_back(current);
            std::size_t s = 0;
            while (s < word.size() && word[s] == ' ') ++s;
            current = std::string(word.substr(s));
        }
        i = j;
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
