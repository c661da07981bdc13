// The historical atlas window on the sample edition: the program started on a disc of the
// fixture's choice, the window opened through the environment opener, and what the tests
// compare the map control's picture with (the sample's pictures composed here by hand).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "atlases/AtlanteStoricoDati.h"
#include "atlases/FrmAtlanteStorico.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/PictureBox.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/StartupGlobals.h"

namespace vek::test {

// Both toolbars as the window's own code builds them, for the windows whose toolbar code is
// not plugged in: the two text buttons, and one layer button per row of the buttons' table.
inline void ToolbarDiProva(FrmAtlanteStorico& a) {
    controls::ToolbarZel2001& t = *a.ToolbarZel();
    t.SetAutoRefresh(false);
    t.SetAltezzaPulsantiInPixel(21);
    t.SetLarghezzaPulsantiInPixel(160);
    t.AddButton(0, 3, 1, 0, "");
    t.AddButton(0, 3, 1, 0, "");
    t.Pulsante(1)->SetCaption(" TAVOLA SINOTTICA ");
    t.Pulsante(2)->SetCaption(" LEGENDA ");
    t.SetAutoRefresh(true);
    t.Refresh();
    a.Form_Resize();
    t.SetVisible(true);
    if (!a.isAtlanteStorico() || !a.DatabaseAtlante()) return;
    controls::ToolbarZel2001& l = *a.ToolbarZelPulsantiLayer();
    l.SetAutoRefresh(false);
    l.SetOrientamento(1);
    l.SetAltezzaPulsantiInPixel(27);
    l.SetAltezzaBitmapPulsanteInPixel(21);
    l.SetLarghezzaPulsantiInPixel(27);
    l.SetLarghezzaBitmapPulsanteInPixel(21);
    l.SetDistanzaTraIPulsantiInPixel(1);
    l.SetPictureBoxContenentePulsanti(a.PicPulsantiAtlanteStorico());
    const std::int16_t k = a.Layer().ImpostaPulsanti(LeggiDescrizioneLayer(*a.DatabaseAtlante()));
    for (int i = 1; i <= k; ++i) {
        l.AddButton(i, 4, 1, static_cast<std::int16_t>(i), a.Layer().Voce(i)->DescrizionePulsante);
    }
    l.SetAutoRefresh(true);
    l.Refresh();
}

template <int kLarghezza, int kAltezza, int kDisco>
class AtlanteStoricoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(env, utente, kDisco);
        AvviaFinoAllaPrincipale(utente, driver, kDisco);
        HISTORY_Svuota();
        FrmAtlanteStorico& a = FrmAtlanteStorico::Instance();
        if (!a.Parti().InizializzaToolbarPulsantiLayer) {
            a.Parti().InizializzaToolbarPulsantiLayer = [&a] { ToolbarDiProva(a); };
        }
    }
    void TearDown() override {
        SetApertoreAmbienti({});
        ScaricaFinestre();
        RipristinaProgramma();
    }

    static FrmAtlanteStorico& Atlante() { return FrmAtlanteStorico::Instance(); }
    static CartaInterattivaZEL2& Carta() { return *Atlante().OCXCartaInterattiva(); }
    static controls::PulsanteZel2001& Layer(int n) { return *Atlante().ToolbarZelPulsantiLayer()->Pulsante(n); }
    static controls::PulsanteZel2001& Testo(int n) { return *Atlante().ToolbarZel()->Pulsante(n); }

    bool Apri(std::int32_t ambiente, const std::string& codice) {
        const bool ok =
            AMBIENTE_ApriAmbiente(ambiente, codice, true, -99, nullptr, "", "", "") == EsitoApertura::Aperto;
        driver.Pump();
        return ok;
    }

    // A picture of the edition's current disc folder ("Dati/Atlanti/...").
    gfx::Bitmap Immagine(const std::string& relativo) const {
        return *forms::LoadPicture((copia.root / "CdImages" / ("CD" + std::to_string(kDisco)) / relativo).string());
    }
    // The base picture of map `n` with the keyed layers `layer` drawn over it in that order.
    gfx::Bitmap Composta(int n, const std::vector<int>& opachi, const std::vector<int>& trasparenti) const {
        const std::string sto = "Dati/Atlanti/Storico/ASTO" + std::to_string(n);
        gfx::Bitmap out = Immagine(sto + ".jpg");
        for (int b : opachi) out = Immagine(sto + "_" + std::to_string(b) + ".bmp");
        for (int b : trasparenti) {
            const gfx::Bitmap l = Immagine(sto + "_" + std::to_string(b) + ".bmp");
            for (int y = 0; y < l.Height(); ++y) {
                for (int x = 0; x < l.Width(); ++x) {
                    const gfx::Color c = l.GetPixel(x, y);
                    if ((c & 0xFFFFFFu) != 0xFFFFFFu) out.SetPixel(x, y, c);
                }
            }
        }
        return out;
    }
    // How many probe points, on a grid over the part of the map on top, differ from
    // `attesa`; `probe` counts the points compared.
    int Differenze(const gfx::Bitmap& attesa, int* probe = nullptr) {
        driver.Pump();
        const gfx::Rect quadro = Carta().PicPanning().ScreenRect();
        const gfx::Rect vista = Carta().PicContenitorePanning().ScreenRect();
        int diverse = 0, confrontati = 0;
        for (int y = 3; y < attesa.Height(); y += 17) {
            for (int x = 3; x < attesa.Width(); x += 13) {
                const int sx = quadro.left + x, sy = quadro.top + y;
                if (sx < vista.left || sy < vista.top || sx >= vista.right || sy >= vista.bottom) continue;
                // Only where the map is on top (the text and media windows lie over part of it).
                const forms::Control* sopra = forms::Application::Get().WindowAt({sx, sy});
                if (!sopra || sopra->ParentForm() != &Atlante()) continue;
                ++confrontati;
                if ((driver.PixelAt(sx, sy) & 0xFFFFFFu) != (attesa.GetPixel(x, y) & 0xFFFFFFu)) ++diverse;
            }
        }
        if (probe) *probe = confrontati;
        return diverse;
    }
    std::vector<std::int32_t> StatiLayer() const {
        std::vector<std::int32_t> s;
        controls::ToolbarZel2001& t = *Atlante().ToolbarZelPulsantiLayer();
        for (int i = 1; i <= t.NumPulsanti(); ++i) s.push_back(t.Pulsante(i)->stato());
        return s;
    }

    testsupport::TestEnvironment env;
    UtenteCheIgnoraFileMancanti utente;
    testsupport::HeadlessDriver driver{gfx::Size{kLarghezza, kAltezza}};
    sample::SampleCopy copia;
};

}  // namespace vek::test
