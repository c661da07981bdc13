// Where a test's output goes: the screenshots folder the lead looks at, and a printer that
// writes its PDF to a file of the test's instead of running the print program.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "platform/forms/Printer.h"

namespace vek::testsupport {

// $VEK_BINARY_DIR/screenshots (the build folder when unset), made if missing.
inline std::filesystem::path CartellaScreenshot() {
    const char* bin = std::getenv("VEK_BINARY_DIR");
    std::filesystem::path dir = std::filesystem::path(bin && *bin ? bin : VEK_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// The printer configured, its documents written to `pdf`.
inline void StampaSuFile(const std::filesystem::path& pdf) {
    forms::PrinterSettings s;
    s.configured = true;
    s.command.clear();
    s.output_file = pdf.string();
    forms::GetPrinter().SetSettings(s);
}

}  // namespace vek::testsupport
