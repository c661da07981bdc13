// A small assembler of Flash action bytes for the tests: pushes, plain actions, jumps
// to named places, functions, and the actions with their own fields. The bytes come
// without the end action (SwfWriter::Actions and the button and clip tags add it).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vek::player::test {

// A value to push: a string, a number (written as a double), an integer, a boolean,
// null, undefined, or a register.
struct Null {};
struct Undefined {};
struct Register {
    int index;
};
struct Constant {
    int index;
};
using PushValue = std::variant<std::string, double, int, bool, Null, Undefined, Register, Constant>;

class SwfActionWriter {
public:
    SwfActionWriter& Push(std::initializer_list<PushValue> values);
    SwfActionWriter& Op(int code);  // an action without fields
    // Common pairs.
    SwfActionWriter& Get(const std::string& name);                // GetVariable
    SwfActionWriter& Set(const std::string& name, PushValue value);  // SetVariable
    SwfActionWriter& SetTop(const std::string& name);             // name = the value on the stack
    SwfActionWriter& Trace(const std::string& text);

    SwfActionWriter& GotoFrame(int frame);
    SwfActionWriter& GotoLabel(const std::string& label);
    SwfActionWriter& GotoFrame2(bool play);
    SwfActionWriter& GetUrl(const std::string& url, const std::string& target);
    SwfActionWriter& GetUrl2();
    SwfActionWriter& SetTarget(const std::string& path);
    SwfActionWriter& WaitForFrame(int frame, int skip);
    SwfActionWriter& ConstantPool(const std::vector<std::string>& strings);
    SwfActionWriter& StoreRegister(int index);
    SwfActionWriter& DefineFunction(const std::string& name, const std::vector<std::string>& params,
                                    const SwfActionWriter& body);
    SwfActionWriter& With(const SwfActionWriter& body);
    // Another writer's actions after these (its jumps already resolved).
    SwfActionWriter& Append(const SwfActionWriter& other);
    // An action of `code` with a raw field (for codes the machine may not know).
    SwfActionWriter& Raw(int code, const std::vector<std::uint8_t>& field);

    // Jumps to a place named by Mark, before or after.
    SwfActionWriter& Mark(const std::string& place);
    SwfActionWriter& Jump(const std::string& place);
    SwfActionWriter& If(const std::string& place);

    std::vector<std::uint8_t> Bytes() const;

private:
    void Action(int code, const std::vector<std::uint8_t>& field);
    void Str(std::vector<std::uint8_t>& out, const std::string& s) const;

    std::vector<std::uint8_t> m_bytes;
    std::map<std::string, std::size_t> m_marks;
    std::vector<std::pair<std::size_t, std::string>> m_jumps;  // the offset field's place, and the mark
};

}  // namespace vek::player::test
