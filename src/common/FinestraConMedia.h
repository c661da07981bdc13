// A window that shows media, as a road that closes it sees what it shows: a road that shows a
// medium in the window marks a read of the window (OspiteDelMedia), and a close watches for
// one across the pass of the loop its medium's stop runs.
#pragma once

#include "common/OspiteDelMedia.h"
#include "platform/forms/Form.h"

namespace vek {

class FinestraConMedia {
public:
    // A watch on what the window shows now: present while the window is in the same load, no
    // road has shown a medium in it since, and the program is not ending. It marks nothing.
    virtual OspiteDelMedia::Lettura OsservaMedio() = 0;

protected:
    ~FinestraConMedia() = default;
};

// `finestra` when it shows media so, else null.
inline FinestraConMedia* FinestraConMediaDi(forms::Form& finestra) {
    return dynamic_cast<FinestraConMedia*>(&finestra);
}

}  // namespace vek
