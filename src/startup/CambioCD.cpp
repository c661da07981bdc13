// The entry of the disc change and its early answers.
#include "startup/CambioCD.h"

#include "startup/CCDRom.h"
#include "startup/StartupGlobals.h"

#include <algorithm>
#include <memory>

namespace vek {
namespace {

GestoreCambioCD& Gestore() {
    static GestoreCambioCD gestore;
    return gestore;
}

// Without the windows: a wanted disc already in a drive becomes current.
bool CambioSenzaFinestre(const std::vector<std::int32_t>& cd_voluti) {
    for (std::int32_t cd : cd_voluti) {
        auto cercatore = std::make_shared<CCDRom>();
        cercatore->SetPathCd("");
        if (cd == kQualsiasiCD) {
            const std::int32_t presente = cercatore->CDCorrente();
            if (presente != 0) {
                gNumeroCDCorrente = static_cast<std::int16_t>(presente);
                return true;
            }
        } else if (cd > 0 && cd <= 9 && cercatore->IsCDInserito(cd)) {
            gNumeroCDCorrente = static_cast<std::int16_t>(cd);
            return true;
        }
    }
    return false;
}

}  // namespace

void SetGestoreCambioCD(GestoreCambioCD gestore) { Gestore() = std::move(gestore); }

bool CambioCDGlobale(const std::vector<std::int32_t>& cd_voluti, bool chiedi_chiusura) {
    if (gNumeroCDCorrente == 9) return true;
    const bool corrente_voluto = std::any_of(cd_voluti.begin(), cd_voluti.end(), [](std::int32_t cd) {
        return cd == gNumeroCDCorrente || cd == kCDCorrenteRichiesto;
    });
    if (corrente_voluto && gNumeroCDCorrente != 0) return true;
    if (auto& gestore = Gestore()) return gestore(cd_voluti, chiedi_chiusura);
    return CambioSenzaFinestre(cd_voluti);
}

std::vector<std::int32_t> CDDaStringaPresenza(std::string_view presenza_cd) {
    std::vector<std::int32_t> cd;
    for (std::size_t i = 0; i < presenza_cd.size() && i < 9; ++i) {
        const char c = presenza_cd[i];
        const auto n = static_cast<std::int32_t>(i + 1);
        if (c == static_cast<char>('0' + n) || ((c == 'Z' || c == 'z') && n == gNumeroCDCorrente)) {
            cd.push_back(n);
        }
    }
    return cd;
}

bool CambioCdDaStringaCD(std::string_view presenza_cd) {
    return CambioCDGlobale(CDDaStringaPresenza(presenza_cd), true);
}

}  // namespace vek
