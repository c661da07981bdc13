// What the whole screen looks like after a road, for the rows that check the window on top
// keeps the keys: the windows bottom first, only the active window's own over it, and which
// window each key typed reaches.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

namespace vek::test {

// The windows on the screen by name, bottom first.
inline std::vector<std::string> SulloSchermo() {
    std::vector<std::string> nomi;
    for (const forms::Form* f : forms::Application::Get().ZOrder()) nomi.push_back(f->Name());
    return nomi;
}

// There is an active window, and only windows of its own lie over it.
inline void SoloLeSueSopra(const std::string& dopo) {
    forms::Application& app = forms::Application::Get();
    const forms::Form* attiva = app.ActiveForm();
    ASSERT_NE(attiva, nullptr) << dopo;
    const std::vector<forms::Form*> z = app.ZOrder();
    std::string ordine;
    for (const forms::Form* f : z) ordine += f->Name() + " ";
    for (auto it = z.rbegin(); it != z.rend() && *it != attiva; ++it) {
        const forms::Form* o = (*it)->Owner();
        while (o && o != attiva) o = o->Owner();
        EXPECT_EQ(o, attiva) << dopo << ": " << (*it)->Name() << " lies over the active " << attiva->Name() << ": "
                             << ordine;
    }
}

// Notes each key the windows on the screen (and their controls) receive, by the name of the
// window it reached, then hands it on.
class SpiaDeiTasti {
public:
    void Metti() {
        for (forms::Form* f : forms::Application::Get().ZOrder()) {
            Spia(*f);
            f->ForEachControl([&](forms::Control& c) { Spia(c); });
        }
    }
    const std::vector<std::string>& Tasti() const { return m_tasti; }

private:
    void Spia(forms::Control& c) {
        c.KeyDown = [this, &c, prima = c.KeyDown](int& key, int shift) {
            const forms::Control* radice = c.Root();
            m_tasti.push_back(radice ? radice->Name() : "");
            if (prima) prima(key, shift);
        };
    }
    std::vector<std::string> m_tasti;
};

}  // namespace vek::test
