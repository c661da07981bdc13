// The full-text query texts and the reading of the engine's answers.
#include "search/QueryFulcrum.h"

#include "common/TextHelpers.h"

namespace vek {

// The blanks at both ends are part of the result, so it can follow a table name directly. The
// words "dell'arte" become 'dell''arte' inside the quotes; without the doubling the apostrophe
// would end the quoted text early.
std::string CondizioneFulcrum(std::string_view testo) {
    return " Where TESTO CONTAINS ( '" + NormalizzaStringaPerSql(testo) + "' ) ";
}

std::string QueryConteggioFulcrum(std::int32_t disco, std::string_view condizione) {
    return "Select count(*) as TOTALE From Vekcd" + std::to_string(disco) + " " + std::string(condizione);
}

std::string QueryRigheFulcrum(std::int32_t disco, std::string_view condizione) {
    return "Select CodiceOggetto, TipoOggetto, Temi From Vekcd" + std::to_string(disco) + " " +
           std::string(condizione);
}

// The three states the window handles itself are tested before the switch, so no_errore_odbc does
// not silence them: "80923" gives AvvisoGenerica either way. Any other state with the switch on
// gives Niente, even in the development environment.
AzioneErroreFulcrum AzioneDaStatoFulcrum(std::string_view stato, bool no_errore_odbc, bool ambiente_sviluppo) {
    if (stato == kStatoSintassi) return AzioneErroreFulcrum::AvvisoSintassi;
    if (stato == kStatoTroppoGenerica) return AzioneErroreFulcrum::AvvisoGenerica;
    if (stato == kStatoDiscoNonRaggiungibile) return AzioneErroreFulcrum::RichiestaDisco;
    if (no_errore_odbc) return AzioneErroreFulcrum::Niente;
    // Any other failure of the engine is reported as what it is, never as a syntax error
    // of the user's words.
    if (ambiente_sviluppo) return AzioneErroreFulcrum::MessaggioSviluppo;
    return AzioneErroreFulcrum::MessaggioErrore;
}

std::string MessaggioErroreFulcrum(long nativo, std::string_view stato, std::string_view testo) {
    return "Errore, Native2: " + std::to_string(nativo) + " SQLState: " + std::string(stato) +
           " ErrorString: " + std::string(testo);
}

std::string MessaggioErroreConnessioneFulcrum(long nativo, std::string_view testo) {
    return "Errore, Native2: " + std::to_string(nativo) + " ErrorString: " + std::string(testo);
}

std::int32_t RisultatiDaMostrare(std::int32_t risultati, std::string_view codice_unico,
                                 std::string_view codice_corrente_indice) {
    // The codes are compared only for a count of 1: with 5 results, equal codes still return 5.
    if (risultati == 1 && codice_unico == codice_corrente_indice) return 0;
    return risultati;
}

}  // namespace vek
