// Finding the discs of the set. A disc is known only by its identity file in the folder
// Ico at its root ("VEK2002_<n>.ICO" on CD n, "VEK2002_DVD.ICO" on the DVD, names in any
// letter case). Every question scans the drives again (the drive table is re-read, so a
// disc can be "inserted" while the program waits); only the primary drive is kept.
//
// Disc numbers: 1 to 8 the CDs, 9 the DVD, 99 any disc of the set, 50 the current disc
// (in wait lists), 0 none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

namespace forms {
class Control;
}

inline constexpr std::int32_t kQualsiasiCD = 99;
inline constexpr std::int32_t kCDCorrenteRichiesto = 50;

// The drives accepted by the last scan: entries 1 to the count (entry 0 never filled),
// roots such as "E:\", and the disc found in each.
extern std::vector<std::string> gDriveTrovati;
extern std::vector<std::int16_t> gCDTrovati;
// The first drive ("D:") in which a disc was found; kept for the run. Without "MULTICD"
// only this drive counts.
extern std::string gPrimoDriveCD;

// GetDriveType of the drive with index i (0 = A, 2 = C, 25 = Z).
std::int16_t GetDriveType(std::int16_t indice);

// Scans the letters from `primo` to `ultimo` whose drive type digit occurs in `tipi`;
// fills gDriveTrovati and gCDTrovati and answers the count. Failures count as no disc.
std::int16_t CFG_DiskCheck(std::string_view primo, std::string_view ultimo, std::string_view tipi);

// Whether disc n is in a drive; True at once for every n while the DVD is current.
bool IsCDInserito(std::int32_t n);

// The identity file name of the current disc.
std::string NomeFilePerControlloCDCorrente();

// What a wait for a disc came to. The wait runs the loop: its answer cannot be dropped.
enum class [[nodiscard]] EsitoInserisciCD {
    Inserito,    // one of the wanted discs is in a drive
    Annullato,   // Annulla was called (the user gave up)
    Interrotto,  // a pass of the loop began the program's end: the caller returns at once
};

// What the wait of InserisciCD does between two scans that found nothing. By default it
// lets pending window messages through once and then rests 100 ms (virtual time in
// tests), so the interface stays responsive and the processor idle. Tests put in their
// own; an empty function restores the default.
void SetAttesaTraScansioni(std::function<void()> attesa);

class CCDRom : public std::enable_shared_from_this<CCDRom> {
public:
    CCDRom() = default;
    ~CCDRom();

    // A text box or label that receives messages; nothing else is done with it.
    void SetControlloDiOutput(forms::Control* controllo) { m_output = controllo; }

    // The assigned path is trimmed and loses one trailing backslash; then the current-disc
    // detection runs, which leaves the path on a drive root when any drive is listed.
    void SetPathCd(std::string_view path);
    const std::string& PathCd() const { return m_path; }

    std::int32_t LastCD() const { return m_last_cd; }
    void SetLastCD(std::int32_t cd) { m_last_cd = cd; }

    bool IsCDInserito(std::int32_t num_cd);
    // The root (with backslash) of the drive holding disc num_cd, "" when none. 99: any
    // disc; the DVD answers only as disc 9.
    std::string PathCDNumero(std::int32_t num_cd);
    std::int32_t CDCorrente();
    std::string CDCorrenteVerboso();
    std::string StringaCDInseriti();

    // Waits until one of the wanted discs is in a drive, Annulla is called or the program's
    // end begins. 99 is satisfied only by a disc actually present; 50 stands for the current
    // disc. The wait rests between scans (SetAttesaTraScansioni).
    EsitoInserisciCD InserisciCD(const std::vector<std::int32_t>& cd_da_inserire);
    void Annulla() { m_annulla = true; }

    static std::string StringaVerbosaSpiegazioneCD(std::int32_t cd);

private:
    std::int16_t ScansioneDrive();
    bool ProvaApertura(std::int32_t cd, std::string_view cartella) const;
    void MostraMessaggio(const std::string& testo);

    std::string m_path;
    std::int32_t m_last_cd = 0;
    forms::Control* m_output = nullptr;
    bool m_annulla = false;
};

}  // namespace vek
