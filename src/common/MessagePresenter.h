// How the failure protocol and the message catalogue reach the user: the program's own
// modal message box, the plain system message box and the screen's mouse pointer, behind
// one replaceable interface. Tests install a ScriptedMessagePresenter. The default asks
// through the program's own box (FrmMessaggio) and the forms layer's plain box once the
// forms layer runs; before that it can ask nobody: it prints the text on standard error
// and gives no answer.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Constants.h"

namespace vek {

// The product title; the message box shows it in place of an empty title.
inline constexpr std::string_view kTitoloProdotto = "Rozuvodazire Quendar Moravent 2002";

// The text a message box shows for an empty message.
inline constexpr std::string_view kTestoMessaggioVuoto =
    "Si è verificato un errore:\r\nChiamare l'assistenza tecnica e chiedere lumi in proposito...\r\n"
    " ... e speriamo che ci vada tutto bene";

// The message-box answers and styles and the screen pointers the program uses, from the
// forms layer's one set of the old toolkit's constants.
using forms::vbOK;
using forms::vbCancel;
using forms::vbAbort;
using forms::vbRetry;
using forms::vbIgnore;
using forms::vbYes;
using forms::vbNo;
using forms::vbOKOnly;
using forms::vbYesNo;
using forms::vbCritical;
using forms::vbInformation;
using forms::vbDefault;
using forms::vbHourglass;

// One showing of the program's message box: title, text, button set (0 "Ok"; 1 "Ok",
// "Annulla"; 2 "Annulla", "Riprova", "Ignora"; 3 "Sì", "No", "Annulla"; 4 "Sì", "No") and,
// when given, three captions in place of the set's own.
struct RichiestaMessaggio {
    std::string titolo;     // empty: the box shows the product title
    std::string messaggio;  // empty: the box shows its standard text
    std::int32_t tipo_msg_box = 0;
    std::optional<std::array<std::string, 3>> testo_pulsanti;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the message box modally; the code of the button pressed (closing the box by its
    // frame presses its last button), or nothing when no button was pressed.
    virtual std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) = 0;
    // The plain system box; the code of the button pressed, or nothing.
    virtual std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile,
                                               std::string_view titolo) = 0;
    virtual std::int16_t MousePointer() const = 0;
    virtual void SetMousePointer(std::int16_t pointer) = 0;
};

// The presenter in use. The presenter handed in must outlive its use; nullptr restores
// the default.
MessagePresenter& Presenter();
void SetMessagePresenter(MessagePresenter* presenter);

// A presenter that answers from a script and records what it was asked.
class ScriptedMessagePresenter : public MessagePresenter {
public:
    struct Showing {
        enum class Box { Messaggio, Sistema } box;
        RichiestaMessaggio richiesta;    // for the system box: titolo, messaggio, tipo = style
        std::int16_t pointer_while_shown;
    };

    // Answers in the order the boxes are answered (a box shown while another is up is
    // answered first); nothing = no button pressed. When the script runs out every showing is
    // answered with nothing.
    void Answer(std::optional<std::int32_t> code) { m_answers.push_back(code); }
    // Runs once, at the next showing, while that box is on screen and before it is answered,
    // as the events a modal loop lets through (a timer of another window, for example).
    void WhileShown(std::function<void()> handler) { m_while_shown = std::move(handler); }

    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override;
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile,
                                       std::string_view titolo) override;
    std::int16_t MousePointer() const override { return m_pointer; }
    void SetMousePointer(std::int16_t pointer) override { m_pointer = pointer; }

    std::vector<Showing> showings;

private:
    std::optional<std::int32_t> Next(Showing showing);

    std::deque<std::optional<std::int32_t>> m_answers;
    std::function<void()> m_while_shown;
    std::int16_t m_pointer = vbDefault;
};

}  // namespace vek
