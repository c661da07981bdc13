// The texts the search window sends to the full-text engine and how it reads the engine's
// answers: the search condition built from the typed words, the count and rows queries on
// the current disc's table, the option statements sent before the first query, what each
// error state asks of the window, and the rule that keeps a lone hit out of the list when
// it is already the index's current object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// The statements sent once, in this order, before the window's first query.
inline constexpr std::array<std::string_view, 7> kImpostazioniFulcrum = {
    "SET SERVER_REPORT_TIME 1000", "SET MAX_EXEC_TIME 300000",  "SET SHOW_MATCHES FALSE",
    "SET MAX_SEARCH_ROWS 0",       "SET SHOW_MATCHES TRUE",     "SET SEARCH_MEMORY_SIZE 2048",
    "SET CHECH_TEXT_STATUS 'FALSE'",
};

// The engine's states the window answers on its own.
inline constexpr std::string_view kStatoSintassi = "37000";
inline constexpr std::string_view kStatoTroppoGenerica = "80923";
inline constexpr std::string_view kStatoDiscoNonRaggiungibile = "80946";

// The text of a hit the catalogue does not hold, followed by its code.
inline constexpr std::string_view kLemmaNonInIndice = "Lemma non in indice: ";
// The prefix such a hit is opened with: the environment lookup takes it as an article.
inline constexpr std::string_view kPrefissoNonInIndice = "00000";

// " Where TESTO CONTAINS ( '<words>' ) ": the words as typed, apostrophes doubled.
std::string CondizioneFulcrum(std::string_view testo);
// "Select count(*) as TOTALE From Vekcd<n> " + condition (two blanks before "Where").
std::string QueryConteggioFulcrum(std::int32_t disco, std::string_view condizione);
// "Select CodiceOggetto, TipoOggetto, Temi From Vekcd<n> " + condition.
std::string QueryRigheFulcrum(std::int32_t disco, std::string_view condizione);

// What the window does when the count query failed with `stato`.
enum class AzioneErroreFulcrum {
    AvvisoSintassi,     // warning 5, "Errore di sintassi nel testo di ricerca."
    AvvisoGenerica,     // warning 6, "Ricerca troppo generica."
    RichiestaDisco,     // ask for the current disc
    Niente,             // the "NOERROREODBC" switch keeps every other failure quiet
    MessaggioSviluppo,  // inside the development environment: the engine's text alone
    MessaggioErrore,    // the box with native code, state and text
};
AzioneErroreFulcrum AzioneDaStatoFulcrum(std::string_view stato, bool no_errore_odbc, bool ambiente_sviluppo);

// "Errore, Native2: <native> SQLState: <state> ErrorString: <text>".
std::string MessaggioErroreFulcrum(long nativo, std::string_view stato, std::string_view testo);
// "Errore, Native2: <native> ErrorString: <text>", the failed connection.
std::string MessaggioErroreConnessioneFulcrum(long nativo, std::string_view testo);

// The hits the list shows: none when the only hit is the object already current in the
// index list (its code is `codice_corrente_indice`), else all of them.
std::int32_t RisultatiDaMostrare(std::int32_t risultati, std::string_view codice_unico,
                                 std::string_view codice_corrente_indice);

}  // namespace vek
