// The help window: plays one animated help page (or the presentation movie) in a borderless
// window, maximised on screens up to 800 pixels wide and an 806 by 606 pixel window in the
// centre of larger ones. It closes itself, always through the deferred-unload queue, when
// the movie ends, when another window becomes active or when its hidden text box loses the
// focus; the activations of the message pump's guard window are not counted. It stops every
// medium before it plays; those the stop loses (an animation, a panorama, a video or a sound
// still opening) are shown again once it has unloaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/MediDaRiprendere.h"
#include "media/MediaZEL2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace vek {

class frmFinestraHelp : public forms::Form {
public:
    frmFinestraHelp();

    // The default instance (created on first use, not loaded). It outlives its unloads: the
    // next Show loads it again.
    static frmFinestraHelp& Instance();
    static bool HasInstance();

    // The full path of the movie to play; set before Show, whose loading plays it.
    const std::string& GmsNomeFile() const { return m_gms_nome_file; }
    void SetGmsNomeFile(std::string file) { m_gms_nome_file = std::move(file); }

    // Sizes the window and plays `file`, or queues the window for unloading when the file
    // does not exist.
    // Opening the animation runs the loop: the answer says whether the caller may go on.
    Avanti MostraFileDiHelp(const std::string& file);

    // The controls; they exist once the window is loaded.
    MediaZEL2001* ShockwaveSigla() const { return m_shockwave_sigla.get(); }
    forms::TextBox* Text1() const { return m_text1.get(); }
    forms::PictureBox* PicPulsantiIconeVarie() const { return m_pic_pulsanti_icone_varie.get(); }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Deactivate();
    void ShockwaveSigla_FinePlay();
    void Text1_LostFocus();
    // Queues the window for unloading unless the activation went to the message pump's
    // guard window.
    void ChiudiSeNonPerLaPompa();

    std::string m_gms_nome_file;
    // The media the help's stop loses, shown again once the help has gone.
    MediDaRiprendere m_da_riprendere;
    std::shared_ptr<MediaZEL2001> m_shockwave_sigla;
    std::shared_ptr<forms::TextBox> m_text1;
    std::shared_ptr<forms::PictureBox> m_pic_pulsanti_icone_varie;
};

// How both openers show a movie in the help window: when `percorso` names an existing file,
// the wait window is on while the window is given the path and shown modeless, owned by the
// main window when that is loaded. Failures are reported under `routine`. Answers whether
// the file existed.
bool ApriFinestraHelpSuFile(std::string_view routine, const std::string& percorso);

}  // namespace vek
