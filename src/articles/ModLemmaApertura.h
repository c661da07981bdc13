// The pure parts of opening an article by its key: what a requested code asks for (the
// heading targets and the whole-article code the store knows) and which discs hold it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek {

// A requested article code taken apart.
struct CodiceLemmaRichiesto {
    std::optional<std::string> capitolo;       // characters 7 to 9, when the code is longer than 6
    std::optional<std::string> sottocapitolo;  // characters 10 to 12, when longer than 9
    std::optional<std::string> paragrafo;      // characters 13 to 15, when longer than 12
    std::string codice_intero;                 // the article number, trimmed, + "000000000"
};
CodiceLemmaRichiesto ScomponiCodiceLemma(const std::string& codice);

// The discs 1 to 8 whose place in the presence string is anything but "N" (a place past
// the string's end included), ascending. The DVD's place (9) is not looked at: the DVD
// needs no change.
std::vector<std::int32_t> DischiDaPresenzaLemma(const std::string& presenza);

}  // namespace vek
