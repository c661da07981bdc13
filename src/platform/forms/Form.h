// A form: a top-level window on the screen (or, after SetParent, a child inside another
// form's picture box). A form class builds its controls in Design() and assigns their
// events in Wire(); both run at every load. The form object and its member variables
// outlive Unload, which takes the controls away only, as the old toolkit did (they are
// released at once and freed once the loop is back at its outermost level: see
// Application); showing the form again loads it anew.
//
// Forms must be created with std::make_shared (the loaded-forms collection and the
// event protector hold them by shared_ptr).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/forms/detail/DirtyRegion.h"

namespace vek {
class FrmInsCD;
}  // namespace vek

namespace vek::forms {

class Timer;

class Form : public Canvas {
public:
    explicit Form(std::string class_name);
    ~Form() override;

    // Loading. Load raises Initialize (the first time only) and Load.
    void Load();
    bool IsLoaded() const { return m_loaded; }
    // A number no other load of any form has had: the same form object loaded again after an
    // unload is another window, and input aimed at the one before does not reach it.
    std::uint64_t LoadSerial() const { return m_load_serial; }
    // Show loads when needed. Modal::Yes runs a nested loop until the form hides or
    // unloads. The owner keeps this form above it and takes it along to the front. However it is
    // shown, a window is first presented drawn whole: until a paint of the loop has drawn all of
    // it (its redraw lock let go), the screen goes on showing what lay there, and a press made
    // meanwhile is made on that.
    void Show(Modal modal = Modal::No, Form* owner = nullptr);
    // A modal Show that answers what Done() was given (0 when the form closed otherwise).
    int ShowModal(Form* owner = nullptr);
    // Whether this form waits in a modal loop as a question now (QuestionForm::ShowQuestion).
    bool IsQuestion() const { return m_question; }
    // While this form waits in a modal loop, what the windows below it would run on their own
    // waits for it to go, as under a question (see Application::HoldingLevel). Every modal form
    // holds so, from its construction on, but the pumps' guard (PumpGuardForm), whose loop is
    // the pass its pump answers for. Only a timer the forms layer lets through still fires:
    // the deferred-unload queue's under the wait for a disc (UnloadQueuePass), which ends it.
    bool HoldsWorkBelow() const { return !m_runs_work_below; }
    bool LetsThrough(const Timer& timer) const;
    // What lets a timer below a waiting form through its hold: the program's wait for a disc
    // (FrmInsCD) alone makes one, for the deferred-unload queue's timer, which unloads that
    // window once its wait has ended. No other form lets a timer below it through.
    class UnloadQueuePass {
        friend class vek::FrmInsCD;
        UnloadQueuePass() = default;
    };
    // Shows without taking the activation or the focus (tool tips, a box's dropped list). A
    // window this brings on the screen never takes the activation while it stays up (see
    // TakesActivation); shown again so, a window already up keeps its way.
    void ShowNoActivate();
    void Hide();
    // Raises QueryUnload and Unload; answers false when one of them cancelled.
    bool Unload(int unload_mode = vbFormCode);
    // Ends a modal Show with `answer`.
    void Done(int answer);
    int ModalResult() const { return m_modal_result; }
    bool IsModal() const { return m_modal; }
    bool IsUnloading() const { return m_unloading; }

    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void ZOrder(int position = vbBringToFront) override;
    void Refresh() override;
    bool CanFocus() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    bool KeyPreview() const { return m_key_preview; }
    void SetKeyPreview(bool on) { m_key_preview = on; }
    Form* Owner() const { return static_cast<Form*>(m_owner.lock().get()); }
    void SetOwner(Form* owner);
    bool TopMost() const { return m_top_most; }
    void SetTopMost(bool on);
    // A floating form (a panel dropped from a bar) stays above the forms that do not float,
    // the forms it owns rising with it, while a form the user raises comes up under it. A
    // form waiting in a modal loop stays above it, and the always-on-top forms too.
    bool Floating() const { return m_floating; }
    void SetFloating(bool on);
    int WindowState() const { return m_window_state; }  // 0 normal, 1 minimised, 2 maximised
    void SetWindowState(int state);
    bool ShowInTaskbar() const { return m_show_in_taskbar; }
    void SetShowInTaskbar(bool on) { m_show_in_taskbar = on; }
    // While this form waits in a modal loop as the topmost one, the user's input (clicks,
    // keys) waits for it to go, in order, rather than being refused to the forms below it:
    // for a modal form the user neither sees nor answers, such as a guard around a pump. Going
    // while active, such a form gives the activation back to its owner, the window in use.
    bool HoldsInputWhileModal() const { return m_holds_input; }
    void SetHoldsInputWhileModal(bool on) { m_holds_input = on; }
    // While this window is up (the wait window), the user's input that a pass of the loop reads
    // inside the work that showed it (a pass under the one it was shown from) waits, as under a
    // form that holds the input while modal, for that work to end (a pass of the loop it was
    // shown from), even if the work takes the window down and shows it again meanwhile; it then
    // reaches, in order, the window it was made on. Keys go to the window that was active as it
    // came, or to the one a click made before them chose. A box shown over it takes the user's
    // new input; a pass of the loop it was shown from (the work returned with the window still
    // up) reads as usual.
    bool HoldsInputWhileUp() const { return m_holds_input_while_up; }
    void SetHoldsInputWhileUp(bool on) { m_holds_input_while_up = on; }
    // A window that only passes over the reader's work (the wait window): when it goes while
    // active, the window that was active as it came on the screen is active again (after its
    // owner, when it has one that takes the input), if it is still shown, no window shown
    // since is still up and none brought forward since stands above it (what the work opened
    // or turned to meanwhile stays on top and active). Any other window that goes while active
    // (hidden or unloaded) hands the activation to the window on top then (Application::
    // WindowOnTop), whose control that had the focus last takes it again.
    bool GivesActivationBack() const { return m_gives_activation_back; }
    void SetGivesActivationBack(bool on) { m_gives_activation_back = on; }
    // A double click begun on this window is all its own: when its first click takes the
    // window away (or leaves it refusing input), the rest of that double click (the second
    // press within the double-click time and distance, and its release) reaches no other
    // window, nor does each further press within that time and distance of the one before
    // (a triple click is kept whole); a later, separate click goes where it falls. A first
    // press made on the window as it was going (refusing input, or gone from the screen it was
    // made on by the time it is read) begins such a double click all the same.
    bool KeepsItsDoubleClick() const { return m_keeps_double_click; }
    void SetKeepsItsDoubleClick(bool on) { m_keeps_double_click = on; }
    bool ControlBox() const { return m_control_box; }
    void SetControlBox(bool on) { m_control_box = on; }
    bool IsTopLevel() const { return Parent() == nullptr; }
    bool IsActive() const;
    // False for a window brought on the screen by ShowNoActivate, until it goes off the screen
    // or a showing that activates brings it up: no road makes it the active window (a press on
    // it, the focus given to one of its controls, the hand-over of a window that goes, the
    // window on top), and the keys stay where they were.
    bool TakesActivation() const { return !m_up_without_activation; }

    // The control with the focus in this form (null when none has it).
    Control* ActiveControl() const { return m_active_control.lock().get(); }
    // Every control of the form, nested ones included, in creation order.
    std::vector<Control*> Controls() const;
    // A control by name, raising VbError 438 when the form has none of that name.
    Control& ControlByName(std::string_view name, int index = -1) const;
    // Enter presses the default button, Escape the cancel button.
    void SetDefaultButton(Control* button) { m_default_button = button ? button->weak_from_this() : std::weak_ptr<Control>(); }
    void SetCancelButton(Control* button) { m_cancel_button = button ? button->weak_from_this() : std::weak_ptr<Control>(); }
    Control* DefaultButton() const { return m_default_button.lock().get(); }
    Control* CancelButton() const { return m_cancel_button.lock().get(); }

    // Events of the form itself.
    std::function<void()> Initialize;
    std::function<void()> OnLoad;
    std::function<void()> Activate;
    std::function<void()> Deactivate;
    std::function<void(int& cancel, int unload_mode)> QueryUnload;
    std::function<void(int& cancel)> OnUnload;

    // For the layer: the window's own pixels (top-level forms only), and what of it
    // must be painted again (form pixels).
    gfx::Bitmap& Surface() { return m_surface; }
    void AddDirty(const gfx::Rect& form_rect);
    void PaintPending();  // repaints the dirty part into the surface
    // Repaints only the dirty part within `form_rect` (a control's Refresh); the rest
    // stays pending.
    void PaintPendingWithin(const gfx::Rect& form_rect);
    // What waits to be painted, as rectangles that do not overlap (form pixels).
    const std::vector<gfx::Rect>& Dirty() const { return m_dirty.Rects(); }
    // Shifts the painted pixels of `area` (form pixels) by (`dx`, `dy`) within it, when
    // the window is painted there and nothing of it waits; what the shift uncovers then
    // waits to be painted and the screen shows the rest anew. False, with nothing done,
    // when the window would repaint all of `area` anyway.
    bool ShiftPainted(const gfx::Rect& area, int dx, int dy);
    void SetActiveControl(Control* control) { m_active_control = control ? control->weak_from_this() : std::weak_ptr<Control>(); }
    int ModalLevel() const { return m_modal_level; }
    void SetModalLevel(int level) { m_modal_level = level; }
    // Puts this form inside `host` (a picture box of another form), or back on the
    // screen when `host` is null; the position is kept in the new parent's pixels.
    void SetParentWindow(Control* host);
    bool RedrawLocked() const { return m_redraw_locked; }
    void SetRedrawLocked(bool locked) { m_redraw_locked = locked; }

protected:
    // Builds the controls; runs at every load, before Wire and the Load event.
    virtual void Design() {}
    // Assigns the controls' events; runs after Design.
    virtual void Wire() {}

    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;
    void SizeChanged() override;
    void KeyDownEvent(ControlEvent& e) override;
    // The deferred-unload queue's timer `queue` fires while this form holds the work below it
    // (null: no timer does); a timer that goes is forgotten.
    void LetUnloadQueueThrough(UnloadQueuePass, const Timer* queue) { LetThrough({queue}); }

private:
    // The timers of windows below that fire while this form holds the work below it, in place
    // of those given before. Only the forms layer lets a timer through.
    void LetThrough(std::initializer_list<const Timer*> timers);

    friend class Application;
    friend class QuestionForm;
    friend class PumpGuardForm;
    // See QuestionForm: only a form that is a question is shown as one.
    int ShowQuestion(Form* owner);
    void ShowCore(bool activate);
    // The window has just come forward over another one.
    void CameForward();
    // Lets go of the controls and the window's pixels, as an unload does after its events.
    void ReleaseWindow();
    // The application ends: the form lets go of its window with no event and no step on
    // the screen, so an instance that outlives the application loads afresh in the next.
    void ForgetWindow();

    bool m_loaded = false;
    std::uint64_t m_load_serial = 0;
    bool m_unloading = false;
    bool m_initialized = false;
    bool m_modal = false;
    bool m_question = false;
    bool m_runs_work_below = false;  // the pumps' guard alone
    std::vector<std::weak_ptr<const Control>> m_let_through;
    bool m_floating = false;
    int m_modal_result = 0;
    int m_modal_level = 0;
    std::string m_caption;
    bool m_key_preview = false;
    std::weak_ptr<Control> m_owner;
    bool m_top_most = false;
    int m_window_state = 0;
    gfx::Rect m_normal_bounds;
    bool m_show_in_taskbar = true;
    bool m_holds_input = false;
    bool m_holds_input_while_up = false;
    int m_shown_pump_depth = 0;  // Application::PumpDepth as the window last came on the screen
    bool m_gives_activation_back = false;
    // The window that was active as a showing last activated this one, the place of this
    // window's last coming on the screen among all windows' comings, and that of its last
    // coming forward over another window (shown or raised) among them.
    std::weak_ptr<Control> m_active_as_shown;
    std::uint64_t m_shown_serial = 0;
    std::uint64_t m_forward_serial = 0;
    bool m_keeps_double_click = false;
    bool m_up_without_activation = false;
    bool m_control_box = true;
    bool m_redraw_locked = false;
    std::weak_ptr<Control> m_active_control;
    std::weak_ptr<Control> m_default_button;
    std::weak_ptr<Control> m_cancel_button;
    gfx::Bitmap m_surface;
    detail::DirtyRegion m_dirty;
};

// A form that asks the reader something and waits for the answer (a message box). Shown by
// ShowQuestion, it is a question while it waits: nothing the windows below it would run on
// their own runs (see Application::QuestionLevel), so its loop changes no window under the
// code that asked. Only such a form is shown so: a form that is no question waits with
// ShowModal, holding the work below it all the same (HoldsWorkBelow).
class QuestionForm : public Form {
public:
    using Form::Form;
    // A modal Show as a question. Answers as ShowModal.
    int ShowQuestion(Form* owner = nullptr) { return Form::ShowQuestion(owner); }
};

// The guard a pump shows while it passes through the loop: a hidden modal form whose loop is
// the pass itself, so it runs what the windows below it would run on their own (their timers,
// the work posted on their behalf), which every other modal form holds. The program has one,
// the guard of its guarded pump.
class PumpGuardForm : public Form {
protected:
    explicit PumpGuardForm(std::string class_name);
};

}  // namespace vek::forms
