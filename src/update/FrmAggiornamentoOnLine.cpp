// The online update window.
#include "update/FrmAggiornamentoOnLine.h"

#include <memory>

#include "platform/forms/Constants.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

namespace {
constexpr int kDesignWidthTwips = 6000;
constexpr int kDesignHeightTwips = 3000;

}  // namespace

FrmAggiornamentoOnLine::FrmAggiornamentoOnLine() : forms::Form("FrmAggiornamentoOnLine") {
    SetName("FrmAggiornamentoOnLine");
}

FrmAggiornamentoOnLine& FrmAggiornamentoOnLine::Instance() { return forms::DefaultInstance<FrmAggiornamentoOnLine>::Get(); }

bool FrmAggiornamentoOnLine::HasInstance() { return forms::DefaultInstance<FrmAggiornamentoOnLine>::Exists(); }

void FrmAggiornamentoOnLine::Design() {
    SetShowInTaskbar(false);
    SetBackColor(forms::vbButtonFace);
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
}

void FrmAggiornamentoOnLine::EseguiCollegamento() {}

}  // namespace vek
