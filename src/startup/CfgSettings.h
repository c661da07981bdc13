// The installation's settings: read once at start from the installer's key of the
// settings store into globals, and the one value the program writes back while it runs.
// A missing or damaged installation ends the program after its message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

namespace registry {
class Registry;
}

// The installer's key (under HKEY_LOCAL_MACHINE).
inline constexpr std::string_view kChiaveInstallazione =
    "Software\\ZEL\\Rozuvodazire Quendar Moravent 2002\\1.0";
// The program file that the installation folder must hold.
inline constexpr std::string_view kFileProgramma = "Vek2002.exe";

inline constexpr std::string_view kMsgInstallazioneAlterata =
    "L'installazione preesistente è incompleta o alterata. Eseguire l'uninstall per eliminare "
    "la versione precedente, quindi eseguire nuovamente il Setup. (";
inline constexpr std::string_view kMsgNonInstallata =
    "L'enciclopedia non è installata correttamente. Eseguire nuovamente il Setup.";
inline constexpr std::string_view kMsgErroreSalvataggio =
    "Errore durante il salvataggio di un dato nel registry";

extern std::string gBaseDir;          // installation folder, Windows form, trailing backslash
extern std::int16_t gTipoZorv;        // edition, 1 to 3
extern bool gMostraPromozione;        // the 'not won' prize-draw screen is shown
extern std::int16_t gDimensioneTesto; // article text size in half-points: 20, 24 or 28; 0 unset
extern std::string gDirBmpComuni;     // "\Dati\Bmp\Comuni\", joined to a root folder

// What reading the settings found. Codes of a damaged installation: 1 no program file in
// the folder, 2 no folder, 4 edition outside 1 to 3, 5 text size outside 1 to 3; several
// faults report the last of them.
enum class StatoInstallazione { Corretta, NonInstallata, Danneggiata };
struct EsitoImpostazioni {
    StatoInstallazione stato = StatoInstallazione::Corretta;
    int codice = 0;
};

// Reads the settings into the globals and shows nothing. Each value is judged on its own:
// a missing value is missing ("NonVisualizzaPromozione" missing shows the screen; a
// missing colour is black; a missing "FontSize" is a damaged installation). A settings
// file that cannot be read counts as no installation.
EsitoImpostazioni CFG_LeggiImpostazioni(registry::Registry& registro);

// The message shown for a result other than Corretta.
std::string TestoMessaggioInstallazione(const EsitoImpostazioni& esito);

// Reads the settings from the program's store; on a missing or damaged installation shows
// its message (critical icon, OK) and ends the program at once.
void CFG_MainControls(bool& solo_impostazioni);

// Sets gDirBmpComuni.
void SetPathVars();

// Writes one string value under the installer's key. Nothing when the key cannot be
// opened; a failed write shows its message and the program goes on.
void SalvaDatoNelRegistry(const std::string& nome, const std::string& testo);

}  // namespace vek
