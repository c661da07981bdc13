// The default free-resources service: Linux has no such limit, so always 100 %.
#include "platform/system/FreeResources.h"

namespace vek::system {
namespace {

std::unique_ptr<FreeResources>& Slot() {
    static std::unique_ptr<FreeResources> slot;
    return slot;
}

}  // namespace

FreeResources& Resources() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<FixedResources>(100.0f);
    return *slot;
}

void SetResources(std::unique_ptr<FreeResources> resources) { Slot() = std::move(resources); }

}  // namespace vek::system
