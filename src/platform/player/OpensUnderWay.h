// The media opens under way in the whole program: each engine's open from its start to
// its end told on the UI thread (OpenEnded), or to its giving up. No loop waits for them;
// the headless test driver does, as a reader waits for a medium to show, so that a test's
// steps keep their order whatever the machine's speed.
#pragma once

namespace vek::player {

// How many opens are under way now. Any thread.
int OpensUnderWay();

// Held by an engine for one open, from its start until its end has been told or it was
// given up; counted while held.
class OpenUnderWay {
public:
    OpenUnderWay();
    ~OpenUnderWay();
    OpenUnderWay(const OpenUnderWay&) = delete;
    OpenUnderWay& operator=(const OpenUnderWay&) = delete;
};

}  // namespace vek::player
