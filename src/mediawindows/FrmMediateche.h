// The media libraries window (environments 42 to 45); its content comes with the media
// libraries.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

namespace forms {
class PictureBox;
}

class FrmMediateche : public FinestraAmbienteDaCompletare {
public:
    FrmMediateche();

    // The one instance (created on first use, not loaded).
    static FrmMediateche& Instance();

    // The box that holds the window's own media window while it is docked; null until
    // the window has one.
    forms::PictureBox* PicSfondoMedia() const;

    // The library to list ("MALE", "MCDP", "MVAR" or "ASMD") and the item to select in it.
    void SetCodiceMediatecaAttuale(const std::string& prefisso, const std::string& codice);
    std::string CodiceMediatecaAttuale(const std::string& prefisso) const;
    // The library last chosen.
    const std::string& PrefissoMediatecaAttuale() const { return m_prefisso; }

private:
    std::map<std::string, std::string> m_codici;
    std::string m_prefisso;
};

}  // namespace vek
