// The running program's full-text engine: the layer's engine, with the wait window and the
// guarded pump around a lazy build and a guard against queries made during one.
#include "search/MotoreFulcrum.h"

#include <cctype>

#include "common/FailureProtocol.h"
#include "common/FrmAttendere.h"
#include "common/LogFile.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/system/Drives.h"
#include "search/SorgenteDocumentiFulcrum.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

// Documents between two moves of the bar and two passes of the pump.
constexpr long kDocumentiPerPasso = 250;
// The failure a build stopped by the program's end ends with (the old runtime's "Path/File
// access error", as every failed build).
constexpr std::int32_t kErroreCostruzioneFermata = 75;

CreatoreMotoreFulcrum& Creatore() {
    static CreatoreMotoreFulcrum creatore;
    return creatore;
}

bool gInCostruzione = false;
// A pass of the pump during the last build began the program's end: the build ended short,
// and the query that ran it tells its caller (CostruzioneFulcrumProsegue).
bool gCostruzioneFermata = false;

// A disc's documents read under the wait window: it comes up when the build asks for the
// first document and goes when the last has been given or the build ends otherwise.
class SorgenteConAttesa final : public fulltext::DocumentSource {
public:
    explicit SorgenteConAttesa(std::unique_ptr<fulltext::DocumentSource> interna) : m_interna(std::move(interna)) {}
    ~SorgenteConAttesa() override { Fine(); }

    bool Next(fulltext::Document& document) override {
        if (!m_iniziata) {
            m_iniziata = true;
            m_attiva = true;
            gInCostruzione = true;
            Attendere(true);
        }
        if (!m_interna->Next(document)) {
            Fine();
            return false;
        }
        if (++m_letti == 1) {
            if (auto* s = dynamic_cast<SorgenteDocumentiFulcrum*>(m_interna.get()); s && s->Totale() > 0) {
                FrmAttendere::Instance().SetMaxValoreFloodFill(static_cast<double>(s->Totale()));
                FrmAttendere::Instance().SetValoreFloodFill(0);
                m_barra = true;
            }
        }
        // At the program's end the reading ends, and the stop is kept for the query that
        // asked for the build. It fails the build rather than ending the documents: an index
        // of the documents read so far would be kept as complete and searched in later runs.
        if (m_letti % kDocumentiPerPasso == 0 && Passo() == Flow::Exit) {
            gCostruzioneFermata = true;
            Fine();
            throw VbError(kErroreCostruzioneFermata, "Fulcrum", "Costruzione dell'indice interrotta");
        }
        return true;
    }
    std::filesystem::path LibraryPath() const override { return m_interna->LibraryPath(); }

private:
    // The bar moves on and pending messages go through the guarded pump: Exit when a pass
    // began the program's end.
    Flow Passo() {
        if (m_barra) FrmAttendere::Instance().SetValoreFloodFill(static_cast<double>(m_letti));
        return Prosegue(SafeDoEvents(1));
    }

    void Fine() {
        if (!m_attiva) return;
        m_attiva = false;
        gInCostruzione = false;
        Attendere(false);
    }

    std::unique_ptr<fulltext::DocumentSource> m_interna;
    bool m_iniziata = false;
    bool m_attiva = false;
    bool m_barra = false;
    long m_letti = 0;
};

// Whether the statement is the count query ("Select count(*) as TOTALE ...").
bool QueryDiConteggio(std::string_view sql) {
    std::string compatto;
    for (char c : sql) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        compatto += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (compatto.size() >= 12) break;
    }
    return compatto.starts_with("selectcount(");
}

// The answer to a query made while an index is being built: no hits.
class RisultatoVuoto final : public fulltext::ResultSet {
public:
    explicit RisultatoVuoto(bool conteggio) : m_conteggio(conteggio) {}
    long RowCount() override { return m_conteggio ? 1 : 0; }
    bool GoToRow(long row) override {
        m_corrente = m_conteggio && row == 1;
        return m_corrente;
    }
    std::string Value(std::string_view column) override {
        std::string c(column);
        for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return m_corrente && c == "TOTALE" ? "0" : std::string();
    }

private:
    bool m_conteggio;
    bool m_corrente = false;
};

class DatabaseConGuardia final : public fulltext::Database {
public:
    explicit DatabaseConGuardia(std::unique_ptr<fulltext::Database> interno) : m_interno(std::move(interno)) {}

    void Execute(std::string_view statement) override {
        if (gInCostruzione) {
            m_risposta_propria = true;
            return;
        }
        m_risposta_propria = false;
        m_interno->Execute(statement);
        m_risposta_propria = false;
    }
    std::shared_ptr<fulltext::ResultSet> OpenResultSet(std::string_view sql, std::optional<std::string> text,
                                                       std::optional<bool> flag) override {
        if (gInCostruzione) {
            m_risposta_propria = true;
            return std::make_shared<RisultatoVuoto>(QueryDiConteggio(sql));
        }
        m_risposta_propria = false;
        // What the caller asks afterwards is about this query's build, if it runs one.
        gCostruzioneFermata = false;
        auto risultato = m_interno->OpenResultSet(sql, std::move(text), flag);
        // A query answered during this one's build has had its say.
        m_risposta_propria = false;
        return risultato;
    }
    bool ErrorPending() const override { return !m_risposta_propria && m_interno->ErrorPending(); }
    fulltext::ErrorRecord LastError() const override {
        return m_risposta_propria ? fulltext::ErrorRecord{} : m_interno->LastError();
    }

private:
    std::unique_ptr<fulltext::Database> m_interno;
    bool m_risposta_propria = false;
};

class VoceConGuardia final : public fulltext::EngineEntry {
public:
    explicit VoceConGuardia(fulltext::EngineEntry& interna) : m_interna(interna) {}
    std::unique_ptr<fulltext::Database> OpenSSDatabase(std::string_view first, std::string_view second) override {
        return std::make_unique<DatabaseConGuardia>(m_interna.OpenSSDatabase(first, second));
    }

private:
    fulltext::EngineEntry& m_interna;
};

class MotoreConGuardia final : public fulltext::Engine {
public:
    explicit MotoreConGuardia(std::unique_ptr<fulltext::Engine> interno)
        : m_interno(std::move(interno)), m_voce(m_interno->Default()) {}
    fulltext::EngineEntry& Default() override { return m_voce; }

private:
    std::unique_ptr<fulltext::Engine> m_interno;
    VoceConGuardia m_voce;
};

// A file named by the file locator, as a path of this machine; empty when it is not there.
std::filesystem::path FileDelDisco(const std::string& nome) {
    const std::string percorso = RitornaPathNameCompletoDaNomeFile(nome);
    if (percorso.empty() || !IsFile(percorso)) return {};
    try {
        return system::ResolvePath(percorso);
    } catch (const VbError&) {
        return {};
    }
}

}  // namespace

void ImpostaCreatoreMotoreFulcrum(CreatoreMotoreFulcrum creatore) { Creatore() = std::move(creatore); }

bool IndiceFulcrumInCostruzione() { return gInCostruzione; }

Avanti CostruzioneFulcrumProsegue() { return !gCostruzioneFermata; }

std::unique_ptr<fulltext::Engine> MotoreFulcrumConAttesa(fulltext::EngineSettings settings) {
    if (settings.sources) {
        settings.sources = [interne = std::move(settings.sources)](int disc) -> std::unique_ptr<fulltext::DocumentSource> {
            std::unique_ptr<fulltext::DocumentSource> sorgente = interne(disc);
            if (!sorgente) return nullptr;
            return std::make_unique<SorgenteConAttesa>(std::move(sorgente));
        };
    }
    return std::make_unique<MotoreConGuardia>(fulltext::MakeEngine(std::move(settings)));
}

std::unique_ptr<fulltext::DocumentSource> SorgenteFulcrumDelDisco(int disc) {
    if (disc != gNumeroCDCorrente) return nullptr;
    PercorsiSorgenteFulcrum percorsi;
    percorsi.catalogo = FileDelDisco("0_VEK2002.mdb");
    percorsi.lemmario = FileDelDisco(std::to_string(disc) + "_Lemmario.mdb");
    percorsi.libreria = FileDelDisco(std::to_string(disc) + "_Lib.lib");
    if (percorsi.catalogo.empty() || percorsi.lemmario.empty() || percorsi.libreria.empty()) return nullptr;
    percorsi.connessione = StringaDiConnessione();
    return std::make_unique<SorgenteDocumentiFulcrum>(std::move(percorsi),
                                                      [](const std::string& riga) { ScriviLogFile(riga); });
}

std::unique_ptr<fulltext::Engine> CreaMotoreFulcrum() {
    if (Creatore()) return Creatore()();
    fulltext::EngineSettings settings;
    settings.config_folder = system::ResolvePath(PathProgramma() + "\\Fultext\\");
    settings.sources = &SorgenteFulcrumDelDisco;
    return MotoreFulcrumConAttesa(std::move(settings));
}

}  // namespace vek
