// A scripted full-text engine for tests of the search window: the hits and the failures of
// each search text are set in advance, and every connection, statement and query the
// program sends is recorded. It answers the two query forms of the real engine on any
// table "Vekcd<n>"; any other text is a statement that cannot be parsed ("37000").
// The engines it creates share the script, so a test can change it between queries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fulltext/FullText.h"

namespace vek::testsupport {

struct RisultatoFinto {
    std::string codice;    // CodiceOggetto
    std::string prefisso;  // TipoOggetto
    std::string temi;      // Temi
};

class FakeFullText {
public:
    // Which query of a search a scripted failure hits.
    enum class Fase { Conteggio, Righe, Entrambe };

    // One statement or query as the engine received it, with the connection (1, 2 ...)
    // that sent it.
    struct Ricevuta {
        int connessione = 0;
        std::string testo;
    };

    FakeFullText();
    ~FakeFullText();
    FakeFullText(const FakeFullText&) = delete;
    FakeFullText& operator=(const FakeFullText&) = delete;

    // The hits of a search text (the words between the quotes, apostrophes single again),
    // on every table, or only on `tabella` ("Vekcd3") when given. Unscripted words have none.
    void Risultati(const std::string& parole, std::vector<RisultatoFinto> risultati, const std::string& tabella = "");
    // The search text fails with this error record.
    void Errore(const std::string& parole, const std::string& sql_state, long nativo = 0, const std::string& testo = "",
                Fase fase = Fase::Entrambe);
    // Every query on the table fails with "80946", its data out of reach; false makes it
    // reachable again.
    void TabellaIrraggiungibile(const std::string& tabella, bool irraggiungibile = true);
    // Each later connection reports this error pending (the database object still works).
    void ErroreConnessione(const std::string& sql_state, long nativo, const std::string& testo);
    // Runs inside every query, before it answers (a lazy build pumping messages).
    void DuranteQuery(std::function<void()> azione);

    // What the program did.
    int MotoriCreati() const;
    // The connection texts of each OpenSSDatabase.
    std::vector<std::pair<std::string, std::string>> Connessioni() const;
    // The statements (Execute) and the queries (OpenResultSet), in the order received.
    std::vector<Ricevuta> Istruzioni() const;
    std::vector<Ricevuta> Query() const;
    // The words of every search received, in order.
    std::vector<std::string> Ricerche() const;

    // Makes a new engine over this script; give it to ImpostaCreatoreMotoreFulcrum.
    std::function<std::unique_ptr<fulltext::Engine>()> Creatore();

    struct Dati;

private:
    std::shared_ptr<Dati> m_dati;
};

}  // namespace vek::testsupport
