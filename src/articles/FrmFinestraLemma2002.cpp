// The article window and its loader, as far as the environments need them.
#include "articles/FrmFinestraLemma2002.h"

#include <memory>

#include "articles/VekTextCtrl.h"
#include "lists/TlistZEL2001.h"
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
    m_tlist = FinestraZEL()->Add<lists::TlistZEL2001>("TlistZEL");
    m_vek_text = FinestraZEL()->Add<VekTextCtrl>("VekText");
}

void FrmFinestraLemma2002::CaricaLemma(forms::Form*, const std::string& sTestoLemma, const std::string& sNomeFileLemma,
                                       const std::string& sHiliteString, const std::string& sTitoloLemma) {
    if (VekTextCtrl* v = VekText()) {
        m_lemma.CaricaLemma(*v, sTestoLemma, sNomeFileLemma, sHiliteString, sTitoloLemma, false);
    }
}

void FrmFinestraLemma2002::ScrollAtxToOffset(std::int32_t NewOffset) {
    if (VekTextCtrl* v = VekText()) m_lemma.ScrollAtxToOffset(*v, NewOffset);
}

void FrmFinestraLemma2002::MostraMedia(const std::string& sCodiceMedia) {
    if (VekTextCtrl* v = VekText()) m_lemma.MostraMedia(*v, sCodiceMedia, nullptr);
}

void Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& prefisso, const std::string& codice,
                      forms::Form* proprietaria, bool /*flag*/) {
    VerificaFinestraDisponibile(finestra);
    finestra.DatiLemmaCorrente().ImpostaLemmaCorrente(prefisso, codice, gNumeroCDCorrente);
    finestra.Show(forms::Modal::No, proprietaria);
    if (prefisso == "L") HISTORY_ADDItem(gNumeroCDCorrente, kAmbienteLemma, "L", codice, codice, true);
}

}  // namespace vek
