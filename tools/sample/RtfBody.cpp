// Markup to stored RTF body (see RtfBody.h).
#include "RtfBody.h"

#include "Content.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace vek::sample {

namespace {

char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

int Cp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    static const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int k = 0; k < 32; ++k) {
        if (kHigh[k] == cp && cp != 0) return 0x80 + k;
    }
    return -1;
}

std::string HeadingCode(const std::string& article_code, int chapter, int sub, int para) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%03d%03d%03d", chapter % 1000, sub % 1000, para % 1000);
    return article_code.substr(0, 6) + buf;
}

void CheckField(const std::string& s) {
    if (s.find('#') != std::string::npos || s.find('@') != std::string::npos) {
        throw std::logic_error("tag field holds a tag character: " + s);
    }
}

// The heading numbers of the article so far; each heading takes the next code of its level.
struct Titoli {
    const std::string& code;
    int chapter = 0, sub = 0, para = 0;

    // The heading tag of a heading of `level` (2 chapter, 3 sub-chapter, 4 paragraph).
    std::string Tag(std::size_t level, const std::string& text) {
        CheckField(text);
        if (level == 2) {
            ++chapter;
            sub = para = 0;
        } else if (level == 3) {
            ++sub;
            para = 0;
        } else if (level == 4) {
            ++para;
        } else {
            throw std::logic_error("heading level out of range: " + text);
        }
        return "@@1" + HeadingCode(code, chapter, level >= 3 ? sub : 0, level >= 4 ? para : 0) + "####" +
               RtfText(text) + "@-1";
    }
};

// "c.s.p" chapter groups of a link to a part of an article.
std::string ChapterGroups(int article, const std::string& groups) {
    int c = 0, s = 0, p = 0;
    if (std::sscanf(groups.c_str(), "%d.%d.%d", &c, &s, &p) < 1) throw std::logic_error("bad chapter groups: " + groups);
    return HeadingCode(ArticleCode(article), c, s, p);
}

// Inline markup of one paragraph to RTF.
std::string Inline(const std::string& text, const CaptionLookup& caption, Titoli& titoli, bool* only_media) {
    std::string out;
    bool italic = false;
    *only_media = false;
    std::size_t i = 0;
    std::string plain;  // text outside braces, to tell a media-only paragraph
    while (i < text.size()) {
        if (text[i] == '{') {
            const auto close = text.find('}', i);
            if (close == std::string::npos) throw std::logic_error("unclosed markup: " + text);
            const std::string inner = text.substr(i + 1, close - i - 1);
            const auto bar = inner.find('|');
            const std::string head = inner.substr(0, bar);
            const std::string shown = bar == std::string::npos ? "" : inner.substr(bar + 1);
            CheckField(shown);
            if (inner == "(" || inner == ")") {
                // A raw group brace, for runs such as {\scaps ...}.
                out += inner == "(" ? "{" : "}";
            } else if (head.rfind("R:", 0) == 0) {
                // A raw control word, written as it stands ("fs28", "scaps", "scaps0", "plain").
                out += "\\" + head.substr(2) + " ";
            } else if (inner.size() > 3 && inner[0] == 'H' && inner[2] == ':' && inner[1] >= '2' && inner[1] <= '5') {
                out += titoli.Tag(static_cast<std::size_t>(head[1] - '0'), inner.substr(3));
            } else if (head.rfind("L:", 0) == 0) {
                const auto colon = head.find(':', 2);
                const int article = std::stoi(head.substr(2));
                const std::string target =
                    colon == std::string::npos ? ArticleCode(article) : ChapterGroups(article, head.substr(colon + 1));
                out += "@@2L#" + target + "#" + RtfText(shown) + "@-2";
            } else if (head.rfind("A:", 0) == 0) {
                const auto colon = head.find(':', 2);
                out += "@@2" + head.substr(2, colon - 2) + "#" + head.substr(colon + 1) + "#" + RtfText(shown) + "@-2";
            } else if (head.rfind("M:", 0) == 0) {
                // "{M:code|caption}" names its own caption, so that it can show a medium the
                // media table does not hold (or hold it without changing the medium's discs).
                const std::string code = head.substr(2);
                const std::string cap = bar == std::string::npos ? caption(code) : shown;
                if (cap.empty()) throw std::logic_error("medium without caption: " + code);
                CheckField(cap);
                out += "@@2M#" + code + "#" + RtfText(cap) + "@-2";
            } else if (head.rfind("F:", 0) == 0) {
                const auto colon = head.find(':', 2);
                out += "{\\i " + RtfText(shown) + "}@@2" + head.substr(2, colon - 2) + "#" + head.substr(colon + 1) +
                       "#" + RtfText(shown) + "@-2";
            } else {
                throw std::logic_error("unknown markup: " + inner);
            }
            i = close + 1;
            continue;
        }
        if (text[i] == '*') {
            out += italic ? "}" : "{\\i ";
            italic = !italic;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != '{' && text[i] != '*') ++i;
        const std::string chunk = text.substr(start, i - start);
        plain += chunk;
        out += RtfText(chunk);
    }
    if (italic) throw std::logic_error("unclosed italic: " + text);
    *only_media = plain.find_first_not_of(' ') == std::string::npos && text.rfind("{M:", 0) == 0;
    return out;
}

}  // namespace

std::string ToWindows1252(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = Cp1252(NextCodePoint(utf8, i));
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::string RtfText(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else {
            const int b = Cp1252(cp);
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\'%02x", b < 0 ? '?' : b);
            out += buf;
        }
    }
    return out;
}

std::string BuildRtfBody(const std::string& prefix, const std::string& code, const std::string& title,
                         const std::string& markup, const CaptionLookup& caption) {
    (void)prefix;
    CheckField(title);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= markup.size()) {
        const auto nl = markup.find('\n', start);
        lines.push_back(markup.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // Every paragraph starts afresh and names the normal size: the viewer scales the sizes
    // a body names to the reader's text size, and \plain alone would leave 12 points.
    const std::string paragraph = "\\pard\\plain\\f0\\fs20 ";
    const std::string centred = "\\pard\\plain\\qc\\f0\\fs20 ";
    std::string body;
    Titoli titoli{code};
    bool first = true;
    for (const auto& line : lines) {
        if (line.empty()) continue;
        std::string rtf = paragraph;
        if (first) {
            // The object's own tag opens the body; it leaves no text behind.
            rtf += "@@1" + code + "####" + RtfText(title) + "@-1";
            first = false;
        }
        if (line == "{E}") {
            // An empty paragraph.
        } else if (line.rfind("=", 0) == 0) {
            const auto level = line.find_first_not_of('=');
            rtf += titoli.Tag(level, line.substr(level + 1));
        } else {
            bool only_media = false;
            const std::string text = Inline(line, caption, titoli, &only_media);
            if (only_media) rtf = centred + rtf.substr(paragraph.size());
            rtf += text;
        }
        body += rtf + "\\par\r\n";
    }
    return body;
}

}  // namespace vek::sample
