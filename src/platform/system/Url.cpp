// xdg-open runs briefly and hands the address to the browser. The started processes
// are kept and collected at the next call, so none lingers as a zombie for long and no
// thread is needed.
#include "platform/system/Url.h"

#include <algorithm>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/system/Drives.h"
#include "platform/system/Process.h"
#include "platform/system/detail/Errors.h"

namespace vek::system {

bool IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://", "file://"}) {
        if (url.size() > scheme.size() && SameNameIgnoringCase(url.substr(0, scheme.size()), scheme)) {
            rest = url.substr(scheme.size());
            break;
        }
    }
    if (rest.empty()) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

Process StartUrlOpener(std::string_view url) {
    if (!IsOpenableUrl(url))
        throw VbError(detail::kInvalidProcedureCall, "OpenUrl",
                      "Only http, https and file addresses are opened: " + std::string(url));
    return Process::Start("xdg-open", {std::string(url)});
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) return false;
    static std::vector<Process> started;
    std::erase_if(started, [](Process& p) { return !p.IsRunning(); });
    try {
        started.push_back(StartUrlOpener(url));
        return true;
    } catch (const VbError&) {
        return false;
    }
}

}  // namespace vek::system
