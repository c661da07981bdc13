// An action machine over stand-in clips for the tests: a root clip holding "clip", which
// holds "inner", a host that records, and a clock that moves 1 ms each time the machine
// reads it, so a frame's time runs out after the same work on every run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfScriptFakes.h"

namespace vek::player::test {

inline SwfActionCode Code(const SwfActionWriter& w) {
    auto bytes = w.Bytes();
    bytes.push_back(0);
    return {std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
}

struct Machine {
    explicit Machine(int version) : machine(host, version) {
        machine.SetClock([this] { return clock_ms += 1; });
        root = std::make_shared<FakeClip>(machine, "", 10);
        clip = root->Add("clip");
        inner = clip->Add("inner");
        host.root = root;
    }
    void Run(const SwfActionWriter& w, const std::shared_ptr<FakeClip>& on = nullptr) {
        machine.Run(Code(w), on ? on : root);
    }
    std::string Var(const std::string& name) { return machine.Convert().ToString(machine.Evaluate(name, root)); }

    double clock_ms = 0;
    FakeHost host;
    SwfActionMachine machine;
    std::shared_ptr<FakeClip> root, clip, inner;
};

// The value one piece of code leaves on the stack, as text.
inline std::string Result(int version, const std::function<void(SwfActionWriter&)>& code) {
    Machine m(version);
    SwfActionWriter w;
    code(w);
    w.SetTop("r");
    m.Run(w);
    return m.Var("r");
}

// A variable set by a path from one clip ("", "clip" or "inner") and read back by another
// path from the root.
struct PathCase {
    const char* where;
    const char* set;
    const char* read;
};

inline void ExpectPathsMeet(std::initializer_list<PathCase> cases) {
    for (const auto& c : cases) {
        Machine m(6);
        const std::string where = c.where;
        m.Run(SwfActionWriter().Set(c.set, 7.0), where == "clip" ? m.clip : where == "inner" ? m.inner : m.root);
        EXPECT_EQ(m.Var(c.read), "7") << c.set << " from '" << where << "'";
    }
}

// object.method(args): the arguments pushed last first, then their count.
inline void CallOn(SwfActionWriter& w, const std::string& object, const std::string& method,
                   std::initializer_list<PushValue> args_reversed, int count) {
    w.Push(args_reversed).Push({count}).Get(object).Push({method}).Op(0x52);
}

}  // namespace vek::player::test
