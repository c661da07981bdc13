// The file locator: every data file is named by a bare file name and found under one of
// three roots (installation folder, program folder, root of a disc of the set), the folder
// chosen from the name's extension and first characters. It never opens a file; callers
// test the result for existence. Paths are in Windows form, roots without a trailing
// backslash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Avanti.h"

namespace vek {

inline constexpr std::string_view kMsgPathProgrammaNonTrovato = "Non trovato il path programma!!";

// The full path of a bare file name (a folder part is ignored); "" when no rule knows it.
std::string RitornaPathNameCompletoDaNomeFile(std::string_view nome_file);

// The extension (".JPG", ...) of a medium's own file (quale_file 1) or of its supporting
// picture (any other value), from the character codes of its type and sub-type; nothing
// for a type outside the table.
std::optional<std::string> RitornaEstensioneDaTipoFile(std::int32_t tipo, std::int32_t sotto_tipo,
                                                       std::int16_t quale_file);

// The installation folder (worked out once, then kept for the run).
std::string PathDirectoryMoravent2001();
// The folder that holds the program file (worked out once, then kept for the run).
std::string PathProgramma();
// The root of the drive holding disc n, as the drives are now: nothing is asked for (the
// current disc never is). When the disc is not in a drive the answer is "" (never the root
// of another disc). While the DVD is current, a disc in a drive of its own answers that
// drive, any other the DVD's drive.
std::string PathCd(std::int16_t n);
// The same in `radice`, asking for another disc than the current one that is not in a drive
// through the disc change (which runs the loop); a refusal ends the program. Answers whether
// the caller may go on: false when the loop began the program's end while asking.
Avanti RichiediPathCd(std::int16_t n, std::string& radice);

// Starts the old OLE companion server when the platform has one; on this platform there
// is none, and only the trace line is written.
void InizializzaMoravent2001();

// The folder from which the program runs (a Linux folder); tests may replace it.
void SetCartellaEseguibile(std::function<std::filesystem::path()> cartella);
// Forgets the two cached folders (tests, and a new start in the same process).
void DimenticaCartelleInstallazione();

}  // namespace vek
