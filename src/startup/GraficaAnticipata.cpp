// Pictures read ahead off the UI thread.
#include "startup/GraficaAnticipata.h"

#include <utility>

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

GraficaAnticipata::GraficaAnticipata(const forms::Control& chi, const std::vector<std::string>& nomi_file) {
    using Outcome = player::FileRead::Outcome;
    for (const std::string& nome : nomi_file) {
        const std::string percorso = RitornaPathNameCompletoDaNomeFile(nome);
        if (m_letture.count(percorso) != 0 || !IsFile(percorso)) continue;
        Lettura& lettura = m_letture[percorso];
        lettura.locale = system::ResolvePath(percorso).string();
        lettura.in_corso = player::FileRead::Then<forms::Picture>(
            chi, lettura.locale, kMaxByteGrafica,
            // On the reading thread. A picture that does not decode is left to its load,
            // which reports why.
            [](const std::uint8_t* data, std::size_t size, Outcome esito) -> forms::Picture {
                if (esito != Outcome::Whole) return nullptr;
                try {
                    return forms::MakePicture(gfx::DecodePicture(data, size));
                } catch (const VbError&) {
                    return nullptr;
                }
            },
            [this, percorso](forms::Picture&& immagine) {
                Lettura& venuta = m_letture.at(percorso);
                venuta.immagine = std::move(immagine);
                venuta.in_corso.reset();
            });
    }
    Registrata() = this;
}

GraficaAnticipata::~GraficaAnticipata() {
    if (Registrata() == this) Registrata() = nullptr;
}

forms::Picture GraficaAnticipata::Prendi(const std::string& percorso) const {
    const auto it = m_letture.find(percorso);
    if (it == m_letture.end() || !it->second.immagine) return nullptr;
    if (system::ResolvePath(percorso).string() != it->second.locale) return nullptr;
    return it->second.immagine;
}

const GraficaAnticipata* GraficaAnticipata::Corrente() { return Registrata(); }

}  // namespace vek
