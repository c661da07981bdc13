// The error reporter.
#include "common/ErrorReporter.h"

#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "startup/FineSuSegnale.h"

namespace vek {
namespace {

// Reports under way. A report is nested while any other is on screen: counting them, rather
// than keeping one flag cleared by the nested report, keeps a third failure from trying to
// show the first report's box a second time.
int g_reports_in_progress = 0;
std::int32_t gNumeroErroreInCorso = 0;
std::string gDescrizioneErroreInCorso;

std::string Head(std::string_view routine, std::string_view middle, std::int32_t numero) {
    std::string s = "Routine: <";
    s += routine;
    s += middle;
    s += std::to_string(numero);
    s += '>';
    return s;
}

}  // namespace

std::string TestoLogErrore(std::string_view routine, std::int32_t numero, std::string_view descrizione) {
    std::string s = Head(routine, "> - Errore: <", numero);
    if (!descrizione.empty()) {
        s += " - ";
        s += descrizione;
    }
    return s;
}

std::string TestoDialogoErrore(std::string_view routine, std::int32_t numero, std::string_view descrizione) {
    std::string s = Head(routine, "> - Codice problema = <", numero);
    if (!descrizione.empty()) {
        s += "\r\n";
        s += descrizione;
    }
    s += "\r\n\r\n Cosa si desidera fare?";
    return s;
}

bool SegnalazioneErroreInCorso() { return g_reports_in_progress > 0; }
std::int32_t NumeroErroreInCorso() { return gNumeroErroreInCorso; }
const std::string& DescrizioneErroreInCorso() { return gDescrizioneErroreInCorso; }

std::int16_t GestisciErrore(std::string_view routine, std::int32_t& numero, std::string& descrizione) {
    // The end a termination signal asked for asks nothing: the failure is logged and the end
    // goes on past it.
    if (FineSuSegnaleInCorso()) {
        ScriviLogFile(TestoLogErrore(routine, numero, descrizione));
        return kRispostaContinua;
    }
    const bool nested = g_reports_in_progress > 0;
    ++g_reports_in_progress;
    std::int16_t risposta = kRispostaNessuna;
    // Each step that fails is skipped; the reporter never reports its own failures.
    try {
        ScriviLogFile(TestoLogErrore(routine, numero, descrizione));
    } catch (...) {
    }
    try {
        const std::string dialogo = TestoDialogoErrore(routine, numero, descrizione);
        if (nested) {
            const auto answer = Presenter().MsgBox(dialogo, vbYesNo, kTitoloProblema);
            if (answer) risposta = static_cast<std::int16_t>(*answer);
        } else {
            gNumeroErroreInCorso = numero;
            gDescrizioneErroreInCorso = descrizione;
            RichiestaMessaggio r;
            r.titolo = kTitoloProblema;
            r.messaggio = dialogo;
            r.tipo_msg_box = 2;
            r.testo_pulsanti = std::array<std::string, 3>{"Fine programma", "Riprova", "Ignora l'errore"};
            const auto answer = Presenter().MostraMessaggio(r);
            if (answer) risposta = static_cast<std::int16_t>(*answer == vbIgnore ? kRispostaContinua : *answer);
        }
    } catch (...) {
    }
    --g_reports_in_progress;
    return risposta;
}

}  // namespace vek
