// The related-objects pop-up: a borderless black window, not in the task bar, holding
// one list. It fits itself to its list, closes (through the deferred unload queue) when
// another window takes the activation, releases the Link button that opened it when it
// unloads, and opens the chosen row's object in its environment.
//
// One instance for the whole program, created on first use. Its values (the action, the
// border width, the linked button) live in the window object and outlive its unloading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek::controls {
class PulsanteZel2001;
}
namespace vek::lists {
class ListaZEL2001;
}

namespace vek {

class FrmListaGenerica : public forms::Form {
public:
    FrmListaGenerica();

    static FrmListaGenerica& Instance();
    static bool HasInstance();

    // The Link button that opened the list; a released button is shown pressed. Held
    // weakly: the button's window may go first. Null clears it.
    void SetPulsanteCollegato(controls::PulsanteZel2001* pulsante);
    controls::PulsanteZel2001* PulsanteCollegato() const;
    // What a chosen row does: 2 opens its object, 1 goes to that step of the history
    // (counted from the newest), any other value nothing.
    void SetAzione(std::int32_t azione) { m_azione = azione; }
    std::int32_t Azione() const { return m_azione; }
    // The window's background colour, which shows as a frame around the list.
    void SetBorderColor(double colore);
    // The frame's width in pixels; 0 becomes 2 when the window loads.
    void SetBorderWidthInPixel(std::int32_t pixel) { m_border_width = pixel; }
    std::int32_t BorderWidthInPixel() const { return m_border_width; }
    // The list's place inside the frame, twips.
    std::int32_t MyScaleLeft() const;
    std::int32_t MyScaleTop() const;
    std::int32_t MyScaleWidth() const;
    std::int32_t MyScaleHeight() const;

    // Sizes the window to its list: the widest row and a margin across; every row, or at
    // most the height under the main window's menu bar, down.
    void AutosizeDaDimensioniLista();
    // Opens the object in its environment with the wait window up; the search window is
    // hidden first.
    // Opens the object chosen; answers whether the caller may go on.
    Avanti ApriOggetto(const std::string& prefisso, const std::string& codice, const std::string& hilight);

    // The list; loads the window when it is not loaded.
    lists::ListaZEL2001& ListaZEL();

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Deactivate();
    void Form_Unload();
    void ListaZEL_SelezioneItem(std::int32_t index, const std::string& prefisso, const std::string& codice);

    std::shared_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<forms::Control> m_pulsante;
    std::int32_t m_azione = 0;
    std::int32_t m_border_width = 0;
};

}  // namespace vek
