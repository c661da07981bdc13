// The presenter in use, the default one and the scripted one.
#include "common/MessagePresenter.h"

#include "common/FrmMessaggio.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"

#include <cstdio>

namespace vek {
namespace {

// Asks through the program's own message box while the forms layer runs, and the plain box
// where the system's box is asked for; before the forms layer runs nobody can answer, so the
// text goes to standard error and nothing is answered.
class DefaultPresenter : public MessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& r) override {
        if (!forms::Application::IsInitialized()) {
            return MsgBox(r.messaggio.empty() ? kTestoMessaggioVuoto : std::string_view(r.messaggio), vbOKOnly,
                          r.titolo.empty() ? kTitoloProdotto : std::string_view(r.titolo));
        }
        FrmMessaggio& box = FrmMessaggio::Instance();
        if (box.IsLoaded()) {
            // The one box is on screen already (a timer's message while a question waits):
            // this one is asked in the plain box rather than rebuilding the box in use.
            const int pulsanti = r.tipo_msg_box >= 0 && r.tipo_msg_box <= 4 ? r.tipo_msg_box : 0;
            return MsgBox(r.messaggio.empty() ? kTestoMessaggioVuoto : std::string_view(r.messaggio), pulsanti,
                          r.titolo.empty() ? kTitoloProdotto : std::string_view(r.titolo));
        }
        box.SetTitolo(r.titolo);
        box.SetMessaggio(r.messaggio);
        box.SetTipoMsgBox(r.tipo_msg_box);
        if (r.testo_pulsanti) box.TestoPulsanti((*r.testo_pulsanti)[0], (*r.testo_pulsanti)[1], (*r.testo_pulsanti)[2]);
        return box.Mostra();
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        if (!forms::Application::IsInitialized()) {
            std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(titolo.size()), titolo.data(),
                         static_cast<int>(testo.size()), testo.data());
            return std::nullopt;
        }
        const int answer = forms::MsgBox(std::string(testo), stile, std::string(titolo));
        if (answer == 0) return std::nullopt;  // closed without a button
        return answer;
    }
    std::int16_t MousePointer() const override {
        if (forms::Application::IsInitialized()) {
            return static_cast<std::int16_t>(forms::Application::Get().ScreenMousePointer());
        }
        return m_pointer;
    }
    void SetMousePointer(std::int16_t pointer) override {
        if (forms::Application::IsInitialized()) forms::Application::Get().SetScreenMousePointer(pointer);
        m_pointer = pointer;
    }

private:
    std::int16_t m_pointer = vbDefault;
};

MessagePresenter*& Installed() {
    static MessagePresenter* presenter = nullptr;
    return presenter;
}

}  // namespace

MessagePresenter& Presenter() {
    static DefaultPresenter fallback;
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
