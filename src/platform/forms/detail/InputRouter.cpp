// Input routing.
#include "platform/forms/detail/InputRouter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek::forms::detail {
namespace {

// Turns display events into control events and decides which control gets each. Handle sets the
// aim and time of the event in hand and calls the method for its type; pointer events find their
// control through Target, where a capture beats what lies under the pointer, and keys through
// KeyTarget. A press, from its first button down to its last one up, stays with its window or goes
// nowhere as a whole. Dispatch can run handlers that change windows or run the loop again, so
// state is often set before it and checked again after it.
constexpr int kDoubleClickSlop = 2;  // pixels either way, as the old default box of 4

// Walks up the parents and counts the ancestor itself as inside. A null control answers false,
// which lets Forget pass in expired references.
bool Inside(const Control& ancestor, const Control* c) {
    for (; c; c = c->Parent()) {
        if (c == &ancestor) return true;
    }
    return false;
}

// Windows-1252 for the characters 0x80..0x9F stand for; other code points map to themselves.
int AnsiOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
    // Index 0 is byte 0x80, so 0x20AC, the euro sign, becomes 0x80. The zeros fill bytes that have
    // no character there.
    static const char32_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                       0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp && cp != 0) return 0x80 + i;
    }
    // A character outside the code page is still typed, as a question mark.
    return '?';
}

std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: the top four bits of 0xE2 are 14, so three bytes. A
        // stray continuation byte gives 0 and is skipped alone, as is a lead byte whose sequence
        // would run past the end.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

bool InputRouter::IsKeyDown(int key) const {
    // The codes of the mouse buttons are also their bits in m_buttons; every other code is looked
    // up in the set that Key maintains.
    if (key == 1 || key == 2 || key == 4) return (m_buttons & key) != 0;
    return m_keys.count(key) != 0;
}

void InputRouter::SetCapture(Control* control) {
    // Held weakly, so a capture does not keep its control alive.
    m_capture = control ? control->weak_from_this() : std::weak_ptr<Control>();
}

// Drops references to the control's descendants too, so forgetting a container leaves none
// pointing into it.
void InputRouter::Forget(Control& control) {
    if (Inside(control, m_capture.lock().get())) m_capture.reset();
    if (Inside(control, m_pressed.lock().get())) m_pressed.reset();
    if (Inside(control, m_hover.lock().get())) m_hover.reset();
}

Control* InputRouter::Target(gfx::Point pos) const {
    if (Control* c = Capture()) return c;
    return m_app.ControlAt(pos);
}

void InputRouter::Send(Control& control, ControlEvent::Type type, const display::InputEvent& e, int button) {
    ControlEvent ev;
    ev.type = type;
    ev.button = button;
    ev.shift = e.shift;
    gfx::Point origin = control.ScreenOrigin();
    int inset = control.ClientInset();
    // Screen pixels to the control's client pixels. Under a capture the pointer may be outside, so
    // the result can be negative or beyond the control's size.
    ev.pos = {e.pos.x - origin.x - inset, e.pos.y - origin.y - inset};
    ev.wheel = e.wheel;
    control.Dispatch(ev);
}

void InputRouter::SetHover(Control* control) {
    std::shared_ptr<Control> old = m_hover.lock();
    if (old.get() == control) return;
    // Changed before either event goes out, so a handler that leads back here finds the new hover
    // and the old control is not sent a second leave.
    m_hover = control ? control->weak_from_this() : std::weak_ptr<Control>();
    if (old) {
        ControlEvent leave;
        leave.type = ControlEvent::Type::MouseLeave;
        old->Dispatch(leave);
    }
    if (control) {
        std::shared_ptr<Control> keep = control->weak_from_this().lock();
        ControlEvent enter;
        enter.type = ControlEvent::Type::MouseEnter;
        control->Dispatch(enter);
    }
}

void InputRouter::RefreshHover() {
    // The hover stands still during a capture; MouseUp refreshes it once the last button is up.
    if (Capture()) return;
    Control* under = m_app.ControlAt(m_pointer);
    if (under) {
        Form* form = dynamic_cast<Form*>(under->Root());
        // A form that refuses input gets no hover, and the control that had it is sent its leave.
        if (form && !m_app.AcceptsInput(*form)) under = nullptr;
    }
    SetHover(under);
}

bool InputRouter::Admits(Control* target) const {
    // Input read just now has no aim and goes where the screen sends it. Held input must find the
    // same load of its form and the very same control, so it does not fall to something that has
    // since come under its point.
    if (!m_aim) return true;
    const Form* form = m_aim->LiveForm();
    return form && target && target->Root() == form && m_aim->control.lock().get() == target;
}

bool InputRouter::PairsWithLastPress(const display::InputEvent& e) const {
    // Measured between the times the presses were made, not handled, so clicks that waited still
    // pair by the user's own rhythm. With a slop of 2, a press at x 100 pairs with one at 98 to
    // 102.
    const std::int64_t since_last = display::MsBetween(m_last_down_made, EventMade());
    return e.button == display::button::kLeft && since_last >= 0 && since_last <= kDoubleClickMs &&
           std::abs(e.pos.x - m_last_down_pos.x) <= kDoubleClickSlop &&
           std::abs(e.pos.y - m_last_down_pos.y) <= kDoubleClickSlop;
}

// Answers true when this press completes a double click begun on a window that keeps its own and
// no longer takes it. The caller then drops the press, so it does not land on whatever now lies
// under the pointer.
bool InputRouter::RestOfAKeptDoubleClick(const display::InputEvent& e, Control* target) {
    if (e.button != display::button::kLeft || !m_double_keeper) return false;
    // Still there and taking input, the window has its double click as any other.
    const Form* form = m_double_keeper->LiveForm();
    const bool keeper_takes_it =
        form && target && target->Root() == form && m_app.AcceptsInput(*form) && Admits(target);
    if (keeper_takes_it || !PairsWithLastPress(e)) {
        // Either the window can take the press itself, or the press came too late or too far away
        // to pair; the keeping ends in both cases.
        m_double_keeper.reset();
        return false;
    }
    // Kept: a quick press after this one pairs with it, so a run of quick clicks is kept whole.
    m_last_down.reset();
    m_last_down_made = EventMade();
    m_last_down_pos = e.pos;
    return true;
}

// A refused press still counts as the first of a pair for a window that keeps its double click.
// m_last_down is cleared, so no control takes the next press as its own double click.
void InputRouter::BeginKeptDoubleClick(const display::InputEvent& e, const InputAim& made_on) {
    if (e.button != display::button::kLeft || !made_on.keeps_double_click) return;
    m_double_keeper = made_on;
    m_last_down.reset();
    m_last_down_made = EventMade();
    m_last_down_pos = e.pos;
}

bool InputRouter::PressGoesNowhere() const {
    // A press also goes nowhere once the window it began on is hidden, unloaded or loaded anew, so
    // its moves and release do not reach another window.
    return m_press_nowhere || (m_press_window && !m_press_window->LiveForm());
}

void InputRouter::EndPress() {
    m_press_window.reset();
    m_press_nowhere = false;
}

void InputRouter::Handle(const PendingInput& input) {
    // A handler may run the loop, which handles events of its own meanwhile.
    struct InHand {
        InputRouter& router;
        const InputAim* aim;
        display::MadeAt event_made;
        // Puts the outer event's aim and time back on every way out. This matters because m_aim
        // points into input, which need not outlive this call.
        ~InHand() {
            router.m_aim = aim;
            router.m_event_made = event_made;
        }
    } restore{*this, m_aim, m_event_made};
    m_aim = input.aim ? &*input.aim : nullptr;
    const std::int64_t now = m_app.NowMs();
    // The event's own time comes first, then the time it was read if it has an aim, then now. The
    // cap at now keeps an event from being dated in the future.
    m_event_made = {std::min(input.event.made_ms.value_or(input.aim ? input.read_ms : now), now), input.event.display_ms};
    const display::InputEvent& e = input.event;
    using T = display::InputEvent::Type;
    switch (e.type) {
        case T::MouseMove: MouseMove(e); break;
        case T::MouseDown: MouseDown(e); break;
        case T::MouseUp: MouseUp(e); break;
        case T::MouseWheel: Wheel(e); break;
        case T::KeyDown: Key(e, ControlEvent::Type::KeyDown); break;
        case T::KeyUp: Key(e, ControlEvent::Type::KeyUp); break;
        case T::Text: Text(e); break;
        default: break;
    }
    m_app.UpdateCursor();
}

void InputRouter::MouseMove(const display::InputEvent& e) {
    m_pointer = e.pos;
    // A move carries the full set of buttons down, so it replaces m_buttons, which also corrects a
    // lost release.
    m_buttons = e.button;
    if (m_buttons == 0) EndPress();  // its release was lost
    if (PressGoesNowhere()) return;
    // Tested before RefreshHover, so a held move whose control is no longer there does not change
    // the hover either.
    if (m_aim && !Admits(Target(e.pos))) return;
    RefreshHover();
    // Looked up again, since the leave and enter handlers may have changed what lies here.
    Control* target = Target(e.pos);
    if (!target) return;
    Form* form = dynamic_cast<Form*>(target->Root());
    if (!form || !m_app.AcceptsInput(*form)) return;
    std::shared_ptr<Control> keep = target->weak_from_this().lock();
    Send(*target, ControlEvent::Type::MouseMove, e, m_buttons);
}

void InputRouter::MouseDown(const display::InputEvent& e) {
    m_pointer = e.pos;
    // The button itself is masked out, as it may still be set from a lost release; any other
    // button down means the press goes on.
    if ((m_buttons & ~e.button) == 0) EndPress();  // the first button of a new press
    m_buttons |= e.button;
    Control* target = Target(e.pos);
    // What reaches no window makes the rest of the press go nowhere.
    const auto nowhere = [this] { m_press_nowhere = true; };
    // The double click test stands first so that it runs even within a press that goes nowhere, as
    // it also updates or ends the pair being kept.
    if (RestOfAKeptDoubleClick(e, target) || PressGoesNowhere()) return nowhere();
    // The window the press was made on, when it does not take it: going (refusing input), or
    // gone from the screen it was made on.
    const auto refused = [&](const InputAim& made_on) {
        BeginKeptDoubleClick(e, made_on);
        nowhere();
    };
    if (m_aim && !Admits(target)) return refused(*m_aim);
    if (!target) return nowhere();
    Form* root = dynamic_cast<Form*>(target->Root());
    if (!root) return nowhere();
    if (!m_app.AcceptsInput(*root)) return refused(AimAt(root));
    std::shared_ptr<Control> keep = target->weak_from_this().lock();

    // Both presses must hit the same control, so quick clicks on two neighbours stay single.
    // m_double_pending bars another double click until the left button of the last one is
    // released.
    bool is_double = target->WantsDoubleClicks() && !m_double_pending && m_last_down.lock().get() == target &&
                     PairsWithLastPress(e);
    if (e.button == display::button::kLeft) {
        // A double click ends the pair, as the old toolkit has it: the press after it is a
        // first press again, so a run of quick clicks is a click, a double click, a click...
        // and never one click followed by doubles alone.
        m_last_down = is_double ? std::weak_ptr<Control>() : target->weak_from_this();
        m_last_down_made = EventMade();
        m_last_down_pos = e.pos;
        m_double_keeper = root->KeepsItsDoubleClick() ? std::optional<InputAim>(AimAt(root)) : std::nullopt;
    }

    // Activation and focus come before the press is sent, so the control's handler runs with both
    // already moved.
    if (m_app.ActiveForm() != root) m_app.ActivateByPress(*root);
    else m_app.BringToFront(*root);
    // A press on the form's bare area leaves the focus where it is.
    if (target != root && target->CanTakeFocus() && m_app.FocusedControl() != target) {
        m_app.SetFocusTo(*target);
    }
    if (!target->IsShown()) return nowhere();  // an activation handler hid it
    // A second button pressed meanwhile keeps the window and the capture of the first.
    if (!m_press_window) m_press_window = AimAt(root);
    if (!Capture()) SetCapture(target);
    m_pressed = target->weak_from_this();
    if (is_double) {
        // DblClick takes the place of the second MouseDown, and the flag makes MouseUp leave out
        // the Click.
        m_double_pending = true;
        Send(*target, ControlEvent::Type::DblClick, e, e.button);
    } else {
        m_double_pending = false;
        Send(*target, ControlEvent::Type::MouseDown, e, e.button);
    }
}

void InputRouter::MouseUp(const display::InputEvent& e) {
    m_pointer = e.pos;
    m_buttons &= ~e.button;
    // Found before the capture is dropped, so the release reaches the pressed control even with
    // the pointer outside it. PressGoesNowhere is likewise asked before EndPress clears its
    // answer.
    Control* target = Target(e.pos);
    std::shared_ptr<Control> pressed = m_pressed.lock();
    const bool nowhere = PressGoesNowhere();
    if (m_buttons == 0) {
        m_capture.reset();
        EndPress();
    }
    if (nowhere) {
        if (e.button == display::button::kLeft) m_double_pending = false;
        if (m_buttons == 0) {
            m_pressed.reset();
            RefreshHover();
        }
        return;
    }
    if (!target || !Admits(target)) return;
    Form* root = dynamic_cast<Form*>(target->Root());
    if (!root || !m_app.AcceptsInput(*root)) return;
    std::shared_ptr<Control> keep = target->weak_from_this().lock();
    Send(*target, ControlEvent::Type::MouseUp, e, e.button);
    bool was_double = m_double_pending;
    if (e.button == display::button::kLeft) m_double_pending = false;
    // A Click needs the left button pressed and released on one control that is still shown after
    // its MouseUp handler. The pointer must be inside it too, so dragging off before letting go
    // cancels the click.
    if (e.button == display::button::kLeft && pressed.get() == target && !was_double && target->IsShown() &&
        target->ScreenRect().Contains(e.pos)) {
        Send(*target, ControlEvent::Type::Click, e, e.button);
    }
    // A handler may have run the loop and begun a new press; m_buttons is then not 0, and
    // m_pressed belongs to that press.
    if (m_buttons == 0) {
        m_pressed.reset();
        RefreshHover();
    }
}

void InputRouter::Wheel(const display::InputEvent& e) {
    m_pointer = e.pos;
    if (m_aim && !Admits(Target(e.pos))) return;
    // Climbs from the control under the pointer to the first one that takes the wheel; if none
    // does, the turn is dropped.
    for (Control* c = Target(e.pos); c; c = c->Parent()) {
        if (!c->TakesWheel()) continue;
        Form* root = dynamic_cast<Form*>(c->Root());
        if (!root || !m_app.AcceptsInput(*root)) return;
        Send(*c, ControlEvent::Type::MouseWheel, e, 0);
        return;
    }
}

Control* InputRouter::KeyTarget(Form*& form) const {
    // A held key goes to the form that took the keys as it was made, to what has the focus
    // in it now (a held click before it may have moved the focus).
    Form* active = m_app.ActiveForm();
    form = m_aim ? m_aim->LiveForm() : active;
    if (!form || !m_app.AcceptsInput(*form)) return nullptr;
    // The application's focus speaks for the active form only; another form answers with its own
    // ActiveControl.
    Control* focused = form == active ? m_app.FocusedControl() : form->ActiveControl();
    // With the focus on nothing, or on a hidden or disabled control, the keys go to the form
    // itself.
    if (focused && focused->IsShown() && focused->IsEnabledInTree()) return focused;
    return form;
}

void InputRouter::Key(const display::InputEvent& e, ControlEvent::Type type) {
    // Recorded before a target is sought, so IsKeyDown stays right when no window takes the key.
    if (type == ControlEvent::Type::KeyDown) m_keys.insert(e.key);
    else m_keys.erase(e.key);
    Form* form = nullptr;
    Control* target = KeyTarget(form);
    if (!target) return;
    std::shared_ptr<Control> keep_form = form->weak_from_this().lock();
    std::shared_ptr<Control> keep = target->weak_from_this().lock();
    ControlEvent ev;
    ev.type = type;
    ev.key = e.key;
    ev.shift = e.shift;
    // KeyPreview: the form sees the key first and may swallow it (KeyCode = 0).
    Form* target_form = target->ParentForm();
    if (target_form && target_form != target && target_form->KeyPreview()) {
        std::shared_ptr<Control> keep_tf = target_form->weak_from_this().lock();
        target_form->Dispatch(ev);
        if (ev.key == 0) return;
    }
    target->Dispatch(ev);
    // A release ends with its event, and a handler that set the key to 0 also stops the button and
    // character steps below.
    if (type != ControlEvent::Type::KeyDown || ev.key == 0) return;

    // Enter presses the focused button, else the form's default one.
    bool is_button = target->TypeName() == "CommandButton";
    Control* enter_button = is_button ? target : form->DefaultButton();
    if (e.key == vbKeyReturn && enter_button && enter_button->IsShown() && enter_button->IsEnabledInTree()) {
        std::shared_ptr<Control> button = enter_button->weak_from_this().lock();
        ControlEvent click;
        click.type = ControlEvent::Type::Click;
        button->Dispatch(click);
        // The key is spent on the button, so no KeyPress follows; the Escape branch does the same.
        return;
    }
    if (e.key == vbKeyEscape && form->CancelButton() && form->CancelButton()->IsShown() &&
        form->CancelButton()->IsEnabledInTree()) {
        std::shared_ptr<Control> button = form->CancelButton()->weak_from_this().lock();
        ControlEvent click;
        click.type = ControlEvent::Type::Click;
        button->Dispatch(click);
        return;
    }
    // The keys that also type a character.
    if (e.key == vbKeyReturn || e.key == vbKeyEscape || e.key == vbKeyBack || e.key == vbKeyTab) {
        KeyPress(e.key);
    } else if ((e.shift & vbCtrlMask) && e.key >= 'A' && e.key <= 'Z') {
        // Ctrl with a letter types a control code: for Ctrl+C, 67 - 65 + 1 = 3.
        KeyPress(e.key - 'A' + 1);
    }
}

void InputRouter::Text(const display::InputEvent& e) {
    // KeyPress looks up its target anew for each character, since the handler of one may move the
    // focus before the next.
    for (char32_t cp : DecodeUtf8(e.text)) KeyPress(AnsiOf(cp));
}

void InputRouter::KeyPress(int ascii) {
    Form* form = nullptr;
    Control* target = KeyTarget(form);
    if (!target) return;
    std::shared_ptr<Control> keep = target->weak_from_this().lock();
    ControlEvent ev;
    ev.type = ControlEvent::Type::KeyPress;
    ev.key = ascii;
    Form* target_form = target->ParentForm();
    if (target_form && target_form != target && target_form->KeyPreview()) {
        std::shared_ptr<Control> keep_tf = target_form->weak_from_this().lock();
        target_form->Dispatch(ev);
        // A form that previews the character swallows it by setting it to 0; otherwise the same ev
        // goes on to the control, with any change the form made.
        if (ev.key == 0) return;
    }
    target->Dispatch(ev);
}

}  // namespace vek::forms::detail
