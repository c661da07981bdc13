// The main menu window.
#include "shell/FrmMenu2002.h"

namespace vek {

namespace {
std::shared_ptr<FrmMenu2002>& Slot() {
    static std::shared_ptr<FrmMenu2002> instance;
    return instance;
}
}  // namespace

FrmMenu2002::FrmMenu2002() : forms::Form("FrmMenu2002") { SetName("FrmMenu2002"); }

FrmMenu2002& FrmMenu2002::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<FrmMenu2002>();
    return *slot;
}

bool FrmMenu2002::HasInstance() { return Slot() != nullptr; }

void FrmMenu2002::Design() {}
void FrmMenu2002::Wire() {}
void FrmMenu2002::CambioCD() {}
void FrmMenu2002::Mostra(bool mostra) { SetVisible(mostra); }
void FrmMenu2002::ZELmenu_ItemClick(std::int16_t) {}
void FrmMenu2002::Form_Load() {}
void FrmMenu2002::Form_Deactivate() {}

}  // namespace vek
