// The viewer's entry point: the fonts, the single-instance check, the screen, then the
// start-up sequence and the event loop until the main window unloads.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ErroreSfuggito.h"
#include "platform/base/VbError.h"
#include "platform/display/Display.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Printer.h"
#include "platform/forms/TerminationSignals.h"
#include "platform/registry/Registry.h"
#include "startup/AvvioProgramma.h"
#include "startup/IstanzaUnica.h"

namespace {

using namespace vek;

// data/fonts/vek2002-fonts.conf beside the program, or in the checkout it was built in.
std::filesystem::path FindFontConfig() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> roots;
    if (!ec) {
        for (std::filesystem::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            roots.push_back(p);
        }
    }
    roots.push_back(std::filesystem::current_path(ec));
    for (const auto& root : roots) {
        std::filesystem::path conf = root / "data" / "fonts" / "vek2002-fonts.conf";
        if (std::filesystem::exists(conf, ec)) return conf;
    }
    return {};
}

// The screen: "ScreenSize" in the settings, "1024x768" (the default), "800x600" or
// "fullscreen". Any other text keeps the default.
display::Settings ScreenSettings() {
    display::Settings settings;
    std::optional<std::string> value;
    try {
        value = registry::Default().Setting(registry::setting::kScreenSize);
    } catch (const VbError& e) {
        std::fprintf(stderr, "vek2002: %s\n", e.description.c_str());
    }
    if (!value) return settings;
    if (*value == "fullscreen") {
        settings.fullscreen = true;
    } else if (*value == "800x600") {
        settings.size = {800, 600};
    } else if (*value != "1024x768") {
        std::fprintf(stderr, "vek2002: ScreenSize \"%s\" is not 1024x768, 800x600 or fullscreen; using 1024x768\n",
                     value->c_str());
    }
    return settings;
}

// The printer: the print program of the settings ("PrintCommand", `lp` when absent),
// which takes the PDF of each printout.
forms::PrinterSettings PrinterSettingsFromRegistry() {
    forms::PrinterSettings settings;
    try {
        settings.command = registry::Default().SettingOr(registry::setting::kPrintCommand, settings.command);
    } catch (const VbError& e) {
        std::fprintf(stderr, "vek2002: %s\n", e.description.c_str());
    }
    settings.configured = true;
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread is made, a library's included: every thread blocks the termination
    // signals from its start, and only the thread made to take them receives them.
    forms::BlockTerminationSignals();
    try {
        // A second copy hands over to the first before it opens a window of its own.
        if (vek::IstanzaGiaInEsecuzione()) return 0;

        std::filesystem::path fonts = FindFontConfig();
        if (!fonts.empty()) gfx::InitializeFonts(fonts.string());
        else std::fprintf(stderr, "vek2002: data/fonts/vek2002-fonts.conf not found; using the system fonts\n");

        std::string riga_di_comando;
        for (int i = 1; i < argc; ++i) {
            if (i > 1) riga_di_comando += ' ';
            riga_di_comando += argv[i];
        }
        display::Settings settings = ScreenSettings();
        forms::Application::Initialize(display::MakeSdlBackend(settings), std::make_unique<forms::RealClock>());
        forms::GetPrinter().SetSettings(PrinterSettingsFromRegistry());
        if (vek::Main(riga_di_comando)) forms::Application::Get().Run();
        vek::ChiudiAscoltoIstanze();
        forms::Application::Shutdown();
    } catch (...) {
        // Whatever no step and no loop caught, of any type, is told before the end.
        return vek::SegnalaErroreFinale(std::current_exception());
    }
    return 0;
}
