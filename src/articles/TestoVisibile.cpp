// The text a reader sees of a stored article body, for the full-text index: the RTF read
// down to its visible characters (Windows-1252 bytes), then the article tags replaced by
// what the article view shows for them, and the whole given back as UTF-8, the text the
// full-text index builder takes.
//
// Tags as the view renders them: a heading gives its text (field 4) on a line of its own,
// the article's own tag gives nothing, a link ("L" or a prefix beginning with "A") gives
// its text (field 2), a medium gives its caption (field 2) on a line of its own, without
// the icon glyphs, and formula tags ("F1", "F2") and other references give nothing. A tag
// of another type stays as written. At a tag without its closing mark the reading of tags
// stops and the rest stays as written, as in the view. Missing fields read as empty.
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "articles/ModLemma.h"
#include "articles/TokenRtf.h"
#include "common/Windows1252.h"

namespace vek {

namespace {

// Groups whose text is never shown.
constexpr std::array<std::string_view, 14> kDestinazioniNascoste = {
    "fonttbl", "colortbl", "stylesheet", "info",   "pict",     "object",   "fldinst",
    "header",  "footer",   "listtable",  "themedata", "xmlnstbl", "generator", "listoverridetable",
};

bool Nascosta(std::string_view parola) {
    for (const std::string_view d : kDestinazioniNascoste) {
        if (d == parola) return true;
    }
    return false;
}

// The visible characters of an RTF text, as Windows-1252 bytes; \par and \line give "\n".
std::string TestoDellRtf(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // For each open group: whether its text is hidden.
    std::vector<bool> nascosto{false};
    bool inizio_gruppo = false;
    for (std::size_t i = 0; i < s.size();) {
        const TokenRtf t = LeggiTokenRtf(s, i, true);
        const std::string_view testo = s.substr(i, t.lunghezza);
        i += t.lunghezza;
        const bool primo = inizio_gruppo;
        inizio_gruppo = false;
        switch (t.tipo) {
            case TipoTokenRtf::ApriGruppo:
                nascosto.push_back(nascosto.back());
                inizio_gruppo = true;
                break;
            case TipoTokenRtf::ChiudiGruppo:
                if (nascosto.size() > 1) nascosto.pop_back();
                break;
            case TipoTokenRtf::ParolaDiControllo:
                if (primo && Nascosta(t.nome)) nascosto.back() = true;
                if (nascosto.back()) break;
                if (t.nome == "par" || t.nome == "line") out.push_back('\n');
                if (t.nome == "tab") out.push_back('\t');
                break;
            case TipoTokenRtf::Simbolo:
                if (testo == "\\*" && primo) nascosto.back() = true;
                if (nascosto.back() || testo.size() < 2) break;
                if (testo[1] == '\\' || testo[1] == '{' || testo[1] == '}') out.push_back(testo[1]);
                if (testo[1] == '~') out.push_back(' ');
                break;
            case TipoTokenRtf::Esadecimale:
                if (!nascosto.back()) out.push_back(static_cast<char>(t.byte));
                break;
            case TipoTokenRtf::Testo:
                // Line ends in the RTF code are no text.
                if (nascosto.back()) break;
                for (const char c : testo) {
                    if (c != '\r' && c != '\n') out.push_back(c);
                }
                break;
            case TipoTokenRtf::Incompleto:
                break;
        }
    }
    return out;
}

std::vector<std::string_view> Campi(std::string_view contenuto) {
    std::vector<std::string_view> campi;
    std::size_t da = 0;
    while (true) {
        const std::size_t a = contenuto.find('#', da);
        campi.push_back(contenuto.substr(da, a == std::string_view::npos ? std::string_view::npos : a - da));
        if (a == std::string_view::npos) break;
        da = a + 1;
    }
    return campi;
}

std::string_view Campo(const std::vector<std::string_view>& campi, std::size_t k) {
    return k < campi.size() ? campi[k] : std::string_view();
}

// Whether a heading code names the article itself (its level is 1): the trimmed code,
// padded on the left with zeros to 15 characters, ends with nine zeros; a longer code
// counts as the article's too.
bool CodiceDellArticolo(std::string_view codice) {
    while (!codice.empty() && codice.front() == ' ') codice.remove_prefix(1);
    while (!codice.empty() && codice.back() == ' ') codice.remove_suffix(1);
    if (codice.size() > 15) return true;
    const std::string completo = std::string(15 - codice.size(), '0') + std::string(codice);
    return completo.ends_with("000000000");
}

void SuUnaRiga(std::string& out, std::string_view testo) {
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
    out.append(testo);
    out.push_back('\n');
}

// The tags of a visible text replaced by what the view shows for them.
std::string SenzaTag(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t p = s.find('@', i);
        if (p == std::string_view::npos || p + 2 >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p + 2]))) {
            const std::size_t fino = p == std::string_view::npos ? s.size() : p + 1;
            out.append(s.substr(i, fino - i));
            i = fino;
            continue;
        }
        const char tipo = s[p + 2];
        const char chiusura[] = {'@', '-', tipo};
        const std::size_t q = s.find(std::string_view(chiusura, 3), p + 3);
        if (q == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, p - i));
        const std::vector<std::string_view> campi = Campi(s.substr(p + 3, q - p - 3));
        const std::string_view prefisso = Campo(campi, 0);
        if (tipo == '1') {
            if (!CodiceDellArticolo(prefisso)) SuUnaRiga(out, Campo(campi, 4));
        } else if (tipo == '2') {
            if (prefisso == "M") {
                SuUnaRiga(out, Campo(campi, 2));
            } else if (prefisso == "L" || prefisso.starts_with('A')) {
                out.append(Campo(campi, 2));
            }
        } else {
            out.append(s.substr(p, q + 3 - p));
        }
        i = q + 3;
    }
    return out;
}

}  // namespace

std::string TestoVisibileDelCorpo(const std::string& corpo) {
    return Windows1252ToUtf8(SenzaTag(TestoDellRtf(corpo)));
}

}  // namespace vek
