// One item of the tree list: its place in the outline, its node and display states, the
// text shown and three data fields the owner keeps with it.
#pragma once

#include <cstdint>
#include <string>

namespace vek::lists {

struct DatoItemTlist {
    std::int32_t Livello = 0;            // outline level, 1 for the top level
    std::int32_t StatoSottolivello = 0;  // 0 no children, 1 open, 2 closed
    bool Visible = false;                // shown (not hidden inside a closed node)
    std::int32_t stato = 0;              // 0 normal, 1 pointer over, 2 pressed; 3-5 stored only
    std::string testo;
    std::string CDCollegati;             // the discs holding the item's object; only stored
    std::int16_t IndiceIconaAggiuntiva = 0;
    double ItemDataNumerico = 0;
    std::string ItemDataStringa;
};

}  // namespace vek::lists
