// A road reached by name: a method that may run a pass of the loop, registered through
// MetodoPerNome. The Variant it answers is a Boolean, False when the caller's road must end;
// an Empty answer (a member that answers nothing) lets the caller go on. The program reaches
// such a method only through ChiamaStradaPerNome, whose answer no caller can drop
// (scripts/check-flow refuses a bare CallMethod or CallByName naming one).
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "common/Avanti.h"
#include "platform/forms/CallByName.h"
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

// Calls the road `nome` of `oggetto` by name and answers whether the caller may go on.
inline Avanti ChiamaStradaPerNome(forms::Control& oggetto, std::string_view nome, forms::VariantList args = {}) {
    const forms::Variant risposta = forms::CallByName(oggetto, nome, forms::CallType::Method, std::move(args));
    return forms::IsEmpty(risposta) || forms::CBool(risposta);
}

}  // namespace vek
