// The media window and the call that shows a medium, as far as the environments need them.
#include "mediawindows/FrmFinestraMedia.h"

#include <memory>
#include <utility>

#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "platform/forms/Variant.h"
#include "shell/ModAmbienti.h"
#include "windows/FinestraZEL2001.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraMedia::FrmFinestraMedia() : FinestraAmbienteDaCompletare("FrmFinestraMedia") {
    RegisterProperty(
        "AbilitazioneDidascalia", [this] { return forms::Variant(m_didascalia); },
        [this](const forms::Variant& v) { SetAbilitazioneDidascalia(forms::CBool(v)); });
}

void FrmFinestraMedia::Design() {
    FinestraAmbienteDaCompletare::Design();
    auto media = FinestraZEL()->Add<MediaZEL2001>("MediaZEL");
    media->RegisterMethod("SpegniMediaAttivoSulCD", [this](forms::VariantList& args) {
        SpegniMediaAttivoSulCD(args.empty() || forms::CBool(args[0]));
        return forms::Variant();
    });
    m_media = media;
    auto dida = FinestraZEL()->Add<VekTextCtrl>("VekTextDida");
    dida->SetVisible(m_didascalia);
    m_dida = dida;
    auto link = FinestraZEL()->Add<controls::PulsanteZel2001>("PulsanteLink");
    link->SetVisible(false);
    m_link = link;
}

void FrmFinestraMedia::SetArrayDiMedia(std::vector<std::string> codici) {
    m_array = std::move(codici);
    m_indice = 1;
    m_lista_collegata.reset();
}

void FrmFinestraMedia::SetOggettoListaCollegato(forms::Control* lista) {
    m_lista_collegata = lista ? lista->weak_from_this() : std::weak_ptr<forms::Control>();
}

void FrmFinestraMedia::SetAbilitazioneDidascalia(bool abilita) {
    m_didascalia = abilita;
    if (VekTextCtrl* dida = VekTextDida()) dida->SetVisible(abilita);
    if (FinestraZEL2001* cornice = FinestraZEL()) {
        if (controls::PulsanteZel2001* pulsante = cornice->ToolbarPrincipale().Pulsante(1)) {
            pulsante->Setstato(abilita ? 2 : 0);
        }
    }
}

controls::PulsanteZel2001* FrmFinestraMedia::PulsanteCollegato() const {
    return static_cast<controls::PulsanteZel2001*>(m_pulsante_collegato.lock().get());
}

void FrmFinestraMedia::SetPulsanteCollegato(controls::PulsanteZel2001* pulsante) {
    m_pulsante_collegato = pulsante ? pulsante->weak_from_this() : std::weak_ptr<forms::Control>();
    if (pulsante != nullptr && pulsante->stato() == 0) pulsante->Setstato(2);
}

FrmFinestraMedia& FrmFinestraMedia::Instance() { return forms::DefaultInstance<FrmFinestraMedia>::Get(); }

void FrmFinestraMedia::SpegniMediaAttivoSulCD(bool chiudi_file) {
    ++m_fermati;
    if (MediaZEL2001* media = MediaZEL()) media->SpegniMediaAttivoSulCD(chiudi_file);
}

}  // namespace vek
