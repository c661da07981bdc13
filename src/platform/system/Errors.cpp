// errno to the error numbers of the old runtime.
#include "platform/system/detail/Errors.h"

#include <cerrno>
#include <cstring>

namespace vek::system::detail {

// `missing_is_path` decides how ENOENT reads: MkDir and the temporary file of FileCopy pass true,
// because there it can only mean a missing parent folder. `err` comes as a value, so a caller that
// cleans up first must save errno before its close or unlink.
VbError ErrnoError(int err, std::string_view source, const std::string& what, bool missing_is_path) {
    int number;
    switch (err) {
        case ENOENT: number = missing_is_path ? vberr::kPathNotFound : vberr::kFileNotFound; break;
        case ENOTDIR: number = vberr::kPathNotFound; break;
        case EACCES:
        case EPERM:
        case EBUSY:
        case ETXTBSY: number = vberr::kPermissionDenied; break;
        case ENOSPC:
        case EDQUOT: number = kDiskFull; break;
        case EIO: number = vberr::kDeviceIoError; break;
        case ENAMETOOLONG:
        case EINVAL: number = vberr::kBadFileNameOrNumber; break;
        default: number = vberr::kPathFileAccessError; break;
    }
    return VbError(number, std::string(source), what + ": " + std::strerror(err));
}

}  // namespace vek::system::detail
