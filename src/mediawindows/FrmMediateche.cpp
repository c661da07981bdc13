// The media libraries window (environments 42 to 45); its content comes with the media
// libraries.
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/DefaultInstance.h"

#include <memory>

namespace vek {

FrmMediateche::FrmMediateche() : FinestraAmbienteDaCompletare("FrmMediateche") {}

FrmMediateche& FrmMediateche::Instance() { return forms::DefaultInstance<FrmMediateche>::Get(); }

void FrmMediateche::SetCodiceMediatecaAttuale(const std::string& prefisso, const std::string& codice) {
    m_codici[prefisso] = codice;
    m_prefisso = prefisso;
}

std::string FrmMediateche::CodiceMediatecaAttuale(const std::string& prefisso) const {
    const auto it = m_codici.find(prefisso);
    return it == m_codici.end() ? std::string() : it->second;
}

forms::PictureBox* FrmMediateche::PicSfondoMedia() const { return nullptr; }

}  // namespace vek
