// The article document: what it holds.
#include "articles/CLemma.h"

namespace vek {

CLemma::CLemma() = default;
CLemma::~CLemma() = default;

}  // namespace vek

namespace vek {

void CLemma::CaricaLemma(VekTextCtrl&, const std::string&, const std::string&, const std::string&,
                         const std::string&, bool) {}
void CLemma::ScrollAtxToOffset(VekTextCtrl&, std::int32_t) {}

}  // namespace vek
