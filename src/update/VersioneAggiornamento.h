// The version texts of the online update: the update site's "release.txt" (major, minor,
// then build and revision together, two digits each: "1.0.0005") and the program's own
// file version, each made into four parts that are compared and shown as two digits.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

// The value of one part: the number at its start, blanks, tabs and line feeds skipped; a
// part without a number is 0.
double ValoreParteVersione(std::string_view parte);

// The shown form of a part: the last two characters of its value plus 1000 ("05" for 5,
// "23" for 123).
std::string FormaVisibileParte(std::string_view parte);

// The site's version: the text with its spaces removed at both ends (line breaks stay),
// split at "."; nothing when it has fewer than three parts. Parts after the third are
// ignored.
struct VersioneSito {
    std::string s0, s1, s2;
};
std::optional<VersioneSito> LeggiVersioneSito(std::string_view testo);

// The program's version from the twelve-digit form of its file version ("001000000005"):
// characters 2-3, 5-6, 8-9 and the last two.
struct VersioneProgramma {
    std::array<std::string, 4> p;
};
VersioneProgramma LeggiVersioneProgramma(std::string_view forma_breve);

// "01.00.00.06": S0, S1, the first two and the last two characters of S2.
std::string TestoVersioneSito(const VersioneSito& sito);
// "01.00.00.05": P0 to P3.
std::string TestoVersioneProgramma(const VersioneProgramma& programma);

// Whether the site's version is newer: the majors, then the minors, then the value of P2
// followed by P3 against the value of S2.
bool VersioneSitoPiuRecente(const VersioneProgramma& programma, const VersioneSito& sito);

}  // namespace vek
