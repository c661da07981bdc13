// The thematic paths window (environment 26); its content comes with the paths. Its unload
// tells the environments it is going.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

namespace forms {
class PictureBox;
}

class FrmFinestraMedia;

class FrmFinestraPercorsi : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraPercorsi();

    // The one instance (created on first use, not loaded).
    static FrmFinestraPercorsi& Instance();

    // The box that holds the window's own media window while it is docked; null until
    // the window has one.
    forms::PictureBox* PicSfondoMedia() const { return m_pic_sfondo_media.lock().get(); }

    // The path to select; set every time the paths environment is opened.
    void SetCodicePercorso(const std::string& codice) { m_codice_percorso = codice; }
    const std::string& CodicePercorso() const { return m_codice_percorso; }

    // The window's own media window (window type 7, sub-type 21), made and loaded hidden
    // at the first request.
    FrmFinestraMedia& FrmSottoFinestraMedia();

protected:
    void Design() override;

private:
    std::weak_ptr<forms::PictureBox> m_pic_sfondo_media;
    std::string m_codice_percorso;
    std::shared_ptr<FrmFinestraMedia> m_sotto_finestra_media;
};

}  // namespace vek
