// What the atlases' background window asks of the page window until its content comes.
#include "atlases/FrmAtlanteStandard.h"

namespace vek {

void FrmAtlanteStandard::SetCodiceAtlanteAttuale(const std::string& codice) { m_codice_atlante_attuale = codice; }

}  // namespace vek
