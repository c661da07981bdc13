// The article window and its loader, as far as the environments need them.
#include "articles/FrmFinestraLemma2002.h"

#include <memory>

#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "startup/StartupGlobals.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraLemma2002::FrmFinestraLemma2002() : FinestraAmbienteDaCompletare("FrmFinestraLemma2002") {}

FrmFinestraLemma2002& FrmFinestraLemma2002::Instance() { return forms::DefaultInstance<FrmFinestraLemma2002>::Get(); }

void FrmFinestraLemma2002::Design() {
    FinestraAmbienteDaCompletare::Design();
    FinestraZEL()->Add<ControlloDaCompletare>("VekText");
}

void Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& prefisso, const std::string& codice,
                      forms::Form* proprietaria, bool /*flag*/) {
    VerificaFinestraDisponibile(finestra);
    finestra.DatiLemmaCorrente().ImpostaLemmaCorrente(prefisso, codice, gNumeroCDCorrente);
    finestra.Show(forms::Modal::No, proprietaria);
    if (prefisso == "L") HISTORY_ADDItem(gNumeroCDCorrente, kAmbienteLemma, "L", codice, codice, true);
}

}  // namespace vek
