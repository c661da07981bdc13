// The related objects of a catalogued object: whether it has any (so that its window
// shows the Link button), and the list of its containers and contents that the Link
// button opens in the pop-up FrmListaGenerica, one row per related object.
//
// The relations are read through the resident recordset gRsOggeRelazioni and a query on
// the main database; object codes and prefixes come from the discs' data and are always
// bound as query parameters, never pasted into the SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/jet/Value.h"

namespace vek::controls {
class PulsanteZel2001;
}

namespace vek {

// True when the object has related objects. Never for the human-body atlas ("ACOR").
// With `soglia` 0 one relation row of any kind is enough; with a higher threshold the
// rows that follow the first one found, in index order, are counted from -2 x soglia up
// to soglia (atlas text cards other than "ATEA" passed over), and a row of another object
// or the end of the table before that makes it false.
bool IsListaCollegamentiUtile(const std::string& prefisso, const std::string& codice, std::int32_t soglia);

// Lists the object's containers and contents in the pop-up under `pulsante` (the calling
// window's Link button, already pressed) and shows it. False when there was nothing to
// list: nothing is shown and the button is released.
bool ApriListaCollegamenti(std::string prefisso, std::string codice, controls::PulsanteZel2001& pulsante);

// ---- The pieces, for the pop-up and for tests ----

// The list rows hold at most this many objects; further related objects are left out.
inline constexpr std::int32_t kMaxRigheCollegamenti = 500;

// One row of the list: the related object's key (codes of articles and paths at article
// level), its title, icon and look (0 on the current disc, 3 not).
struct VoceCollegamento {
    std::int32_t stato = 0;
    std::string testo;
    std::int16_t icona = 0;
    std::string prefisso;
    std::string codice;
};

// The code the relations are sought under: for articles ("L") and paths ("PERC") the
// article level (the first six characters followed by "000000000"), else the code.
std::string CodiceLivelloArticolo(const std::string& prefisso, const std::string& codice);

// The query of the containers and contents, ordered by the normalised title, and its four
// parameters (prefix, code, prefix, code).
const std::string& QueryCollegamenti();
std::vector<jet::Value> ParametriQueryCollegamenti(const std::string& prefisso, const std::string& codice);

// Runs the query on the main database and builds the rows, in the query's order:
// articles and paths reduced to one row per article, titled from the catalogue; atlas
// pages titled with their atlas; atlas text cards (prefixes "AT..." other than "ATEA")
// left out. A query that cannot be opened is reported and gives no rows.
std::vector<VoceCollegamento> RigheCollegamenti(const std::string& prefisso, const std::string& codice,
                                                std::int32_t numero_cd);

// Where the pop-up of `larghezza` x `altezza` goes when its corner would be (left, top):
// moved back so that its right and bottom edges stay on the main window
// (`scale_width` x `scale_height`), and then never left of 0 or above `top_minimo` (the
// menu bar). All in twips.
struct PosizionePopup {
    std::int32_t left = 0;
    std::int32_t top = 0;
    bool operator==(const PosizionePopup&) const = default;
};
PosizionePopup PosizioneListaCollegamenti(std::int32_t left, std::int32_t top, std::int32_t larghezza,
                                          std::int32_t altezza, std::int32_t scale_width,
                                          std::int32_t scale_height, std::int32_t top_minimo);

}  // namespace vek
