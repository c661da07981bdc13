// The structure windows on a headless screen with the main window loaded: the atlases'
// instance opened by the window manager as an atlas opens it, a tree filled as an owner
// fills it, the atlas windows an element moves, and the environment opener's requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/FrmFinestraStruttura.h"
#include "controls/PulsanteZel2001.h"
#include "lists/TlistZEL2001.h"
#include "shell/ModAmbienti.h"
#include "windows/FinestreFixture.h"

namespace vek::test {

// One tree item: level, text, number and string data.
struct VoceStruttura {
    std::int32_t livello;
    std::string testo;
    double numero;
    std::string stringa;
};

class StrutturaTest : public FinestreTest {
protected:
    void SetUp() override {
        FinestreTest::SetUp();
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            return EsitoApertura::Aperto;
        });
    }
    void TearDown() override {
        SetApertoreAmbienti({});
    }

    static FrmFinestraStruttura& Atlanti() { return static_cast<FrmFinestraStruttura&>(*gFrmStrutturaAtlanti); }

    // Opens `atlante` as a window of `tipo` (so its title bar has its buttons), then the
    // atlases' structure window inside its frame with `sottotipo`.
    FrmFinestraStruttura& ApriIndiceAtlante(forms::Form& atlante, std::int32_t tipo, std::int32_t sottotipo) {
        forms::Form* owner = nullptr;
        EXPECT_TRUE(ApriFinestra(atlante, tipo, -1, owner, nullptr, 1, true, 1500, 1200, 10500, 7500));
        FrmFinestraStruttura& s = Atlanti();
        forms::Form* genitore = &atlante;
        EXPECT_TRUE(ApriFinestra(s, 6, -1, genitore, &CorniceDi(atlante), sottotipo, true, -1, -1, -1, -1));
        return s;
    }

    static void Riempi(FrmFinestraStruttura& s, const std::vector<VoceStruttura>& voci) {
        lists::TlistZEL2001& t = *s.TlistZEL();
        t.SetAutoRefresh(false);
        t.Clear();
        for (std::size_t i = 0; i < voci.size(); ++i) {
            const VoceStruttura& v = voci[i];
            const bool ha_figli = i + 1 < voci.size() && voci[i + 1].livello > v.livello;
            t.AggiungiDatoItem(v.livello, ha_figli ? 2 : 0, true, 0, v.testo, -1, "", v.numero, v.stringa);
        }
        t.SetAutoRefresh(true);
        t.Refresh();
    }

    // The middle of row `riga` (1-based) of the window's tree, on the screen.
    static gfx::Point Riga(FrmFinestraStruttura& s, int riga) {
        lists::TlistZEL2001& t = *s.TlistZEL();
        const gfx::Rect r = t.ScreenRect();
        const int h = t.AltezzaItem() / 15;
        return {r.left + 60, r.top + (riga - 1) * h + h / 2};
    }

    std::vector<RichiestaAmbiente> aperture;
};

}  // namespace vek::test
