// The number of the VbError a call raises (0 when it raises none), for tests that expect
// one failure among many calls; the error's description too when asked.
#pragma once

#include <string>
#include <utility>

#include "platform/base/VbError.h"

namespace vek::test {

template <typename F>
int ErrorOf(F&& call, std::string* description = nullptr) {
    try {
        std::forward<F>(call)();
    } catch (const VbError& e) {
        if (description) *description = e.description;
        return e.number;
    }
    return 0;
}

}  // namespace vek::test
