// The publisher's web site.
#include "common/ApriSito.h"

#include "common/FailureProtocol.h"
#include "platform/registry/Registry.h"
#include "platform/system/Url.h"

namespace vek {
namespace {

// Builds the address of the edition's page from a setting and hands addresses to the browser. The
// function-local holder keeps an optional replacement opener for the whole run; while it is empty,
// system::OpenUrl is used. The address check comes before either way, so a replacement sees only
// addresses that passed it.
std::function<bool(std::string_view)>& Apri() {
    static std::function<bool(std::string_view)> apri;
    return apri;
}

}  // namespace

std::string IndirizzoSitoQuendarMoravent() {
    // Trailing separators and blanks go first so that the join yields a single slash. A setting
    // made only of them counts as not configured.
    std::string sito = registry::Default().SettingOr(kSettingSitoQuendarMoravent, "");
    while (!sito.empty() && (sito.back() == '/' || sito.back() == '\\' || sito.back() == ' ')) sito.pop_back();
    if (sito.empty()) return {};
    return sito + "/2002/";
}

void ApriSitoQuendarMoravent() {
    std::string indirizzo;
    RunStep("ApriSitoQuendarMoravent", [&] { indirizzo = IndirizzoSitoQuendarMoravent(); });
    if (!indirizzo.empty()) ApriBrowserInternet(indirizzo);
}

void ApriBrowserInternet(const std::string& indirizzo) {
    RunStep("ApriBrowserInternet", [&] {
        // A refused address or a browser that does not start is not reported.
        if (!system::IsOpenableUrl(indirizzo)) return;
        if (Apri()) {
            Apri()(indirizzo);
        } else {
            system::OpenUrl(indirizzo);
        }
    });
}

void SetApriUrl(std::function<bool(std::string_view)> apri) { Apri() = std::move(apri); }

}  // namespace vek
