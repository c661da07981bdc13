// The scripted full-text engine.
#include "FakeFullText.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace vek::testsupport {

// Answers full-text queries from a script and records what it is sent. The FakeFullText, its
// engines and their databases share one Dati, so a rule changed later also reaches connections
// already open, and the script lives as long as one of them holds it. A query is recorded, parsed,
// matched to a rule by its words and table, and answered with a count or with rows. Failures are
// not thrown: they stay pending in an Errori that a database shares with its result sets, until
// the next statement, query, row move or value read clears it.
struct FakeFullText::Dati {
    struct Regola {
        std::vector<RisultatoFinto> risultati;
        bool errore = false;
        fulltext::ErrorRecord record;
        Fase fase = Fase::Entrambe;
    };
    // Words -> table ("" every table) -> rule.
    std::map<std::string, std::map<std::string, Regola>> regole;
    // Names in upper case, as they are both stored and looked up.
    std::set<std::string> irraggiungibili;
    std::optional<fulltext::ErrorRecord> errore_connessione;
    std::function<void()> durante_query;
    int motori = 0;
    // Goes up with each connection and never down, so it also serves as the number of the newest
    // one, starting at 1.
    int connessioni_aperte = 0;
    std::vector<std::pair<std::string, std::string>> connessioni;
    std::vector<Ricevuta> istruzioni;
    std::vector<Ricevuta> query;
    std::vector<std::string> ricerche;
};

namespace {

using Dati = FakeFullText::Dati;

// The cast to unsigned char matters for accented letters: toupper is undefined for a negative
// char.
std::string Maiuscolo(std::string testo) {
    for (char& c : testo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return testo;
}

// The flag is apart from the record, so an error whose fields are all empty still counts as
// pending.
struct Errori {
    fulltext::ErrorRecord record;
    bool pendente = false;
    void Azzera() {
        record = {};
        pendente = false;
    }
    void Imposta(fulltext::ErrorRecord r) {
        record = std::move(r);
        pendente = true;
    }
};

// Reads a statement word by word, blanks between words ignored, letter case ignored.
class Lettore {
public:
    // Keeps a view, not a copy: the text must outlive the reader.
    explicit Lettore(std::string_view testo) : m_testo(testo) {}
    void Spazi() {
        while (m_pos < m_testo.size() && std::isspace(static_cast<unsigned char>(m_testo[m_pos]))) ++m_pos;
    }
    bool Fine() {
        Spazi();
        return m_pos == m_testo.size();
    }
    // The exact text (a word or a sign), letter case ignored.
    bool Parola(std::string_view parola) {
        // On a mismatch the position has moved past blanks only, so the caller can try another
        // word at the same place. LeggiQuery relies on this to choose between its two forms.
        Spazi();
        if (m_testo.size() - m_pos < parola.size()) return false;
        for (std::size_t i = 0; i < parola.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(m_testo[m_pos + i])) !=
                std::toupper(static_cast<unsigned char>(parola[i]))) {
                return false;
            }
        }
        m_pos += parola.size();
        return true;
    }
    // Takes the longest run of letters, digits and underscores, or nothing when the next character
    // is none of these.
    std::optional<std::string> Nome() {
        Spazi();
        const std::size_t inizio = m_pos;
        while (m_pos < m_testo.size() &&
               (std::isalnum(static_cast<unsigned char>(m_testo[m_pos])) || m_testo[m_pos] == '_')) {
            ++m_pos;
        }
        if (m_pos == inizio) return std::nullopt;
        return std::string(m_testo.substr(inizio, m_pos - inizio));
    }
    // A quoted text, '' standing for one apostrophe.
    std::optional<std::string> Letterale() {
        Spazi();
        if (m_pos >= m_testo.size() || m_testo[m_pos] != '\'') return std::nullopt;
        ++m_pos;
        std::string valore;
        while (m_pos < m_testo.size()) {
            const char c = m_testo[m_pos++];
            if (c != '\'') {
                valore += c;
                continue;
            }
            // An apostrophe followed by another is content, and one alone ends the text:
            // 'dell''arte' gives dell'arte.
            if (m_pos < m_testo.size() && m_testo[m_pos] == '\'') {
                valore += '\'';
                ++m_pos;
                continue;
            }
            return valore;
        }
        // The text ran out before its closing apostrophe.
        return std::nullopt;
    }

private:
    std::string_view m_testo;
    std::size_t m_pos = 0;
};

// The words have their apostrophes single again, so they match the keys of the rules as they are;
// the table keeps the letter case it was sent with.
struct QueryLetta {
    bool conteggio = false;
    std::string tabella;
    std::string parole;
};

// "Select count(*) as TOTALE From Vekcd3 Where TESTO CONTAINS('arte')" gives a count on Vekcd3 for
// arte. The other form names the three columns in place of the count. Anything missing, or left
// over after the last bracket, makes the whole query unreadable.
std::optional<QueryLetta> LeggiQuery(std::string_view sql) {
    Lettore l(sql);
    QueryLetta q;
    if (!l.Parola("Select")) return std::nullopt;
    if (l.Parola("count")) {
        if (!l.Parola("(") || !l.Parola("*") || !l.Parola(")") || !l.Parola("as") || !l.Parola("TOTALE")) {
            return std::nullopt;
        }
        q.conteggio = true;
    } else if (!l.Parola("CodiceOggetto") || !l.Parola(",") || !l.Parola("TipoOggetto") || !l.Parola(",") ||
               !l.Parola("Temi")) {
        return std::nullopt;
    }
    if (!l.Parola("From")) return std::nullopt;
    const std::optional<std::string> tabella = l.Nome();
    if (!tabella) return std::nullopt;
    q.tabella = *tabella;
    if (!l.Parola("Where") || !l.Parola("TESTO") || !l.Parola("CONTAINS") || !l.Parola("(")) return std::nullopt;
    const std::optional<std::string> parole = l.Letterale();
    if (!parole || !l.Parola(")") || !l.Fine()) return std::nullopt;
    q.parole = *parole;
    return q;
}

// A result of one of two kinds, told apart by whether a total is set: a count has one row with the
// column TOTALE, the other has the scripted hits as rows.
class RisultatoFintoSet : public fulltext::ResultSet {
public:
    RisultatoFintoSet(std::shared_ptr<Errori> errori, std::vector<RisultatoFinto> righe, std::optional<long> totale)
        : m_errori(std::move(errori)), m_righe(std::move(righe)), m_totale(totale) {}
    long RowCount() override { return m_totale ? 1 : static_cast<long>(m_righe.size()); }
    bool GoToRow(long row) override {
        m_errori->Azzera();
        // Rows count from 1. A refused move leaves the current row where it was.
        if (row < 1 || row > RowCount()) {
            m_errori->Imposta({"80900", 0, "Row outside the result"});
            return false;
        }
        m_corrente = row;
        return true;
    }
    std::string Value(std::string_view column) override {
        m_errori->Azzera();
        const std::string nome = Maiuscolo(std::string(column));
        // No row is current until GoToRow succeeds, so a value read before that fails even when
        // there are rows.
        if (m_corrente < 1) {
            m_errori->Imposta({"80900", 0, "No current row"});
            return {};
        }
        if (m_totale && nome == "TOTALE") return std::to_string(*m_totale);
        if (!m_totale) {
            const RisultatoFinto& riga = m_righe[static_cast<std::size_t>(m_corrente - 1)];
            if (nome == "CODICEOGGETTO") return riga.codice;
            if (nome == "TIPOOGGETTO") return riga.prefisso;
            if (nome == "TEMI") return riga.temi;
        }
        // Also reached by a column of the other kind of result, such as Temi on a count.
        m_errori->Imposta({"80900", 0, "Unknown column"});
        return {};
    }

private:
    std::shared_ptr<Errori> m_errori;
    std::vector<RisultatoFinto> m_righe;
    std::optional<long> m_totale;
    long m_corrente = 0;
};

class DatabaseFinto : public fulltext::Database {
public:
    DatabaseFinto(std::shared_ptr<Dati> dati, int connessione)
        : m_dati(std::move(dati)), m_connessione(connessione), m_errori(std::make_shared<Errori>()) {}

    // Called once, right after opening. The first Execute or query clears this error, so a caller
    // must look at ErrorPending before sending anything.
    void SegnalaConnessione() {
        if (m_dati->errore_connessione) m_errori->Imposta(*m_dati->errore_connessione);
    }

    void Execute(std::string_view statement) override {
        m_errori->Azzera();
        // Recorded before it is parsed, so a rejected statement is in the list too.
        m_dati->istruzioni.push_back({m_connessione, std::string(statement)});
        Lettore lettore(statement);
        // Something must follow the name: "SET X 1" passes, while "SET X" does not.
        if (!lettore.Parola("SET") || !lettore.Nome() || lettore.Fine()) {
            m_errori->Imposta({"37000", 0, "Statement not understood"});
        }
    }

    std::shared_ptr<fulltext::ResultSet> OpenResultSet(std::string_view sql, std::optional<std::string>,
                                                       std::optional<bool>) override {
        m_errori->Azzera();
        const std::string testo(sql);
        m_dati->query.push_back({m_connessione, testo});
        // Runs before any rule is looked up, so a script changed here already applies to this
        // query.
        if (m_dati->durante_query) m_dati->durante_query();
        const std::optional<QueryLetta> letta = LeggiQuery(testo);
        if (!letta) {
            m_errori->Imposta({"37000", 0, "Query not understood"});
            return nullptr;
        }
        const bool conteggio = letta->conteggio;
        const std::string tabella = letta->tabella;
        const std::string parole = letta->parole;
        // Logged for the count query alone, so a count and the row query after it make one search,
        // not two.
        if (conteggio) m_dati->ricerche.push_back(parole);
        // Comes before the rules, so an unreachable table fails whatever is scripted for the
        // words.
        if (m_dati->irraggiungibili.count(Maiuscolo(tabella))) {
            m_errori->Imposta({"80946", 0, "The data of " + tabella + " cannot be reached"});
            return nullptr;
        }
        const Dati::Regola* regola = nullptr;
        if (auto it = m_dati->regole.find(parole); it != m_dati->regole.end()) {
            // A rule for the table itself wins over the one for all tables: with rules under ""
            // and VEKCD3, a query on Vekcd3 takes its own and one on Vekcd4 takes the general one.
            auto per_tabella = it->second.find(Maiuscolo(tabella));
            if (per_tabella == it->second.end()) per_tabella = it->second.find("");
            if (per_tabella != it->second.end()) regola = &per_tabella->second;
        }
        // An error limited to one phase leaves the other query without hits, as the rule holds
        // none: with Fase::Righe the count succeeds and answers 0.
        if (regola && regola->errore &&
            (regola->fase == FakeFullText::Fase::Entrambe || (regola->fase == FakeFullText::Fase::Conteggio) == conteggio)) {
            m_errori->Imposta(regola->record);
            return nullptr;
        }
        std::vector<RisultatoFinto> righe;
        // A copy, so a later change of the script does not alter a result already open.
        if (regola && !regola->errore) righe = regola->risultati;
        if (conteggio) return std::make_shared<RisultatoFintoSet>(m_errori, std::vector<RisultatoFinto>{},
                                                                  static_cast<long>(righe.size()));
        return std::make_shared<RisultatoFintoSet>(m_errori, std::move(righe), std::nullopt);
    }

    bool ErrorPending() const override { return m_errori->pendente; }
    fulltext::ErrorRecord LastError() const override { return m_errori->record; }

private:
    std::shared_ptr<Dati> m_dati;
    int m_connessione;
    std::shared_ptr<Errori> m_errori;
};

class VoceFinta : public fulltext::EngineEntry {
public:
    explicit VoceFinta(std::shared_ptr<Dati> dati) : m_dati(std::move(dati)) {}
    std::unique_ptr<fulltext::Database> OpenSSDatabase(std::string_view first, std::string_view second) override {
        m_dati->connessioni.emplace_back(std::string(first), std::string(second));
        // The number is raised first, so the first connection is 1.
        auto database = std::make_unique<DatabaseFinto>(m_dati, ++m_dati->connessioni_aperte);
        database->SegnalaConnessione();
        return database;
    }

private:
    std::shared_ptr<Dati> m_dati;
};

// Owns its entry, so the reference from Default is good only while the engine lives. Databases
// hold the script themselves and may outlive it.
class MotoreFinto : public fulltext::Engine {
public:
    explicit MotoreFinto(std::shared_ptr<Dati> dati) : m_voce(std::move(dati)) {}
    fulltext::EngineEntry& Default() override { return m_voce; }

private:
    VoceFinta m_voce;
};

}  // namespace

FakeFullText::FakeFullText() : m_dati(std::make_shared<Dati>()) {}
FakeFullText::~FakeFullText() = default;

void FakeFullText::Risultati(const std::string& parole, std::vector<RisultatoFinto> risultati,
                             const std::string& tabella) {
    Dati::Regola& regola = m_dati->regole[parole][Maiuscolo(tabella)];
    // Clears an earlier error for the same words and table: the last call wins.
    regola = {};
    regola.risultati = std::move(risultati);
}

void FakeFullText::Errore(const std::string& parole, const std::string& sql_state, long nativo,
                          const std::string& testo, Fase fase) {
    // Stored for all tables, so hits set for one table under the same words still win there.
    Dati::Regola& regola = m_dati->regole[parole][""];
    regola = {};
    regola.errore = true;
    regola.record = {sql_state, nativo, testo};
    regola.fase = fase;
}

void FakeFullText::TabellaIrraggiungibile(const std::string& tabella, bool irraggiungibile) {
    if (irraggiungibile) {
        m_dati->irraggiungibili.insert(Maiuscolo(tabella));
    } else {
        m_dati->irraggiungibili.erase(Maiuscolo(tabella));
    }
}

void FakeFullText::ErroreConnessione(const std::string& sql_state, long nativo, const std::string& testo) {
    // Read when a connection opens, so those already open are unaffected.
    m_dati->errore_connessione = fulltext::ErrorRecord{sql_state, nativo, testo};
}

void FakeFullText::DuranteQuery(std::function<void()> azione) { m_dati->durante_query = std::move(azione); }

int FakeFullText::MotoriCreati() const { return m_dati->motori; }
std::vector<std::pair<std::string, std::string>> FakeFullText::Connessioni() const { return m_dati->connessioni; }
std::vector<FakeFullText::Ricevuta> FakeFullText::Istruzioni() const { return m_dati->istruzioni; }
std::vector<FakeFullText::Ricevuta> FakeFullText::Query() const { return m_dati->query; }
std::vector<std::string> FakeFullText::Ricerche() const { return m_dati->ricerche; }

std::function<std::unique_ptr<fulltext::Engine>()> FakeFullText::Creatore() {
    // The function holds the script and not this object, so it may be called after the
    // FakeFullText is gone.
    std::shared_ptr<Dati> dati = m_dati;
    return [dati]() -> std::unique_ptr<fulltext::Engine> {
        ++dati->motori;
        return std::make_unique<MotoreFinto>(dati);
    };
}

}  // namespace vek::testsupport
