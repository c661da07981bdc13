// Picture file choice.
#include "common/ApriImmagine.h"

#include "common/PathHelpers.h"
#include "common/TextHelpers.h"

namespace vek {

FileImmagine ScegliFileImmagine(std::string_view percorso, std::string_view base_dir,
                                std::string_view dir_bmp_comuni) {
    const std::size_t slash = percorso.rfind('\\');
    const std::string nome(slash == std::string_view::npos ? percorso : percorso.substr(slash + 1));
    const std::string cartella(slash == std::string_view::npos ? std::string_view() : percorso.substr(0, slash + 1));
    const std::string senza_disco = EstraiSoloPathSenzaDisco(cartella);
    // The installation folder is joined with its separator whether or not it ends in one.
    const std::string base = NormalizzaPath(base_dir);
    if (LCase("\\" + senza_disco) == LCase(dir_bmp_comuni)) {
        return {base + "." + std::string(dir_bmp_comuni) + nome, false};
    }
    if (nome.starts_with("0_")) {
        return {base + ".\\" + senza_disco + nome, false};
    }
    return {std::string(percorso), true};
}

}  // namespace vek
