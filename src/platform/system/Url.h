// Opening a web address in the user's browser, with xdg-open.
#pragma once

#include <string_view>

namespace vek::system {

// Starts `xdg-open <url>` (the URL as one argument, no shell) and does not wait for
// the browser. Only http:, https: and file: addresses without blanks or control
// characters are opened; others are refused. Returns false when refused or when
// xdg-open cannot be started; shows nothing.
bool OpenUrl(std::string_view url);

// Whether OpenUrl would pass the address on.
bool IsOpenableUrl(std::string_view url);

class Process;
// The step under OpenUrl: starts xdg-open for an openable address and hands back the
// process; VbError 5 for an address that is refused, as Process::Start otherwise.
Process StartUrlOpener(std::string_view url);

}  // namespace vek::system
