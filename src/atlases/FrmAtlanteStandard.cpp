// The page window of an object atlas, inside the atlases' background window; its content
// comes with the atlases. Its frame's sub-type is the background's window type.
#include "atlases/FrmAtlanteStandard.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/PictureBox.h"

#include <memory>

namespace vek {

FrmAtlanteStandard::FrmAtlanteStandard() : FinestraAmbienteDaCompletare("FrmAtlanteStandard") {}

FrmAtlanteStandard& FrmAtlanteStandard::Instance() { return forms::DefaultInstance<FrmAtlanteStandard>::Get(); }

void FrmAtlanteStandard::Design() {
    FinestraAmbienteDaCompletare::Design();
    // The box the page's own media window lies in while it is docked.
    auto box = Add<forms::PictureBox>("PicSfondoMedia");
    box->SetBorderStyle(0);
    box->Move(0, 0, 4800, 3600);
    m_pic_sfondo_media = box;
}

}  // namespace vek
