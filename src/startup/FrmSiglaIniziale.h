// The intro window: the current disc's intro movie ("<n>_Sigla.avi", else "<n>_Sigla.swf")
// in a centred borderless window of 640 by 480 pixels, before the main window is shown.
// Its end, a click or double click or the movie getting the focus closes the window, and
// its unload shows the main window. When the disc has no intro movie (or the movie cannot
// be played) the window queues itself for unloading while it loads.
#pragma once

#include <memory>
#include <optional>
#include <string>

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

    // Ending the intro from the window itself: the window is queued and unloaded at once.
    void Form_Click();

    // Sets up the window's media control with the intro movie and starts it (the control,
    // its set-up and its three endings: end of play, double click, focus). The media
    // players fill this in; until then no player takes the movie, the answer is false and
    // the window ends as on a disc without an intro movie.
    bool AvviaShockwaveSigla(const FilmatoSigla& filmato);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Initialize();
    void Form_Unload();

    std::shared_ptr<forms::PictureBox> m_pic_pulsanti;
    std::shared_ptr<forms::TextBox> m_text1;
};

}  // namespace vek
