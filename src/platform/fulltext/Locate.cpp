// Locating, and where needed building, a disc's index.
#include "platform/fulltext/detail/Locate.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/base/CacheKey.h"
#include "platform/base/VbError.h"
#include "platform/fulltext/detail/Config.h"
#include "platform/system/Drives.h"

namespace vek::fulltext::detail {

namespace {

constexpr const char* kUnreachable = "80946";
constexpr const char* kDamaged = "80900";

Located Unreachable(std::string text) { return Located{nullptr, kUnreachable, 0, std::move(text)}; }

// The CAT path of the configuration file, its name matched without regard to case.
std::optional<std::string> ConfigCatPath(const std::filesystem::path& folder, int disc, ConfigCache& configs,
                                         std::filesystem::path& file) {
    const std::string name = "Vekcd" + std::to_string(disc) + ".cfg";
    file = folder / name;
    std::optional<std::string> cat;
    if (configs.CatPath(file, cat)) return cat;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (system::SameNameIgnoringCase(e.path().filename().string(), name)) {
            file = e.path();
            configs.CatPath(file, cat);
            return cat;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resolve(const EngineSettings& settings, const std::string& path) {
    if (settings.resolve) return settings.resolve(path);
    try {
        return system::ResolvePath(path);
    } catch (const VbError&) {
        return std::nullopt;
    }
}

bool Reusable(const std::shared_ptr<IndexFile>& previous, const std::filesystem::path& path) {
    return previous && previous->Path() == path && previous->StillSame();
}

// The cache folder; the first time a process opens it, the copies left half-written by a
// build that was killed go, whichever disc they were for.
std::filesystem::path OpenCacheFolder() {
    static std::mutex mutex;
    static std::set<std::filesystem::path> opened;
    std::filesystem::path folder = CacheFolder();
    const std::lock_guard<std::mutex> lock(mutex);
    if (opened.insert(folder).second) cache::DropAbandonedCopies(folder);
    return folder;
}

Located BuildFromSource(const EngineSettings& settings, int disc, const std::string& why,
                        const std::shared_ptr<IndexFile>& previous) {
    std::unique_ptr<DocumentSource> source = settings.sources ? settings.sources(disc) : nullptr;
    if (!source) return Unreachable(why);
    const std::optional<cache::Key> key = cache::KeyOf(source->LibraryPath());
    if (!key) return Unreachable("Impossibile leggere '" + source->LibraryPath().string() + "'.");
    const std::filesystem::path folder = OpenCacheFolder();
    const std::filesystem::path target = folder / (key->stem + ".fts");
    if (Reusable(previous, target)) return Located{previous, "", 0, ""};
    IndexFile::Kind kind;
    SqliteFailure failure;
    std::shared_ptr<IndexFile> index = IndexFile::Open(target, kind, failure);
    if (index) return Located{index, "", 0, ""};
    // A damaged copy of ours is rebuilt like a missing one.
    std::error_code ec;
    std::filesystem::remove(target, ec);
    std::filesystem::create_directories(folder, ec);
    cache::DropOtherCopies(folder, *key, target);
    cache::DropAbandonedCopies(folder);
    try {
        BuildIndex(*source, target);
    } catch (const VbError& e) {
        return Located{nullptr, kDamaged, 0, e.description};
    }
    index = IndexFile::Open(target, kind, failure);
    if (!index) return Located{nullptr, kDamaged, failure.code, "Indice appena creato illeggibile: " + target.string()};
    return Located{index, "", 0, ""};
}

}  // namespace

std::filesystem::path CacheFolder() { return cache::Folder() / "fulltext"; }

Located LocateIndex(const EngineSettings& settings, int disc, const std::shared_ptr<IndexFile>& previous,
                    ConfigCache& configs) {
    std::filesystem::path cfg;
    const std::optional<std::string> cat = ConfigCatPath(settings.config_folder, disc, configs, cfg);
    if (!cat) return Unreachable("Configurazione mancante o illeggibile: " + cfg.string());
    const std::optional<std::filesystem::path> path = Resolve(settings, *cat);
    if (!path) return Unreachable("Unità non disponibile: " + *cat);
    if (Reusable(previous, *path)) return Located{previous, "", 0, ""};
    IndexFile::Kind kind;
    SqliteFailure failure;
    std::shared_ptr<IndexFile> index = IndexFile::Open(*path, kind, failure);
    if (index) return Located{index, "", 0, ""};
    if (kind == IndexFile::Kind::Damaged) return Located{nullptr, kDamaged, failure.code, failure.text};
    return BuildFromSource(settings, disc,
                           (kind == IndexFile::Kind::Missing ? "Indice mancante: " : "Indice non riconosciuto: ") +
                               path->string(),
                           previous);
}

}  // namespace vek::fulltext::detail
