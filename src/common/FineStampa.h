// The end of a printout: the printer's document is ended and delivered, and when the print
// command could not print it (no printer here), the user is told where the printout was
// kept instead.
#pragma once

#include <string>
#include <string_view>

namespace vek {

// What the notice says of a printout kept in `percorso`.
std::string AvvisoStampaSalvata(std::string_view percorso);

// Ends the printer's document (EndDoc). A printout kept as a file is announced with a
// notice (MSGBOX_Avviso); a failure to deliver it reaches the caller as a VbError, as
// EndDoc raises it.
void ChiudiDocumentoStampa();

}  // namespace vek
