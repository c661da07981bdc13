// The end of a printout.
#include "common/FineStampa.h"

#include <optional>

#include "common/ModMsgBox.h"
#include "platform/forms/Printer.h"

namespace vek {

std::string AvvisoStampaSalvata(std::string_view percorso) {
    return "La stampante non \xC3\xA8 al momento disponibile. La stampa \xC3\xA8 stata salvata nel file:\r\n" +
           std::string(percorso);
}

void ChiudiDocumentoStampa() {
    const std::optional<std::string> salvata = forms::GetPrinter().EndDoc();
    if (salvata) MSGBOX_Avviso(AvvisoStampaSalvata(*salvata));
}

}  // namespace vek
