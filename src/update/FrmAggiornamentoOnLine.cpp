// The online update window.
#include "update/FrmAggiornamentoOnLine.h"

#include <memory>

#include "platform/forms/Constants.h"

namespace vek {

namespace {
constexpr int kDesignWidthTwips = 6000;
constexpr int kDesignHeightTwips = 3000;

std::shared_ptr<FrmAggiornamentoOnLine>& Slot() {
    static std::shared_ptr<FrmAggiornamentoOnLine> instance;
    return instance;
}
}  // namespace

FrmAggiornamentoOnLine::FrmAggiornamentoOnLine() : forms::Form("FrmAggiornamentoOnLine") {
    SetName("FrmAggiornamentoOnLine");
}

FrmAggiornamentoOnLine& FrmAggiornamentoOnLine::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<FrmAggiornamentoOnLine>();
    return *slot;
}

bool FrmAggiornamentoOnLine::HasInstance() { return Slot() != nullptr; }

void FrmAggiornamentoOnLine::Design() {
    SetShowInTaskbar(false);
    SetBackColor(forms::vbButtonFace);
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
}

void FrmAggiornamentoOnLine::EseguiCollegamento() {}

}  // namespace vek
