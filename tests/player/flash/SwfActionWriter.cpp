// The tests' action assembler.
#include "player/flash/SwfActionWriter.h"

#include <bit>
#include <stdexcept>

namespace vek::player::test {

namespace {

// Assembles Flash actions into one growing byte buffer, numbers low byte first. Action writes a
// record's code and, for codes from 0x80 up, its length and field; the calls for single actions
// lay out that field, hand it over and return the writer so that calls chain. Jumps go in as zeros
// and are noted beside the buffer; Bytes fills them in on a copy, so a mark may come after the
// jumps to it.
void U16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void U32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    U16(out, static_cast<int>(v & 0xFFFF));
    U16(out, static_cast<int>(v >> 16));
}

}  // namespace

void SwfActionWriter::Str(std::vector<std::uint8_t>& out, const std::string& s) const {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

void SwfActionWriter::Action(int code, const std::vector<std::uint8_t>& field) {
    m_bytes.push_back(static_cast<std::uint8_t>(code));
    // A code below 0x80 is a single byte with no length, so a field given with one is dropped,
    // through Raw too. The length takes two bytes, so a field must stay within 65535 bytes.
    if (code >= 0x80) {
        U16(m_bytes, static_cast<int>(field.size()));
        m_bytes.insert(m_bytes.end(), field.begin(), field.end());
    }
}

SwfActionWriter& SwfActionWriter::Push(std::initializer_list<PushValue> values) {
    std::vector<std::uint8_t> f;
    for (const auto& v : values) {
        if (const auto* s = std::get_if<std::string>(&v)) {
            f.push_back(0);
            Str(f, *s);
        } else if (const auto* d = std::get_if<double>(&v)) {
            f.push_back(6);
            const auto bits = std::bit_cast<std::uint64_t>(*d);
            // The high half goes first, though each half is low byte first: 1.0
            // (0x3FF0000000000000) becomes 00 00 F0 3F 00 00 00 00.
            U32(f, static_cast<std::uint32_t>(bits >> 32));
            U32(f, static_cast<std::uint32_t>(bits));
        } else if (const auto* i = std::get_if<int>(&v)) {
            f.push_back(7);
            U32(f, static_cast<std::uint32_t>(*i));
        } else if (const auto* b = std::get_if<bool>(&v)) {
            f.push_back(5);
            f.push_back(*b ? 1 : 0);
        } else if (std::holds_alternative<Null>(v)) {
            f.push_back(2);
        } else if (std::holds_alternative<Undefined>(v)) {
            f.push_back(3);
        } else if (const auto* r = std::get_if<Register>(&v)) {
            f.push_back(4);
            f.push_back(static_cast<std::uint8_t>(r->index));
        } else if (const auto* c = std::get_if<Constant>(&v)) {
            // Up to 255 the index fits the one-byte form; 256 takes type 9 and the bytes 00 01.
            if (c->index < 256) {
                f.push_back(8);
                f.push_back(static_cast<std::uint8_t>(c->index));
            } else {
                f.push_back(9);
                U16(f, c->index);
            }
        }
    }
    Action(0x96, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::Op(int code) {
    // Action would write such a code with a length of 0, leaving the action without the field its
    // reader expects.
    if (code >= 0x80) throw std::logic_error("an action with fields");
    Action(code, {});
    return *this;
}

SwfActionWriter& SwfActionWriter::Get(const std::string& name) { return Push({name}).Op(0x1C); }

SwfActionWriter& SwfActionWriter::Set(const std::string& name, PushValue value) {
    Push({name});
    return Push({value}).Op(0x1D);
}

// The value is already on the stack, so the name lands above it; 0x4D swaps them, since 0x1D pops
// the value first and then the name.
SwfActionWriter& SwfActionWriter::SetTop(const std::string& name) { return Push({name}).Op(0x4D).Op(0x1D); }

SwfActionWriter& SwfActionWriter::Append(const SwfActionWriter& other) {
    // Offsets are relative, so the other writer's jumps still land right after the move. Its marks
    // stay behind: no jump of this writer can reach them.
    const auto bytes = other.Bytes();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

SwfActionWriter& SwfActionWriter::Trace(const std::string& text) { return Push({text}).Op(0x26); }

SwfActionWriter& SwfActionWriter::GotoFrame(int frame) {
    std::vector<std::uint8_t> f;
    U16(f, frame);
    Action(0x81, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::GotoLabel(const std::string& label) {
    std::vector<std::uint8_t> f;
    Str(f, label);
    Action(0x8C, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::GotoFrame2(bool play) {
    // The frame comes from the stack, so it has to be pushed first.
    Action(0x9F, {static_cast<std::uint8_t>(play ? 1 : 0)});
    return *this;
}

SwfActionWriter& SwfActionWriter::GetUrl(const std::string& url, const std::string& target) {
    std::vector<std::uint8_t> f;
    Str(f, url);
    Str(f, target);
    Action(0x83, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::GetUrl2() {
    Action(0x9A, {0});
    return *this;
}

SwfActionWriter& SwfActionWriter::SetTarget(const std::string& path) {
    std::vector<std::uint8_t> f;
    Str(f, path);
    Action(0x8B, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::WaitForFrame(int frame, int skip) {
    std::vector<std::uint8_t> f;
    U16(f, frame);
    f.push_back(static_cast<std::uint8_t>(skip));
    Action(0x8A, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::ConstantPool(const std::vector<std::string>& strings) {
    std::vector<std::uint8_t> f;
    U16(f, static_cast<int>(strings.size()));
    for (const auto& s : strings) Str(f, s);
    Action(0x88, f);
    return *this;
}

SwfActionWriter& SwfActionWriter::StoreRegister(int index) {
    Action(0x87, {static_cast<std::uint8_t>(index)});
    return *this;
}

SwfActionWriter& SwfActionWriter::DefineFunction(const std::string& name, const std::vector<std::string>& params,
                                                 const SwfActionWriter& body) {
    const auto code = body.Bytes();
    std::vector<std::uint8_t> f;
    Str(f, name);
    U16(f, static_cast<int>(params.size()));
    for (const auto& p : params) Str(f, p);
    // The body follows the record and is not counted in the record's own length, so only its size
    // goes in the field and its bytes are appended after Action. With does the same: a body of
    // three bytes gives 94 02 00 03 00, then the three.
    U16(f, static_cast<int>(code.size()));
    Action(0x9B, f);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

SwfActionWriter& SwfActionWriter::With(const SwfActionWriter& body) {
    const auto code = body.Bytes();
    std::vector<std::uint8_t> f;
    U16(f, static_cast<int>(code.size()));
    Action(0x94, f);
    m_bytes.insert(m_bytes.end(), code.begin(), code.end());
    return *this;
}

SwfActionWriter& SwfActionWriter::Raw(int code, const std::vector<std::uint8_t>& field) {
    Action(code, field);
    return *this;
}

SwfActionWriter& SwfActionWriter::Mark(const std::string& place) {
    // Marking a name again moves the place for every jump to it, earlier ones included, as names
    // are looked up only in Bytes.
    m_marks[place] = m_bytes.size();
    return *this;
}

SwfActionWriter& SwfActionWriter::Jump(const std::string& place) {
    Action(0x99, {0, 0});
    // The two zeros just written are the offset field. The buffer only grows at its end, so this
    // position stays valid.
    m_jumps.emplace_back(m_bytes.size() - 2, place);
    return *this;
}

SwfActionWriter& SwfActionWriter::If(const std::string& place) {
    Action(0x9D, {0, 0});
    m_jumps.emplace_back(m_bytes.size() - 2, place);
    return *this;
}

std::vector<std::uint8_t> SwfActionWriter::Bytes() const {
    std::vector<std::uint8_t> out = m_bytes;
    for (const auto& [at, place] : m_jumps) {
        const auto it = m_marks.find(place);
        if (it == m_marks.end()) throw std::logic_error("no mark " + place);
        // Relative to the action after the jump.
        const int offset = static_cast<int>(it->second) - static_cast<int>(at + 2);
        // A jump written first has its field at 3 and the next action at 5: a mark at 8 gives 3
        // (03 00), a mark at 0 gives -5 (FB FF).
        out[at] = static_cast<std::uint8_t>(offset & 0xFF);
        out[at + 1] = static_cast<std::uint8_t>((offset >> 8) & 0xFF);
    }
    return out;
}

}  // namespace vek::player::test
