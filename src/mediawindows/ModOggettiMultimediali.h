// Media file names: the full path a media control opens for a medium's type and bare file
// name, and the preview bitmap that stands in for a medium whose file is missing.
#pragma once

#include <string>

namespace vek {

// The file name (without folder) of the preview bitmap of a media type, given as its
// character ("5") or as the decimal text of its character code ("53"); "" for a type
// without one.
std::string NomeFilePreview(std::string tipo);

// The full path of a medium's file (name with extension). An old ending is looked for
// under its new one, whatever its case ("FIF" as "JPG", "XLS" as "ZEL", "WAV" as "MP3").
// When no file is there the type's preview bitmap is answered instead, and `tipo` becomes
// the picture type in the form it was given ("50" or "2"); a type without a preview
// answers "" and keeps its type. An empty type goes to the failure protocol and answers "".
std::string NomeFileMediaCompletoDaTipoMediaENomeFile(std::string& tipo, const std::string& nome_file);

}  // namespace vek
