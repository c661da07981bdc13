// The advanced-search filter window, as far as the main window needs it.
#include "search/FrmRicercaAvanzata2002.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {
FrmRicercaAvanzata2002::FrmRicercaAvanzata2002() : forms::Form("FrmRicercaAvanzata2002") {}

FrmRicercaAvanzata2002& FrmRicercaAvanzata2002::Instance() { return forms::DefaultInstance<FrmRicercaAvanzata2002>::Get(); }

bool FrmRicercaAvanzata2002::HasInstance() { return forms::DefaultInstance<FrmRicercaAvanzata2002>::Exists(); }

void FrmRicercaAvanzata2002::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
}

}  // namespace vek
