// The presenter in use, the default one and the scripted one.
#include "common/MessagePresenter.h"

#include <cstdio>

namespace vek {
namespace {

// Used before any window exists: nobody can answer, so nothing is answered.
class NoUserPresenter : public MessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& r) override {
        Print(r.titolo.empty() ? kTitoloProdotto : std::string_view(r.titolo), r.messaggio);
        return std::nullopt;
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t, std::string_view titolo) override {
        Print(titolo, testo);
        return std::nullopt;
    }
    std::int16_t MousePointer() const override { return m_pointer; }
    void SetMousePointer(std::int16_t pointer) override { m_pointer = pointer; }

private:
    static void Print(std::string_view titolo, std::string_view testo) {
        std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(titolo.size()), titolo.data(),
                     static_cast<int>(testo.size()), testo.data());
    }
    std::int16_t m_pointer = vbDefault;
};

MessagePresenter*& Installed() {
    static MessagePresenter* presenter = nullptr;
    return presenter;
}

}  // namespace

MessagePresenter& Presenter() {
    static NoUserPresenter fallback;
    return Installed() ? *Installed() : fallback;
}

void SetMessagePresenter(MessagePresenter* presenter) { Installed() = presenter; }

std::optional<std::int32_t> ScriptedMessagePresenter::Next(Showing showing) {
    showing.pointer_while_shown = m_pointer;
    showings.push_back(std::move(showing));
    if (m_while_shown) {
        // The handler may show a box itself; it runs once per outermost showing.
        auto handler = std::move(m_while_shown);
        m_while_shown = nullptr;
        handler();
    }
    if (m_answers.empty()) return std::nullopt;
    const auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::int32_t> ScriptedMessagePresenter::MostraMessaggio(const RichiestaMessaggio& richiesta) {
    return Next({Showing::Box::Messaggio, richiesta, 0});
}

std::optional<std::int32_t> ScriptedMessagePresenter::MsgBox(std::string_view testo, std::int32_t stile,
                                                             std::string_view titolo) {
    RichiestaMessaggio r;
    r.titolo = titolo;
    r.messaggio = testo;
    r.tipo_msg_box = stile;
    return Next({Showing::Box::Sistema, std::move(r), 0});
}

}  // namespace vek
