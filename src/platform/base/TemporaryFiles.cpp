// The registry of the process's temporary files.
#include "platform/base/TemporaryFiles.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vek {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::string> paths;
    bool removed = false;
};

Registry& Files() {
    // Never destroyed: an end on another thread may still reach it while static objects go.
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

void RegisterTemporaryFile(const std::string& path) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    if (r.removed) {
        ::unlink(path.c_str());
        return;
    }
    r.paths.push_back(path);
}

void ForgetTemporaryFile(const std::string& path) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    const auto it = std::find(r.paths.rbegin(), r.paths.rend(), path);
    if (it != r.paths.rend()) r.paths.erase(std::next(it).base());
}

void RemoveTemporaryFiles() {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    r.removed = true;
    for (const std::string& path : r.paths) ::unlink(path.c_str());
    r.paths.clear();
}

}  // namespace vek
