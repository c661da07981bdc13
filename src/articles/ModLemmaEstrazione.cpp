// Extraction of an article from the current disc's article library into the scratch
// folder "ZLemmi\" of the installation folder.
//
// The index and the library come from the disc: a block's offset and length must lie
// within the library's bytes, and a code that could name a file outside the scratch folder
// is refused. Only the program's own scratch files (the
// extracted articles and the picture conversion's bitmap) are cleared from the folder.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "articles/ModLemma.h"
#include "common/DecompressString.h"
#include "common/FailureProtocol.h"
#include "common/PathHelpers.h"
#include "common/TextHelpers.h"
#include "platform/base/RegularFile.h"
#include "platform/base/VbError.h"
#include "platform/jet/Recordset.h"
#include "platform/system/Drives.h"
#include "platform/system/Files.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

// The scratch files the program itself writes in the folder.
constexpr std::string_view kFileDiLavoro[] = {"*.rtf", "tmp.bmp"};

// A code names a file of the scratch folder: it must not lead out of it.
bool CodiceUsabileComeNomeFile(std::string_view codice) {
    if (codice.empty() || codice.find("..") != std::string_view::npos) return false;
    return codice.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

// `lunghezza` bytes from the 1-based position `inizio` of the file; nothing when the range
// is not wholly inside the file, the read fails, or no regular file is there (a FIFO in the
// library's place is refused at once, never waited on). The size the drive tells is not
// looked at: the bytes decide where the file ends.
std::optional<std::string> LeggiBlocco(const std::string& percorso, std::int32_t inizio, std::int32_t lunghezza) {
    if (inizio < 1 || lunghezza < 0) return std::nullopt;
    RegularFile libreria;
    if (!libreria.Open(system::ResolvePath(percorso))) return std::nullopt;
    std::string blocco;
    if (!libreria.ReadAt(static_cast<std::uint64_t>(inizio) - 1, static_cast<std::size_t>(lunghezza), blocco)) {
        return std::nullopt;
    }
    return blocco;
}

bool ScriviFile(const std::string& percorso, std::string_view corpo) {
    std::ofstream out(system::ResolvePath(percorso), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(IntestazioneRTFLemma.data(), static_cast<std::streamsize>(IntestazioneRTFLemma.size()));
    out.write(corpo.data(), static_cast<std::streamsize>(corpo.size()));
    out.put('}');
    out.close();
    return static_cast<bool>(out);
}

std::string Estrai(const std::string& sPrefisso, const std::string& sCodice, std::string& sNomeFile) {
    const std::string cartella = NormalizzaPath(gBaseDir) + "ZLemmi\\";
    IgnoraErrori([&] { system::MkDir(cartella); });
    for (const std::string_view modello : kFileDiLavoro) {
        IgnoraErrori([&] { system::Kill(cartella + std::string(modello)); });
    }
    if (!CodiceUsabileComeNomeFile(sCodice) || !gRsLemmario) return {};

    gRsLemmario->Seek("=", {jet::Value(sPrefisso), jet::Value(sCodice)});
    if (gRsLemmario->NoMatch()) return {};
    const std::int32_t inizio = (*gRsLemmario)["StartOffset"].AsLong();
    const std::int32_t compresso = (*gRsLemmario)["LenTestoCompresso"].AsLong();
    const std::int32_t decompresso = (*gRsLemmario)["LenTestoDecompresso"].AsLong();

    const std::string libreria = RitornaPathNameCompletoDaNomeFile(std::to_string(gNumeroCDCorrente) + "_Lib.lib");
    if (libreria.empty()) return {};
    std::optional<std::string> testo = LeggiBlocco(libreria, inizio, compresso);
    if (!testo || DecompressString(*testo, decompresso) != kZOk) return {};

    sNomeFile = cartella + sCodice + ".rtf";
    sostituisci(*testo, "\\f0 ", "\\f0 \\i0 ");
    if (!ScriviFile(sNomeFile, *testo)) return {};
    return std::move(*testo);
}

}  // namespace

std::string Lemma_ExtractLemma(const std::string& sPrefisso, const std::string& sCodice, std::string& sNomeFile) {
    try {
        return Estrai(sPrefisso, sCodice, sNomeFile);
    } catch (const VbError&) {
        // A failing index or path: the caller tells the user that the article is missing.
        return {};
    }
}

}  // namespace vek
