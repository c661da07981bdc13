// One running copy per user. The first copy holds the lock of the forms layer and listens
// on a local socket in the same folder ($VEK2002_LOCK_DIR, else $XDG_RUNTIME_DIR/vek2002,
// else a folder of the user's under the temporary folder); a second copy asks it over the
// socket to bring its window to the front and then ends without a message.
#pragma once

#include <filesystem>
#include <functional>

namespace vek {

// The folder of the lock and the socket.
std::filesystem::path CartellaIstanza();

// True when another running copy answered on the socket; it has been asked to restore
// and raise its window.
bool AppStillRunning();

// The first copy: starts listening. `porta_in_primo_piano` runs, on the caller's thread,
// from ControllaRichiesteIstanza for every request of a later copy. Answers false when
// the socket cannot be made (the program then simply runs without it).
bool AscoltaAltreIstanze(std::function<void()> porta_in_primo_piano);
// Handles the requests waiting on the socket, without blocking (called from a timer).
void ControllaRichiesteIstanza();
// Stops listening and removes the socket.
void ChiudiAscoltoIstanze();
// Removes the socket file this copy listens on, from any thread: the end of the process
// that runs without the loop. The listening socket itself goes with the process.
void RimuoviSocketIstanza();

}  // namespace vek
