// System answers.
#include "common/SystemHelpers.h"

#include "common/FailureProtocol.h"
#include "common/VbFunctions.h"
#include "platform/registry/Registry.h"
#include "platform/base/VbError.h"
#include "platform/system/Drives.h"
#include "platform/system/Files.h"
#include "platform/system/Version.h"

namespace vek {

// Answers questions about the system from three sources: compile-time constants, files and the
// program's settings. The two global strings are caches shared with the rest of the program:
// IsVbRunning and VersioneDiWindows fill them on first use and afterwards read them back. The file
// and folder readers turn a VbError into a plain text answer, while ChangeRes answers with a
// number.
std::string gIsVbRunning;
std::string gVersioneDiWindows;

namespace {
// The Windows version word the program presents: 5.1.
constexpr std::uint16_t kVersioneWindowsPresentata = 0x0105;
}  // namespace

bool IsIDE() {
#ifdef VEK_DEVELOPMENT_ENVIRONMENT
    return true;
#else
    return false;
#endif
}

// Any text in the cache other than exactly "TRUE" or "FALSE", the initial empty one included, is
// worked out again and overwritten.
bool IsVbRunning() {
    if (gIsVbRunning == "TRUE") return true;
    if (gIsVbRunning == "FALSE") return false;
    const bool answer = IsIDE();
    gIsVbRunning = answer ? "TRUE" : "FALSE";
    return answer;
}

// The low byte is printed first: 0x0105 gives 5, then 1, hence "5.1".
std::string TestoVersioneDiWindows(std::uint16_t low_word) {
    return std::to_string(low_word & 0xFF) + "." + std::to_string(low_word >> 8);
}

std::string VersioneDiWindows() {
    if (gVersioneDiWindows.empty()) gVersioneDiWindows = TestoVersioneDiWindows(kVersioneWindowsPresentata);
    return gVersioneDiWindows;
}

std::string TestoVersioneFile(std::uint16_t major, std::uint16_t minor, std::uint16_t build,
                              std::uint16_t revision, bool completa) {
    if (completa) {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build) + "." +
               std::to_string(revision);
    }
    // Four parts below 1000 always give twelve digits, so such texts sort in version order; a part
    // of 2600 takes four digits.
    return vb::Format(static_cast<double>(major), "000") + vb::Format(static_cast<double>(minor), "000") +
           vb::Format(static_cast<double>(build), "000") + vb::Format(static_cast<double>(revision), "000");
}

std::string FileInfo(std::string_view path, bool completa) {
    try {
        const auto version = system::ReadFileVersion(system::ResolvePath(path));
        if (!version) return "-1";
        return TestoVersioneFile(version->major, version->minor, version->build, version->revision, completa);
    } catch (const VbError&) {
        // A path the drives refuse has no version either.
        return "-1";
    }
}

float ChangeRes(float larghezza, float altezza) {
    constexpr float kDispChangeFailed = -1;
    constexpr float kDispChangeBadMode = -2;
    float risultato = kDispChangeFailed;
    // Starting at 0, sides that were never converted cannot pass the test below. A side of 0.5
    // also rounds to 0 and is answered with -2.
    std::int32_t w = 0, h = 0;
    RunSteps("ChangeRes", {
        [&] {
            w = vb::CLng(larghezza);
            h = vb::CLng(altezza);
        },
        [&] {
            if (w < 1 || h < 1) {
                risultato = kDispChangeBadMode;
                return Flow::Exit;
            }
            const std::string size = std::to_string(w) + "x" + std::to_string(h);
            const auto status = registry::Default().SetSetting(registry::setting::kScreenSize, size);
            risultato = status == registry::RegStatus::Ok ? 0 : kDispChangeFailed;
            return Flow::Next;
        },
    });
    return risultato;
}

std::string GetWindowsSystemDir() {
    try {
        return system::SystemDirectory();
    } catch (const VbError&) {
        return "";
    }
}

}  // namespace vek
