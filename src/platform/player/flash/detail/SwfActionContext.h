// What one running block of actions (a frame's, an event's or a function's body) holds
// while the action machine runs it: where it is, the clip it acts for and the one
// tellTarget names, its scopes, `this`, constant pool and registers.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/player/flash/SwfActions.h"

namespace vek::player {

struct SwfActionMachine::Context {
    SwfActionCode code;  // keeps the bytes alive while they run
    std::size_t pc = 0, begin = 0, end = 0;
    std::shared_ptr<SwfScriptClip> original;  // the clip the block runs for
    std::shared_ptr<SwfScriptClip> target;    // tellTarget's
    // A tellTarget named no clip: its variables go to the level's root (`target`), and
    // its timeline actions and properties to no clip at all, as in Flash 4 to 6.
    bool lost_target = false;
    SwfScriptObject* locals = nullptr;        // a function's
    const std::vector<SwfScope>* captured = nullptr;
    std::vector<std::pair<std::size_t, SwfScope>> withs;  // each with its end
    SwfValue self;
    std::shared_ptr<const std::vector<std::string>> pool;
    SwfValue registers[4];
    detail::SwfHeld held;  // the registers' texts, against the memory bound
    bool done = false;
    SwfValue result;

    const std::vector<std::uint8_t>& Bytes() const { return *code.bytes; }
};

}  // namespace vek::player
