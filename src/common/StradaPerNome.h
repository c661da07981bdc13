// A road reached by name (CallMethod, CallByName): the Variant it answers is a Boolean,
// False when the caller's road must end. By-name callers test it; an Empty answer (a
// control without such a road) lets them go on.
#pragma once

#include <functional>
#include <utility>

#include "common/Avanti.h"
#include "platform/forms/Control.h"
#include "platform/forms/Variant.h"

namespace vek {

using StradaPerNome = std::function<Avanti(forms::VariantList&)>;

// The method a form or a control registers for `strada`.
inline forms::Control::Method MetodoPerNome(StradaPerNome strada) {
    return [strada = std::move(strada)](forms::VariantList& args) {
        return forms::Variant{static_cast<bool>(strada(args))};
    };
}

}  // namespace vek
