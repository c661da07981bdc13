// The advanced-search filter window, as far as the main window needs it until it is built.
#include "search/FrmRicercaAvanzata2002.h"

#include "platform/forms/DefaultInstance.h"

namespace vek {

struct FrmRicercaAvanzata2002::Stato {};

FrmRicercaAvanzata2002::FrmRicercaAvanzata2002()
    : forms::Form("FrmRicercaAvanzata2002"), m(std::make_unique<Stato>()) {}
FrmRicercaAvanzata2002::~FrmRicercaAvanzata2002() = default;

FrmRicercaAvanzata2002& FrmRicercaAvanzata2002::Instance() { return forms::DefaultInstance<FrmRicercaAvanzata2002>::Get(); }

bool FrmRicercaAvanzata2002::HasInstance() { return forms::DefaultInstance<FrmRicercaAvanzata2002>::Exists(); }

void FrmRicercaAvanzata2002::Design() {
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(gfx::Rgb(0, 0, 0));
}

void FrmRicercaAvanzata2002::Wire() {}
void FrmRicercaAvanzata2002::CambioCD() {}
void FrmRicercaAvanzata2002::AzzeraFiltro() {}

}  // namespace vek
