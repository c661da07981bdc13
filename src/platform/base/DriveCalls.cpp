// The end decided, as the calls on a drive see it.
#include "platform/base/DriveCalls.h"

#include <atomic>

namespace vek {
namespace {

std::atomic<bool> g_end_decided{false};
static_assert(std::atomic<bool>::is_always_lock_free, "written in a signal handler");

}  // namespace

void DecideTheEnd() { g_end_decided.store(true); }

void CallOffTheEnd() {
    g_end_decided.store(false);
    g_end_decided.notify_all();
}

bool EndDecided() { return g_end_decided.load(); }

void BeforeDriveCall() {
    // Woken by CallOffTheEnd only; the process's end ends the wait otherwise.
    while (g_end_decided.load()) g_end_decided.wait(true);
}

}  // namespace vek
