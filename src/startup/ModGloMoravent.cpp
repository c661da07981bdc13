// File locator, roots and media extensions.
#include "startup/ModGloMoravent.h"

#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/PathHelpers.h"
#include "common/SystemHelpers.h"
#include "common/TextHelpers.h"
#include "common/VbFunctions.h"
#include "platform/base/VbError.h"
#include "platform/system/Drives.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"

#include <array>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace vek {
namespace {

// Turns a bare file name into a full Windows-form path, judging first by the extension and then by
// the leading characters. RitornaPathNameCompletoDaNomeFile normalises the name and hands it to a
// helper for its kind of medium; the helpers look the prefix up in the tables and join the folder
// to the program folder or to the current disc's root. Those roots come from PathProgramma and
// PathCd, which depend on gCDSuHD, gBaseDir and gNumeroCDCorrente. The two installation folders
// are kept in the strings here, empty meaning not yet worked out, so the globals must be set
// before the first question.
std::string gCachePathDirectoryMoravent2001;
std::string gCachePathProgramma;

// Held inside a function so that it exists from the first call, even if that comes while other
// globals are still being initialised. An empty function makes PathProgramma fall back on
// CartellaEseguibilePredefinita.
std::function<std::filesystem::path()>& CartellaEseguibile() {
    static std::function<std::filesystem::path()> cartella;
    return cartella;
}

// Follows the link Linux keeps to the running executable. The error-code form of read_symlink
// answers a failure with an empty path instead of an exception.
std::filesystem::path CartellaEseguibilePredefinita() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Recognises a digit followed by an underscore, as in "0_Cronol.mdb". The length is tested first,
// so a shorter name is never indexed past its end. Digit 0 leads to the program folder; the other
// digits lead to a disc.
bool FormaDisco(std::string_view nome) {
    return nome.size() >= 2 && nome[0] >= '0' && nome[0] <= '9' && nome[1] == '_';
}

// Worked out again at each call, so a change of gNumeroCDCorrente takes effect at once. While
// PathCd answers "", the joined path begins at \Dati with no drive before it.
std::string CdCorrente() { return PathCd(gNumeroCDCorrente); }

// Both views point at string literals, which live as long as the program. The prefixes must be
// written in upper case, because they are compared with a prefix that has gone through UCase.
struct RigaPrefisso {
    std::string_view prefisso;
    std::string_view cartella;
};

// Prefix rows of the pictures whose folder is on the current disc (the eight-character
// rows are handled before this table).
constexpr std::array<RigaPrefisso, 19> kImmagini = {{
    {"AGEO", "\\Dati\\Atlanti\\Geografico\\"},   {"AMUS", "\\Dati\\Atlanti\\Musica\\"},
    {"TMUS", "\\Dati\\Timeline\\Musica\\"},      {"AART", "\\Dati\\Atlanti\\Arte\\"},
    {"TART", "\\Dati\\Timeline\\Arte\\"},        {"APOE", "\\Dati\\Antologie\\Poesia\\"},
    {"ATEA", "\\Dati\\Antologie\\Teatro\\"},     {"ASTO", "\\Dati\\Atlanti\\Storico\\"},
    {"CTEM", "\\Dati\\Atlanti\\CarteTematiche\\"}, {"TSTO", "\\Dati\\Timeline\\Storia\\"},
    {"TDAT", "\\Dati\\Timeline\\Date\\"},        {"TLET", "\\Dati\\Timeline\\Letteratura\\"},
    {"TFIL", "\\Dati\\Timeline\\Filosofia\\"},   {"TSCI", "\\Dati\\Timeline\\Scienze\\"},
    {"TSPO", "\\Dati\\Timeline\\Sport\\"},       {"TGEN", "\\Dati\\Timeline\\Generale\\"},
    {"ACOR", "\\Dati\\Atlanti\\CorpoUmano\\"},   {"LABO", "\\Dati\\Laboratorio\\"},
    {"CODI", "\\Dati\\Codici\\"},
}};

// The same folders as in kImmagini but with no LABO row, so an MDB name with that prefix gets "".
// When the folder of a shared prefix changes, both tables have to change.
constexpr std::array<RigaPrefisso, 18> kDatabase = {{
    {"AGEO", "\\Dati\\Atlanti\\Geografico\\"}, {"ASTO", "\\Dati\\Atlanti\\Storico\\"},
    {"CTEM", "\\Dati\\Atlanti\\CarteTematiche\\"}, {"ACOR", "\\Dati\\Atlanti\\CorpoUmano\\"},
    {"APOE", "\\Dati\\Antologie\\Poesia\\"},   {"AMUS", "\\Dati\\Atlanti\\Musica\\"},
    {"AART", "\\Dati\\Atlanti\\Arte\\"},       {"ATEA", "\\Dati\\Antologie\\Teatro\\"},
    {"TSTO", "\\Dati\\Timeline\\Storia\\"},    {"TDAT", "\\Dati\\Timeline\\Date\\"},
    {"TART", "\\Dati\\Timeline\\Arte\\"},      {"TMUS", "\\Dati\\Timeline\\Musica\\"},
    {"TLET", "\\Dati\\Timeline\\Letteratura\\"}, {"TFIL", "\\Dati\\Timeline\\Filosofia\\"},
    {"TSCI", "\\Dati\\Timeline\\Scienze\\"},   {"TSPO", "\\Dati\\Timeline\\Sport\\"},
    {"TGEN", "\\Dati\\Timeline\\Generale\\"},  {"CODI", "\\Dati\\Codici\\"},
}};

// These texts lie in an Rtf folder below the one used for pictures. PERC and HELP are missing
// because TestoRtf treats them itself.
constexpr std::array<RigaPrefisso, 5> kRtfAtlanti = {{
    {"ASTO", "\\Dati\\Atlanti\\Storico\\Rtf\\"}, {"AMUS", "\\Dati\\Atlanti\\Musica\\Rtf\\"},
    {"AART", "\\Dati\\Atlanti\\Arte\\Rtf\\"},    {"APOE", "\\Dati\\Antologie\\Poesia\\Rtf\\"},
    {"ATEA", "\\Dati\\Antologie\\Teatro\\Rtf\\"},
}};

// An EXE name whose prefix has no row here gets "" from the locator. CRED stands directly in
// \Dati.
constexpr std::array<RigaPrefisso, 5> kProgrammi = {{
    {"BIOD", "\\Dati\\Atlanti\\Biodiversita\\"}, {"LABO", "\\Dati\\Laboratorio\\"},
    {"AMIT", "\\Dati\\Atlanti\\Mitologico\\"},   {"ASPO", "\\Dati\\Atlanti\\Sport\\"},
    {"CRED", "\\Dati\\"},
}};

template <std::size_t N>
std::optional<std::string_view> CartellaPerPrefisso(const std::array<RigaPrefisso, N>& tabella,
                                                    std::string_view prefisso) {
    for (const auto& riga : tabella) {
        // An array initialised with fewer rows than its declared size is filled up with empty
        // ones; passing over them keeps an empty prefix from matching such a row.
        if (!riga.prefisso.empty() && riga.prefisso == prefisso) return riga.cartella;
    }
    return std::nullopt;
}

// The order of the tests decides the folder: disc form first, then prefixes, then numeric names,
// and last the leading A. Moving the A test up would take names such as AGEO or AART away from
// their atlases.
std::string Immagine(const std::string& nome, const std::string& prefisso) {
    if (FormaDisco(nome)) {
        if (nome[0] == '0') return PathProgramma() + "\\Bmp\\" + nome;
        const std::string cd = CdCorrente();
        // A file directly in \Dati\Bmp wins. The Menu Principale path is answered without a test,
        // so it can name a file that does not exist.
        if (IsFile(cd + "\\Dati\\Bmp\\" + nome)) return cd + "\\Dati\\Bmp\\" + nome;
        return cd + "\\Dati\\Bmp\\Menu Principale\\" + nome;
    }
    // The ASTO row of kImmagini would match these names too and answer the folder without Legende
    // or Sinossi.
    if (prefisso == "ASTO") {
        if (nome.starts_with("ASTO_LEG")) return CdCorrente() + "\\Dati\\Atlanti\\Storico\\Legende\\" + nome;
        if (nome.starts_with("ASTO_SIN")) return CdCorrente() + "\\Dati\\Atlanti\\Storico\\Sinossi\\" + nome;
    }
    if (prefisso == "CTEM" && nome.starts_with("CTEM_LEG")) {
        return CdCorrente() + "\\Dati\\Atlanti\\CarteTematiche\\Legende\\" + nome;
    }
    if (auto cartella = CartellaPerPrefisso(kImmagini, prefisso)) return CdCorrente() + std::string(*cartella) + nome;
    if (prefisso == "ICON") return PathProgramma() + "\\Bmp\\IconeMedia\\Icone\\" + nome;
    // The folder stands in for the prefix: FORM0012.GIF becomes \Dati\Media\Formule\0012.GIF.
    // Since the prefix matched, the name has at least four characters and substr(4) cannot throw.
    if (prefisso == "FORM") return CdCorrente() + "\\Dati\\Media\\Formule\\" + nome.substr(4);
    const std::string senza_estensione = EstraiNomeFileSenzaEstensione(nome);
    // Numeric names are spread over folders named by their first three characters: 29629.JPG lies
    // in \Dati\Media\Immagini\296. A name whose value is zero falls through to the next test.
    if (vb::Val(senza_estensione) != 0) {
        return CdCorrente() + "\\Dati\\Media\\Immagini\\" + senza_estensione.substr(0, 3) + "\\" + nome;
    }
    // Both cases are tested because only the prefix was put in upper case, not the name. Indexing
    // is possible without a check since the locator has already refused names under three
    // characters.
    if (nome[0] == 'A' || nome[0] == 'a') return CdCorrente() + "\\Dati\\Media\\Bandiere\\" + nome;
    return {};
}

// For "0_Cronol.mdb" the answer is the Mdb folder below the program folder. With another leading
// digit the file is sought in \Dati\Lib of the current disc, whatever the digit.
std::string Database(const std::string& nome, const std::string& prefisso) {
    if (FormaDisco(nome)) {
        if (nome[0] == '0') return PathProgramma() + "\\Mdb\\" + nome;
        return CdCorrente() + "\\Dati\\Lib\\" + nome;
    }
    if (auto cartella = CartellaPerPrefisso(kDatabase, prefisso)) return CdCorrente() + std::string(*cartella) + nome;
    return {};
}

std::string Filmato(const std::string& nome, const std::string& prefisso) {
    if (FormaDisco(nome)) {
        if (nome[0] == '0') return PathProgramma() + "\\" + nome;
        // In "3_HELP01.AVI" the characters from position 2 read HELP, so the digit is taken as
        // disc 3 and the film is sought on that disc even while another is current. This branch
        // may therefore start a disc change and run the loop.
        if (nome.size() >= 6 && nome.compare(2, 4, "HELP") == 0) {
            // The locator answers a bare path to each of its many callers. A stop while it
            // asks for another disc, which only the program's end brings, makes it answer ""
            // (no such file), which every caller already takes as nothing to show; their own
            // next pass of the loop then sees the end.
            std::string radice;
            if (!RichiediPathCd(static_cast<std::int16_t>(nome[0] - '0'), radice)) return {};
            return radice + "\\Dati\\Help\\" + nome;
        }
        return CdCorrente() + "\\Dati\\" + nome;
    }
    if (prefisso == "ACOR") return CdCorrente() + "\\Dati\\Atlanti\\CorpoUmano\\" + nome;
    if (prefisso == "HELP") return CdCorrente() + "\\Dati\\Help\\" + nome;
    // Filmati is tried before Animazioni, and the first folder that holds the file wins. Qtvr is
    // the last resort and is answered without a test.
    for (std::string_view cartella : {"\\Dati\\Media\\Filmati\\", "\\Dati\\Media\\Animazioni\\"}) {
        const std::string path = CdCorrente() + std::string(cartella) + nome;
        if (IsFile(path)) return path;
    }
    return CdCorrente() + "\\Dati\\Media\\Qtvr\\" + nome;
}

std::string TestoRtf(const std::string& nome, const std::string& prefisso) {
    if (auto cartella = CartellaPerPrefisso(kRtfAtlanti, prefisso)) return CdCorrente() + std::string(*cartella) + nome;
    // A copy in the program folder takes precedence over the one on the disc.
    if (prefisso == "PERC") {
        const std::string programma = PathProgramma() + "\\" + nome;
        if (IsFile(programma)) return programma;
        return CdCorrente() + "\\Dati\\Percorsi\\" + nome;
    }
    if (prefisso == "HELP") return PathProgramma() + "\\" + nome;
    return {};
}

// A Linux folder in Windows form when it lies on one of the drives (the longest drive
// folder that holds it wins); otherwise the Linux path, which no Windows-form join reaches.
std::string InFormaWindows(const std::filesystem::path& cartella) {
    std::error_code ec;
    // Links are resolved on both sides, here and for each drive folder, because the comparison
    // below works on the path text alone.
    const auto assoluta = std::filesystem::weakly_canonical(cartella, ec);
    if (ec) return cartella.string();
    std::string migliore;
    std::size_t lunghezza = 0;
    try {
        for (const auto& drive : system::Drives().Scan()) {
            const auto radice = std::filesystem::weakly_canonical(drive.folder, ec);
            if (ec) continue;
            const auto relativa = assoluta.lexically_relative(radice);
            // A relative path that begins with ".." leaves the drive folder, so that drive does
            // not hold the program. With C: at /home/u/c, the folder /home/u/c/Vek/Prog gives
            // "C:\Vek\Prog", and the drive folder itself gives "C:".
            if (relativa.empty() || *relativa.begin() == "..") continue;
            // Only a shorter drive folder is refused, so of two equally long ones the later in the
            // scan wins.
            if (radice.string().size() < lunghezza) continue;
            lunghezza = radice.string().size();
            std::string testo = std::string(1, drive.letter) + ":";
            if (relativa != ".") {
                for (const auto& parte : relativa) testo += "\\" + parte.string();
            }
            migliore = testo;
        }
    } catch (const VbError&) {
    }
    // An error raised by the drive scan ends the search quietly and leaves the best match so far,
    // or the Linux path when there is none.
    return migliore.empty() ? cartella.string() : migliore;
}

// The presence of the program file is the proof by which PathProgramma recognises the program
// folder.
bool EsisteProgrammaIn(const std::string& cartella) { return IsFile(cartella + "\\Vek2002.exe"); }

}  // namespace

std::string RitornaPathNameCompletoDaNomeFile(std::string_view nome_file) {
    // The extension is simply the last three characters; no dot is looked for. Hence the minimum
    // length of three tested below.
    std::string nome = EstraiNomeFileDaPathNameCompleto(nome_file);
    if (nome.size() < 3) return {};
    std::string estensione = UCase(nome.substr(nome.size() - 3));
    // A FIF or XLS name is looked up as its JPG or ZEL counterpart: tavola.xls becomes tavola.ZEL.
    // The change must come before the dispatch, so that both the branch and the answered path use
    // the new extension.
    if (estensione == "FIF" || estensione == "XLS") {
        estensione = estensione == "FIF" ? "JPG" : "ZEL";
        nome.replace(nome.size() - 3, 3, estensione);
    }
    // A three-character name gives a prefix of three, which matches no four-letter row. The name
    // itself keeps its case in the answered path.
    const std::string prefisso = UCase(nome.substr(0, 4));
    if (estensione == "BMP" || estensione == "JPG" || estensione == "GIF" || estensione == "OBJ") {
        return Immagine(nome, prefisso);
    }
    if (estensione == "MDB") return Database(nome, prefisso);
    if (estensione == "AVI" || estensione == "SWF" || estensione == "MOV") return Filmato(nome, prefisso);
    if (estensione == "ZEL") return CdCorrente() + "\\Dati\\Media\\TabelleStatiche\\" + nome;
    if (estensione == "RTF") return TestoRtf(nome, prefisso);
    if (estensione == "EXE") {
        if (auto cartella = CartellaPerPrefisso(kProgrammi, prefisso)) return CdCorrente() + std::string(*cartella) + nome;
        return {};
    }
    if (estensione == "MP3") {
        if (prefisso == "AMUS") return CdCorrente() + "\\Dati\\Atlanti\\Musica\\Mp3\\" + nome;
        return CdCorrente() + "\\Dati\\Media\\Audio\\" + nome;
    }
    if (estensione == "LIB") return CdCorrente() + "\\Dati\\Lib\\" + nome;
    return {};
}

std::optional<std::string> RitornaEstensioneDaTipoFile(std::int32_t tipo, std::int32_t sotto_tipo,
                                                       std::int16_t quale_file) {
    // Matters only for types '3', '9' and 'B', which pair a sound with a picture: type '3' gives
    // ".MP3" for quale_file 1 and ".JPG" otherwise. The other rows answer the same for both. The
    // types are character codes, so '1' arrives as 49, not 1.
    const bool proprio = quale_file == 1;
    switch (tipo) {
    case '1': case '2': case '7': case '8': return ".JPG";
    case '3': case '9': return proprio ? ".MP3" : ".JPG";
    case 'B': return proprio ? ".MP3" : ".BMP";
    case '4': return sotto_tipo == '2' ? ".MOV" : ".AVI";
    case '5': return sotto_tipo == '2' ? ".SWF" : ".AVI";
    case '6': return ".ZEL";
    case 'A': return ".BMP";
    case 'Q': return ".MOV";
    default: return std::nullopt;
    }
}

std::string PathDirectoryMoravent2001() {
    if (!gCachePathDirectoryMoravent2001.empty()) return gCachePathDirectoryMoravent2001;
    std::string valore;
    // The two fixed places count only when the discs are on the hard disk, W: before C:. Otherwise
    // gBaseDir decides; if that is empty the cache stays empty and the next call works it out
    // again.
    if (gCDSuHD && IsFile("W:\\Moravent2001\\Ambiente\\Moravent2001\\DirectoryProgramma\\Vek2002.exe")) {
        valore = "W:\\Moravent2001\\Ambiente\\Moravent2001";
    } else if (gCDSuHD && IsFile("C:\\Moravent2001\\cdimages\\cd1\\autorun.inf")) {
        valore = "C:\\Moravent2001";
    } else {
        valore = EliminaSlash(gBaseDir);
    }
    gCachePathDirectoryMoravent2001 = valore;
    return valore;
}

std::string PathProgramma() {
    if (!gCachePathProgramma.empty()) return gCachePathProgramma;
    const std::string installazione = PathDirectoryMoravent2001();
    if (EsisteProgrammaIn(installazione)) {
        gCachePathProgramma = installazione;
        return gCachePathProgramma;
    }
    // Stored before the test on purpose: if the last search fails too, this path remains the
    // answer, and the filled cache keeps the message from appearing at each later call.
    gCachePathProgramma = installazione + "\\DirectoryProgramma";
    if (EsisteProgrammaIn(gCachePathProgramma)) return gCachePathProgramma;
    const auto& cartella = CartellaEseguibile();
    const std::filesystem::path eseguibile = cartella ? cartella() : CartellaEseguibilePredefinita();
    // gBaseDir is replaced even when the program is not found there. An installation folder
    // already cached keeps its value.
    gBaseDir = EliminaSlash(InFormaWindows(eseguibile));
    if (!gBaseDir.empty() && EsisteProgrammaIn(gBaseDir)) {
        gCachePathProgramma = gBaseDir;
    } else {
        Presenter().MsgBox(kMsgPathProgrammaNonTrovato, vbOKOnly, "");
    }
    return gCachePathProgramma;
}

std::string PathCd(std::int16_t n) {
    // The images are addressed by number alone, without a test: with the folder C:\Moravent2001,
    // disc 3 is C:\Moravent2001\CdImages\CD3.
    if (gCDSuHD) return PathDirectoryMoravent2001() + "\\CdImages\\CD" + std::to_string(n);
    if (n <= 0) return {};  // no disc is current yet
    // The root must be the drive that really holds the disc, never the drive of another
    // disc. While the DVD is current it holds every disc, but the disc itself may be in a
    // drive of its own (the DVD taken out): that drive comes first.
    // The finder starts on no drive without the current-disc detection that assigning
    // its path runs: that answer is not asked for here, and each question below scans
    // the drives again on its own, so a disc swapped since the last question is seen.
    auto cercatore = std::make_shared<CCDRom>();
    if (cercatore->IsCDInserito(n)) return EliminaSlash(cercatore->PathCd());
    // Number 9 is the DVD. The test on n avoids asking again for what the line above has just
    // denied.
    if (gNumeroCDCorrente == 9 && n != 9 && cercatore->IsCDInserito(9)) return EliminaSlash(cercatore->PathCd());
    return {};
}

Avanti RichiediPathCd(std::int16_t n, std::string& radice) {
    radice = PathCd(n);
    // An empty root leads to a disc change only for a real disc number and real drives; in the
    // other cases the caller goes on with what PathCd gave.
    if (!radice.empty() || gCDSuHD || n <= 0) return true;
    switch (CambioCDGlobale({n}, true)) {
    case EsitoCambioCD::Pronto: break;
    case EsitoCambioCD::Interrotto: return false;
    // Without the disc the program cannot go on.
    case EsitoCambioCD::Rifiutato: EsciDalProgramma(true, false);
    }
    // The drives are asked again because the value taken above dates from before the change and is
    // still empty.
    radice = PathCd(n);
    return true;
}

void InizializzaMoravent2001() {
    const std::string path = NormalizzaPath(GetWindowsSystemDir()) + "Viriv01.exe";
    // The server existed only on old Windows versions; no such program runs here.
    if (gDebug) ScriviLogFile("Non trovato file " + path);
}

// Touches no folder already cached: the new function is used only when PathProgramma has to search
// again, so DimenticaCartelleInstallazione belongs with it.
void SetCartellaEseguibile(std::function<std::filesystem::path()> cartella) {
    CartellaEseguibile() = std::move(cartella);
}

// gBaseDir is not restored, so if PathProgramma has replaced it the next search starts from the
// replaced value.
void DimenticaCartelleInstallazione() {
    gCachePathDirectoryMoravent2001.clear();
    gCachePathProgramma.clear();
}

}  // namespace vek
