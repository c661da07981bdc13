// Pictures read ahead off the UI thread.
#include "startup/GraficaAnticipata.h"

#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/system/Drives.h"
#include "startup/ModGloMoravent.h"

namespace vek {
namespace {

// A skin is a few hundred kilobytes; a file past this is left to its load.
constexpr std::size_t kMaxByteGrafica = 64u << 20;

const GraficaAnticipata*& Registrata() {
    static const GraficaAnticipata* corrente = nullptr;
    return corrente;
}

}  // namespace

GraficaAnticipata::GraficaAnticipata(const std::vector<std::string>& nomi_file) {
    std::vector<std::string> da_leggere;
    for (const std::string& nome : nomi_file) {
        const std::string percorso = RitornaPathNameCompletoDaNomeFile(nome);
        if (m_locali.count(percorso) != 0 || !IsFile(percorso)) continue;
        const std::string locale = system::ResolvePath(percorso).string();
        m_locali[percorso] = locale;
        da_leggere.push_back(locale);
    }
    m_lettura = std::make_unique<player::ReadAhead>(
        da_leggere, kMaxByteGrafica,
        // On a reading thread. A picture that does not decode is left to its load, which
        // reports why.
        [](const std::uint8_t* data, std::size_t size) -> std::shared_ptr<const void> {
            try {
                return forms::MakePicture(gfx::DecodePicture(data, size));
            } catch (const VbError&) {
                return nullptr;
            }
        });
    Registrata() = this;
}

GraficaAnticipata::~GraficaAnticipata() {
    if (Registrata() == this) Registrata() = nullptr;
}

forms::Picture GraficaAnticipata::Prendi(const std::string& percorso) const {
    const auto it = m_locali.find(percorso);
    if (it == m_locali.end() || system::ResolvePath(percorso).string() != it->second) return nullptr;
    return std::static_pointer_cast<const gfx::Bitmap>(m_lettura->Made(it->second));
}

const GraficaAnticipata* GraficaAnticipata::Corrente() { return Registrata(); }

}  // namespace vek
