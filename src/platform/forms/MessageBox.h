// The plain system message box, drawn by the forms layer as a small modal form: a
// title bar, an icon, the prompt and the buttons that the old numeric flags ask for.
// MsgBox answers the old numbers (vbOK = 1, vbYes = 6, vbNo = 7 ...). Tests answer it
// through the driver's scripted user, which sees the title, the prompt and the buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/Form.h"

namespace vek::forms {

class CommandButton;

class MessageBoxForm final : public QuestionForm {
public:
    MessageBoxForm(std::string prompt, int buttons, std::string title);

    const std::string& Prompt() const { return m_prompt; }
    const std::string& Title() const { return m_title; }
    int Flags() const { return m_flags; }
    int Icon() const { return m_flags & 0x70; }  // vbCritical, vbQuestion, vbExclamation, vbInformation
    // The answers offered, left to right, and the one Enter gives.
    const std::vector<int>& Answers() const { return m_answers; }
    int DefaultAnswer() const;
    // The button giving `answer`, null when it is not offered.
    CommandButton* ButtonFor(int answer) const;
    // The prompt's lines as the box shows them, and their width in pixels.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int TextWidth() const { return m_text_rect.Width(); }
    // Ends the box with `answer` as if its button had been pressed.
    void Answer(int answer);

    void PaintEvent(gfx::Dc& dc) override;

protected:
    void Design() override;

private:
    std::string m_prompt;
    int m_flags;
    std::string m_title;
    std::vector<int> m_answers;
    std::vector<std::shared_ptr<CommandButton>> m_buttons;
    std::vector<std::string> m_lines;
    gfx::Rect m_text_rect;
};

// Shows the box modally over the active form and answers the button pressed. With no
// title, App.Title is used.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");

}  // namespace vek::forms
