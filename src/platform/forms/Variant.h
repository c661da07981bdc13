// The value type of run-time lookups by name (CallByName, control members, property
// bags): empty, Boolean, whole number, floating number, text or an object, with the
// old runtime's conversions. A conversion that cannot be made raises VbError 13.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vek::forms {

class Control;

using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<Control>>;
using VariantList = std::vector<Variant>;

inline bool IsEmpty(const Variant& v) { return std::holds_alternative<std::monostate>(v); }
inline bool IsObject(const Variant& v) { return std::holds_alternative<std::shared_ptr<Control>>(v); }

// Conversions with the old runtime's rules: numbers round half to even, True is -1,
// text is read as a number when it holds one, Empty is 0 or "".
std::int64_t CLng(const Variant& v);
double CDbl(const Variant& v);
bool CBool(const Variant& v);
std::string CStr(const Variant& v);
std::shared_ptr<Control> CObj(const Variant& v);  // 13 unless an object

// Equality as `=` compares: numbers by value (1 = 1.0 = True * -1), text exactly.
bool VariantEquals(const Variant& a, const Variant& b);

// Case-insensitive ASCII comparison of names (members, controls, forms).
bool SameName(std::string_view a, std::string_view b);
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace vek::forms
