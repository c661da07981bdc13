// Media file names and their previews.
#include "mediawindows/ModOggettiMultimediali.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "startup/ModGloMoravent.h"

namespace vek {

namespace {

// Turns a medium's type and bare file name into the path to open, falling back on a stock preview
// bitmap. The type comes as one character or as the decimal text of its code, and both forms are
// reduced to one integer before the preview table is searched. The path function rewrites old
// endings, tests for the file, and only then looks for a preview, reporting that swap through its
// in-out type.
struct Anteprima {
    char tipo;
    std::string_view file;
};

constexpr std::array<Anteprima, 14> kAnteprime{{
    {'1', "0_PreviewImmagini.bmp"},    {'2', "0_PreviewImmagini.bmp"},
    {'3', "0_PreviewAudio.bmp"},       {'4', "0_PreviewFilmati.bmp"},
    {'5', "0_PreviewAnimazioni.bmp"},  {'6', "0_PreviewTabelle.bmp"},
    {'7', "0_PreviewCartine.bmp"},     {'8', "0_PreviewImmagini.bmp"},
    {'9', "0_PreviewAudio.bmp"},       {'A', "0_PreviewImmagini.bmp"},
    {'B', "0_PreviewImmagini.bmp"},    {'H', "0_PreviewTabelleClimatiche.bmp"},
    {'I', "0_PreviewTabelleEconomiche.bmp"}, {'Q', "0_PreviewVisiteVirtuali.bmp"},
}};

// Old endings looked for under their new ones.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFinali{{
    {"FIF", "JPG"}, {"JPG", "JPG"}, {"XLS", "ZEL"}, {"WAV", "MP3"}, {"MP3", "MP3"},
}};

// The decimal form: more than one character, all a number.
std::optional<int> CodiceDecimale(const std::string& tipo) {
    // A single digit is the character itself, not a number: "5" ends up as code 53, the same as
    // "53".
    if (tipo.size() < 2) return std::nullopt;
    int codice = 0;
    const auto [fine, errore] = std::from_chars(tipo.data(), tipo.data() + tipo.size(), codice);
    // The whole text must parse and fit an int; "5A" is refused here, and CodiceTipo then takes
    // its first character, giving 53.
    if (errore != std::errc() || fine != tipo.data() + tipo.size()) return std::nullopt;
    return codice;
}

// The type's character code, from either form; VbError 5 for an empty type.
int CodiceTipo(const std::string& tipo) {
    if (const auto codice = CodiceDecimale(tipo)) return *codice;
    if (tipo.empty()) throw VbError(5, "NomeFileMediaCompletoDaTipoMediaENomeFile", "Chiamata di routine o argomento non validi");
    return static_cast<unsigned char>(tipo.front());
}

}  // namespace

std::string NomeFilePreview(std::string tipo) {
    // Leaves before CodiceTipo, which throws on an empty type.
    if (tipo.empty()) return {};
    const int codice = CodiceTipo(tipo);
    const auto it = std::find_if(kAnteprime.begin(), kAnteprime.end(),
                                 [&](const Anteprima& a) { return static_cast<unsigned char>(a.tipo) == codice; });
    return it == kAnteprime.end() ? std::string() : std::string(it->file);
}

std::string NomeFileMediaCompletoDaTipoMediaENomeFile(std::string& tipo, const std::string& nome_file) {
    std::string path;
    RunStep("NomeFileMediaCompletoDaTipoMediaENomeFile", [&] {
        const bool decimale = CodiceDecimale(tipo).has_value();
        const int codice = CodiceTipo(tipo);
        std::string nome = nome_file;
        // On a shorter name, size() - 3 would wrap around.
        if (nome.size() >= 3) {
            std::string finale = nome.substr(nome.size() - 3);
            std::transform(finale.begin(), finale.end(), finale.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            // The ending is compared in upper case and not read again after a replacement, so one
            // rewrite cannot trigger another: "a.wav" becomes "a.MP3". The JPG and MP3 pairs that
            // map to themselves only normalise case.
            for (const auto& [vecchio, nuovo] : kFinali) {
                if (finale == vecchio) nome.replace(nome.size() - 3, 3, nuovo);
            }
        }
        path = RitornaPathNameCompletoDaNomeFile(nome);
        if (IsFile(path)) return;
        // A type without a preview has nothing to stand in for its file: no path, and
        // the type stays as it was.
        const std::string preview = NomeFilePreview(std::to_string(codice));
        if (preview.empty()) {
            path.clear();
            return;
        }
        path = RitornaPathNameCompletoDaNomeFile(preview);
        // '2' has character code 50, so "53" comes back as "50" and "5" as "2".
        tipo = decimale ? "50" : "2";
    });
    return path;
}

}  // namespace vek
