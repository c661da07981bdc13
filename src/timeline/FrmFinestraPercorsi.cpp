// The thematic paths window (environment 26); its content comes with the paths. Its unload
// tells the environments it is going.
#include "timeline/FrmFinestraPercorsi.h"

#include <memory>

#include "mediawindows/FrmFinestraMedia.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {

FrmFinestraPercorsi::FrmFinestraPercorsi() : FinestraAmbienteDaCompletare("FrmFinestraPercorsi") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(kAmbientePercorsiTematici, this); };
}

FrmFinestraMedia& FrmFinestraPercorsi::FrmSottoFinestraMedia() {
    if (!m_sotto_finestra_media) m_sotto_finestra_media = std::make_shared<FrmFinestraMedia>();
    FrmFinestraMedia& media = *m_sotto_finestra_media;
    if (!IsFinestraLoaded(&media)) {
        forms::Form* proprietaria = this;
        ApriFinestra(media, kFinestraMedia, -1, proprietaria, nullptr, kFinestraPercorsiTematici, false, -1, -1, -1, -1);
    }
    return media;
}

FrmFinestraPercorsi& FrmFinestraPercorsi::Instance() { return forms::DefaultInstance<FrmFinestraPercorsi>::Get(); }

void FrmFinestraPercorsi::Design() {
    FinestraAmbienteDaCompletare::Design();
    // The box the window's own media window lies in while it is docked.
    auto box = Add<forms::PictureBox>("PicSfondoMedia");
    box->SetBorderStyle(0);
    box->Move(0, 0, 4800, 3600);
    m_pic_sfondo_media = box;
}

}  // namespace vek
