// A drawn control for tests: it records, in order, what the colour painter and the disc
// change do to it through the drawn-control interface.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/ControlloDisegnato.h"
#include "platform/base/VbError.h"
#include "platform/forms/UserControl.h"

namespace vek::test {

class ControlloDiProva : public forms::UserControl, public ControlloDisegnato {
public:
    explicit ControlloDiProva(RidisegnoCambioCD ridisegno = RidisegnoCambioCD::SoloColori,
                              bool spegni_auto_refresh = true)
        : forms::UserControl("ControlloDiProva"), m_ridisegno(ridisegno), m_spegni(spegni_auto_refresh) {}

    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override {
        passi.push_back(on ? "AutoRefresh on" : "AutoRefresh off");
        m_auto_refresh = on;
    }
    void Refresh() override {
        passi.push_back("Refresh");
        if (rifiuta_refresh) {
            rifiuta_refresh = false;
            throw VbError(380, "ControlloDiProva", "Valore della proprietà non valido");
        }
    }
    bool SpegniAutoRefreshDuranteColori() const override { return m_spegni; }
    void ImpostaColoriCD(const TipoColoriCD& c, bool sfondo) override {
        passi.push_back("colori");
        colori = c;
        sfondo_colorato = sfondo;
    }
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return m_ridisegno; }

    // Sets AutoRefresh without recording it.
    void PreparaAutoRefresh(bool on) { m_auto_refresh = on; }

    std::vector<std::string> passi;
    std::optional<TipoColoriCD> colori;
    bool sfondo_colorato = false;
    bool rifiuta_refresh = false;  // the next Refresh fails once

private:
    RidisegnoCambioCD m_ridisegno;
    bool m_spegni;
    bool m_auto_refresh = true;
};

}  // namespace vek::test
