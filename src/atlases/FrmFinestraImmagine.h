// The picture window: one picture file shown at its own size in a framed, movable window
// that cannot be resized, centred on the screen, with a single "Chiudi" button. The
// historical atlas shows a map's legend or synoptic table in it and links it to the button
// that opened it: the button shows pressed while the window is open and is released when
// the window goes.
//
// The window is not opened through the window manager and has no window type. Its state
// (the picture's path and the linked button) lives outside the form, in
// gStatoFinestraImmagine, and outlives every unload: the next load finds the old values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace vek {

class FinestraZEL2001;
namespace controls {
class PulsanteZel2001;
}
namespace forms {
class PictureBox;
}

// What the picture window keeps across its loads.
struct StatoFinestraImmagine {
    // Full path of the picture (Windows form, resolved through the drives); read only when
    // the window loads.
    std::string nome_file_immagine;
    // The opening window's button; held weakly, never owned.
    std::weak_ptr<forms::Control> pulsante_collegato;
};
extern StatoFinestraImmagine gStatoFinestraImmagine;

class FrmFinestraImmagine : public forms::Form {
public:
    FrmFinestraImmagine();

    // The one instance (created on first use, not loaded).
    static FrmFinestraImmagine& Instance();
    static bool HasInstance();

    // Stores the path; the window reads it only when it loads.
    void SetNomeFileImmagine(const std::string& percorso) { gStatoFinestraImmagine.nome_file_immagine = percorso; }
    const std::string& NomeFileImmagine() const { return gStatoFinestraImmagine.nome_file_immagine; }
    // Stores the button and, when it is released (state 0), shows it pressed; a button in any
    // other state is left as it is. Null forgets the button. Does not load the window.
    void SetPulsanteCollegato(controls::PulsanteZel2001* pulsante);
    controls::PulsanteZel2001* PulsanteCollegato() const;

    // The controls (null while the window is not loaded).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    forms::PictureBox* PicImmagine() const { return m_immagine.lock().get(); }

    // The window's handlers.
    void FinestraZEL_ClickPulsante(std::int16_t Index);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<forms::PictureBox> m_immagine;
};

}  // namespace vek
