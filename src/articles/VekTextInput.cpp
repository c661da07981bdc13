// The text view's click and double-click rules.
#include "articles/VekTextInput.h"

#include <algorithm>

#include "platform/richtext/RichTextEngine.h"

namespace vek {

namespace {
// Turns clicks in article text into a link kind or a picked word. A double click passes through
// three functions: SelezioneDoppioClick moves the engine's selection and returns its text,
// ParolaDoppioClick strips that text down to the word, and ParolaConLettera tests it for an ASCII
// letter. Only the first touches the engine; the rest work on plain values and keep no state.
constexpr std::string_view kPunteggiaturaFinale = ",.:;";

void RimuoviTutti(std::string& s, std::string_view what) {
    // The search resumes at the cut, where the following text has moved up. `what` must not be
    // empty: an empty match erases nothing and the loop would never end.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

// Characters of a UTF-8 string.
std::size_t Caratteri(std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "è", two bytes long,
    // is one character.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}
}  // namespace

TipoLinkCliccato ClassificaLink(std::int32_t numero) {
    if (numero == kLinkNessuno || numero == kLinkNessunoMin) return TipoLinkCliccato::Nessuno;
    return numero >= kPrimoLinkMedia ? TipoLinkCliccato::Media : TipoLinkCliccato::Testo;
}

std::string SelezioneDoppioClick(richtext::RichTextEngine& engine, int pos) {
    const auto [start, length] = engine.WordAt(pos);
    if (length == 0) return {};
    auto carattere = [&engine](int p) {
        engine.SetSelStart(p);
        engine.SetSelLength(1);
        return engine.SelText();
    };
    // The engine's word step: over the blanks, breaks and pictures after the word.
    const int n = engine.TextLength();
    const int fine_parola = start + length;
    int fine = fine_parola;
    bool a_capo = false;
    for (; fine < n; ++fine) {
        const std::string c = carattere(fine);
        if (c == "\r" || c == "\n") {
            a_capo = true;
        } else if (c != " " && c != "\t" && c != "\v" && c != "\xC2\xA0" && c != "\xEF\xBF\xBC") {
            break;
        }
    }
    // Within the paragraph, Shift+Left gives back the character after the word.
    if (!a_capo && fine > fine_parola) --fine;
    // Reading characters one by one moved the selection, so it is set anew here. With two blanks
    // in "casa  bella", `fine` reaches 6, steps back to 5, and one blank stays selected.
    engine.SetSelStart(start);
    engine.SetSelLength(fine - start);
    return engine.SelText();
}

std::string ParolaDoppioClick(std::string_view selezione) {
    std::string w(selezione);
    RimuoviTutti(w, "\r\n");
    RimuoviTutti(w, "@");
    const auto primo = w.find_first_not_of(' ');
    if (primo == std::string::npos) return {};
    w = w.substr(primo, w.find_last_not_of(' ') - primo + 1);
    while (!w.empty() && kPunteggiaturaFinale.find(w.back()) != std::string_view::npos) {
        if (Caratteri(w) < 2) return {};
        w.pop_back();
    }
    return w;
}

bool ParolaConLettera(std::string_view parola) {
    return std::any_of(parola.begin(), parola.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace vek
