// The main window on a private copy of the sample edition: start-up up to the main window
// with the wanted disc in drive D:, the headless screen at the wanted size, a scripted user
// for the program's message boxes, and the environment opener replaced by a recorder.
#pragma once

#include "HeadlessDriver.h"
#include "EdizioneCampione.h"
#include "common/CodaUnload.h"
#include "common/MessagePresenter.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "update/FrmVintoOPerso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

class PrincipaleFixture : public ProgramFixture {
protected:
    // Starts the program with disc `disco` in drive D: on a screen of `schermo` pixels.
    void Avvia(int disco, gfx::Size schermo = {1024, 768}) {
        driver = std::make_unique<testsupport::HeadlessDriver>(schermo);
        copy = testsupport::CopiaEdizioneCampione(env);
        DriveD("CdImages/CD" + std::to_string(disco));
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            return EsitoApertura::Aperto;
        });
        ASSERT_TRUE(AvvioFinoAllaFinestraPrincipale());
        ASSERT_EQ(gNumeroCDCorrente, disco);
        // The prize-draw screen would cover the main window at its first activation.
        gMostraPromozione = false;
    }
    // Loads and shows the main window, as start-up does when the intro has gone.
    FrmPrincipale& MostraPrincipale() {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        principale.Show();
        driver->Pump();
        // A disc's winning picture shows whatever the settings say.
        if (FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
            FrmVintoOPerso::Instance().Unload();
            driver->Pump();
        }
        return principale;
    }
    void TearDown() override {
        SetApertoreAmbienti({});
        ChiudiDatabaseSulCD();
        ChiudiDatabaseSuHD();
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    void DriveD(const std::string& folder) { testsupport::ImpostaDrive(copy, 'D', folder); }
    // The middle of a menu-bar button on the screen.
    gfx::Point Pulsante(int index) {
        return testsupport::HeadlessDriver::CenterOf(*FrmPrincipale::Instance().LblPulsantiMenu(index));
    }

    std::unique_ptr<testsupport::HeadlessDriver> driver;
    sample::SampleCopy copy;
    std::vector<RichiestaAmbiente> aperture;
};

}  // namespace vek::test
