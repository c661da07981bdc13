// The advanced-search filter window, as far as the main window needs it.
#include "search/FrmRicercaAvanzata2002.h"

namespace vek {
namespace {
std::shared_ptr<FrmRicercaAvanzata2002>& Slot() {
    static std::shared_ptr<FrmRicercaAvanzata2002> instance;
    return instance;
}
}  // namespace

FrmRicercaAvanzata2002::FrmRicercaAvanzata2002() : forms::Form("FrmRicercaAvanzata2002") {}

FrmRicercaAvanzata2002& FrmRicercaAvanzata2002::Instance() {
    if (!Slot()) Slot() = std::make_shared<FrmRicercaAvanzata2002>();
    return *Slot();
}

bool FrmRicercaAvanzata2002::HasInstance() { return Slot() != nullptr; }

void FrmRicercaAvanzata2002::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
}

}  // namespace vek
