// The two ways other parts of the program put a medium into the shared media window: by the
// medium's code (the end of every road to environment 2) and by explicit data (the
// human-body atlas's panoramas).
#pragma once

#include <cstdint>
#include <string>

#include "common/Avanti.h"

namespace vek {

namespace forms {
class Control;
class Form;
}  // namespace forms

// What showing a medium by its code came to.
// The road runs the loop: its answer cannot be dropped.
enum class [[nodiscard]] EsitoMostraMedia {
    Mostrato,     // the medium is in the media window
    NonTrovato,   // the media table has no such medium: nothing was touched
    Rifiutato,    // not shown: its disc was not brought, or its rows could not be read
    Interrotto,   // the loop closed the window, showed another medium in it or began the
                  // program's end: the caller returns at once
};

// Shows the medium ("M", `codice`) in the shared media window, owned by `proprietaria`
// when given. `prefisso` is the caller's link prefix: it finds the catalogue row (the
// medium's discs) and decides the Link button. `mostra_didascalia` shows or hides the
// caption. A medium on another disc asks for that disc; a refusal unloads the window, as
// does a medium whose rows cannot be read (reported first). A window not yet loaded is
// opened as the standalone media window first.
EsitoMostraMedia Media_MostraOggettoPerCodice(const std::string& prefisso, const std::string& codice,
                                              forms::Form* proprietaria, bool mostra_didascalia);

// Shows a medium given by its type (character or decimal code), bare file names with
// their extensions, title and caption (rich text when it holds "\rtf1", else plain) in the
// shared media window, opened as window type 7 with `sotto_tipo` at the rectangle (twips)
// unless it is already open as the human-body atlas's window (sub-type 13), which is
// reused. `lista_collegata` is the list the previous and next buttons drive (null: none).
// The same main file shown again is not reloaded. The read runs the loop: the answer says
// whether the caller may go on (the window still there, no other medium shown in it).
Avanti Media_MostraOggetto(std::string tipo, std::string file1, std::string file2, std::string titolo,
                         std::string didascalia, forms::Control* lista_collegata, forms::Form* finestra_chiamante,
                         std::int32_t sotto_tipo, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height);

}  // namespace vek
