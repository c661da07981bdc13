// The default instance of a window class: created on first use and never destroyed, so
// windows that are still referred to while the process ends (by controls of other windows,
// by timers) never go before them. A window is unloaded, not destroyed, when it closes.
#pragma once

#include <memory>

namespace vek::forms {

template <class T>
class DefaultInstance {
public:
    static T& Get() {
        auto& slot = Slot();
        if (!slot) slot = std::make_shared<T>();
        return *slot;
    }
    static bool Exists() { return Slot() != nullptr; }

private:
    static std::shared_ptr<T>& Slot() {
        static auto* slot = new std::shared_ptr<T>();
        return *slot;
    }
};

}  // namespace vek::forms
