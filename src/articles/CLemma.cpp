// The article document: what it holds.
#include "articles/CLemma.h"

namespace vek {

CLemma::CLemma() = default;
CLemma::~CLemma() = default;

}  // namespace vek

namespace vek {


}  // namespace vek
