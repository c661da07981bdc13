// Placeholder until the libmdb import lands: real Jet files are refused clearly.
#include "platform/jet/detail/MdbImport.h"

#include "platform/jet/JetErrors.h"

namespace vek::jet::detail {

std::string CachedImport(const std::string& source) {
    throw VbError(err::kCantOpenDatabase, "DAO.Workspace", "Impossibile aprire il database '" + source + "'.");
}

void ImportJetFile(const std::string& source, const std::string&) { CachedImport(source); }

}  // namespace vek::jet::detail
