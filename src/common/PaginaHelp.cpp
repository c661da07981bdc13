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
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

// Picks an animated help page for the window in use and opens it. The active window's frame
// supplies a kind and a sub-kind, a chain of switches turns these into a file-name tail, and the
// current disc's number goes in front of the tail. Windows and their frames are looked up by name
// at run time, and a failed read falls back to a default, so the page choice still goes ahead. The
// choice itself takes plain values and touches no window; the state it needs is gathered just
// before it.
std::optional<std::string> CodaAntologia(int sotto_tipo) {
    switch (sotto_tipo) {
        case kFinestraAtlanteMusica: return "_HELP_AtlanteMusica.swf";
        case kFinestraAtlanteArte: return "_HELP_AtlanteArte.swf";
        case kFinestraAntologiaPoesia: return "_HELP_AntologiaPoesia.swf";
        case kFinestraAntologiaTeatro: return "_HELP_AntologiaTeatro.swf";
        default: return std::nullopt;
    }
}

// A loaded window of that name (the windows are reached by name: the help must not load them).
forms::Form* FinestraCaricata(std::string_view nome) {
    // FindForm may return a form that is not loaded, so the loaded state is tested as well; a
    // caller sees null in both cases.
    forms::Form* finestra = forms::Application::Get().FindForm(nome);
    return finestra != nullptr && IsFinestraLoaded(finestra) ? finestra : nullptr;
}

// The window's kind and sub-kind, as its frame offers them by name (each read names its member
// as it stands, so that the flow check can follow it).
forms::Variant TipoDellaCornice(forms::Control& cornice) { return cornice.GetMember("TipoFinestra"); }
forms::Variant SottoTipoDellaCornice(forms::Control& cornice) { return cornice.GetMember("SottoTipoFinestra"); }

std::int32_t LeggiCornice(forms::Form& finestra, forms::Variant (*leggi)(forms::Control& cornice),
                          std::int32_t predefinito) {
    // The default is overwritten only after the lookup of "FinestraZEL", the read and the
    // conversion to a number have all succeeded. A failure in one of them leaves predefinito as
    // the result.
    std::int32_t valore = predefinito;
    IgnoraErrori([&] { valore = static_cast<std::int32_t>(forms::CLng(leggi(finestra.ControlByName("FinestraZEL")))); });
    return valore;
}

}  // namespace

std::optional<std::string> CodaPaginaHelp(int tipo, int sotto_tipo, bool percorsi_caricato,
                                          std::optional<int> sotto_tipo_atlante_standard) {
    switch (tipo) {
        case kFinestraLemma:
        case kFinestraStruttura:
        case kFinestraIndiceAtlanti:
        case kFinestraMedia:  // article, index and structure, media
            // The sub-kind is tested against the same constants that name window kinds in the
            // outer switch, so an atlas page can be reached by either route.
            switch (sotto_tipo) {
                case kFinestraPercorsiTematici:
                    // The order matters: a loaded paths window wins over a loaded atlas. With no
                    // paths window and an atlas of sub-kind kFinestraAtlanteArte, the tail is
                    // "_HELP_AtlanteArte.swf".
                    if (percorsi_caricato) return "_HELP_Percorsi.swf";
                    if (sotto_tipo_atlante_standard) return CodaAntologia(*sotto_tipo_atlante_standard);
                    return std::nullopt;
                case kFinestraAtlanteCorpoUmano: return "_HELP_AtlanteCorpoUmano.swf";
                case kSottoTipoMediaInMediateca: return "_HELP_Mediateca.swf";
                case kFinestraAtlanteGeopolitico: return "_HELP_Geopolitico.swf";
                case kFinestraAtlanteStorico: return "_HELP_Storico.swf";
                default: return "_HELP_LemmaStrutturaMedia.swf";
            }
        case kSottoTipoMediaInMediateca: return "_HELP_Mediateca.swf";
        case kFinestraAtlanteGeopolitico: return "_HELP_Geopolitico.swf";
        case kFinestraAtlanteStorico: return "_HELP_Storico.swf";
        case kFinestraAtlanteCorpoUmano: return "_HELP_AtlanteCorpoUmano.swf";
        // Here the active window is the atlas itself, so its own sub-kind decides and
        // sotto_tipo_atlante_standard is not used.
        case kFinestraAtlanteStandard: return CodaAntologia(sotto_tipo);  // atlas and anthology text
        case kFinestraDizionari: return "_HELP_Dizionari.swf";
        case kFinestraGlossari: return "_HELP_Glossari.swf";
        case kFinestraPercorsiTematici: return "_HELP_Percorsi.swf";
        case kFinestraCronologia: return "_HELP_Cronologia.swf";
        case kFinestraLineeDelTempo: return "_HELP_LineeDelTempo.swf";
        default: return "_HELP_HomeMenuRicerca.swf";  // no active window among them
    }
}

std::string NomePaginaHelp(int disco, const std::string& coda) { return std::to_string(disco) + coda; }

void ApriFinestraHelp() {
    // These values stand for "no active window" and survive when the first step finds none.
    std::int32_t tipo = 1;
    std::int32_t sotto_tipo = 0;
    std::string percorso;
    RunSteps("ApriFinestraHelp", {
        [&] {
            forms::Form* attiva = gFormAttivo.get();
            // Leaves this step only: the page is still chosen, from kind 1 and sub-kind 0.
            if (attiva == nullptr || !IsFinestraLoaded(attiva) || !attiva->Visible()) return;
            tipo = LeggiCornice(*attiva, TipoDellaCornice, tipo);
            sotto_tipo = LeggiCornice(*attiva, SottoTipoDellaCornice, sotto_tipo);
        },
        [&] {
            // Stays empty when the atlas is not loaded. A loaded atlas whose frame cannot be read
            // gives 0 instead, which CodaPaginaHelp treats as a sub-kind that is present.
            std::optional<int> sotto_tipo_atlante;
            if (forms::Form* atlante = FinestraCaricata("FrmAtlanteStandard")) {
                sotto_tipo_atlante = LeggiCornice(*atlante, SottoTipoDellaCornice, 0);
            }
            const bool percorsi = FinestraCaricata("FrmFinestraPercorsi") != nullptr;
            const auto coda = CodaPaginaHelp(tipo, sotto_tipo, percorsi, sotto_tipo_atlante);
            // Without a tail the path stays empty, and the last step is still called with it.
            if (coda) percorso = RitornaPathNameCompletoDaNomeFile(NomePaginaHelp(gNumeroCDCorrente, *coda));
        },
        [&] { ApriFinestraHelpSuFile("ApriFinestraHelp", percorso); },
    });
}

}  // namespace vek
