// The one place where system error codes become the program's error numbers.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/VbError.h"

namespace vek::system::detail {

inline constexpr int kInvalidProcedureCall = 5;
inline constexpr int kDiskFull = 61;

// `what` names the file or folder; `missing_is_path` says whether ENOENT means the
// folder of the path is missing (76) rather than the file itself (53).
VbError ErrnoError(int err, std::string_view source, const std::string& what, bool missing_is_path = false);

}  // namespace vek::system::detail
