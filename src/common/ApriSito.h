// The publisher's web site in the user's browser. The site's address (scheme and host,
// for example "https://www.example.it") is the setting "SitoQuendarMoravent" of the
// program's settings; the edition's pages are below it, at "/2002/".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vek {

// The name of the setting that holds the site's address.
inline constexpr std::string_view kSettingSitoQuendarMoravent = "SitoQuendarMoravent";

// The edition's page on the site: the configured address followed by "/2002/"; empty when
// no address is configured.
std::string IndirizzoSitoQuendarMoravent();

// Opens the edition's page; without a configured address nothing happens.
void ApriSitoQuendarMoravent();

// Hands `indirizzo` to the browser. Only web and file addresses are passed on, never
// through a shell; the browser's answer is not looked at.
void ApriBrowserInternet(const std::string& indirizzo);

// Replaces the way addresses reach the browser (tests); an empty function restores it.
void SetApriUrl(std::function<bool(std::string_view)> apri);

}  // namespace vek
