// Writing the full-text engine's configuration files.
#include "startup/CfgFulcrum.h"

#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "common/Windows1252.h"
#include "platform/base/VbError.h"
#include "platform/system/Drives.h"
#include "startup/CCDRom.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

#include <array>
#include <fstream>

namespace vek {
namespace {

// Builds the full-text engine's configuration texts and writes them to disk. CFG_PrepareFulcrum
// walks gDriveTrovati and gCDTrovati in parallel from position 1, turns a drive entry into folders
// with CartelleIndice, composes the text with TestoConfigurazioneFulcrum and hands it to Scrivi.
// Scrivi signals failures by throwing, so its calls sit inside failure-protocol steps. The order
// of this table is the order of the lines in the files.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kChiavi = {{
    {"CAT", ".cat"}, {"CIX", ".cix"}, {"DCT", ".dct"}, {"REF", ".ref"},
    {"DUP", ".dup"}, {"RUP", ".rup"}, {"SRT", ".srt"}, {"LOG", ".Log"},
}};

constexpr std::string_view kFulcrum = "\\Dati\\Fulcrum";

// The index folder of a drive entry, with trailing backslash and as on the PTH line.
std::pair<std::string, std::string> CartelleIndice(const std::string& d) {
    // A lone letter is a drive: "D" gives "D:\Dati\Fulcrum\" for the index files and
    // "D:\Dati\Fulcrum" for PTH.
    if (d.size() == 1) return {d + ":" + std::string(kFulcrum) + "\\", d + ":" + std::string(kFulcrum)};
    if (d.find(':') != std::string::npos) {
        return {EliminaSlash(d) + std::string(kFulcrum) + "\\", EliminaSlash(d) + std::string(kFulcrum)};
    }
    return {d + std::string(kFulcrum) + "\\", EliminaSlash(d) + std::string(kFulcrum)};
}

void Scrivi(const std::string& path, const std::string& testo) {
    // Binary mode keeps the CR LF pairs as written; text mode on Windows would turn each into CR
    // CR LF.
    std::ofstream file(system::ResolvePath(path), std::ios::binary | std::ios::trunc);
    if (!file) throw VbError(76, "CFG_PrepareFulcrum", "Impossibile trovare il percorso");
    file << Utf8ToWindows1252(testo);
    // Flushing brings a write failure out here; left to the destructor, it would go unnoticed.
    file.flush();
    if (!file) throw VbError(61, "CFG_PrepareFulcrum", "Disco pieno");
}

}  // namespace

std::string TestoConfigurazioneFulcrum(std::string_view cartella, std::string_view base, std::string_view pth) {
    std::string testo;
    for (const auto& [chiave, estensione] : kChiavi) {
        // No separator is added, so cartella must end with a backslash: "D:\Dati\Fulcrum\" and
        // "Vekcd1" give "CAT = D:\Dati\Fulcrum\Vekcd1.cat".
        testo += std::string(chiave) + " = " + std::string(cartella) + std::string(base) + std::string(estensione) + "\r\n";
    }
    testo += "PTH = " + std::string(pth) + "\r\n";
    return testo;
}

void CFG_PrepareFulcrum() {
    std::string configurazione;
    std::size_t conta = 0;
    std::string cartella_corrente;
    RunSteps("CFG_PrepareFulcrum", {
        [&] { configurazione = PathProgramma() + "\\Fultext\\"; },
        [&] {
            if (gCDSuHD) {
                gDriveTrovati.assign(10, std::string());
                gCDTrovati.assign(10, 0);
                for (std::int16_t n = 1; n <= 9; ++n) {
                    gDriveTrovati[static_cast<std::size_t>(n)] = PathCd(n);
                    gCDTrovati[static_cast<std::size_t>(n)] = n;
                }
            }
            // Position 0 is not used, so ten entries count as nine. The test for an empty list
            // keeps the unsigned subtraction from wrapping round.
            conta = gDriveTrovati.empty() ? 0 : gDriveTrovati.size() - 1;
        },
    });
    for (std::size_t k = 1; k <= conta && k < gCDTrovati.size(); ++k) {
        const std::string& d = gDriveTrovati[k];
        // An empty entry names no disc folder; a file for it would point nowhere.
        if (d.empty()) continue;
        const auto cartelle = CartelleIndice(d);
        const std::string& cartella = cartelle.first;
        const std::string& pth = cartelle.second;
        // Ends up as the folder of the last non-empty entry, which Vekcod.cfg then names; with no
        // such entry it stays empty.
        cartella_corrente = cartella;
        const std::string base = "Vekcd" + std::to_string(gCDTrovati[k]);
        RunStep("CFG_PrepareFulcrum", [&] {
            Scrivi(configurazione + base + ".cfg", TestoConfigurazioneFulcrum(cartella, base, pth));
        });
    }
    RunSteps("CFG_PrepareFulcrum", {
        [&] {
            Scrivi(configurazione + "Vekcod.cfg", TestoConfigurazioneFulcrum(cartella_corrente, "Vekcod", gBaseDir));
        },
        [&] {
            Scrivi(configurazione + "Vekupd.cfg", TestoConfigurazioneFulcrum(configurazione, "Vekupd", gBaseDir));
        },
    });
}

}  // namespace vek
