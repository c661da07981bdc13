// The article window and its loader, as far as the environments need them.
#include "articles/FrmFinestraLemma2002.h"

#include <memory>

#include "shell/ModHistoryZEL.h"
#include "windows/FinestraZEL2001.h"
#include "startup/StartupGlobals.h"

namespace vek {

FrmFinestraLemma2002::FrmFinestraLemma2002() : FinestraAmbienteDaCompletare("FrmFinestraLemma2002") {}

FrmFinestraLemma2002& FrmFinestraLemma2002::Instance() {
    static std::shared_ptr<FrmFinestraLemma2002> instance = std::make_shared<FrmFinestraLemma2002>();
    return *instance;
}

void FrmFinestraLemma2002::Design() {
    FinestraAmbienteDaCompletare::Design();
    FinestraZEL()->Add<ControlloDaCompletare>("VekText");
}

void Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& prefisso, const std::string& codice,
                      forms::Form* proprietaria, bool /*flag*/) {
    VerificaFinestraDisponibile(finestra);
    finestra.DatiLemmaCorrente().ImpostaLemmaCorrente(prefisso, codice, gNumeroCDCorrente);
    finestra.Show(forms::Modal::No, proprietaria);
    if (prefisso == "L") HISTORY_ADDItem(gNumeroCDCorrente, 1, "L", codice, codice, true);
}

}  // namespace vek
