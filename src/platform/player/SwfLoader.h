// The files a movie's loading actions read (loadMovie, loadVariables): only files beside
// the movie, named by a relative path that stays inside the movie's folder once every
// "..", "." and symbolic link is resolved. A network URL, an absolute path, a drive
// letter, a path that climbs out or a link that leads out is refused, with the reason.
// A loaded file is a Flash movie, a JPEG picture (which becomes a movie of one frame
// showing it at the origin), or URL-encoded variables.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/player/SwfMovie.h"

namespace vek::player {

// The file `url` names inside `folder`, or the reason it is refused (Italian, for the log).
std::variant<std::filesystem::path, std::string> SwfResolveBeside(const std::filesystem::path& folder,
                                                                  const std::string& url);

// A movie from a file already resolved: a SWF or a JPEG; null, with the reason, for
// anything else.
std::shared_ptr<const SwfMovie> SwfReadLoadedMovie(const std::filesystem::path& file, std::string& why);

// "a=1&b=due+parole&c=%E0": the names and values decoded, as bytes (the caller decodes
// them as its movie's version does); false with the reason when the file cannot be read.
bool SwfReadVariables(const std::filesystem::path& file, std::vector<std::pair<std::string, std::string>>& out,
                      std::string& why);
std::vector<std::pair<std::string, std::string>> SwfParseVariables(const std::string& text);

}  // namespace vek::player
