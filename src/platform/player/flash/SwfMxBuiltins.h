// The natives Flash 6 added for its display objects: the Button and TextField classes,
// and the movie clip's createTextField, setMask and drawing methods. A Flash 5 movie
// does not see them.
#pragma once

namespace vek::player {

class SwfActionMachine;

void SwfInstallMxObjects(SwfActionMachine& machine);

}  // namespace vek::player
