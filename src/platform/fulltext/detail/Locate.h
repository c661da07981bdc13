// Finding the index of disc n: its configuration file, the CAT line through the drives,
// and where that file is missing or not ours, an index built once from the disc's
// documents into the cache folder.
#pragma once

#include <memory>
#include <string>

#include "platform/fulltext/FullText.h"
#include "platform/fulltext/detail/Config.h"
#include "platform/fulltext/detail/IndexFile.h"

namespace vek::fulltext::detail {

struct Located {
    std::shared_ptr<IndexFile> index;  // null on failure
    std::string sql_state;             // "80946" or "80900" on failure
    long native_code = 0;
    std::string text;
};

// `previous`, the index of an earlier query, is answered again while it is the file the
// configuration leads to and unchanged on disk; `configs` keeps the configurations read.
Located LocateIndex(const EngineSettings& settings, int disc, const std::shared_ptr<IndexFile>& previous,
                    ConfigCache& configs);

// $XDG_CACHE_HOME/vek2002/fulltext
std::filesystem::path CacheFolder();

}  // namespace vek::fulltext::detail
