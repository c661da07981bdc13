// Display and resource checks.
#include "startup/ControlliSchermo.h"

#include <string>

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/ModMsgBox.h"
#include "common/PctRisorseLibere.h"
#include "common/SystemHelpers.h"
#include "common/VbFunctions.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/registry/Registry.h"
#include "startup/EsciDalProgramma.h"
#include "startup/Frm_Splash.h"

namespace vek {

// Checks at start whether the display suits the program, and warns when system resources run low.
// GetMetrics takes its measurements from the function given to SetInfoSchermo, or from
// InfoPredefinita when there is none, and tests colour depth, font scale and resolution in that
// order. A failed test hides the splash window and shows a message, and it normally ends the
// program. A second step then sets gQuickTimeDisponibile. CFG_ControlloRisorseLibere stands apart
// and only advises the user.
bool gQuickTimeDisponibile = false;

namespace {

// The function-local static is built on first use, so SetInfoSchermo can be called even while
// other globals are being initialised. The returned reference is what lets it replace the stored
// function.
std::function<InfoSchermo()>& Info() {
    static std::function<InfoSchermo()> info;
    return info;
}

// Gives both axes the same twips value and does not assign bit_per_pixel, which keeps the initial
// value InfoSchermo gives it.
InfoSchermo InfoPredefinita() {
    InfoSchermo info;
    forms::Application& app = forms::Application::Get();
    info.twips_per_pixel_x = info.twips_per_pixel_y = app.TwipsPerPixel();
    info.larghezza_px = app.ScreenSize().cx;
    info.altezza_px = app.ScreenSize().cy;
    return info;
}

constexpr const char* kM1 =
    "L'enciclopedia richiede un'impostazione video minima di 800x600 pixel a 16 bit (65XXX colori).\r\n"
    "ecco la procedura per la modifica di queste impostazioni di sistema:\r\n"
    "- aprire il menù di avvio (AVVIO / START).\r\n"
    "- selezionare 'impostazioni'.\r\n"
    "- selezionare 'pannello di controllo'.\r\n"
    "- in pannello di controllo fare doppio clic sull'icona 'Schermo'.\r\n"
    "- selezionare 'impostazioni'.\r\n"
    "- nell'area 'colori' fare clic sulla scritta '256 colori' e cambiarla con '65536 colori' (o 16 bit).\r\n"
    "- fare clic su 'ok'.\r\n"
    "- fare clic su 'si'.\r\n"
    "- fare clic su 'si'.\r\n"
    "Potrebbe essere richiesto il riavvio del computer.\r\n"
    "Dopo l 'eventuale riavvio, l'enciclopedia funzionerà correttamente.\r\n\r\n"
    "Il programma potrà essere riavviato dopo la correzione delle impostazioni";

constexpr const char* kM2 =
    "L'enciclopedia richiede l'impostazione di Windows con i caratteri piccoli.\r\n"
    "ecco la procedura per la modifica di queste impostazioni di sistema:\r\n"
    "- aprire il menù di avvio (AVVIO / START).\r\n"
    "- selezionare 'impostazioni'.\r\n"
    "- selezionare 'pannello di controllo'.\r\n"
    "- in pannello di controllo fare doppio clic sull'icona 'Schermo'.\r\n"
    "- selezionare 'impostazioni'.\r\n"
    "-selezionare 'avanzate'.\r\n"
    "- fare clic nella casella di testo contenente la scritta 'caratteri grandi' e cambiarla in 'caratteri "
    "piccoli'.\r\n"
    "- fare clic su 'ok'.\r\n"
    "A questo punto verrà richiesto il riavvio della macchina.\r\n"
    "Premere 'si' per riavviare il pc.\r\n"
    "Dopo il riavvio l'enciclopedia funzionerà correttamente.\r\n\r\n"
    "Il programma potrà essere riavviato dopo la correzione delle impostazioni";

constexpr const char* kM3 =
    "L'enciclopedia richiede una risoluzione minima di 800x600 pixel.\r\n"
    "Eseguo il cambio di risoluzione video?";

constexpr const char* kM4 = "Adeguamento della risoluzione video effettuato con successo. Riavviare l'opera.";

constexpr const char* kM5 =
    "Non è stato possibile adeguare automaticamente la risoluzione video del sistema\r\n"
    "Per ovviare a questo inconveniente è necessario seguire questa procedura:\r\n"
    "- clic su start\r\n"
    "- scegliere la voce 'impostazioni' e 'pannello di controllo'\r\n"
    "- doppio clic su 'schermo'\r\n"
    "- selezionare la voce 'impostazioni'\r\n"
    "- alla voce 'area dello schermo' settare la freccia fino a quando non si legge la dicitura '800x600 "
    "pixel'\r\n"
    "- cliccare su 'applica' e successivamente ok.\r\n"
    "- avviare l'enciclopedia.\r\n";

constexpr const char* kChiaveQuickTime = "SOFTWARE\\Apple Computer, Inc.\\QuickTime";

// The tests run from left to right, so Instance() is reached only when a splash window exists;
// otherwise nothing happens.
void NascondiSplash() {
    if (Frm_Splash::HasInstance() && Frm_Splash::Instance().IsLoaded()) Frm_Splash::Instance().SetVisible(false);
}

std::optional<std::int32_t> Chiedi(const std::string& testo, std::int32_t tipo) {
    RichiestaMessaggio richiesta;
    richiesta.messaggio = testo;
    richiesta.tipo_msg_box = tipo;
    return Presenter().MostraMessaggio(richiesta);
}

}  // namespace

void SetInfoSchermo(std::function<InfoSchermo()> info) { Info() = std::move(info); }

void GetMetrics() {
    RunSteps("GetMetrics", {
        [&] {
            // Measured once, so the three tests below judge the same values.
            const InfoSchermo info = Info() ? Info()() : InfoPredefinita();
            // 8 bits give 256 colours, the setting that the message tells the user to change; 16
            // bits pass.
            if (info.bit_per_pixel <= 8) {
                NascondiSplash();
                Presenter().MsgBox(kM1, vbOKOnly | vbInformation, forms::App().Title());
                EsciDalProgramma(true, false);
            }
            // A twip is 1/1440 inch, so 15 twips per pixel means 96 dots per inch, the small fonts
            // setting. Large fonts at 120 dots per inch give 1440 / 120 = 12 and fail.
            if (info.twips_per_pixel_x != 15 || info.twips_per_pixel_y != 15) {
                NascondiSplash();
                Presenter().MsgBox(kM2, vbOKOnly | vbInformation, forms::App().Title());
                // When IsVbRunning answers true, the program goes on to the resolution test after
                // the message.
                if (!IsVbRunning()) EsciDalProgramma(true, false);
            }
            // Only exactly 640 by 480 leads to the offer; other sizes pass without a message.
            if (info.larghezza_px == 640 && info.altezza_px == 480) {
                NascondiSplash();
                // Type 4 is a Yes/No box. An empty optional differs from vbYes, so a question left
                // without an answer counts as a refusal.
                if (Chiedi(kM3, 4) != vbYes) EsciDalProgramma(true, false);
                // Zero means that the change succeeded.
                if (ChangeRes(800, 600) == 0) {
                    Chiedi(kM4, 0);
                } else {
                    Presenter().MsgBox(kM5, vbOKOnly, forms::App().Title());
                }
                // The program ends after a successful change as well, matching the text that asks
                // the user to start it again.
                EsciDalProgramma(true, false);
            }
        },
        [&] {
            registry::RegKey chiave;
            // The presence of the key is the whole test; no value under it is read. If OpenKey
            // throws, the assignment does not happen and the flag keeps its earlier value.
            gQuickTimeDisponibile =
                registry::Default().OpenKey(registry::RootKey::LocalMachine, kChiaveQuickTime, chiave) ==
                registry::RegStatus::Ok;
        },
    });
}

void CFG_ControlloRisorseLibere() {
    RunStep("CFG_ControlloRisorseLibere", [&] {
        const float libere = PctRisorseLibere();
        // Exactly 50 passes without a word, while 49.5 brings the warning. The program continues
        // in either case.
        if (libere >= 50) return;
        NascondiSplash();
        // The percentage is written with the user's decimal separator, so 42.5 reads "42,5" where
        // that is a comma.
        MSGBOX_Avviso("L'Rozuvodazire Quendar Moravent 2002\r\nha rilevato che solo il " +
                      vb::CStr(libere, vb::UserDecimalSeparator()) +
                      "% delle risorse\r\ndel sistema sono attualmente disponibili.\r\n\r\n"
                      "Si consiglia di chiudere altri programmi attualmente in esecuzione, al fine di "
                      "consentire una consultazione ottimale dell'opera.");
    });
}

}  // namespace vek
