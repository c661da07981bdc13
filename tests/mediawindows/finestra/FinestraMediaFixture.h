// The media window on a private copy of the sample edition: the program started up to its
// main window on the wanted disc, a scripted user who passes over every reported failure
// and presses OK on every plain box (both recorded), and helpers that open the window as
// the window manager does, press its title-bar buttons and put a picture into it as the
// show roads do.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggettiMultimediali.h"
#include "platform/forms/Forms.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek::test {

class FinestraMediaTest : public ::testing::Test {
protected:
    static constexpr std::int32_t px = 15;

    void SetUp() override { Avvia(9); }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }
    void Avvia(int disco) {
        copia = PreparaCopiaCampione(programma.env, utente, disco);
        AvviaFinoAllaPrincipale(utente, driver, disco);
    }

    // Opens `f` (the shared window when null) as the window manager does for `sottotipo`.
    FrmFinestraMedia& Apri(std::int32_t sottotipo, bool mostra = true, FrmFinestraMedia* f = nullptr,
                           forms::Form* proprietaria = nullptr) {
        FrmFinestraMedia& finestra = f ? *f : FrmFinestraMedia::Instance();
        forms::Form* owner = proprietaria ? proprietaria : &FrmPrincipale::Instance();
        EXPECT_TRUE(ApriFinestra(finestra, kFinestraMedia, -1, owner, nullptr, sottotipo, mostra, 100 * px, 80 * px,
                                 500 * px, 420 * px));
        driver.Pump();
        return finestra;
    }
    // A window of its own, as the hosts make them.
    FrmFinestraMedia& Nuova() {
        proprie.push_back(std::make_shared<FrmFinestraMedia>());
        return *proprie.back();
    }

    static controls::PulsanteZel2001& Pulsante(FrmFinestraMedia& f, int i) {
        controls::PulsanteZel2001* p = f.FinestraZEL()->ToolbarPrincipale().Pulsante(i);
        if (!p) throw std::runtime_error("no button " + std::to_string(i));
        return *p;
    }
    static std::int32_t Stato(FrmFinestraMedia& f, int i) { return Pulsante(f, i).stato(); }
    static void Premi(FrmFinestraMedia& f, int i) {
        std::int16_t indice = static_cast<std::int16_t>(i);
        f.FinestraZEL_ClickPulsante(indice);
    }

    // Puts the medium `codice` of type `tipo` into the window as the show roads do, with
    // its caption and title.
    void Mostra(FrmFinestraMedia& f, const std::string& codice, const std::string& tipo, const std::string& file,
                const std::string& didascalia, const std::string& titolo) {
        std::string t = tipo;
        const std::string path = NomeFileMediaCompletoDaTipoMediaENomeFile(t, file);
        f.FinestraZEL()->SetTitoloBacchettone(titolo);
        f.VekTextDida()->SetTestoRTF(TrasformaTestoInRTF(didascalia, true));
        MediaZEL2001& m = *f.MediaZEL();
        m.SetAutoRefresh(false);
        ASSERT_TRUE(m.SetTipoOggetto(t));
        ASSERT_TRUE(m.SetSottoTipoOggetto("32"));
        ASSERT_TRUE(m.SetNomeFile1(path));
        ASSERT_TRUE(m.SetNomeFile2(""));
        m.SetAutoRefresh(true);
        EXPECT_TRUE(m.Aggiorna());
        f.SetIndiceArrayDeiMedia(1);
        f.SetCodiceDelMediaCorrente(codice);
        driver.Pump();
    }

    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraFileMancanti utente;
    sample::SampleCopy copia;
    std::vector<std::shared_ptr<FrmFinestraMedia>> proprie;
};

}  // namespace vek::test
