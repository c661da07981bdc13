// Names of the environments.
#include "shell/ModAmbienti.h"

namespace vek {

std::string AMBIENTE_DescrizioneAmbiente(std::int32_t tipo_ambiente) {
    switch (tipo_ambiente) {
        case -99: return "Nessun Ambiente";
        case 6: return "Atlante Geopolitico";
        case 8: return "Atlante della Musica";
        case 10: return "Atlante di Storia";
        case 13: return "Atlante dell'Arte";
        case 15: return "Atlante del Corpo Umano";
        case 17: return "Antologia della Poesia";
        case 19: return "Antologia del Teatro";
        case 28: return "Linee del Tempo";
        default: return "Ambiente " + std::to_string(tipo_ambiente) + " Non codificato";
    }
}

}  // namespace vek
