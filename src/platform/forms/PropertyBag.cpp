// Stored properties.
#include "platform/forms/PropertyBag.h"

namespace vek::forms {

Variant PropertyBag::ReadProperty(const std::string& name, const Variant& default_value) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? default_value : it->second;
}

void PropertyBag::WriteProperty(const std::string& name, const Variant& value, const Variant& default_value) {
    // With no default given (Empty), every value but Empty is kept.
    bool is_default = IsEmpty(default_value) ? IsEmpty(value) : VariantEquals(value, default_value);
    if (is_default) m_values.erase(name);
    else m_values[name] = value;
}

}  // namespace vek::forms
