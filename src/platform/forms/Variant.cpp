// Conversions of the run-time value type.
#include "platform/forms/Variant.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/VbError.h"

namespace vek::forms {
namespace {

// Converts the run-time value type to a wanted type and compares values and names. The conversions
// switch on the index of the held alternative, so the case numbers must follow the order in
// Variant: empty, Boolean, whole number, floating number, text, object. Text passes through
// ParseNumber on its way to a number, and what cannot be converted ends in TypeMismatch, which
// does not return.
[[noreturn]] void TypeMismatch() { throw VbError(vberr::kTypeMismatch, "Variant", "Type mismatch"); }

bool ParseNumber(const std::string& text, double& out) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // Blank text is not a number, so CLng of "" raises a type mismatch although CLng of Empty is
    // 0.
    if (b == e) return false;
    std::string t = text.substr(b, e - b);
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(t.c_str() + 2, &end, 16);
        // A closing & is accepted and counts in the length test below, so &HFFFF gives -1 but
        // &HFFFF& gives 65535.
        if (*end != '\0' && *end != '&') return false;
        // &HFFFF and &H8000000F are the 16- and 32-bit patterns, as the old runtime reads them.
        if (t.size() - 2 <= 4 && v >= 0x8000) out = static_cast<double>(static_cast<std::int16_t>(v));
        else if (v >= 0x80000000ULL && v <= 0xFFFFFFFFULL) out = static_cast<double>(static_cast<std::int32_t>(v));
        else out = static_cast<double>(v);
        return true;
    }
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // The whole text must be used up: "12" passes and "12abc" fails.
    return end && *end == '\0';
}

std::int64_t RoundHalfEven(double d) {
    // The bounds lie just inside the 64-bit range, because casting a double outside it is
    // undefined.
    if (!std::isfinite(d) || d > 9.2e18 || d < -9.2e18) throw VbError(vberr::kOverflow, "Variant", "Overflow");
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(d);  // the default rounding mode is to nearest, ties to even
    return static_cast<std::int64_t>(r);
}

}  // namespace

std::int64_t CLng(const Variant& v) {
    switch (v.index()) {
        case 0: return 0;
        case 1: return std::get<bool>(v) ? -1 : 0;
        // Returned as it is; a detour through double would lose digits above 2^53.
        case 2: return std::get<std::int64_t>(v);
        case 3: return RoundHalfEven(std::get<double>(v));
        case 4: {
            double d = 0;
            if (!ParseNumber(std::get<std::string>(v), d)) TypeMismatch();
            return RoundHalfEven(d);
        }
        // An object has no number. TypeMismatch is marked noreturn, so no return is needed after
        // the switch.
        default: TypeMismatch();
    }
}

double CDbl(const Variant& v) {
    switch (v.index()) {
        case 0: return 0;
        case 1: return std::get<bool>(v) ? -1 : 0;
        case 2: return static_cast<double>(std::get<std::int64_t>(v));
        case 3: return std::get<double>(v);
        case 4: {
            double d = 0;
            if (!ParseNumber(std::get<std::string>(v), d)) TypeMismatch();
            return d;
        }
        default: TypeMismatch();
    }
}

bool CBool(const Variant& v) {
    switch (v.index()) {
        case 0: return false;
        case 1: return std::get<bool>(v);
        case 2: return std::get<std::int64_t>(v) != 0;
        case 3: return std::get<double>(v) != 0;
        case 4: {
            const std::string& s = std::get<std::string>(v);
            // The two words are tried before the number, in any case. CLng and CDbl do not know
            // them and raise a type mismatch for "True".
            if (SameName(s, "True")) return true;
            if (SameName(s, "False")) return false;
            double d = 0;
            if (!ParseNumber(s, d)) TypeMismatch();
            return d != 0;
        }
        default: TypeMismatch();
    }
}

std::string CStr(const Variant& v) {
    switch (v.index()) {
        case 0: return "";
        case 1: return std::get<bool>(v) ? "True" : "False";
        case 2: return std::to_string(std::get<std::int64_t>(v));
        case 3: {
            double d = std::get<double>(v);
            // Whole values below 1e15 are written without a point or exponent, so 3.0 gives "3".
            // Larger ones fall through, and 1e15 gives "1e+15".
            if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<std::int64_t>(d));
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", d);
            return buf;
        }
        case 4: return std::get<std::string>(v);
        default: TypeMismatch();
    }
}

std::shared_ptr<Control> CObj(const Variant& v) {
    // Empty is a type mismatch here, while a variant that holds a null object pointer returns that
    // null.
    if (auto* p = std::get_if<std::shared_ptr<Control>>(&v)) return *p;
    TypeMismatch();
}

bool VariantEquals(const Variant& a, const Variant& b) {
    if (IsObject(a) || IsObject(b)) {
        // Objects are equal when they are the same instance. An object against any other value is
        // unequal, without an error.
        return IsObject(a) && IsObject(b) && std::get<5>(a) == std::get<5>(b);
    }
    bool a_text = std::holds_alternative<std::string>(a);
    bool b_text = std::holds_alternative<std::string>(b);
    if (a_text && b_text) return std::get<std::string>(a) == std::get<std::string>(b);
    if (a_text || b_text) {
        // Text against a number compares as numbers when the text holds one.
        double x = 0, y = 0;
        if (a_text ? !ParseNumber(std::get<std::string>(a), x) : !ParseNumber(std::get<std::string>(b), y)) {
            // Text that holds no number equals a non-text value in one case: "" against Empty.
            return (a_text && std::get<std::string>(a).empty() && IsEmpty(b)) ||
                   (b_text && std::get<std::string>(b).empty() && IsEmpty(a));
        }
        // The side without text is converted here, so "-1" equals True.
        if (a_text) y = CDbl(b); else x = CDbl(a);
        return x == y;
    }
    // Empty and False both convert to 0, so they equal each other and the number 0.
    return CDbl(a) == CDbl(b);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Folds case as SameName does, so names that differ just in case are one key in a set.
bool NameLess::operator()(const std::string& a, const std::string& b) const {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    // When one name begins with the other, the shorter sorts first.
    return a.size() < b.size();
}

}  // namespace vek::forms
