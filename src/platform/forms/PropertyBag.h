// The stored properties of a user control, with the old rules: reading a property that
// was never written answers the default the reader gives; writing a value equal to the
// default stores nothing, so only what differs from the defaults is kept. Names match
// without regard to case.
#pragma once

#include <map>
#include <string>

#include "platform/forms/Variant.h"

namespace vek::forms {

class PropertyBag {
public:
    Variant ReadProperty(const std::string& name, const Variant& default_value = {}) const;
    void WriteProperty(const std::string& name, const Variant& value, const Variant& default_value = {});
    bool Contains(const std::string& name) const { return m_values.count(name) != 0; }
    std::size_t Size() const { return m_values.size(); }
    const std::map<std::string, Variant, NameLess>& Values() const { return m_values; }

private:
    std::map<std::string, Variant, NameLess> m_values;
};

}  // namespace vek::forms
