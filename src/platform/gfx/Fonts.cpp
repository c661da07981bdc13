// Loading our fontconfig file and registering private font files for the run.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/RegularFile.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/FontFace.h"

namespace vek::gfx {

namespace {

unsigned g_generation = 1;
std::vector<std::string> g_private_fonts;  // files registered with AddFontResource, in order

int CountFaces(const std::string& path) {
    FcFontSet* set = FcFontSetCreate();
    int faces = static_cast<int>(FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), -1, nullptr,
                                                    nullptr, set));
    FcFontSetDestroy(set);
    return faces;
}

// Whether `path` still leads to a regular file that can be read, looked at without waiting:
// fontconfig reads a registered font by name whenever the fonts are set up again, and would
// wait on a FIFO put in its place.
bool StillReadable(const std::string& path) {
    RegularFile file;
    return file.Open(path);
}

// Registers a private font by name, once its file was looked at.
void AddByName(FcConfig* config, const std::string& path) {
    if (StillReadable(path)) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
}

}  // namespace

namespace detail {

FcConfig* FontConfig() {
    FcConfig* config = FcConfigGetCurrent();  // loads the system configuration on first use
    return config;
}

unsigned FontGeneration() { return g_generation; }

}  // namespace detail

void InitializeFonts(const std::string& config_file) {
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(config_file.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        throw VbError(vberr::kFileNotFound, "Fonts", "Configurazione dei caratteri non leggibile: " + config_file);
    }
    for (const std::string& path : g_private_fonts) AddByName(config, path);
    FcConfigSetCurrent(config);  // the current configuration owns a reference now
    FcConfigDestroy(config);
    ++g_generation;
}

namespace {

// Registers the private fonts of the list again, after some left it.
void RegisterAgain(FcConfig* config) {
    FcConfigAppFontClear(config);
    for (const std::string& p : g_private_fonts) AddByName(config, p);
    ++g_generation;
}

}  // namespace

int AddFontResource(const std::string& path) {
    // Opened without waiting, and only a regular file: FreeType opens by name and would wait
    // on a FIFO. The faces are counted in this very file; fontconfig keeps the name, for
    // the faces drawn later.
    RegularFile file;
    if (!file.Open(path)) return 0;
    int faces = CountFaces(file.ProcPath());
    if (faces <= 0) return 0;
    // A font registered from a disc that has gone since (another disc in the drive, another
    // drive) would still answer for its family and draw nothing: drop it first.
    const auto gone = [](const std::string& p) { return !StillReadable(p); };
    if (std::erase_if(g_private_fonts, gone) > 0) RegisterAgain(detail::FontConfig());
    if (!FcConfigAppFontAddFile(detail::FontConfig(), reinterpret_cast<const FcChar8*>(path.c_str()))) return 0;
    g_private_fonts.push_back(path);
    ++g_generation;
    return faces;
}

bool RemoveFontResource(const std::string& path) {
    auto it = std::find(g_private_fonts.begin(), g_private_fonts.end(), path);
    if (it == g_private_fonts.end()) return false;
    g_private_fonts.erase(it);
    // fontconfig cannot drop a single application font: rebuild the set without it.
    RegisterAgain(detail::FontConfig());
    return true;
}

}  // namespace vek::gfx
