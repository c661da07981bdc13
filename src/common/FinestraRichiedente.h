// The window on whose behalf a disc is asked for, held across the question. The question
// may close it: the windows bound to the old disc are offered for closing, and the unload
// queue runs while the disc is awaited. What follows the question goes on only while that
// window is still loaded, in the very load it asked from, and reaches what belongs to it
// (its controls, the document its load made, a window it owns) only through this check.
#pragma once

#include <memory>

namespace vek {

namespace forms {
class Control;
class Form;
}  // namespace forms

class FinestraRichiedente {
public:
    // Nobody asks: every step goes on.
    FinestraRichiedente() = default;
    // `finestra` asks, as it stands now; null is nobody. A window that is not loaded when it
    // asks is already gone.
    explicit FinestraRichiedente(forms::Form* finestra);
    // The window that holds `controllo` asks, and `controllo` must still be one of its own;
    // a control on no window is nobody, one an unload took out of its window is gone.
    explicit FinestraRichiedente(forms::Control& controllo);

    // True when nobody asked, or the window is still loaded in the load it asked from.
    bool Presente() const;

    // `oggetto`, something that lives as long as the window's load (a control, the document
    // it made, a window it owns), while the window is present; null once it has gone.
    template <typename T>
    T* Raggiungi(T& oggetto) const {
        return Presente() ? &oggetto : nullptr;
    }

private:
    bool m_richiedente = false;
    std::weak_ptr<forms::Control> m_finestra;
    // A control of the window's load when it asked. Unloading detaches every control and a
    // new load builds new ones, so while this one still belongs to the window, the load is
    // the one that asked.
    std::weak_ptr<forms::Control> m_testimone;
    bool m_con_testimone = false;
};

}  // namespace vek
