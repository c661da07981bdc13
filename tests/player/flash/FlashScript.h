// Script idioms written as action bytes, for the tests of the built-in objects and the
// loading actions: `new C(args)`, `object.method(args)`, `{name: value}`, and a frame's
// action block with its end. Each leaves its value on the stack, as the compiler does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "player/flash/SwfActionWriter.h"

namespace vek::player::test {

inline void PushArgs(SwfActionWriter& w, const std::vector<PushValue>& args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) w.Push({*it});
    w.Push({static_cast<int>(args.size())});
}

// new `constructor`(args)
inline SwfActionWriter& New(SwfActionWriter& w, const std::string& constructor, const std::vector<PushValue>& args = {}) {
    PushArgs(w, args);
    return w.Push({constructor}).Op(0x40);
}

// new `constructor`(the value of `variable`)
inline SwfActionWriter& NewWithValueOf(SwfActionWriter& w, const std::string& constructor, const std::string& variable) {
    return w.Get(variable).Push({1, constructor}).Op(0x40);
}

// `object`.`method`(args), `object` a variable's name or path
inline SwfActionWriter& Call(SwfActionWriter& w, const std::string& object, const std::string& method,
                             const std::vector<PushValue>& args = {}) {
    PushArgs(w, args);
    return w.Get(object).Push({method}).Op(0x52);
}

// `object`.`method`(the value of `variable`)
inline SwfActionWriter& CallWithValueOf(SwfActionWriter& w, const std::string& object, const std::string& method,
                                        const std::string& variable) {
    return w.Get(variable).Push({1}).Get(object).Push({method}).Op(0x52);
}

// a plain object of the members given
inline SwfActionWriter& Literal(SwfActionWriter& w, const std::vector<std::pair<std::string, PushValue>>& members) {
    for (const auto& [name, value] : members) w.Push({name}).Push({value});
    return w.Push({static_cast<int>(members.size())}).Op(0x43);
}

// `object`.`member` = function () { body }
inline SwfActionWriter& Handler(SwfActionWriter& w, const std::string& object, const std::string& member,
                                const SwfActionWriter& body) {
    w.Get(object).Push({member});
    w.DefineFunction("", {}, body);
    return w.Op(0x4F);
}

// Enough garbage for the heap to collect once the frame ends: six thousand objects, each
// made and dropped.
inline SwfActionWriter& Garbage(SwfActionWriter& w) {
    w.Set("i", 0).Mark("giro");
    New(w, "Object").Op(0x17);
    w.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D);
    return w.Get("i").Push({6000}).Op(0x48).If("giro");
}

// A frame's action block: the bytes with their end.
inline std::vector<std::uint8_t> Block(const SwfActionWriter& w) {
    auto b = w.Bytes();
    b.push_back(0);
    return b;
}

}  // namespace vek::player::test
