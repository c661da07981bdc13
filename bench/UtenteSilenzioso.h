// A reader who answers every box at once, for benchmarks that run the program: OK, or "Ignora
// l'errore" for a reported failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/MessagePresenter.h"

namespace vek::bench {

class UtenteSilenzioso : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& r) override {
        return ScriptedMessagePresenter::MostraMessaggio(r).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view t, std::int32_t s, std::string_view ti) override {
        return ScriptedMessagePresenter::MsgBox(t, s, ti).value_or(vbOK);
    }
};

}  // namespace vek::bench
