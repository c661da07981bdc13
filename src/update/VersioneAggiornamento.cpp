// Reading, showing and comparing the online update's version texts.
#include "update/VersioneAggiornamento.h"

#include <cmath>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"

namespace vek {

namespace {

// Turns the site's and the program's version texts into parts that can be shown alike and
// compared. Reading only cuts the texts; the parts stay text until a comparison or a display turns
// them into numbers through ValoreParteVersione, so an overflowing part raises its error there and
// not while reading.
constexpr int kOverflow = 6;

std::string_view Sinistra(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }
// Capping the count at the length keeps the subtraction from wrapping below zero; a text shorter
// than n comes back whole.
std::string_view Destra(std::string_view s, std::size_t n) { return s.substr(s.size() - std::min(n, s.size())); }

std::string_view SenzaSpazi(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Gives at least one part, and empty ones between adjacent separators: "1..5" yields "1", "" and
// "5". The parts are views, so the text must outlive them.
std::vector<std::string_view> Dividi(std::string_view s, char sep) {
    std::vector<std::string_view> parti;
    for (;;) {
        const std::size_t at = s.find(sep);
        parti.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parti;
        s.remove_prefix(at + 1);
    }
}

}  // namespace

double ValoreParteVersione(std::string_view parte) {
    const double v = vb::Val(parte);
    if (!std::isfinite(v)) throw VbError(kOverflow, "EseguiCollegamento", "Overflow");
    return v;
}

std::string FormaVisibileParte(std::string_view parte) {
    const std::string testo = vb::CStr(ValoreParteVersione(parte) + 1000.0, vb::UserDecimalSeparator());
    return std::string(Destra(testo, 2));
}

std::optional<VersioneSito> LeggiVersioneSito(std::string_view testo) {
    const std::vector<std::string_view> parti = Dividi(SenzaSpazi(testo), '.');
    if (parti.size() < 3) return std::nullopt;
    return VersioneSito{std::string(parti[0]), std::string(parti[1]), std::string(parti[2])};
}

VersioneProgramma LeggiVersioneProgramma(std::string_view forma_breve) {
    auto mezzo = [&](std::size_t inizio) {
        // A text too short for a part gives an empty one, which counts as 0; substr alone would
        // throw for a start beyond the end.
        return inizio < forma_breve.size() ? std::string(forma_breve.substr(inizio, 2)) : std::string();
    };
    return VersioneProgramma{{mezzo(1), mezzo(4), mezzo(7), std::string(Destra(forma_breve, 2))}};
}

std::string TestoVersioneSito(const VersioneSito& sito) {
    return FormaVisibileParte(sito.s0) + "." + FormaVisibileParte(sito.s1) + "." +
           FormaVisibileParte(Sinistra(sito.s2, 2)) + "." + FormaVisibileParte(Destra(sito.s2, 2));
}

std::string TestoVersioneProgramma(const VersioneProgramma& programma) {
    return FormaVisibileParte(programma.p[0]) + "." + FormaVisibileParte(programma.p[1]) + "." +
           FormaVisibileParte(programma.p[2]) + "." + FormaVisibileParte(programma.p[3]);
}

bool VersioneSitoPiuRecente(const VersioneProgramma& programma, const VersioneSito& sito) {
    const double p0 = ValoreParteVersione(programma.p[0]), s0 = ValoreParteVersione(sito.s0);
    if (p0 < s0) return true;
    if (p0 > s0) return false;
    const double p1 = ValoreParteVersione(programma.p[1]), s1 = ValoreParteVersione(sito.s1);
    if (p1 < s1) return true;
    if (p1 > s1) return false;
    // The two texts are joined, not added, to match the form of S2: "00" and "05" make "0005",
    // whose 5 is below the 6 of "0006". Equal values answer false.
    return ValoreParteVersione(programma.p[2] + programma.p[3]) < ValoreParteVersione(sito.s2);
}

}  // namespace vek
