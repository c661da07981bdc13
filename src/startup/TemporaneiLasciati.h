// The temporary files an earlier run left because its end could not remove them: a kill, or
// an end whose removal a drive held past the end's bound.
#pragma once

namespace vek {

// Removes the settings' writes cut short (beside the settings file) and the printouts no print
// command reads any more (in the temporary folder). Run by the first copy once it holds the
// single-instance lock; a file a copy still writes (one with a runtime folder of its own, too)
// or a print command still reads is locked, and stays. (The cache's half-written copies
// go when the cache folder is first used: platform/base/CacheKey.h.)
void RimuoviTemporaneiLasciati();

}  // namespace vek
