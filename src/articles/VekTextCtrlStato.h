// The text view's state, shared by its source files (VekTextCtrl.cpp: loads, colours and
// icons; VekTextCtrlLayout.cpp: layout, scroll bars and input).
#pragma once

#include <memory>
#include <vector>

#include "articles/FiltroCaricamento.h"
#include "articles/VekTextCtrl.h"
#include "controls/ScrollbarZel2001.h"

namespace vek {

struct VekTextCtrl::Impl {
    richtext::RichTextEngine engine;
    std::shared_ptr<controls::ScrollbarZel2001> scroll_v;
    std::shared_ptr<controls::ScrollbarZel2001> scroll_h;
    std::vector<DatoMediaBookmark> icone;
    std::int32_t icona_segnata = -1;
    bool auto_refresh = false;
    std::weak_ptr<forms::PictureBox> pulsanti;
    // The four colours, as the old control held them.
    double back_color = 0;
    double colore_cd = 0;
    double fore_color = 0;
    double fore_color_hilight = 0;
    // The load filter and whether its end has been handed to the engine.
    FiltroCaricamento filtro;
    bool fine_consegnata = false;
    // The rest of a long text is laid out when the program is next idle.
    bool completamento_pianificato = false;
};

// A pixel in twips, across and down.
int TwipsX();
int TwipsY();

}  // namespace vek
