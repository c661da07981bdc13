// The media a stop loses, and their showing again.
#include "media/MediDaRiprendere.h"

#include <utility>

#include "common/FailureProtocol.h"
#include "media/MediaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

namespace {

constexpr const char* kNomeControlloMedia = "MediaZEL";

// The media control of `finestra`, when it has one.
MediaZEL2001* ControlloMediaDi(const forms::Form& finestra) {
    MediaZEL2001* media = nullptr;
    IgnoraErrori([&] { media = dynamic_cast<MediaZEL2001*>(&finestra.ControlByName(kNomeControlloMedia)); });
    return media;
}

}  // namespace

void MediDaRiprendere::Annota(const forms::Form* esclusa) {
    m_medi.clear();
    for (const auto& finestra : forms::Application::Get().Forms()) {
        if (!finestra || finestra.get() == esclusa || !finestra->IsLoaded()) continue;
        MediaZEL2001* media = ControlloMediaDi(*finestra);
        if (!media || !media->IsShown() || !media->SpegnendoloSiPerde()) continue;
        m_medi.push_back({media->weak_from_this(), media->RepaintIniziati()});
    }
}

void MediDaRiprendere::Riprendi() {
    for (Medio& m : std::exchange(m_medi, {})) {
        // Each its own turn of the loop, which its refresh ends.
        forms::Application::Get().Post([m = std::move(m)] {
            auto media = std::static_pointer_cast<MediaZEL2001>(m.controllo.lock());
            if (!media || !media->IsShown()) return;
            media->Coda_Refresh(m.repaint);
        });
    }
}

}  // namespace vek
