// One-call wrappers over the program's message box: a yes/no question and a notice.
#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

// Asks `testo` under `titolo` with "Sì" and "No"; answers vbYes, vbNo, or 0 when no button
// was pressed.
std::int32_t MSGBOX_RichiestaConferma(std::string_view testo, std::string_view titolo);

// Shows `testo` under "AVVISO" with one "Ok" button and returns when it is closed.
void MSGBOX_Avviso(std::string_view testo);

}  // namespace vek
