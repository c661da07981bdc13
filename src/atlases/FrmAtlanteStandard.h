// The page window of an object atlas, inside the atlases' background window; its content
// comes with the atlases. Its frame's sub-type is the background's window type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

namespace forms {
class PictureBox;
}

class FrmAtlanteStandard : public FinestraAmbienteDaCompletare {
public:
    FrmAtlanteStandard();

    // The one instance (created on first use, not loaded).
    static FrmAtlanteStandard& Instance();

    // The box that holds the window's own media window while it is docked; null until
    // the window has one.
    forms::PictureBox* PicSfondoMedia() const { return m_pic_sfondo_media.lock().get(); }

    // --- called by the background window ---
    // The page to show, as a caller wrote it ("AMUS0012", "12", "0012"); kept until the
    // window's content comes.
    void SetCodiceAtlanteAttuale(const std::string& codice);
    const std::string& CodiceAtlanteAttuale() const { return m_codice_atlante_attuale; }

protected:
    void Design() override;

private:
    std::weak_ptr<forms::PictureBox> m_pic_sfondo_media;
    std::string m_codice_atlante_attuale;
};

}  // namespace vek
