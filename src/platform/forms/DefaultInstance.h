// The default instance of a window class: created on first use and never destroyed, so
// windows that are still referred to while the process ends (by controls of other windows,
// by timers) never go before them. A window is unloaded, not destroyed, when it closes.
#pragma once

#include <memory>

namespace vek::forms {

namespace detail {
// Registers how a window class's default instance is renewed, once per class.
void RegisterRenewal(void (*renew)());
// Keeps a replaced default instance for as long as the process runs.
void KeepReplaced(std::shared_ptr<void> instance);
}  // namespace detail

// Gives each window class whose default instance is not loaded a new one at its next use,
// with its own state as a fresh run of the program has it; the instances replaced are kept,
// never destroyed, for whatever still refers to them. For a program started again in the
// same process, once every window is unloaded.
void RenewDefaultInstances();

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
        static auto* slot = [] {
            detail::RegisterRenewal(&Renew);
            return new std::shared_ptr<T>();
        }();
        return *slot;
    }
    static void Renew() {
        auto& slot = Slot();
        if (slot && !slot->IsLoaded()) detail::KeepReplaced(std::move(slot));
    }
};

}  // namespace vek::forms
