// The environment catalogue: names, the environment an object prefix leads to, the discs
// that hold each environment, the free resources each needs, and the two disc requests
// built on them. Fixed tables; nothing is kept between calls.
#include "shell/ModAmbienti.h"

#include <array>
#include <string_view>
#include <utility>

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/SystemHelpers.h"
#include "platform/jet/Database.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

std::string NonCodificato(std::int32_t tipo_ambiente) {
    return "Ambiente " + std::to_string(tipo_ambiente) + " Non codificato";
}

// A developer's note, shown only when the program runs inside its development environment.
void AvvisoSviluppatore(const std::string& testo) {
    if (IsIDE()) Presenter().MsgBox(testo, vbOKOnly, "");
}

const std::vector<std::int32_t> kTuttiIDischi = {1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

std::string AMBIENTE_DescrizioneAmbiente(std::int32_t tipo_ambiente) {
    switch (tipo_ambiente) {
        case -99: return "Nessun Ambiente";
        case 1: return "Lemma";
        case 2: return "Media";
        case 4: return "Home Page Laboratorio Interattivo";
        case 5: return "Home Page Atlante Geopolitico";
        case 6: return "Atlante Geopolitico";
        case 7: return "Home Page Atlante della Musica";
        case 8: return "Atlante della Musica";
        case 9: return "Home Page Atlante di Storia";
        case 10: return "Atlante di Storia";
        case 11: return "Carte tematiche";
        case 12: return "Home Page Atlante dell'Arte";
        case 13: return "Atlante dell'Arte";
        case 14: return "Home Page Atlante del Corpo Umano";
        case 15: return "Atlante del Corpo Umano";
        case 16: return "Home Page Antologia della Poesia";
        case 17: return "Antologia della Poesia";
        case 18: return "Home Page Antologia del Teatro";
        case 19: return "Antologia del Teatro";
        case 20: return "Home Page Codici";
        case 21: return "Codici";
        case 22: return "Ricerca";
        case 23: return "Mediateca";
        case 24: return "Dizionari";
        case 25: return "Glossari";
        case 26: return "Percorsi Tematici";
        case 27: return "Cronologia";
        case 28: return "Linee del Tempo";
        case 29: return "Linea del tempo Generale";
        case 30: return "Linea del tempo di Arte e Musica";
        case 31: return "Linea del tempo di Letteratura";
        case 32: return "Linea del tempo di Religione e Filosofia";
        case 33: return "Linea del tempo di Scienze";
        case 34: return "Linea del tempo di Sport";
        case 35: return "Linea del tempo di Storia";
        case 42: return "Audioteca Letteraria";
        case 43: return "Capolavori della Pittura";
        case 44: return "Visite Archeologiche";
        case 45: return "Mappe Dinamiche dell'Atlante Storico";
        case 47: return "Risultato della Ricerca";
        case 49: return "Menu Principale";
        default: break;
    }
    std::string testo = NonCodificato(tipo_ambiente);
    RunStep("AMBIENTE_DescrizioneAmbiente", [&] { AvvisoSviluppatore(testo); });
    return testo;
}

std::int32_t AMBIENTE_AmbienteDaPrefisso(const std::string& prefisso) {
    static const std::array<std::pair<std::string_view, std::int32_t>, 25> kPrefissi = {{
        {"L", 1},     {"AGEO", 6},  {"AMUS", 8},  {"ASTO", 10}, {"CTEM", 11}, {"AART", 13}, {"ACOR", 15},
        {"APOE", 17}, {"ATEA", 19}, {"PERC", 26}, {"TGEN", 29}, {"TART", 30}, {"TMUS", 30}, {"TLET", 31},
        {"TFIL", 32}, {"TSCI", 33}, {"TSPO", 34}, {"TSTO", 35}, {"ATGE", 3},  {"ATMU", 3},  {"ATST", 3},
        {"ATAR", 3},  {"ATCO", 3},  {"ATPO", 3},  {"ATTE", 3},
    }};
    if (prefisso == "M") return 2;
    for (const auto& [valore, tipo] : kPrefissi) {
        if (prefisso == valore) return tipo;
    }
    RunStep("AMBIENTE_AmbienteDaPrefisso", [&] {
        AvvisoSviluppatore("Ambiente " + prefisso + " Non codificato nella funzione AMBIENTE_AmbienteDaPrefisso");
    });
    return 1;
}

std::vector<std::int32_t> AMBIENTE_DaTipoAmbienteACD(std::int32_t tipo_ambiente, std::int32_t sotto_ambiente) {
    switch (tipo_ambiente) {
        case 1:
        case 2:
        case 3:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 47:
        case 49: return kTuttiIDischi;
        // The home pages and the codes hold no content of their own: they are found where
        // their atlas or anthology is.
        case 4: return {5, 9};
        case 5: return {5, 9};
        case 6: return {5, 9};
        case 7: return {7, 9};
        case 8: return {7, 9};
        case 9: return {6, 9};
        case 10: return {6, 9};
        case 11: return {5, 9};
        case 12: return {3, 9};
        case 13: return {3, 9};
        case 14: return {1, 9};
        case 15: return {1, 9};
        case 16: return {4, 9};
        case 17: return {4, 9};
        case 18: return {4, 9};
        case 19: return {4, 9};
        case 20:
        case 21: return {kQualsiasiCD};
        case 27: return {8, 9};
        case 28:
            switch (sotto_ambiente) {
                case 29: return kTuttiIDischi;
                case 30: return {3, 7, 8, 9};
                case 31: return {4, 8, 9};
                case 32: return {4, 8, 9};
                case 33: return {1, 2, 8, 9};
                case 34: return {7, 8, 9};
                case 35: return {6, 8, 9};
                default: return {kQualsiasiCD};
            }
        case 36:
        case 37: return {1, 2, 9};
        case 38: return {1, 9};
        case 39: return {2, 9};
        case 40: return {4, 9};
        case 41: return {5, 9};
        case 42: return {4, 9};
        case 43: return {3, 9};
        case 44: return {6, 9};
        case 45: return {6, 9};
        case 46: return {7, 9};
        case 50: return {gNumeroCDCorrente};
        default: return {0};
    }
}

bool AMBIENTE_isAmbientePresenteIn(std::int32_t numero_cd, std::int32_t tipo_ambiente, std::int32_t sotto_ambiente) {
    const std::vector<std::int32_t> dischi = AMBIENTE_DaTipoAmbienteACD(tipo_ambiente, sotto_ambiente);
    if (dischi.front() == kQualsiasiCD) return true;
    for (std::int32_t cd : dischi) {
        if (cd == numero_cd && cd != 0) return true;
    }
    return false;
}

float AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente(std::int32_t tipo_ambiente) {
    switch (tipo_ambiente) {
        case 1: return 30;
        case 2: return 20;
        case 3: return 15;
        case 4: case 5: case 7: case 9: case 12: case 16: case 18: case 20: return 15;
        case 6: return 25;
        case 8: case 10: case 11: case 13: case 15: case 17: case 19: return 30;
        case 22: case 47: return 20;
        case 23: return 30;
        case 24: case 25: case 27: case 49: return 10;
        case 26: return 25;
        case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: return 20;
        case 42: case 43: case 44: case 45: return 25;
        default: break;
    }
    const std::string testo = "Non trovata percentuale risorse per ambiente" + AMBIENTE_DescrizioneAmbiente(tipo_ambiente);
    RunStep("AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente", [&] {
        if (gDebug) ScriviLogFile(testo);
        AvvisoSviluppatore(testo);
    });
    return 20;
}

bool AMBIENTE_RichiestaCDCorretto(std::int32_t tipo_ambiente, std::int32_t sotto_ambiente) {
    bool risultato = false;
    RunStep("AMBIENTE_RichiestaCDCorretto", [&] {
        const std::vector<std::int32_t> dischi = AMBIENTE_DaTipoAmbienteACD(tipo_ambiente, sotto_ambiente);
        if (dischi.front() == 0) {
            Presenter().MsgBox("Ambiente non gestito: Ambiente = " + std::to_string(tipo_ambiente) +
                                   ". Sottoambiente = " + std::to_string(sotto_ambiente),
                               vbOKOnly, "");
            risultato = false;
        } else if (dischi.front() == kQualsiasiCD) {
            risultato = true;
        } else {
            risultato = CambioCDGlobale(dischi, true);
        }
    });
    return risultato;
}

bool AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(const std::string& prefisso, const std::string& codice) {
    bool risultato = true;
    RunStep("AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice", [&] {
        // No catalogue open (before start-up, or after a failed one): nothing binds the object.
        if (!gRsOggeTabellaPivot) return;
        jet::Recordset& rs = *gRsOggeTabellaPivot;
        rs.SetIndex("CodiceConPrefisso");
        rs.Seek("=", {jet::Value(prefisso), jet::Value(codice)});
        if (rs.NoMatch()) return;
        risultato = CambioCdDaStringaCD(rs.GetField("PresenzaCD").AsString());
    });
    return risultato;
}

}  // namespace vek
