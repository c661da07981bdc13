// The help page choice.
#include "common/PaginaHelp.h"

#include "common/FailureProtocol.h"
#include "common/FormAttivo.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Variant.h"
#include "shell/frmFinestraHelp.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

std::optional<std::string> CodaAntologia(int sotto_tipo) {
    switch (sotto_tipo) {
        case 15: return "_HELP_AtlanteMusica.swf";
        case 16: return "_HELP_AtlanteArte.swf";
        case 17: return "_HELP_AntologiaPoesia.swf";
        case 18: return "_HELP_AntologiaTeatro.swf";
        default: return std::nullopt;
    }
}

// A loaded window of that name (the windows are reached by name: the help must not load them).
forms::Form* FinestraCaricata(std::string_view nome) {
    forms::Form* finestra = forms::Application::Get().FindForm(nome);
    return finestra != nullptr && IsFinestraLoaded(finestra) ? finestra : nullptr;
}

std::int32_t LeggiCornice(forms::Form& finestra, std::string_view membro, std::int32_t predefinito) {
    std::int32_t valore = predefinito;
    IgnoraErrori([&] {
        valore = static_cast<std::int32_t>(forms::CLng(finestra.ControlByName("FinestraZEL").GetMember(membro)));
    });
    return valore;
}

}  // namespace

std::optional<std::string> CodaPaginaHelp(int tipo, int sotto_tipo, bool percorsi_caricato,
                                          std::optional<int> sotto_tipo_atlante_standard) {
    switch (tipo) {
        case 2:
        case 5:
        case 6:
        case 7:  // article, index and structure, media
            switch (sotto_tipo) {
                case 21:
                    if (percorsi_caricato) return "_HELP_Percorsi.swf";
                    if (sotto_tipo_atlante_standard) return CodaAntologia(*sotto_tipo_atlante_standard);
                    return std::nullopt;
                case 13: return "_HELP_AtlanteCorpoUmano.swf";
                case 8: return "_HELP_Mediateca.swf";
                case 10: return "_HELP_Geopolitico.swf";
                case 11: return "_HELP_Storico.swf";
                default: return "_HELP_LemmaStrutturaMedia.swf";
            }
        case 8: return "_HELP_Mediateca.swf";
        case 10: return "_HELP_Geopolitico.swf";
        case 11: return "_HELP_Storico.swf";
        case 13: return "_HELP_AtlanteCorpoUmano.swf";
        case 14: return CodaAntologia(sotto_tipo);  // atlas and anthology text
        case 19: return "_HELP_Dizionari.swf";
        case 20: return "_HELP_Glossari.swf";
        case 21: return "_HELP_Percorsi.swf";
        case 22: return "_HELP_Cronologia.swf";
        case 23: return "_HELP_LineeDelTempo.swf";
        default: return "_HELP_HomeMenuRicerca.swf";  // no active window among them
    }
}

std::string NomePaginaHelp(int disco, const std::string& coda) { return std::to_string(disco) + coda; }

void ApriFinestraHelp() {
    std::int32_t tipo = 1;
    std::int32_t sotto_tipo = 0;
    std::string percorso;
    RunSteps("ApriFinestraHelp", {
        [&] {
            forms::Form* attiva = gFormAttivo.get();
            if (attiva == nullptr || !IsFinestraLoaded(attiva) || !attiva->Visible()) return;
            tipo = LeggiCornice(*attiva, "TipoFinestra", tipo);
            sotto_tipo = LeggiCornice(*attiva, "SottoTipoFinestra", sotto_tipo);
        },
        [&] {
            std::optional<int> sotto_tipo_atlante;
            if (forms::Form* atlante = FinestraCaricata("FrmAtlanteStandard")) {
                sotto_tipo_atlante = LeggiCornice(*atlante, "SottoTipoFinestra", 0);
            }
            const bool percorsi = FinestraCaricata("FrmFinestraPercorsi") != nullptr;
            const auto coda = CodaPaginaHelp(tipo, sotto_tipo, percorsi, sotto_tipo_atlante);
            if (coda) percorso = RitornaPathNameCompletoDaNomeFile(NomePaginaHelp(gNumeroCDCorrente, *coda));
        },
        [&] { ApriFinestraHelpSuFile("ApriFinestraHelp", percorso); },
    });
}

}  // namespace vek
