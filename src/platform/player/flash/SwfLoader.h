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

#include "platform/player/flash/SwfMovie.h"
#include "platform/player/flash/SwfValue.h"
#include "platform/player/flash/detail/SwfHeld.h"

namespace vek::player {

// The file `url` names inside `folder`, or the reason it is refused (Italian, for the log).
std::variant<std::filesystem::path, std::string> SwfResolveBeside(const std::filesystem::path& folder,
                                                                  const std::string& url);

// A loaded file's bytes made a movie: a SWF, or a JPEG as a movie showing it.
struct SwfLoadedMovie {
    std::shared_ptr<const SwfMovie> movie;  // null when refused
    std::size_t bytes = 0;                  // what the movie holds in memory
    std::string why;                        // why it was refused (Italian, for the log)
    bool too_large = false;                 // refused because it would pass the memory bound
};
// Why a loaded file is refused when the movie it makes would pass the movie's memory bound.
std::string SwfTooLargeWhy();
// Reads the bytes of a file already resolved into a movie. What it holds is taken from
// `held`, a share of the loading movie's memory account, as it goes (a compressed body
// while it is read, a picture before it is decoded), and refused whole once the account
// would pass kSwfMaxMemory; other threads may take from the same account meanwhile. A
// movie made leaves `held` holding its `bytes`; one refused leaves it holding nothing.
// Anything but a SWF or a JPEG is refused, with the reason. Any thread.
SwfLoadedMovie SwfReadLoadedMovie(const std::uint8_t* data, std::size_t size, detail::SwfHeld& held);

// The most bytes a variables file may have.
inline constexpr std::size_t kSwfMaxVariablesBytes = kSwfMaxText;

// "a=1&b=due+parole&c=%E0": the names and values decoded, as bytes (the caller decodes
// them as its movie's version does).
std::vector<std::pair<std::string, std::string>> SwfParseVariables(const std::string& text);
// What the pairs SwfParseVariables makes of `text` may hold, at most: they count against
// the loading movie's bound from their making until they are set.
std::size_t SwfVariablesBytes(const std::string& text);

}  // namespace vek::player
