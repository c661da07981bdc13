// Late binding.
#include "platform/forms/CallByName.h"

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"

namespace vek::forms {

// Routes a member named at run time to the control's CallMethod, GetMember or SetMember, according
// to the call type.
Variant CallByName(Control& object, std::string_view name, CallType type, VariantList args) {
    // This reference keeps a shared control alive if the member drops the last other one.
    std::shared_ptr<Control> protector = object.weak_from_this().lock();
    switch (type) {
        case CallType::Method: return object.CallMethod(name, std::move(args));
        case CallType::Get:
            // A read with arguments, such as an indexed property, goes through CallMethod.
            if (!args.empty()) return object.CallMethod(name, std::move(args));
            return object.GetMember(name);
        case CallType::Let:
        case CallType::Set:
            if (args.size() != 1) throw VbError(450, std::string(name), "Wrong number of arguments or invalid property assignment");
            object.SetMember(name, args[0]);
            return {};
    }
    return {};
}

Form* FormByName(std::string_view name) { return Application::Get().FindForm(name); }

}  // namespace vek::forms
