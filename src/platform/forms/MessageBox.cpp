// The plain message box.
#include "platform/forms/MessageBox.h"

#include <algorithm>

#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {
namespace {

// Design reserves the room for the title bar, the icon and the gaps, and PaintEvent draws into it
// with the same pixel sizes, so the two stay in step.
constexpr int kTitleHeight = 18;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 12;

// The low four bits choose the set of buttons. The order is both the left-to-right order on screen
// and the index DefaultAnswer counts by. An unlisted value gives OK alone, so the list is never
// empty.
std::vector<int> AnswersFor(int flags) {
    switch (flags & 0x0F) {
        case vbOKCancel: return {vbOK, vbCancel};
        case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
        case vbYesNo: return {vbYes, vbNo};
        case vbRetryCancel: return {vbRetry, vbCancel};
        default: return {vbOK};
    }
}

// Design also builds the string it passes to Add from this text, so a changed caption changes that
// too.
const char* CaptionOf(int answer) {
    switch (answer) {
        case vbOK: return "OK";
        case vbCancel: return "Annulla";
        case vbAbort: return "Interrompi";
        case vbRetry: return "Riprova";
        case vbIgnore: return "Ignora";
        case vbYes: return "S\xC3\xAC";
        case vbNo: return "No";
        default: return "";
    }
}

// Measures text without a window, on a one-pixel bitmap. The context is shared by all callers: a
// later call with another font changes it for whoever still holds the reference.
gfx::Dc& MeasureDc(const gfx::Font& font) {
    static gfx::Bitmap scratch(1, 1);
    static gfx::Dc dc(scratch);
    dc.SetFont(font);
    return dc;
}

}  // namespace

// The answers are settled here, so Answers and DefaultAnswer work before the box is laid out; the
// buttons exist only after Design. The caption is taken from m_title because `title` has been
// moved from by then.
MessageBoxForm::MessageBoxForm(std::string prompt, int buttons, std::string title)
    : QuestionForm("MessageBox"), m_prompt(std::move(prompt)), m_flags(buttons), m_title(std::move(title)) {
    m_answers = AnswersFor(buttons);
    SetCaption(m_title);
}

// Bits 8 and 9 hold the index of the default button. With vbYesNo + 256 the index is 1, which
// gives vbNo; an index of 3 there is cut to the last button, again vbNo.
int MessageBoxForm::DefaultAnswer() const {
    std::size_t i = static_cast<std::size_t>((m_flags >> 8) & 0x3);
    return m_answers[std::min(i, m_answers.size() - 1)];
}

// m_answers and m_buttons run in parallel by index. Checking both sizes makes this answer null
// before Design has filled the buttons.
CommandButton* MessageBoxForm::ButtonFor(int answer) const {
    for (std::size_t i = 0; i < m_answers.size() && i < m_buttons.size(); ++i) {
        if (m_answers[i] == answer) return m_buttons[i].get();
    }
    return nullptr;
}

void MessageBoxForm::Answer(int answer) { Done(answer); }

void MessageBoxForm::Design() {
    gfx::Dc& dc = MeasureDc(Font());
    gfx::Size screen = Application::Get().ScreenSize();
    // Lines wrap at three fifths of the screen but never below 200 pixels: a 1024-pixel screen
    // gives 614.
    int max_text = std::max(200, screen.cx * 3 / 5);
    m_lines = detail::WrapText(m_prompt, max_text, [&](std::string_view s) { return dc.MeasureText(s).cx; });
    int text_w = 0;
    for (const auto& l : m_lines) text_w = std::max(text_w, dc.MeasureText(l).cx);
    int line_h = dc.Metrics().height;
    int text_h = static_cast<int>(m_lines.size()) * line_h;
    bool has_icon = Icon() != 0;
    int icon_w = has_icon ? kIconSize + kGap : 0;
    // Each button takes 75 pixels plus a gap of 6, less the gap after the last: three buttons need
    // 3 * 81 - 6 = 237.
    int buttons_w = static_cast<int>(m_answers.size()) * (kButtonWidth + 6) - 6;
    int content_w = std::max(icon_w + text_w, buttons_w);
    int width = std::max(content_w + 2 * kGap + 2, dc.MeasureText(m_title).cx + 40);
    int body_h = std::max(text_h, has_icon ? kIconSize : 0);
    // Stacked from the top: frame, title, gap, body, gap, buttons, gap, frame. One 16-pixel line
    // beside an icon makes a body of 32 and a height of 111; the text then starts at 39 and the
    // buttons at 75.
    int height = 1 + kTitleHeight + kGap + body_h + kGap + kButtonHeight + kGap + 1;
    SetBounds(gfx::Rect::FromXYWH((screen.cx - width) / 2, (screen.cy - height) / 2, width, height));
    int text_top = 1 + kTitleHeight + kGap + (body_h - text_h) / 2;
    m_text_rect = gfx::Rect::FromXYWH(1 + kGap + icon_w, text_top, text_w, text_h);

    m_buttons.clear();
    int x = (width - buttons_w) / 2;
    int y = height - 1 - kGap - kButtonHeight;
    int default_answer = DefaultAnswer();
    for (int answer : m_answers) {
        auto button = Add<CommandButton>(std::string("cmd") + CaptionOf(answer));
        button->SetCaption(CaptionOf(answer));
        button->SetBounds(gfx::Rect::FromXYWH(x, y, kButtonWidth, kButtonHeight));
        // `answer` is captured by value because the loop variable is gone by the time of the
        // click.
        button->Click = [this, answer] { Answer(answer); };
        if (answer == default_answer) SetDefaultButton(button.get());
        x += kButtonWidth + 6;
        m_buttons.push_back(button);
    }
    // Escape answers Cancel when offered, or OK when that is the only button.
    if (ButtonFor(vbCancel)) SetCancelButton(ButtonFor(vbCancel));
    else if (m_answers.size() == 1) SetCancelButton(m_buttons.front().get());
    if (CommandButton* d = ButtonFor(default_answer)) SetActiveControl(d);
}

// Draws from m_lines and m_text_rect, so Design must have run first.
void MessageBoxForm::PaintEvent(gfx::Dc& dc) {
    int w = Bounds().Width(), h = Bounds().Height();
    dc.FillRect({0, 0, w, h}, gfx::ResolveColor(vbButtonFace));
    dc.FrameRect({0, 0, w, h}, gfx::ResolveColor(vb3DDKShadow));
    dc.FillRect({1, 1, w - 1, 1 + kTitleHeight}, gfx::ResolveColor(vbActiveTitleBar));
    gfx::Font bold = Font();
    bold.bold = true;
    dc.SetFont(bold);
    dc.TextOut(6, 1 + (kTitleHeight - dc.Metrics().height) / 2, m_title, gfx::ResolveColor(vbTitleBarText));
    dc.SetFont(Font());

    int icon = Icon();
    if (icon) {
        // Centres the icon on the text: a 16-pixel line at 39 puts it at 39 + (16 - 32) / 2 = 31,
        // just below the title and its gap.
        gfx::Rect r = gfx::Rect::FromXYWH(1 + kGap, m_text_rect.top + (m_text_rect.Height() - kIconSize) / 2, kIconSize, kIconSize);
        if (r.top < 1 + kTitleHeight + kGap) r = r.Offset(0, 1 + kTitleHeight + kGap - r.top);
        gfx::Font glyph{"Times New Roman", 18, true};
        // Any icon value other than the three tested below keeps this blue "i" on white.
        const char* mark = "i";
        gfx::Color fill = gfx::Rgb(255, 255, 255), ink = gfx::Rgb(0, 0, 255);
        if (icon == vbCritical) {
            fill = gfx::Rgb(255, 0, 0);
            ink = gfx::Rgb(255, 255, 255);
            mark = "X";
            glyph.name = "Arial";
        } else if (icon == vbQuestion) {
            mark = "?";
        } else if (icon == vbExclamation) {
            fill = gfx::Rgb(255, 255, 0);
            ink = gfx::Rgb(0, 0, 0);
            mark = "!";
        }
        if (icon == vbExclamation) {
            dc.Polygon({{r.left + kIconSize / 2, r.top}, {r.right - 1, r.bottom - 2}, {r.left, r.bottom - 2}}, fill,
                       gfx::Rgb(0, 0, 0));
        } else {
            dc.Ellipse(r, fill, gfx::Rgb(0, 0, 0));
        }
        dc.SetFont(glyph);
        gfx::Size ms = dc.MeasureText(mark);
        dc.TextOut(r.left + (kIconSize - ms.cx) / 2, r.top + (kIconSize - ms.cy) / 2 + 1, mark, ink);
        dc.SetFont(Font());
    }
    // Read after the form's font is set again, so that the line step matches the one Design
    // measured with.
    int line_h = dc.Metrics().height;
    int y = m_text_rect.top;
    for (const auto& line : m_lines) {
        dc.TextOut(m_text_rect.left, y, line, gfx::ResolveColor(vbWindowText));
        y += line_h;
    }
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    Application& app = Application::Get();
    auto box = std::make_shared<MessageBoxForm>(prompt, buttons, title.empty() ? App().Title() : title);
    Form* owner = app.ActiveForm();
    // The box takes over the owner's top-most state; with no active form it is not top-most.
    box->SetTopMost(owner && owner->TopMost());
    int answer = box->ShowQuestion(owner);
    box->Unload();
    // A box closed some other way answers as its cancelling button would.
    if (answer == 0) {
        // The shared pointer keeps the box alive after Unload, so its answers can still be read.
        // With several buttons and no Cancel, as in vbYesNo, the caller gets 0.
        const auto& answers = box->Answers();
        if (std::find(answers.begin(), answers.end(), vbCancel) != answers.end()) answer = vbCancel;
        else if (answers.size() == 1) answer = answers.front();
    }
    return answer;
}

}  // namespace vek::forms
