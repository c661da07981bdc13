// One row of the single-column list: its state, its text, the column of its icon in the
// icon strip and the data its owner keeps with it.
#pragma once

#include <cstdint>
#include <string>

namespace vek::lists {

struct DatoItemLista {
    std::int32_t stato = 0;  // 0 normal, 1 pointer over, 2 pressed; 3, 4, 5 the same disabled
    std::string testo;
    std::string CDCollegati;  // the discs holding the row's object; stored and handed back
    std::int16_t IndiceIconaAggiuntiva = 0;  // 1-based strip column; 0 or less: no icon
    double ItemDataNumerico = 0;
    std::string ItemDataStringa;
};

// Disabled rows are drawn grey and only selectable when the list allows it.
inline bool IsDisabilitato(std::int32_t stato) { return stato >= 3 && stato <= 5; }

}  // namespace vek::lists
