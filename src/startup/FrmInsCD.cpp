// The insert-disc window (shared instance only).
#include "startup/FrmInsCD.h"

namespace vek {
namespace {
std::shared_ptr<FrmInsCD>& Slot() {
    static std::shared_ptr<FrmInsCD> instance;
    return instance;
}
}  // namespace

FrmInsCD::FrmInsCD() : forms::Form("FrmInsCD") { SetName("FrmInsCD"); }

FrmInsCD& FrmInsCD::Instance() {
    if (!Slot()) Slot() = std::make_shared<FrmInsCD>();
    return *Slot();
}

bool FrmInsCD::HasInstance() { return Slot() != nullptr; }

}  // namespace vek
