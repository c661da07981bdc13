// LOCAL ONLY, never committed.
#include "articles/CLemma.h"
#include "articles/ModLemma.h"
namespace vek {
// Empty bodies that satisfy calls to these lemma functions: the text results come back empty, the
// actions do nothing, and no argument is read or changed.
std::string Lemma_ExtractLemma(const std::string&, const std::string&, std::string&) { return {}; }
void EseguiRicercaTestoDoppioClick(const std::string&) {}
void CLemma::ApriStruttura(lists::TlistZEL2001&) {}
void CLemma::DoHilight(richtext::RichTextEngine&, const std::string&) {}
void CLemma::ClickSuLink(std::int32_t, const std::string&, lists::TlistZEL2001*) {}
std::string CLemma::CodiceDelMediaPuntato(std::int32_t) const { return {}; }
}
