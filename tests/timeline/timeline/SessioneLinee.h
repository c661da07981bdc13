// The program started up to its main window on a private copy of the DVD edition whose
// timelines are the tests' own (LineeDiProva.h), for the timeline window's test files.
// Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LineeDiProva.h"
#include "SessioneCampione.h"
#include "shell/ModAmbienti.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmTimeline.h"

namespace vek::test {

class SessioneLinee : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente, 9);
        AvviaFinoAllaPrincipale(utente, driver, 9);
        InstallaLineeDiProva(copia.root / "Bmp");
        utente.showings.clear();
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    static FrmTimeline& F() { return FrmTimeline::Instance(); }

    // Opens a timeline the way a link does.
    bool ApriLinea(std::int32_t sotto_tipo, const std::string& codice = "1") {
        const bool ok =
            AMBIENTE_ApriAmbiente(sotto_tipo, codice, true, -99, nullptr, "", "", "") == EsitoApertura::Aperto;
        driver.Pump();
        return ok;
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

}  // namespace vek::test
