// The values that travel between the program and its databases: a small Variant with
// the kinds a Jet field can hold. Dates are OLE automation dates (days since 1899-12-30,
// the time as the fraction), the representation the old runtime and Jet both used.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vek::jet {

// An OLE automation date: whole days since 1899-12-30, the time of day as the fraction
// (for days before 1899-12-30 the fraction still counts forward from midnight).
struct OleDate {
    double days = 0.0;
    friend bool operator==(const OleDate&, const OleDate&) = default;
};

struct CivilTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Exact for every date from 0100-01-01 to 9999-12-31, to the second.
OleDate ToOleDate(const CivilTime& t);
CivilTime FromOleDate(OleDate d);

class Value {
public:
    enum class Kind { Null, Boolean, Byte, Integer, Long, Double, Date, Text, Binary };

    Value() = default;  // Null
    Value(bool b) : m_kind(Kind::Boolean), m_data(static_cast<std::int64_t>(b ? 1 : 0)) {}
    Value(int n) : m_kind(Kind::Long), m_data(static_cast<std::int64_t>(n)) {}
    Value(double d) : m_kind(Kind::Double), m_data(d) {}
    Value(OleDate d) : m_kind(Kind::Date), m_data(d.days) {}
    Value(const char* s) : m_kind(Kind::Text), m_data(std::string(s)) {}
    Value(std::string s) : m_kind(Kind::Text), m_data(std::move(s)) {}

    static Value Null() { return {}; }
    static Value Boolean(bool b) { return Value(b); }
    static Value Byte(std::uint8_t n) { return Value(Kind::Byte, static_cast<std::int64_t>(n)); }
    static Value Integer(std::int16_t n) { return Value(Kind::Integer, static_cast<std::int64_t>(n)); }
    static Value Long(std::int32_t n) { return Value(Kind::Long, static_cast<std::int64_t>(n)); }
    static Value Double(double d) { return Value(d); }
    static Value Date(OleDate d) { return Value(d); }
    static Value Text(std::string s) { return Value(std::move(s)); }
    static Value Binary(std::string bytes) { return Value(Kind::Binary, std::move(bytes)); }

    Kind kind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    bool IsNumeric() const;  // Boolean, Byte, Integer, Long, Double, Date

    // Conversions as the old runtime made them. Null raises 94 ("Invalid use of Null"),
    // text that is no number 13, a number out of range 6.
    bool AsBool() const;
    std::int32_t AsLong() const;
    double AsDouble() const;
    OleDate AsDate() const;
    std::string AsText() const;
    // `field & ""`: Null becomes the empty text, everything else AsText.
    std::string AsString() const { return IsNull() ? std::string() : AsText(); }

    // Raw access for the layer: integers (Boolean is 0/1), doubles (Double, Date), bytes.
    std::int64_t RawInt() const { return std::get<std::int64_t>(m_data); }
    double RawDouble() const { return std::get<double>(m_data); }
    const std::string& RawText() const { return std::get<std::string>(m_data); }

    // Same kind and same content (Long 1 and Integer 1 differ); for tests and caches.
    friend bool operator==(const Value& a, const Value& b) {
        return a.m_kind == b.m_kind && a.m_data == b.m_data;
    }

private:
    Value(Kind kind, std::int64_t n) : m_kind(kind), m_data(n) {}
    Value(Kind kind, std::string s) : m_kind(kind), m_data(std::move(s)) {}

    Kind m_kind = Kind::Null;
    std::variant<std::monostate, std::int64_t, double, std::string> m_data;
};

// For test failure messages: "Null", "Long 5", "Text 'abc'".
std::string Describe(const Value& v);

}  // namespace vek::jet
