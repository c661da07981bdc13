// The media window and the call that shows a medium, as far as the environments need them.
#include "mediawindows/FrmFinestraMedia.h"

#include <memory>

#include "platform/forms/Variant.h"
#include "shell/ModAmbienti.h"
#include "windows/FinestraZEL2001.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraMedia::FrmFinestraMedia() : FinestraAmbienteDaCompletare("FrmFinestraMedia") {
    RegisterProperty(
        "AbilitazioneDidascalia", [this] { return forms::Variant(m_didascalia); },
        [this](const forms::Variant& v) { m_didascalia = forms::CBool(v); });
}

void FrmFinestraMedia::Design() {
    FinestraAmbienteDaCompletare::Design();
    auto media = FinestraZEL()->Add<ControlloDaCompletare>("MediaZEL");
    media->RegisterMethod("SpegniMediaAttivoSulCD", [this](forms::VariantList& args) {
        SpegniMediaAttivoSulCD(!args.empty() && forms::CBool(args[0]));
        return forms::Variant();
    });
}

FrmFinestraMedia& FrmFinestraMedia::Instance() { return forms::DefaultInstance<FrmFinestraMedia>::Get(); }

void FrmFinestraMedia::SpegniMediaAttivoSulCD(bool /*chiudi_file*/) { ++m_fermati; }

bool Media_MostraOggettoPerCodice(const std::string& prefisso, const std::string& codice, forms::Form* proprietaria,
                                  bool /*mostra_didascalia*/) {
    FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();
    VerificaFinestraDisponibile(finestra);
    if (!AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(prefisso, codice)) {
        if (finestra.IsLoaded()) finestra.Unload();
        return false;
    }
    finestra.SetCodiceMostrato(codice);
    finestra.Show(forms::Modal::No, proprietaria);
    return true;
}

}  // namespace vek
