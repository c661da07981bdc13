// Flash values, their conversions and the object heap.
#include "platform/player/flash/SwfValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/player/flash/SwfScript.h"

namespace vek::player {

namespace {

// Besides names, this version changes conversions: from 7 on, undefined reads as NaN and
// "undefined", and a text is true when it is not empty.
constexpr int kFirstCaseSensitiveVersion = 7;

std::string Trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

SwfValue SwfValue::Object(SwfScriptObject* o) {
    // A null pointer becomes the Null value, so a value made here with type Object has an object
    // behind it. The value does not own that object; the heap does.
    if (!o) return Null();
    SwfValue v;
    v.type = Type::Object;
    v.object = o;
    return v;
}

SwfValue SwfValue::Clip(const std::shared_ptr<SwfScriptClip>& c) {
    // A missing clip gives a default value, where Object gives Null.
    if (!c) return {};
    SwfValue v;
    v.type = Type::Clip;
    v.clip = c;
    return v;
}

namespace {

// The decimal number the whole of `s` is: digits, one point, an exponent, nothing else
// (strtod would take "inf", "nan" and hexadecimal too); NaN when it is none.
double WholeDecimal(std::string_view s) {
    if (s.empty()) return NAN;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
    }
    // A point needs a digit on one side: "5." and ".5" are numbers, "." and "-" are not.
    if (!digits) return NAN;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t at = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // An exponent without digits spoils the whole text here, while LeadingNumber reads "1e" as
        // 1.
        if (i == at) return NAN;
    }
    if (i != s.size()) return NAN;
    // A view need not end in a zero, which strtod relies on, so the text is copied first.
    return std::strtod(std::string(s).c_str(), nullptr);
}

// What follows the blanks a text starts with, as Flash's conversion to a number skips them.
std::string_view AfterBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t lead = 0;
    while (lead < s.size() && blank(s[lead])) ++lead;
    return s.substr(lead);
}

// The digits of `s` in `radix` (8 or 16) as a 32-bit integer, wrapping as Flash's does;
// NaN when there are none or another character stands among them.
double WrappedInteger(std::string_view s, int radix, bool negative) {
    // Reached by a bare "0x", which is no number.
    if (s.empty()) return NAN;
    std::uint32_t v = 0;
    for (const char c : s) {
        const int lower = std::tolower(static_cast<unsigned char>(c));
        // 99 stands for a character that is no digit and lies above both radixes, so the test
        // below refuses it.
        const int digit = lower >= '0' && lower <= '9' ? lower - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
        if (digit >= radix) return NAN;
        // Unsigned arithmetic wraps at 32 bits, and the result is then read as signed: "FFFFFFFF"
        // becomes 4294967295 and returns -1.
        v = v * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
    }
    if (negative) v = 0u - v;
    return static_cast<double>(static_cast<std::int32_t>(v));
}

}  // namespace

// Unlike TextToNumber, this depends on no version, trims blanks at both ends and does not wrap:
// "0xFFFFFFFF" is 4294967295 here and -1 there.
double SwfConvert::ParseNumber(const std::string& text) {
    const std::string s = Trimmed(text);
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double v = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
            if (!std::isxdigit(static_cast<unsigned char>(c))) return NAN;
            v = v * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        }
        return v;
    }
    return WholeDecimal(s);
}

// Before version 6 text is read as decimal. From 6 on "0x1F" is 31 and "017" is 15, while "089"
// has digits that are not octal and stays 89. Blanks are skipped just for decimals, so " 017" is
// 17.
double SwfConvert::TextToNumber(std::string_view s, int version) {
    constexpr int kFirstRadixVersion = 6;
    if (version < kFirstRadixVersion) return WholeDecimal(AfterBlanks(s));
    // The sign is set aside to look at the prefix; the decimal path at the end gets the text with
    // its sign.
    const bool signed_text = !s.empty() && (s[0] == '+' || s[0] == '-');
    const std::string_view digits = s.substr(signed_text ? 1 : 0);
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        // Flash skips no sign before "0x": such a text is no number.
        return signed_text ? NAN : WrappedInteger(digits.substr(2), 16, false);
    }
    // A lone "0" comes this way too and gives 0. With its sign, "-010" gives -8.
    if (!digits.empty() && digits[0] == '0' && digits.find_first_not_of("01234567") == std::string_view::npos) {
        return WrappedInteger(digits, 8, s[0] == '-');
    }
    return WholeDecimal(AfterBlanks(s));
}

double SwfConvert::LeadingNumber(std::string_view s) {
    // One pass: the sign, digits, a point and digits, and an exponent only when digits
    // follow it.
    auto digit = [&](std::size_t i) { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); };
    std::size_t a = 0;
    while (a < s.size() && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    std::size_t i = a;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (digit(i)) ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (digit(i)) ++i, digits = true;
    }
    // NaN tells "no number" apart from a real 0; ToNumber turns it into 0 for Flash 4.
    if (!digits) return NAN;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Looks ahead with its own index, so that `i` stays before the "e" unless digits follow:
        // "3e+x" reads 3 and "3e+2x" reads 300.
        std::size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (digit(e)) {
            while (digit(e)) ++e;
            i = e;
        }
    }
    return std::strtod(std::string(s.substr(a, i - a)).c_str(), nullptr);
}

std::string SwfConvert::NumberToString(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    // Also takes in negative zero, which would print as "-0" below.
    if (n == 0) return "0";
    char buf[40];
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 prints "0.3".
    std::snprintf(buf, sizeof buf, "%.15g", n);
    std::string s = buf;
    // The exponent without leading zeros: "1e-07" reads "1e-7".
    if (const auto e = s.find('e'); e != std::string::npos) {
        // Skips the "e" and the sign that "%g" writes after it. The loop leaves at least one
        // digit.
        std::size_t digits = e + 2;
        while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
    }
    return s;
}

// Undefined and null count as 0 before Flash 7. NaN means "no number", and callers have to test
// for it with isnan, since it equals nothing, itself included.
double SwfConvert::ToNumber(const SwfValue& v) const {
    switch (v.type) {
    case SwfValue::Type::Undefined:
    case SwfValue::Type::Null: return m_version >= kFirstCaseSensitiveVersion ? NAN : 0;
    case SwfValue::Type::Boolean: return v.boolean ? 1 : 0;
    case SwfValue::Type::Number: return v.number;
    case SwfValue::Type::String: {
        // Flash 4 reads the number a text starts with ("12.34A" is 12.34), 0 when none.
        if (m_version < 5) {
            const double n = LeadingNumber(v.string);
            return std::isnan(n) ? 0 : n;
        }
        return TextToNumber(v.string, m_version);
    }
    case SwfValue::Type::Object:
    {
        // An array of one element reads as its element, however deep the nesting; an
        // array that holds itself so reads as no number.
        constexpr int kMaxHops = 4096;
        const SwfScriptObject* o = v.object;
        // Walks nested arrays in a loop and not by recursion: [["5"]] takes two hops and then
        // reads the text "5" as 5. The hop limit ends the walk when an array contains itself.
        for (int hops = 0; o && o->IsArray() && o->Length() == 1 && hops < kMaxHops; ++hops) {
            const SwfValue e = o->At(0);
            if (e.type != SwfValue::Type::Object) return ToNumber(e);
            o = e.object;
        }
        return NAN;
    }
    case SwfValue::Type::Clip: return NAN;
    }
    return NAN;
}

std::string SwfConvert::ToString(const SwfValue& v) const {
    switch (v.type) {
    // Before Flash 7 undefined reads as an empty text, whereas null reads as "null" in every
    // version.
    case SwfValue::Type::Undefined: return m_version >= kFirstCaseSensitiveVersion ? "undefined" : "";
    case SwfValue::Type::Null: return "null";
    case SwfValue::Type::Boolean:
        if (m_version < 5) return v.boolean ? "1" : "0";
        return v.boolean ? "true" : "false";
    case SwfValue::Type::Number: return NumberToString(v.number);
    case SwfValue::Type::String: return v.string;
    case SwfValue::Type::Object:
        if (v.object && v.object->IsArray()) {
            std::string out;
            // Short: a nested array may hold itself, and the text stops past the cap.
            for (std::size_t i = 0; i < v.object->Length() && i < 4096 && out.size() <= kSwfMaxText; ++i) {
                // The comma is written before the element is looked at, so an element that adds no
                // text still keeps its place.
                if (i) out += ",";
                const SwfValue e = v.object->At(i);
                if (e.type == SwfValue::Type::Object && e.object == v.object) continue;
                // Nested arrays add no text, so this cannot recurse without end: [1,[2],3] reads
                // "1,,3".
                if (e.type != SwfValue::Type::Object || !e.object->IsArray()) out += ToString(e);
            }
            return out;
        }
        if (v.object && v.object->IsFunction()) return "[type Function]";
        return "[object Object]";
    case SwfValue::Type::Clip: {
        auto clip = v.AsClip();
        // A clip that can no longer be reached gives an empty text, and ToBoolean treats it as
        // false.
        return clip ? SwfDotPathOf(clip) : std::string();
    }
    }
    return "";
}

bool SwfConvert::ToBoolean(const SwfValue& v) const {
    switch (v.type) {
    case SwfValue::Type::Undefined:
    case SwfValue::Type::Null: return false;
    case SwfValue::Type::Boolean: return v.boolean;
    case SwfValue::Type::Number: return v.number != 0 && !std::isnan(v.number);
    case SwfValue::Type::String:
        if (m_version >= kFirstCaseSensitiveVersion) return !v.string.empty();
        {
            // Before Flash 7 a text is true when it reads as a number other than 0.
            const double n = ToNumber(v);
            // Hence "true" is false before Flash 7, since it reads as no number, and "1" is true.
            return n != 0 && !std::isnan(n);
        }
    case SwfValue::Type::Object: return v.object != nullptr;
    case SwfValue::Type::Clip: return v.AsClip() != nullptr;
    }
    return false;
}

std::string SwfConvert::Key(const std::string& name) const {
    if (m_version >= kFirstCaseSensitiveVersion) return name;
    std::string k = name;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// Folds names as SwfConvert::Key does, but by the flag the object was made with, so an object
// needs no version at hand. Slots and watches are both filed under this key.
std::string SwfScriptObject::KeyOf(const std::string& name) const {
    if (m_case_sensitive) return name;
    std::string k = name;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

namespace {

// An array index written as a name: digits only, no leading zero.
std::optional<std::size_t> IndexOf(const std::string& name) {
    // "0" is an index but "07" is an ordinary name. Nine digits at most keep the value below one
    // billion, so the sum cannot overflow.
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return std::nullopt;
    std::size_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    return v;
}

// What a slot and an object cost beyond their texts: the map's node (its links and the
// allocator's share), the slot, the key.
constexpr std::size_t kSlotBytes = sizeof(std::pair<const std::string, SwfScriptObject::Slot>) + 48;
// A flat charge for an object itself, taken by SwfHeap::New; its slots are charged as they come.
constexpr std::size_t kObjectBytes = 256;

std::size_t SlotBytes(const std::string& name, const SwfValue& value) {
    // The name counts twice, because a slot keeps the spelling it was made with beside the folded
    // key.
    return kSlotBytes + 2 * name.size() + value.string.size();
}

}  // namespace

// Keeps three totals in step: the shared account, the heap's and the object's own. Growth past the
// limit throws before one of them changes, so callers account first and alter their maps
// afterwards. An object outside a heap keeps just its own total.
void SwfScriptObject::Account(std::ptrdiff_t delta) {
    if (m_heap) {
        // Asked and added in one step: a load's reading thread takes from the same bound.
        const std::size_t bytes = static_cast<std::size_t>(delta < 0 ? -delta : delta);
        if (delta < 0) {
            m_heap->m_account->Remove(bytes);
        } else if (!m_heap->m_account->TryAdd(bytes, m_heap->m_limit)) {
            throw SwfOutOfMemory();
        }
        m_heap->m_bytes = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_heap->m_bytes) + delta);
    }
    m_bytes = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_bytes) + delta);
}

// Looks at this object alone, not its prototypes. The pointer leads into the slot, so it must not
// be kept past a deletion of that name.
const SwfValue* SwfScriptObject::Own(const std::string& name) const {
    auto it = m_slots.find(KeyOf(name));
    return it == m_slots.end() ? nullptr : &it->second.value;
}

const SwfScriptObject::Slot* SwfScriptObject::LookupSlot(const std::string& name, SwfScriptObject** owner) {
    const std::string key = KeyOf(name);
    SwfScriptObject* o = this;
    // The hop limit ends the search when a prototype chain leads back to itself. The name is
    // folded once, by the case rule of the object asked.
    for (int hops = 0; o && hops < 64; ++hops, o = o->proto) {
        if (auto it = o->m_slots.find(key); it != o->m_slots.end()) {
            // `owner` is written just when a slot is found; after a null result it still holds
            // what the caller put there.
            if (owner) *owner = o;
            return &it->second;
        }
    }
    return nullptr;
}

const SwfScriptObject::Slot* SwfScriptObject::LookupSlot(const std::string& name) const {
    return const_cast<SwfScriptObject*>(this)->LookupSlot(name, nullptr);
}

const SwfValue* SwfScriptObject::Lookup(const std::string& name) const {
    const Slot* slot = LookupSlot(name);
    return slot ? &slot->value : nullptr;
}

void SwfScriptObject::Set(const std::string& name, SwfValue value) {
    std::string key = KeyOf(name);
    const auto it = m_slots.find(key);
    // The difference in cost is charged: replacing the text "x" by "hello" adds 4 bytes, and a new
    // slot costs its full size.
    const std::size_t before = it == m_slots.end() ? 0 : SlotBytes(it->second.name, it->second.value);
    const std::size_t after = SlotBytes(it == m_slots.end() ? name : it->second.name, value);
    // May throw, so it comes before the length and the slots change: a refused write leaves the
    // object as it was.
    Account(static_cast<std::ptrdiff_t>(after) - static_cast<std::ptrdiff_t>(before));
    if (IsArray()) {
        // Writing index 5 to an array of length 2 makes the length 6; the places between hold no
        // slots and read as undefined.
        if (const auto index = IndexOf(name); index && *index >= m_length) m_length = *index + 1;
    }
    if (it != m_slots.end()) {
        it->second.value = std::move(value);
        // A plain write turns an accessor back into a stored value; SetStored is the way to keep
        // the getter.
        it->second.getter = it->second.setter = nullptr;
        return;
    }
    // The running number records the order of creation for Names. Writing to an existing slot
    // keeps its place.
    m_slots.emplace(std::move(key), Slot{name, std::move(value), m_order++});
}

void SwfScriptObject::SetAccessor(const std::string& name, SwfScriptObject* getter, SwfScriptObject* setter) {
    // Must come first: it makes and charges the slot, but also clears the accessor, so the two
    // pointers are set after it.
    Set(name, {});
    Slot& slot = m_slots.find(KeyOf(name))->second;
    slot.getter = getter;
    slot.setter = setter;
}

void SwfScriptObject::SetStored(const std::string& name, SwfValue value) {
    const auto it = m_slots.find(KeyOf(name));
    // Without a getter there is nothing to preserve, so the write is an ordinary one.
    if (it == m_slots.end() || !it->second.getter) {
        Set(name, std::move(value));
        return;
    }
    Slot& slot = it->second;
    // The slot and its name are already paid for, so just the difference between the two values is
    // charged.
    Account(static_cast<std::ptrdiff_t>(SlotBytes(slot.name, value)) -
            static_cast<std::ptrdiff_t>(SlotBytes(slot.name, slot.value)));
    slot.value = std::move(value);
}

void SwfScriptObject::SetWatch(const std::string& name, SwfValue callback, SwfValue data) {
    if (!m_watches) m_watches = std::make_unique<std::map<std::string, Watch>>();
    std::string key = KeyOf(name);
    const auto it = m_watches->find(key);
    // The charge depends on the name alone, so replacing a watch costs nothing and Unwatch can
    // give back the same amount. Folding a name does not change its length, so another spelling
    // gives the same sum.
    if (it == m_watches->end()) Account(static_cast<std::ptrdiff_t>(SlotBytes(name, {})));
    (*m_watches)[std::move(key)] = Watch{std::move(callback), std::move(data)};
}

bool SwfScriptObject::Unwatch(const std::string& name) {
    if (!m_watches) return false;
    const auto it = m_watches->find(KeyOf(name));
    if (it == m_watches->end()) return false;
    Account(-static_cast<std::ptrdiff_t>(SlotBytes(name, {})));
    m_watches->erase(it);
    return true;
}

// The pointer leads into the map and is void once Unwatch removes the entry.
SwfScriptObject::Watch* SwfScriptObject::WatchOf(const std::string& name) {
    if (!m_watches) return nullptr;
    const auto it = m_watches->find(KeyOf(name));
    return it == m_watches->end() ? nullptr : &it->second;
}

bool SwfScriptObject::Delete(const std::string& name) {
    const auto it = m_slots.find(KeyOf(name));
    if (it == m_slots.end()) return false;
    // The cost is worked out from the slot's own texts, so it is given back before the slot is
    // erased.
    Account(-static_cast<std::ptrdiff_t>(SlotBytes(it->second.name, it->second.value)));
    m_slots.erase(it);
    return true;
}

std::vector<std::string> SwfScriptObject::Names() const {
    std::vector<const Slot*> slots;
    slots.reserve(m_slots.size());
    for (const auto& [key, slot] : m_slots) slots.push_back(&slot);
    // The map is not in script order, so slots are sorted by their running number: members are
    // listed as they were created, under their first spelling. Hidden ones are included, and
    // Enumerable tells them apart.
    std::sort(slots.begin(), slots.end(), [](const Slot* a, const Slot* b) { return a->order < b->order; });
    std::vector<std::string> names;
    names.reserve(slots.size());
    for (const Slot* slot : slots) names.push_back(slot->name);
    return names;
}

bool SwfScriptObject::Enumerable(const std::string& name) const {
    auto it = m_slots.find(KeyOf(name));
    return it != m_slots.end() && !it->second.hidden;
}

void SwfScriptObject::SetLength(std::size_t length) {
    // Shortening from 5 to 2 removes the elements "2", "3" and "4" and leaves named members alone.
    // Lengthening changes just the number and makes no slots.
    if (length < m_length) {
        std::erase_if(m_slots, [&](const auto& entry) {
            const auto index = IndexOf(entry.first);
            if (!index || *index < length) return false;
            Account(-static_cast<std::ptrdiff_t>(SlotBytes(entry.second.name, entry.second.value)));
            return true;
        });
    }
    m_length = length;
}

// Returns a copy, and undefined for a place without a slot.
SwfValue SwfScriptObject::At(std::size_t i) const {
    const SwfValue* v = Own(std::to_string(i));
    return v ? *v : SwfValue{};
}

// On an array, Set sees the index equal to the length and raises the length by one.
void SwfScriptObject::Push(SwfValue v) { Set(std::to_string(m_length), std::move(v)); }

// The heap owns the object. The caller must make it reachable from a root before the next Collect,
// which frees it otherwise.
SwfScriptObject* SwfHeap::New(SwfScriptObject::Kind kind) {
    if (Bytes() + kObjectBytes > m_limit) throw SwfOutOfMemory();
    m_objects.push_back(std::make_unique<SwfScriptObject>(kind, m_case_sensitive));
    SwfScriptObject* o = m_objects.back().get();
    o->m_heap = this;
    // Can still throw, since another thread may have taken memory after the check above. The
    // object then stays in the list with nothing charged to it until a Collect removes it.
    o->Account(kObjectBytes);
    return o;
}

// Marks the slots that exist at the time of the call, so members added later are not affected.
// Writing a new value to a hidden member leaves it hidden.
void SwfHeap::HideMembers() {
    for (auto& o : m_objects) {
        for (auto& [key, slot] : o->m_slots) slot.hidden = true;
    }
}

// Mark and sweep: whatever the roots lead to is marked, and the rest is freed, cycles included.
// `roots` must name every object still held outside the heap, or pointers to it dangle afterwards.
void SwfHeap::Collect(const std::vector<SwfScriptObject*>& roots) {
    std::vector<SwfScriptObject*> work;
    auto reach = [&](SwfScriptObject* o) {
        // Marking on entry to the list puts an object there once, so cycles end. The list replaces
        // recursion, which a long chain of objects could carry past the stack.
        if (o && !o->m_marked) {
            o->m_marked = true;
            work.push_back(o);
        }
    };
    for (auto* r : roots) reach(r);
    while (!work.empty()) {
        SwfScriptObject* o = work.back();
        work.pop_back();
        reach(o->proto);
        for (auto& [key, slot] : o->m_slots) {
            // A value that holds no object passes null here, which `reach` ignores.
            reach(slot.value.object);
            reach(slot.getter);
            reach(slot.setter);
        }
        if (o->m_watches) {
            for (auto& [key, watch] : *o->m_watches) {
                reach(watch.callback.object);
                reach(watch.data.object);
            }
        }
        for (const auto& scope : o->scopes) reach(scope.object);
    }
    std::erase_if(m_objects, [this](const std::unique_ptr<SwfScriptObject>& o) {
        if (o->m_marked) return false;
        // The object's own total, kept by Account, goes back to the heap and to the shared account
        // in one sum, without visiting its slots.
        m_bytes -= o->m_bytes;
        m_account->Remove(o->m_bytes);
        return true;
    });
    // The next collection relies on finding no marks: an object still marked would be passed over,
    // and what it leads to would be freed.
    for (auto& o : m_objects) o->m_marked = false;
}

}  // namespace vek::player
