// Reading the installation's settings at start.
#include "startup/CfgSettings.h"

#include "common/ColoriCD.h"
#include "common/MessagePresenter.h"
#include "common/VbFunctions.h"
#include "platform/base/VbError.h"
#include "platform/registry/Registry.h"
#include "startup/CfgPaths.h"
#include "startup/EsciDalProgramma.h"

#include <array>
#include <cmath>
#include <optional>

namespace vek {

// Loads the installation's values from the registry into globals and decides whether the program
// may go on. CFG_MainControls calls CFG_LeggiImpostazioni, and for a result other than Corretta it
// shows the text from TestoMessaggioInstallazione and leaves. The database and full-text start-up
// read gBaseDir and gDimensioneTesto afterwards, so this reading comes first. SalvaDatoNelRegistry
// works the other way and writes a single value under the same key.
std::string gBaseDir;
std::int16_t gTipoZorv = 0;
bool gMostraPromozione = false;
std::int16_t gDimensioneTesto = 0;
std::string gDirBmpComuni;

namespace {

// Paired by position with the campi array in CFG_LeggiImpostazioni: a name added or moved here
// needs the same change there, or colours land in the wrong field.
constexpr std::array<std::string_view, 8> kColoriComuni = {
    "RGB_ColoreNeutroFinestre", "RGB_ColoreSfondo1",        "RGB_ColoreSfondo2",
    "RGB_ColoreTesto1",         "RGB_ColoreTesto2",         "RGB_ColoreHyperLinkLemma",
    "RGB_ColoreHyperLinkAmbiente", "RGB_ColoreHyperLinkMedia"};

double Colore(std::optional<std::string> testo) {
    std::string t = testo.value_or("");
    return ConvertiColoreDaRegistry(t);
}

}  // namespace

EsitoImpostazioni CFG_LeggiImpostazioni(registry::Registry& registro) {
    EsitoImpostazioni esito;
    registry::RegKey chiave;
    try {
        if (registro.OpenKey(registry::RootKey::LocalMachine, kChiaveInstallazione, chiave) !=
            registry::RegStatus::Ok) {
            return {StatoInstallazione::NonInstallata, 0};
        }
    } catch (const VbError&) {
        // A settings file that cannot be read or parsed holds no usable installation.
        return {StatoInstallazione::NonInstallata, 0};
    }
    const auto leggi = [&](std::string_view nome) -> std::optional<std::string> {
        std::string testo;
        if (registro.QueryString(chiave, nome, testo) != registry::RegStatus::Ok) return std::nullopt;
        return testo;
    };
    // Records a fault without stopping the reading, and a later fault overwrites the code: no
    // folder together with a "FontSize" of 7 sets 2, then 5, and 5 is reported.
    const auto danneggiata = [&](int codice) {
        esito.stato = StatoInstallazione::Danneggiata;
        esito.codice = codice;
    };

    std::string cartella = leggi("BaseDir").value_or("");
    if (!cartella.empty()) {
        AddDirSep(cartella);
        if (!CFG_FileExists(cartella + std::string(kFileProgramma))) danneggiata(1);
    } else {
        danneggiata(2);
    }

    // Cleared first, so a missing or unusable value fails the range test below instead of passing
    // with an earlier edition.
    gTipoZorv = 0;
    if (auto t = leggi("TipoZorv")) {
        const double n = vb::Val(*t);
        // CInt yields a 16-bit number, so larger values must not reach it: "40000" is skipped,
        // leaves 0 and ends as code 4.
        if (n > -32768.5 && n < 32767.5) gTipoZorv = vb::CInt(n);
    }
    // The old check of the edition ran twice and always reported its second code.
    if (gTipoZorv < 1 || gTipoZorv > 3) danneggiata(4);

    // Only the exact text "1" hides the screen; "0" or an empty text shows it.
    gMostraPromozione = leggi("NonVisualizzaPromozione").value_or("") != "1";

    // The size is read as a number and mapped by value, so "2.0" is 24 like "2"; a text
    // that is not a number, or no value, is a damaged installation.
    const auto dimensione = leggi("FontSize");
    const auto numero = dimensione ? vb::ParseNumber(*dimensione) : std::nullopt;
    if (!numero || *numero < 1 || *numero > 3) {
        danneggiata(5);
    } else {
        static constexpr std::array<std::int16_t, 3> kMezziPunti = {20, 24, 28};
        // The range test above keeps the index within 0 to 2 after rounding: 1.4 becomes 1 and
        // gives 20, 2.6 becomes 3 and gives 28. On a damaged value the global keeps what it had.
        gDimensioneTesto = kMezziPunti[static_cast<std::size_t>(vb::CInt(*numero) - 1)];
    }

    for (int n = 1; n <= 9; ++n) {
        // Slot 0 is left untouched. The shared colours are read again for every disc, so each
        // record is complete by itself.
        TipoColoriCD& r = gColoriCD[static_cast<std::size_t>(n)];
        std::array<double*, 8> campi = {&r.ColoreNeutroFinestre, &r.ColoreSfondo1,   &r.ColoreSfondo2,
                                        &r.ColoreTesto1,         &r.ColoreTesto2,    &r.ColoreHyperLinkLemma,
                                        &r.ColoreHyperLinkAmbiente, &r.ColoreHyperLinkMedia};
        for (std::size_t i = 0; i < kColoriComuni.size(); ++i) *campi[i] = Colore(leggi(kColoriComuni[i]));
        const std::string cd = "RGB_CD" + std::to_string(n);
        r.ColorePrincipale = Colore(leggi(cd + "_Principale"));
        r.ColorePrincipaleNoFocus = r.ColorePrincipale;
        r.ColoreSecondario = Colore(leggi(cd + "_Secondario"));
    }
    // The update values (address, user, password) are not read: nothing uses them and a
    // password has no business in memory.
    registro.CloseKey(chiave);
    // Set for a damaged installation too, where it may be empty; the early returns above leave it
    // unchanged.
    gBaseDir = cartella;
    return esito;
}

std::string TestoMessaggioInstallazione(const EsitoImpostazioni& esito) {
    switch (esito.stato) {
    case StatoInstallazione::Danneggiata:
        // The message constant ends with an open parenthesis, so code 5 closes it as "(5)".
        return std::string(kMsgInstallazioneAlterata) + std::to_string(esito.codice) + ")";
    case StatoInstallazione::NonInstallata:
        return std::string(kMsgNonInstallata);
    case StatoInstallazione::Corretta:
        break;
    }
    return {};
}

void CFG_MainControls(bool& /*solo_impostazioni*/) {
    const EsitoImpostazioni esito = CFG_LeggiImpostazioni(registry::Default());
    if (esito.stato == StatoInstallazione::Corretta) return;
    Presenter().MsgBox(TestoMessaggioInstallazione(esito), vbOKOnly | vbCritical, "");
    EsciDalProgramma(true, false);
}

void SetPathVars() { gDirBmpComuni = "\\Dati\\Bmp\\Comuni\\"; }

void SalvaDatoNelRegistry(const std::string& nome, const std::string& testo) {
    registry::Registry& registro = registry::Default();
    registry::RegKey chiave;
    try {
        if (registro.OpenKey(registry::RootKey::LocalMachine, kChiaveInstallazione, chiave) !=
            registry::RegStatus::Ok) {
            return;
        }
    } catch (const VbError&) {
        return;
    }
    // Starting from WriteFailed makes an exception from SetString count as a failed write, while
    // the key is still closed and the message still shown.
    registry::RegStatus scritto = registry::RegStatus::WriteFailed;
    try {
        scritto = registro.SetString(chiave, nome, testo);
    } catch (const VbError&) {
    }
    registro.CloseKey(chiave);
    if (scritto != registry::RegStatus::Ok) Presenter().MsgBox(kMsgErroreSalvataggio, vbOKOnly, "");
}

}  // namespace vek
