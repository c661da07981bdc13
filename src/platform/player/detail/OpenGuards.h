// What an engine's open keeps straight while it waits on the drive with the forms loop
// running. The open holds its engine alive meanwhile: what the loop runs may let the
// engine's last owner go (a window closed), and the open goes on with the engine
// afterwards. Once the open is all that holds it, nothing will ever show what it brings:
// the open gives up at once rather than wait for the drive, and the engine ends when the
// open has unwound.
#pragma once

#include <functional>
#include <memory>

#include "platform/forms/Control.h"

namespace vek::player::detail {

class OpenHold {
public:
    // An engine nobody holds through a shared_ptr is not held (and never abandoned).
    explicit OpenHold(forms::Control& engine) : m_keep(engine.weak_from_this().lock()) {}

    // Nobody but the open holds the engine any more. UI thread only: only it makes owners.
    bool Abandoned() const { return m_keep && m_keep.use_count() == 1; }

private:
    std::shared_ptr<forms::Control> m_keep;
};

// Answers, on the UI thread, whether `engine` is still there: what a worker reports for an
// engine that has gone (its window closed) shows nothing.
inline std::function<bool()> StillThere(const forms::Control& engine) {
    return [self = engine.weak_from_this()] { return !self.expired(); };
}

// Points an engine's member at the open in progress (so that a close or another open
// made meanwhile can stop it) for as long as the open waits: it is null again however
// the wait ends, an exception included, unless another open took its place meanwhile.
template <class T>
class PointedWhile {
public:
    PointedWhile(T*& member, T* open) : m_member(member), m_open(open) { m_member = open; }
    ~PointedWhile() {
        if (m_member == m_open) m_member = nullptr;
    }
    PointedWhile(const PointedWhile&) = delete;
    PointedWhile& operator=(const PointedWhile&) = delete;

private:
    T*& m_member;
    T* m_open;
};

}  // namespace vek::player::detail
