// The names the player's threads carry, as the system's tools (top, a debugger, /proc) show
// them: what each thread of the program is for can be told from outside.
#pragma once

#include <pthread.h>

namespace vek::player::detail {

inline constexpr char kReadThreadName[] = "vek-read";    // a medium's file read off the UI thread
inline constexpr char kVideoThreadName[] = "vek-video";  // a video's pictures decoded
inline constexpr char kSoundThreadName[] = "vek-sound";  // a sound decoded

// Names the calling thread (at most 15 characters).
inline void NameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace vek::player::detail
