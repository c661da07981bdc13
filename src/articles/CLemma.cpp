// The article document: what it holds.
#include "articles/CLemma.h"

namespace vek {

CLemma::CLemma() = default;
CLemma::~CLemma() = default;

std::string CLemma::PrefissoCorrente() const { return m_prefisso; }

}  // namespace vek

namespace vek {

void CLemma::MostraMedia(VekTextCtrl&, const std::string&, FrmFinestraMedia*) {}

}  // namespace vek
