// The rules of the advanced-search filter, without its window: the eighteen kinds of object
// and the two disc choices its lists offer, the theme tree built from the rows of the theme
// tables, and the query (or index name) that a choice of kind, theme and disc hands to the
// search window. The values a choice puts into the query travel as `?` parameters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/jet/Value.h"

namespace vek {

// One row of the kind list: its text and the prefix it selects. A prefix beginning with
// "M" names a media type by its second character; the empty prefix selects every kind.
struct TipoOggettoFiltro {
    const char* descrizione;
    const char* prefisso;
};
inline constexpr std::size_t kNumeroTipiOggetto = 18;
extern const std::array<TipoOggettoFiltro, kNumeroTipiOggetto> kTipiOggettoFiltro;

// The two rows of the disc list: their text and their item data.
struct SceltaDiscoFiltro {
    const char* descrizione;
    const char* dato;
};
inline constexpr const char* kFiltroTuttiICD = "TUTTI";
inline constexpr const char* kFiltroCDCorrente = "CORRENTE";
extern const std::array<SceltaDiscoFiltro, 2> kSceltaDischiFiltro;

inline constexpr const char* kTestoTuttiITemi = "Tutti i Temi";

// The query of the theme tree: every theme as one row of the join of the three level
// tables, parent first.
extern const char* const kSqlTemiFiltro;

// One row of that query, as read (a Null field reads as empty text).
struct RigaTemaFiltro {
    std::string livello1, livello2, livello3;
    std::string descrizione1, descrizione2, descrizione3;
    std::string ordinamento1, ordinamento2, ordinamento3;
};

// The level of a theme row: 3 when its third code is not "00", else 2 when its second
// is not "00", else 1.
int LivelloTema(const RigaTemaFiltro& riga);

// One item of the theme tree, in the fields the tree list takes.
struct VoceTemaFiltro {
    std::int32_t Livello = 1;
    std::int32_t StatoSottolivello = 0;
    bool Visible = true;
    std::string testo;
    double ItemDataNumerico = 0;
    std::string ItemDataStringa;

    bool operator==(const VoceTemaFiltro&) const = default;
};

// The first item, "Tutti i Temi", whose empty item data means every theme.
VoceTemaFiltro VoceTuttiITemi();
// The item of `riga`; `successiva` is the row after it, if any (a theme is a closed node
// when the next row is deeper, a leaf otherwise).
VoceTemaFiltro VoceTema(const RigaTemaFiltro& riga, const std::optional<RigaTemaFiltro>& successiva);
// "Tutti i Temi" followed by the item of every row, in order.
std::vector<VoceTemaFiltro> VociAlberoTemi(const std::vector<RigaTemaFiltro>& righe);

// What the search window is asked to list: the rows of `sql` with `parametri` bound to
// its `?` in order, or, with an empty `sql`, the whole catalogue in the order of the
// counter index `indice` ("" is the index of the whole set).
struct RichiestaIndiceFiltro {
    std::string sql;
    std::string indice;
    std::vector<jet::Value> parametri;

    bool operator==(const RichiestaIndiceFiltro&) const = default;
};

// The request for a choice: `tipo` the prefix of the kind list ("" every kind), `tema` the
// theme item data ("" every theme; only its first six characters count), `cd` "TUTTI" for
// every disc or anything else for the current disc `disco_corrente`.
RichiestaIndiceFiltro CostruisciRichiestaFiltro(const std::string& tipo, const std::string& tema,
                                                const std::string& cd, int disco_corrente);

}  // namespace vek
