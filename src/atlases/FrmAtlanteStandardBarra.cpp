// The object atlas window's page toolbar, media panel and layout.
#include "atlases/FrmAtlanteStandard.h"

namespace vek {

void FrmAtlanteStandard::CollegaBarraELayout() {}

void FrmAtlanteStandard::InizializzaToolbar() {}

void FrmAtlanteStandard::LegaPulsantiAllaPagina(const jet::Recordset& /*riga*/) {}

void FrmAtlanteStandard::MostraMedia(const std::string& /*codice*/) {}

void FrmAtlanteStandard::InizializzaSfondo() {}

void FrmAtlanteStandard::FinestraZEL_MassimizzaFinestra() {}

void FrmAtlanteStandard::PosizionaSplitterVerticale() {}

}  // namespace vek
