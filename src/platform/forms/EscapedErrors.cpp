// The handler of exceptions that escape the event loop's work.
#include "platform/forms/EscapedErrors.h"

namespace vek::forms {
namespace {

EscapedErrorHandler& Slot() {
    static EscapedErrorHandler handler;
    return handler;
}

}  // namespace

void SetEscapedErrorHandler(EscapedErrorHandler handler) { Slot() = std::move(handler); }
const EscapedErrorHandler& GetEscapedErrorHandler() { return Slot(); }

}  // namespace vek::forms
