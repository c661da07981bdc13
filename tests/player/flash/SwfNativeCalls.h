// The calls on a text `s` that the tests and the benches of Flash's natives make, written
// as Flash's compiler writes them, so that both time and test the same action bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "player/flash/SwfActionWriter.h"

namespace vek::player::test {

// s.method(the arguments, then the value of t when `with_t`), the arguments pushed last
// first.
inline std::function<void(SwfActionWriter&)> OnS(const std::string& method, std::vector<PushValue> args_reversed,
                                                 bool with_t = false) {
    return [=](SwfActionWriter& w) {
        int count = static_cast<int>(args_reversed.size());
        for (const auto& a : args_reversed) w.Push({a});
        if (with_t) {
            w.Get("t");
            ++count;
        }
        w.Push({count}).Get("s").Push({method}).Op(0x52);
    };
}

// A global function of s.
inline std::function<void(SwfActionWriter&)> OfS(const std::string& function) {
    return [=](SwfActionWriter& w) { w.Get("s").Push({1, function}).Op(0x3D); };
}

}  // namespace vek::player::test
