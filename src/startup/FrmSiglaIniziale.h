// The intro window: the current disc's intro movie ("<n>_Sigla.avi", else "<n>_Sigla.swf")
// in a centred borderless window of 640 by 480 pixels, before the main window is shown.
// Its end, a click or double click or the movie getting the focus closes the window, and
// its unload shows the main window. When the disc has no intro movie the window queues
// itself for unloading while it loads.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "media/MediaZEL2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace vek {

// The intro movie of disc `n` and the media sub-type to play it with (49 video, 50 Flash);
// nothing when neither file exists.
struct FilmatoSigla {
    std::string percorso;
    std::int32_t sotto_tipo = 0;
};
std::optional<FilmatoSigla> TrovaFilmatoSigla(std::int16_t n);

class FrmSiglaIniziale : public forms::Form {
public:
    FrmSiglaIniziale();

    static FrmSiglaIniziale& Instance();
    static bool HasInstance();

    forms::PictureBox& PicPulsantiIconeVarie() { return *m_pic_pulsanti; }
    forms::TextBox& Text1() { return *m_text1; }
    MediaZEL2001& ShockwaveSigla() { return *m_shockwave_sigla; }

    // Ending the intro from the window itself: the window is queued and unloaded at once.
    void Form_Click();

    // The movie's three endings: each queues the window (a press under way, at its
    // release), the movie plays on until the window goes.
    void ShockwaveSigla_FinePlay();
    void ShockwaveSigla_DblClick();
    void ShockwaveSigla_GotFocus();
    // The release of the press that ended the intro (see ChiudiAlRilascio).
    void Form_MouseUp();

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Initialize();
    void Form_Unload();
    // Sets the movie up and opens it, which runs the loop: the answer says whether the
    // caller may go on.
    Avanti ImpostaShockwaveSigla(const FilmatoSigla& filmato);
    // Queues the window for unloading; while a mouse button is down (the press that ended
    // the intro), only once it is released: the rest of that press comes to this window, so
    // nothing the main window shows under the pointer takes it for a click of its own.
    void ChiudiAlRilascio();

    std::shared_ptr<forms::PictureBox> m_pic_pulsanti;
    std::shared_ptr<forms::TextBox> m_text1;
    std::shared_ptr<MediaZEL2001> m_shockwave_sigla;
    bool m_chiusura_al_rilascio = false;
};

}  // namespace vek
