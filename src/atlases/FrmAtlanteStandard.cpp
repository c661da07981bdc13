// The page window of an object atlas, inside the atlases' background window; its content
// comes with the atlases. Its frame's sub-type is the background's window type.
#include "atlases/FrmAtlanteStandard.h"
#include "platform/forms/DefaultInstance.h"

#include <memory>

namespace vek {

FrmAtlanteStandard::FrmAtlanteStandard() : FinestraAmbienteDaCompletare("FrmAtlanteStandard") {}

FrmAtlanteStandard& FrmAtlanteStandard::Instance() { return forms::DefaultInstance<FrmAtlanteStandard>::Get(); }

forms::PictureBox* FrmAtlanteStandard::PicSfondoMedia() const { return nullptr; }

}  // namespace vek
