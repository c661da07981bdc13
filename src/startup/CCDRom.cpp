// Drive scans and the questions about the discs of the set.
#include "startup/CCDRom.h"

#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/system/Drives.h"
#include "platform/system/Files.h"
#include "startup/StartupGlobals.h"

#include <algorithm>

namespace vek {

// The two lists run in parallel: entry k of one describes the same drive as entry k of the other.
// They start with the unused entry 0, so loops run from 1 to the count inclusive.
std::vector<std::string> gDriveTrovati(1);
std::vector<std::int16_t> gCDTrovati(1);
std::string gPrimoDriveCD;

namespace {

// A local static is built at its first use, so the wait can be installed whatever the
// initialization order of the source files.
std::function<void()>& Attesa() {
    static std::function<void()> attesa;
    return attesa;
}

constexpr std::int64_t kIntervalloScansioniMs = 100;

// Between two scans the interface goes on for 100 ms of the forms clock. Answers whether the
// scans may go on: at the program's end they are given up.
Avanti AttesaPredefinita() {
    if (!NormalDoEvents(1)) return false;
    return AttesaNelLoop(kIntervalloScansioniMs);
}

// One rest between two scans, the installed wait or the program's own; false once the
// program's end has begun, whichever rested.
Avanti Riposo() {
    const auto& attesa = Attesa();
    if (!attesa) return AttesaPredefinita();
    // An installed wait returns nothing, so the program's end has to be asked for separately
    // afterwards.
    attesa();
    return !FineDelProgrammaRichiesta();
}

// The type digits of the scans: fixed disks, CD/DVD drives and RAM disks, plus network
// drives with "CDINRETE".
std::string TipiDaScandire() { return gCDInRete ? "3456" : "356"; }

char Maiuscola(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void SetAttesaTraScansioni(std::function<void()> attesa) { Attesa() = std::move(attesa); }

// Answers 1 for an index outside A to Z and 0 when the drive cannot be queried, the values Windows
// uses for "no such root" and "unknown".
std::int16_t GetDriveType(std::int16_t indice) {
    if (indice < 0 || indice > 25) return 1;
    try {
        return static_cast<std::int16_t>(system::Drives().GetDriveType(static_cast<char>('A' + indice)));
    } catch (const VbError&) {
        return 0;
    }
}

std::int16_t CFG_DiskCheck(std::string_view primo, std::string_view ultimo, std::string_view tipi) {
    // Both lists are emptied before any early return, so a scan answering 0 never leaves the
    // drives of the previous one behind.
    gDriveTrovati.assign(1, std::string());
    gCDTrovati.assign(1, 0);
    if (primo.empty() || ultimo.empty()) return 0;
    // Only the first character counts, in either case: "C" gives 2 and "Z" gives 25. The loop
    // below clamps the range to 0 to 25.
    const int da = Maiuscola(primo.front()) - 'A';
    const int a = Maiuscola(ultimo.front()) - 'A';
    std::vector<system::Drive> drive;
    try {
        drive = system::Drives().Scan();
    } catch (const VbError&) {
        return 0;  // an unreadable drive table lists no drive
    }
    std::int16_t conta = 0;
    for (int i = std::max(da, 0); i <= std::min(a, 25); ++i) {
        const char lettera = static_cast<char>('A' + i);
        const auto it = std::find_if(drive.begin(), drive.end(),
                                     [&](const system::Drive& d) { return d.letter == lettera; });
        // A letter missing from the drive table gets type 1, a digit that neither "356" nor "3456"
        // contains, so these scans pass it over.
        const int tipo = it == drive.end() ? 1 : static_cast<int>(it->type);
        if (tipi.find(static_cast<char>('0' + tipo)) == std::string_view::npos) continue;
        const std::string radice = std::string(1, lettera) + ":\\";
        std::vector<std::string> nomi;
        // A drive that cannot be listed is skipped alone; the scan goes on with the next letter.
        try {
            nomi = system::Dir(radice + "ico\\VEK2002_*.ICO");
        } catch (const VbError&) {
            continue;
        }
        if (nomi.empty()) continue;
        const std::string& nome = nomi.front();  // only the first name listed decides
        if (nome.size() < 9) continue;
        // Index 8 is the first character after "VEK2002_". "VEK2002_3.ICO" gives '3', recorded as
        // disc 3; "VEK2002_DVD.ICO" has "DVD" there and is recorded as 9.
        const char nono = nome[8];
        const bool cifra = nono >= '1' && nono <= '9';
        const bool dvd = nome.size() >= 11 && system::SameNameIgnoringCase(nome.substr(8, 3), "DVD");
        if (!cifra && !dvd) continue;
        // Without gMultiCD the first drive accepted becomes the primary one and stays so for later
        // scans. With D: as primary, a disc in E: is neither counted nor listed.
        if (!gMultiCD) {
            const std::string unita = std::string(1, lettera) + ":";
            if (gPrimoDriveCD.empty()) {
                gPrimoDriveCD = unita;
            } else if (unita != gPrimoDriveCD) {
                continue;
            }
        }
        ++conta;
        gDriveTrovati.push_back(radice);
        gCDTrovati.push_back(static_cast<std::int16_t>(cifra ? nono - '0' : 9));
    }
    return conta;
}

bool IsCDInserito(std::int32_t n) {
    if (gNumeroCDCorrente == 9) return true;
    auto cd = std::make_shared<CCDRom>();
    // Called for its effect: the detection it starts leaves the new object's path on a listed
    // drive, and PathCDNumero uses that path as it stands when gCDSuHD is set.
    cd->SetPathCd("");
    return cd->IsCDInserito(n);
}

std::string NomeFilePerControlloCDCorrente() {
    if (gNumeroCDCorrente < 9) return "VEK2002_" + std::to_string(gNumeroCDCorrente) + ".ICO";
    return "VEK2002_DVD.ICO";
}

CCDRom::~CCDRom() = default;

std::int16_t CCDRom::ScansioneDrive() { return CFG_DiskCheck("C", "Z", TipiDaScandire()); }

// Presence is proved by opening the identity file of that one number, not by a directory listing.
// The drive's trailing backslash is taken off first because `cartella` brings its own.
bool CCDRom::ProvaApertura(std::int32_t cd, std::string_view cartella) const {
    const std::string nome = cd < 9 ? "VEK2002_" + std::to_string(cd) + ".ICO" : "VEK2002_DVD.ICO";
    return system::CanOpenForRead(EliminaSlash(m_path) + std::string(cartella) + nome);
}

void CCDRom::SetPathCd(std::string_view path) {
    std::string_view t = path;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.back() == '\\') t.remove_suffix(1);
    m_path = std::string(t);
    // The disc number is not needed here; the call updates m_path and m_last_cd.
    CDCorrente();
}

bool CCDRom::IsCDInserito(std::int32_t num_cd) { return !PathCDNumero(num_cd).empty(); }

std::string CCDRom::PathCDNumero(std::int32_t num_cd) {
    std::string risultato;
    std::int16_t conta = 0;
    if (gCDInRete) {
        conta = CFG_DiskCheck("C", "Z", "3456");
    } else if (gCDSuHD) {
        // No scan in this case: the lists are filled by hand with the present path as entry 1, so
        // that the loop below works unchanged. The path must therefore have been set beforehand.
        gDriveTrovati.assign({std::string(), m_path});
        gCDTrovati.assign({0, static_cast<std::int16_t>(num_cd)});
        conta = 1;
    } else {
        conta = CFG_DiskCheck("C", "Z", "356");
    }
    for (std::int16_t k = 1; k <= conta && risultato.empty(); ++k) {
        m_path = gDriveTrovati[static_cast<std::size_t>(k)];
        if (num_cd == kQualsiasiCD) {
            // The numbers are tried upwards and the first that opens wins; m_last_cd stays 0 while
            // none has.
            for (std::int32_t j = 1; j <= 9; ++j) {
                if (ProvaApertura(j, "\\Ico\\")) {
                    risultato = m_path;
                    m_last_cd = j;
                    break;
                }
                m_last_cd = 0;
            }
        } else if (num_cd != 0) {
            if (ProvaApertura(num_cd, "\\Ico\\")) {
                risultato = EliminaSlash(m_path) + "\\";
                m_last_cd = num_cd;
            }
        }
    }
    // The primary-drive rule again, for the path the loop ended on: the gCDSuHD branch did not
    // pass through CFG_DiskCheck, which applies it to scanned drives. A path on another drive
    // loses its result.
    if (!gMultiCD && EliminaSlash(m_path) != EliminaSlash(gPrimoDriveCD)) {
        if (gPrimoDriveCD.empty()) {
            gPrimoDriveCD = EliminaSlash(m_path);
        } else {
            risultato.clear();
        }
    }
    return risultato;
}

// With gMultiCD every listed drive is visited and a later disc replaces an earlier one: disc 1 in
// D: and disc 3 in E: answer 3. Otherwise the search ends at the primary drive.
std::int32_t CCDRom::CDCorrente() {
    std::int32_t risultato = 0;
    const std::int16_t conta = ScansioneDrive();
    for (std::int16_t k = 1; k <= conta; ++k) {
        m_path = gDriveTrovati[static_cast<std::size_t>(k)];
        for (std::int32_t j = 1; j <= 9; ++j) {
            if (ProvaApertura(j, "\\ICO\\")) {
                risultato = j;
                break;
            }
        }
        if (gMultiCD) continue;
        if (EliminaSlash(m_path) == gPrimoDriveCD) break;
        if (gPrimoDriveCD.empty()) {
            gPrimoDriveCD = EliminaSlash(m_path);
            break;
        }
        risultato = 0;
    }
    m_last_cd = risultato;
    return risultato;
}

std::string CCDRom::CDCorrenteVerboso() { return StringaVerbosaSpiegazioneCD(CDCorrente()); }

std::string CCDRom::StringaCDInseriti() {
    // One place for each disc, 'N' for absent: disc 3 alone gives "NN3NNNNNN". The DVD fills all
    // nine places, so the drives after it are not looked at.
    std::string s = "NNNNNNNNN";
    const std::int16_t conta = ScansioneDrive();
    for (std::int16_t k = 1; k <= conta; ++k) {
        m_path = gDriveTrovati[static_cast<std::size_t>(k)];
        bool dvd = false;
        for (std::int32_t j = 1; j <= 9; ++j) {
            if (!ProvaApertura(j, "\\ICO\\")) continue;
            if (j < 9) {
                s[static_cast<std::size_t>(j - 1)] = static_cast<char>('0' + j);
            } else {
                s = "123456789";
                dvd = true;
            }
            break;
        }
        if (dvd) break;
        if (gMultiCD) continue;
        if (EliminaSlash(m_path) == EliminaSlash(gPrimoDriveCD)) break;
        if (gPrimoDriveCD.empty()) {
            gPrimoDriveCD = EliminaSlash(m_path);
            break;
        }
        s = "NNNNNNNNN";
    }
    return s;
}

EsitoInserisciCD CCDRom::InserisciCD(const std::vector<std::int32_t>& cd_da_inserire) {
    // The window's cancel handler may drop its reference while we wait.
    const auto vivo = weak_from_this().lock();
    // Clears an Annulla left from before, which would otherwise end this wait in its first round.
    m_annulla = false;
    EsitoInserisciCD esito = EsitoInserisciCD::Inserito;
    for (;;) {
        std::int32_t trovato = 0;
        for (std::int32_t cd : cd_da_inserire) {
            if (cd == kQualsiasiCD) {
                // "Any disc" is only noted and the list read on, so a specific disc takes
                // precedence: with {99, 3} and disc 3 in a drive, 3 is found.
                trovato = kQualsiasiCD;
                continue;
            }
            // `cd` is a copy: the list keeps its 50, and the current disc is looked up anew in
            // each round. If that is 0, the next line skips it.
            if (cd == kCDCorrenteRichiesto) cd = gNumeroCDCorrente;
            if (cd != 0 && IsCDInserito(cd)) {
                trovato = cd;
                break;
            }
        }
        // "Any disc" counts only when a disc is really in a drive.
        if (trovato == kQualsiasiCD) trovato = CDCorrente();
        // Tested before the result, so a cancel wins even when this same round has found a disc.
        if (m_annulla) {
            esito = EsitoInserisciCD::Annullato;
            break;
        }
        if (trovato != 0) break;
        if (!Riposo()) {
            // The program is ending: the disc is not awaited further.
            esito = EsitoInserisciCD::Interrotto;
            break;
        }
    }
    m_annulla = false;
    return esito;
}

std::string CCDRom::StringaVerbosaSpiegazioneCD(std::int32_t cd) {
    switch (cd) {
    case 0: return "Non è inserito nessun CD dell'Rozuvodazire Quendar Moravent";
    case 1: return "CD dell'Arte (Giallo)";
    case 2: return "CD della Letteratura (Giallo)";
    case 3: return "CD della Storia (Marrone)";
    case 4: return "CD della Geografia (Verde)";
    case 5: return "CD delle Scienze (Blu)";
    case 7: return "CD dei media (Arancio)";
    case 8: return "CD solo testo";
    case 9: return "Tutti i CD";
    case kQualsiasiCD: return "CD qualsiasi";
    default: return {};
    }
}

// A null m_output makes both casts give null, so without an output control, or with one of another
// kind, the text is dropped.
void CCDRom::MostraMessaggio(const std::string& testo) {
    if (auto* casella = dynamic_cast<forms::TextBox*>(m_output)) {
        casella->SetText(testo);
    } else if (auto* etichetta = dynamic_cast<forms::Label*>(m_output)) {
        etichetta->SetCaption(testo);
    }
}

}  // namespace vek
