// The environment catalogue: names, the environment an object prefix leads to, the discs
// that hold each environment, the free resources each needs, and the two disc requests
// built on them. Fixed tables; nothing is kept between calls.
#include "shell/ModAmbienti.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/SystemHelpers.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "shell/TipiAmbiente.h"

namespace vek {

namespace {

using Dischi = std::vector<std::int32_t>;

// Besides serving as the list for content found everywhere, this shows the disc numbering, 1 to 9.
// Each explicit list in the tables below also includes 9.
const Dischi kTuttiIDischi = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// A marker, not a disc number. The callers recognise it by looking at the first element only, so
// it must stand first in its list.
const Dischi kQualsiasi = {kQualsiasiCD};
// The 0 stands for "no discs defined". The list is deliberately not empty, because callers read
// front() without checking the size.
const Dischi kNessunaRegola = {0};

// Where an environment's discs come from.
enum class RegolaDischi {
    Elenco,           // the row's list
    PerLineaDelTempo, // the timeline given as sub-environment
    DiscoCorrente,    // whatever disc is current
};

// One environment of the catalogue. A type without a row, or a row without a name or a
// resource figure, takes the generated name or the default figure.
struct VoceCatalogo {
    std::int32_t tipo;
    // Null when the environment has no name of its own; the description is then generated from the
    // type number.
    const char* descrizione;
    Dischi dischi;
    // An absent figure is not the same as 0: it makes the resource query fall back to 20.
    std::optional<float> risorse;
    // Rows that leave this out use their own list. With either of the other two rules the row's
    // list is not read at all.
    RegolaDischi regola = RegolaDischi::Elenco;
};

// The table is built at the first call and copies the disc lists above, so that call must come
// after those globals have been constructed.
const std::vector<VoceCatalogo>& Catalogo() {
    // The home pages and the codes hold no content of their own: they are found where
    // their atlas or anthology is.
    static const std::vector<VoceCatalogo> kCatalogo = {
        {kNessunAmbiente, "Nessun Ambiente", kNessunaRegola, std::nullopt},
        {kAmbienteLemma, "Lemma", kTuttiIDischi, 30},
        {kAmbienteMedia, "Media", kTuttiIDischi, 20},
        {kAmbienteSchedaAtlante, nullptr, kTuttiIDischi, 15},
        {kAmbienteHomeLaboratorioInterattivo, "Home Page Laboratorio Interattivo", {5, 9}, 15},
        {kAmbienteHomeAtlanteGeopolitico, "Home Page Atlante Geopolitico", {5, 9}, 15},
        {kAmbienteAtlanteGeopolitico, "Atlante Geopolitico", {5, 9}, 25},
        {kAmbienteHomeAtlanteMusica, "Home Page Atlante della Musica", {7, 9}, 15},
        {kAmbienteAtlanteMusica, "Atlante della Musica", {7, 9}, 30},
        {kAmbienteHomeAtlanteStoria, "Home Page Atlante di Storia", {6, 9}, 15},
        {kAmbienteAtlanteStoria, "Atlante di Storia", {6, 9}, 30},
        {kAmbienteCarteTematiche, "Carte tematiche", {5, 9}, 30},
        {kAmbienteHomeAtlanteArte, "Home Page Atlante dell'Arte", {3, 9}, 15},
        {kAmbienteAtlanteArte, "Atlante dell'Arte", {3, 9}, 30},
        {kAmbienteHomeAtlanteCorpoUmano, "Home Page Atlante del Corpo Umano", {1, 9}, std::nullopt},
        {kAmbienteAtlanteCorpoUmano, "Atlante del Corpo Umano", {1, 9}, 30},
        {kAmbienteHomeAntologiaPoesia, "Home Page Antologia della Poesia", {4, 9}, 15},
        {kAmbienteAntologiaPoesia, "Antologia della Poesia", {4, 9}, 30},
        {kAmbienteHomeAntologiaTeatro, "Home Page Antologia del Teatro", {4, 9}, 15},
        {kAmbienteAntologiaTeatro, "Antologia del Teatro", {4, 9}, 30},
        {kAmbienteHomeCodici, "Home Page Codici", kQualsiasi, 15},
        {kAmbienteCodici, "Codici", kQualsiasi, std::nullopt},
        {kAmbienteRicerca, "Ricerca", kTuttiIDischi, 20},
        {kAmbienteMediateca, "Mediateca", kTuttiIDischi, 30},
        {kAmbienteDizionari, "Dizionari", kTuttiIDischi, 10},
        {kAmbienteGlossari, "Glossari", kTuttiIDischi, 10},
        {kAmbientePercorsiTematici, "Percorsi Tematici", kTuttiIDischi, 25},
        {kAmbienteCronologia, "Cronologia", {8, 9}, 10},
        {kAmbienteLineeDelTempo, "Linee del Tempo", kQualsiasi, 20, RegolaDischi::PerLineaDelTempo},
        // Each timeline has its discs as a sub-environment of the timelines, not as a type.
        {kAmbienteLineaTempoGenerale, "Linea del tempo Generale", kNessunaRegola, 20},
        {kAmbienteLineaTempoArteMusica, "Linea del tempo di Arte e Musica", kNessunaRegola, 20},
        {kAmbienteLineaTempoLetteratura, "Linea del tempo di Letteratura", kNessunaRegola, 20},
        {kAmbienteLineaTempoReligioneFilosofia, "Linea del tempo di Religione e Filosofia", kNessunaRegola, 20},
        {kAmbienteLineaTempoScienze, "Linea del tempo di Scienze", kNessunaRegola, 20},
        {kAmbienteLineaTempoSport, "Linea del tempo di Sport", kNessunaRegola, 20},
        {kAmbienteLineaTempoStoria, "Linea del tempo di Storia", kNessunaRegola, 20},
        {kAmbienteProgrammaSimulazioni, nullptr, {1, 2, 9}, std::nullopt},
        {kAmbienteProgrammaTavolaPeriodica, nullptr, {1, 2, 9}, std::nullopt},
        {kAmbienteProgrammaBiod, nullptr, {1, 9}, std::nullopt},
        {kAmbienteProgrammaFontiEnergetiche, nullptr, {2, 9}, std::nullopt},
        {kAmbienteProgrammaDei, nullptr, {4, 9}, std::nullopt},
        {kAmbienteProgrammaEreGeologiche, nullptr, {5, 9}, std::nullopt},
        {kAmbienteAudiotecaLetteraria, "Audioteca Letteraria", {4, 9}, 25},
        {kAmbienteCapolavoriPittura, "Capolavori della Pittura", {3, 9}, 25},
        {kAmbienteVisiteArcheologiche, "Visite Archeologiche", {6, 9}, 25},
        {kAmbienteMappeDinamiche, "Mappe Dinamiche dell'Atlante Storico", {6, 9}, 25},
        {kAmbienteProgrammaSport, nullptr, {7, 9}, std::nullopt},
        {kAmbienteRisultatoRicerca, "Risultato della Ricerca", kTuttiIDischi, 20},
        {kAmbienteMenuPrincipale, "Menu Principale", kTuttiIDischi, 10},
        {kAmbienteDiscoCorrente, nullptr, kNessunaRegola, std::nullopt, RegolaDischi::DiscoCorrente},
    };
    return kCatalogo;
}

const VoceCatalogo* Voce(std::int32_t tipo_ambiente) {
    const auto& catalogo = Catalogo();
    // The search is linear and stops at the first match, so a second row with the same type would
    // have no effect.
    const auto it = std::find_if(catalogo.begin(), catalogo.end(),
                                 [&](const VoceCatalogo& v) { return v.tipo == tipo_ambiente; });
    // The pointer stays valid after the return because the catalogue is a static vector that does
    // not change once built.
    return it == catalogo.end() ? nullptr : &*it;
}

// The discs of each timeline; any other sub-environment takes any disc.
const Dischi& DischiLineaDelTempo(std::int32_t sotto_ambiente) {
    // Static because the function returns references into it.
    static const std::pair<std::int32_t, Dischi> kLinee[] = {
        {kAmbienteLineaTempoGenerale, kTuttiIDischi},
        {kAmbienteLineaTempoArteMusica, {3, 7, 8, 9}},
        {kAmbienteLineaTempoLetteratura, {4, 8, 9}},
        {kAmbienteLineaTempoReligioneFilosofia, {4, 8, 9}},
        {kAmbienteLineaTempoScienze, {1, 2, 8, 9}},
        {kAmbienteLineaTempoSport, {7, 8, 9}},
        {kAmbienteLineaTempoStoria, {6, 8, 9}},
    };
    for (const auto& [linea, dischi] : kLinee) {
        // For example, the science timeline gives 1, 2, 8 and 9, so a caller with disc 6 in the
        // drive is not on a suitable disc.
        if (linea == sotto_ambiente) return dischi;
    }
    return kQualsiasi;
}

std::string NonCodificato(std::int32_t tipo_ambiente) {
    return "Ambiente " + std::to_string(tipo_ambiente) + " Non codificato";
}

// A developer's note, shown only when the program runs inside its development environment.
void AvvisoSviluppatore(const std::string& testo) {
    // Outside the development environment this does nothing, so callers must still return a usable
    // value of their own.
    if (IsIDE()) Presenter().MsgBox(testo, vbOKOnly, "");
}

}  // namespace

std::string AMBIENTE_DescrizioneAmbiente(std::int32_t tipo_ambiente) {
    const VoceCatalogo* voce = Voce(tipo_ambiente);
    // Both tests are needed: a type may be missing from the table, or have a row with a null name,
    // as kAmbienteSchedaAtlante does. Either way a type numbered 77 would be described as
    // "Ambiente 77 Non codificato".
    if (voce && voce->descrizione) return voce->descrizione;
    std::string testo = NonCodificato(tipo_ambiente);
    RunStep("AMBIENTE_DescrizioneAmbiente", [&] { AvvisoSviluppatore(testo); });
    return testo;
}

std::int32_t AMBIENTE_AmbienteDaPrefisso(const std::string& prefisso) {
    // The size must follow the number of rows. Too small does not compile; too large leaves
    // entries with an empty prefix and type 0, which an empty `prefisso` would then match.
    static const std::array<std::pair<std::string_view, std::int32_t>, 25> kPrefissi = {{
        {"L", kAmbienteLemma},
        {"AGEO", kAmbienteAtlanteGeopolitico},
        {"AMUS", kAmbienteAtlanteMusica},
        {"ASTO", kAmbienteAtlanteStoria},
        {"CTEM", kAmbienteCarteTematiche},
        {"AART", kAmbienteAtlanteArte},
        {"ACOR", kAmbienteAtlanteCorpoUmano},
        {"APOE", kAmbienteAntologiaPoesia},
        {"ATEA", kAmbienteAntologiaTeatro},
        {"PERC", kAmbientePercorsiTematici},
        {"TGEN", kAmbienteLineaTempoGenerale},
        {"TART", kAmbienteLineaTempoArteMusica},
        {"TMUS", kAmbienteLineaTempoArteMusica},
        {"TLET", kAmbienteLineaTempoLetteratura},
        {"TFIL", kAmbienteLineaTempoReligioneFilosofia},
        {"TSCI", kAmbienteLineaTempoScienze},
        {"TSPO", kAmbienteLineaTempoSport},
        {"TSTO", kAmbienteLineaTempoStoria},
        // The atlases' text cards open like articles.
        {"ATGE", kAmbienteSchedaAtlante},
        {"ATMU", kAmbienteSchedaAtlante},
        {"ATST", kAmbienteSchedaAtlante},
        {"ATAR", kAmbienteSchedaAtlante},
        {"ATCO", kAmbienteSchedaAtlante},
        {"ATPO", kAmbienteSchedaAtlante},
        {"ATTE", kAmbienteSchedaAtlante},
    }};
    if (prefisso == "M") return kAmbienteMedia;
    for (const auto& [valore, tipo] : kPrefissi) {
        // The whole prefix is compared, with case. The distinction matters for near twins: "ATEA"
        // leads to the theatre anthology, "ATTE" to an atlas text card.
        if (prefisso == valore) return tipo;
    }
    RunStep("AMBIENTE_AmbienteDaPrefisso", [&] {
        AvvisoSviluppatore("Ambiente " + prefisso + " Non codificato nella funzione AMBIENTE_AmbienteDaPrefisso");
    });
    // An unknown or empty prefix is treated as an article, so the caller always gets an
    // environment that has a catalogue row.
    return kAmbienteLemma;
}

std::vector<std::int32_t> AMBIENTE_DaTipoAmbienteACD(std::int32_t tipo_ambiente, std::int32_t sotto_ambiente) {
    const VoceCatalogo* voce = Voce(tipo_ambiente);
    // An unknown type gives the same answer as a row without discs, a single 0, so the result
    // still has a first element.
    if (!voce) return kNessunaRegola;
    switch (voce->regola) {
        // This is the only rule that looks at `sotto_ambiente`; for the other types its value
        // makes no difference.
        case RegolaDischi::PerLineaDelTempo: return DischiLineaDelTempo(sotto_ambiente);
        // The disc number is read at the time of the call, so the result can differ from one call
        // to the next.
        case RegolaDischi::DiscoCorrente: return {gNumeroCDCorrente};
        case RegolaDischi::Elenco: break;
    }
    return voce->dischi;
}

bool AMBIENTE_isAmbientePresenteIn(std::int32_t numero_cd, std::int32_t tipo_ambiente, std::int32_t sotto_ambiente) {
    const std::vector<std::int32_t> dischi = AMBIENTE_DaTipoAmbienteACD(tipo_ambiente, sotto_ambiente);
    // The marker has to be handled before the loop, which compares real disc numbers and would not
    // find the caller's disc in it.
    if (dischi.front() == kQualsiasiCD) return true;
    for (std::int32_t cd : dischi) {
        // The test against 0 keeps the "no discs" list from matching: with `numero_cd` 0 and the
        // list {0}, the answer is still false.
        if (cd == numero_cd && cd != 0) return true;
    }
    return false;
}

float AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente(std::int32_t tipo_ambiente) {
    const VoceCatalogo* voce = Voce(tipo_ambiente);
    // A row without a figure is handled like a missing row: kAmbienteProgrammaSport, for instance,
    // ends in the default of 20 below.
    if (voce && voce->risorse) return *voce->risorse;
    // Building the text may itself raise the description's own notice, so in the development
    // environment a type without a name gives two messages.
    const std::string testo = "Non trovata percentuale risorse per ambiente" + AMBIENTE_DescrizioneAmbiente(tipo_ambiente);
    RunStep("AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente", [&] {
        // The log line depends on gDebug alone, the message box on the development environment, so
        // either can appear without the other.
        if (gDebug) ScriviLogFile(testo);
        AvvisoSviluppatore(testo);
    });
    return 20;
}

EsitoCambioCD AMBIENTE_RichiestaCDCorretto(std::int32_t tipo_ambiente, std::int32_t sotto_ambiente) {
    // Starts as refused, so a step that ends before choosing an outcome does not let the
    // environment open. The request by object further down starts from the opposite value.
    EsitoCambioCD esito = EsitoCambioCD::Rifiutato;
    const Flow flusso = RunStep("AMBIENTE_RichiestaCDCorretto", [&] {
        const std::vector<std::int32_t> dischi = AMBIENTE_DaTipoAmbienteACD(tipo_ambiente, sotto_ambiente);
        // A single timeline passed as the type ends here, since its row holds {0}. It has to be
        // passed as `sotto_ambiente`, with kAmbienteLineeDelTempo as the type. Unlike the
        // developer's notices, this message is shown in every run.
        if (dischi.front() == 0) {
            Presenter().MsgBox("Ambiente non gestito: Ambiente = " + std::to_string(tipo_ambiente) +
                                   ". Sottoambiente = " + std::to_string(sotto_ambiente),
                               vbOKOnly, "");
            esito = EsitoCambioCD::Rifiutato;
            return Flow::Next;
        }
        // Any disc will do, so the request is granted without calling CambioCDGlobale.
        if (dischi.front() == kQualsiasiCD) {
            esito = EsitoCambioCD::Pronto;
            return Flow::Next;
        }
        esito = CambioCDGlobale(dischi, true);
        // An interrupted change is also turned into an Exit flow, so that it leaves the step as a
        // stop and not as an ordinary result.
        return esito == EsitoCambioCD::Interrotto ? Flow::Exit : Flow::Next;
    });
    // The flow takes precedence: on Exit the caller gets Interrotto whatever `esito` holds at that
    // point.
    return flusso == Flow::Exit ? EsitoCambioCD::Interrotto : esito;
}

EsitoCambioCD AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(const std::string& prefisso, const std::string& codice) {
    // Starts as ready, because an object that cannot be looked up places no demand on the disc.
    // Only a row that is found can change this.
    EsitoCambioCD esito = EsitoCambioCD::Pronto;
    const Flow flusso = RunStep("AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice", [&] {
        // No catalogue open (before start-up, or after a failed one): nothing binds the object.
        if (!gRsOggeTabellaPivot) return Flow::Next;
        jet::Recordset& rs = *gRsOggeTabellaPivot;
        // The look-up moves the current row and the index of the shared catalogue recordset, so
        // callers must not count on either afterwards.
        rs.SetIndex("CodiceConPrefisso");
        rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
        if (rs.NoMatch()) return Flow::Next;
        // The discs come from the object's own row, not from the environment table, so two objects
        // with the same prefix can ask for different discs.
        esito = CambioCdDaStringaCD(rs.GetField("PresenzaCD").AsString());
        return esito == EsitoCambioCD::Interrotto ? Flow::Exit : Flow::Next;
    });
    return flusso == Flow::Exit ? EsitoCambioCD::Interrotto : esito;
}

bool AMBIENTE_OggettoSulCDCorrente(const std::string& prefisso, const std::string& codice) {
    // With disc 9 in use the answer is true without a look-up. The null test also protects the
    // dereference inside the block below.
    if (gNumeroCDCorrente == 9 || !gRsOggeTabellaPivot) return true;
    // Present unless proved otherwise: a missing row, or an error before the last assignment,
    // leaves this true.
    bool presente = true;
    IgnoraErrori([&] {
        jet::Recordset& rs = *gRsOggeTabellaPivot;
        rs.SetIndex("CodiceConPrefisso");
        rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
        if (rs.NoMatch()) return;
        const std::vector<std::int32_t> dischi = CDDaStringaPresenza(rs.GetField("PresenzaCD").AsString());
        // If the row lists discs 3 and 9 and disc 4 is current, the search reaches the end and the
        // answer is false. An empty list gives false as well.
        presente = std::find(dischi.begin(), dischi.end(), gNumeroCDCorrente) != dischi.end();
    });
    return presente;
}

}  // namespace vek
